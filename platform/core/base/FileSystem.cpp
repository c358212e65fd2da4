/*
 * Wraps POSIX calls and Qt's file classes behind static functions that report failure by their
 * result and an optional message. Existence checks use stat and follow links, while copying,
 * moving, removing and reading attributes use lstat and see the link itself. Saving goes through a
 * temporary file that is renamed over the target once its data is flushed. The one piece of shared
 * state is the write failure injector, which is guarded by a mutex.
 */
#include "platform/core/base/FileSystem.h"

#include "platform/core/base/TestReset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Reads errno when called, so it must run before another call can overwrite the value.
// writeFileAtomically() restores errno for this reason.
QString errnoText(const QString& what, const QString& path)
{
    return QStringLiteral("%1 “%2”: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

QMutex& injectorMutex()
{
    // Created on first use, so it is ready even when static initialisers in other files reach it.
    static QMutex m;
    return m;
}

std::function<bool(const QString&)>& injector()
{
    static std::function<bool(const QString&)> f;
    return f;
}

// write() may accept fewer bytes than asked or be interrupted by a signal, so this loops until all
// are written. On failure errno still holds the cause for the caller.
bool writeAll(int fd, const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, static_cast<size_t>(size - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += n;
    }
    return true;
}

QString xdgFolder(const char* variable, const char* fallbackUnderHome)
{
    const QByteArray value = qgetenv(variable);
    // A relative value is ignored like an empty one: with XDG_CONFIG_HOME set to "conf", the
    // result is still .config under the home folder.
    if (!value.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(value)))
        return QString::fromLocal8Bit(value);
    return QDir::homePath() + QLatin1Char('/') + QString::fromLatin1(fallbackUnderHome);
}

}  // namespace

std::optional<QByteArray> FileSystem::readFile(const QString& path, QString* error, qint64 maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("The file “%1” couldn’t be opened. (%2)").arg(path, file.errorString()));
        return std::nullopt;
    }
    // Refuses early, before reserving memory, when the claimed size is already over the limit.
    // Devices and pipes may claim 0, so the loop below has to check again.
    const qint64 size = file.size();
    if (size > maxSize) {
        setError(error, QStringLiteral("The file “%1” is too large to be read.").arg(path));
        return std::nullopt;
    }
    // Read by what is there, in pieces, never by the limit: asking for the
    // limit would reserve that much memory for every small file. Up to one
    // byte past the limit is read, so special files without a size (and files
    // that grow while being read) are bounded too.
    QByteArray data;
    // The extra byte leaves room for the read that finds the end of the file.
    data.reserve(qsizetype(size + 1));
    constexpr qint64 pieceSize = 64 * 1024;
    while (data.size() <= maxSize) {
        // The size the file claims (and one byte to see its end), then pieces.
        // Once all the claimed bytes are in, one byte more tells the end: it
        // still fits what was reserved, where a whole piece would move a
        // large file into an allocation twice its size.
        const qint64 rest = size - qint64(data.size());
        // For a file of 10 bytes, the first pass asks for 11 and gets 10, the second asks for 1
        // and gets 0, which ends the loop. A file claiming 0 bytes is probed with 1 byte and then
        // read in pieces.
        const qint64 next = rest > 0 ? rest + 1 : rest == 0 ? 1 : pieceSize;
        // Caps the total at maxSize + 1: with a limit of 100, an endless source gives 1 byte, then
        // 100 more, and is refused below for holding 101.
        const qint64 want = std::min(next, maxSize + 1 - qint64(data.size()));
        const qsizetype before = data.size();
        data.resize(before + qsizetype(want));
        const qint64 got = file.read(data.data() + before, want);
        // Cuts off the part of the buffer that the read didn't fill; a result of -1 counts as no
        // bytes.
        data.resize(before + qsizetype(std::max<qint64>(got, 0)));
        if (got <= 0)
            break;
    }
    if (data.size() > maxSize) {
        setError(error, QStringLiteral("The file “%1” is too large to be read.").arg(path));
        return std::nullopt;
    }
    // The loop ends the same way at the end of the file and on a read error, so the error state
    // has to tell them apart. Without this check a partial read would pass as the whole file.
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("The file “%1” couldn’t be read. (%2)").arg(path, file.errorString()));
        return std::nullopt;
    }
    return data;
}

bool FileSystem::writeFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    // The temporary file sits beside the target because rename() can't cross file systems.
    // mkstemp() replaces the X's in this buffer, so tmpl afterwards holds the real name used for
    // the rename and the cleanup.
    QByteArray tmpl = QFile::encodeName(dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, errnoText(QStringLiteral("The file couldn’t be saved in"), dir));
        return false;
    }

    // Keep the permissions of the file being replaced; a new file gets the
    // usual permissions for the user's umask.
    struct stat st {};
    // mkstemp() creates the file readable and writable by its owner alone. Without the fchmod()
    // below, each save would leave the target with those narrow permissions.
    mode_t mode;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // With a umask of 022 this gives 0644.
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    bool injectedFailure = false;
    {
        // The injector runs with the mutex held, and QMutex isn't recursive by default, so it must
        // not save a file or call setWriteFailureInjector() itself, or it would deadlock.
        QMutexLocker lock(&injectorMutex());
        if (injector())
            injectedFailure = injector()(path);
    }

    // Keeps the first error, since the later close() and unlink() may change errno. An injected
    // failure writes half the data and then takes the same path as a full disk. fsync() comes
    // before the rename so that the target's name isn't given to data that failed to flush.
    int failure = 0;
    if (injectedFailure) {
        writeAll(fd, data.constData(), data.size() / 2);
        failure = ENOSPC;
    } else if (!writeAll(fd, data.constData(), data.size()) || ::fsync(fd) != 0) {
        failure = errno;
    }
    // The descriptor is closed in every case, but its error counts only if nothing failed earlier.
    // A late write error can first show up here, so the rename waits for it.
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && ::rename(tmpl.constData(), QFile::encodeName(path).constData()) != 0)
        failure = errno;
    if (failure) {
        ::unlink(tmpl.constData());
        errno = failure;
        setError(error, errnoText(QStringLiteral("The file couldn’t be saved as"), path));
        return false;
    }
    return true;
}

bool FileSystem::fileExists(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool FileSystem::fileExists(const QString& path, bool* isDir)
{
    struct stat st {};
    const bool exists = !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0;
    // Written even when nothing exists at the path, so the caller never reads a stale value.
    if (isDir)
        *isDir = exists && S_ISDIR(st.st_mode);
    return exists;
}

bool FileSystem::isDirectory(const QString& path)
{
    // Follows links, so a link to a folder counts as a folder, unlike in attributesOfItem().
    bool dir = false;
    return fileExists(path, &dir) && dir;
}

bool FileSystem::isWritable(const QString& path)
{
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QStringList FileSystem::contentsOfDirectory(const QString& path, QString* error)
{
    QDir dir(path);
    if (!dir.exists()) {
        setError(error, QStringLiteral("The folder “%1” doesn’t exist.").arg(path));
        return {};
    }
    // System is needed to list sockets, devices and dangling links, which QDir otherwise leaves
    // out. Qt's own sorting is off because the order is set below.
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Unsorted);
    // UTF-8 byte order differs from QString's UTF-16 order beyond U+FFFF: U+1F600 sorts after
    // U+FF21 here, but its surrogates would put it before.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return names;
}

bool FileSystem::createDirectory(const QString& path, bool withIntermediates, QString* error)
{
    // A folder that is already there counts as success, so callers can repeat the call. Without
    // intermediates the parent must exist.
    if (isDirectory(path))
        return true;
    const bool ok = withIntermediates ? QDir().mkpath(path) : QDir().mkdir(path);
    if (!ok)
        setError(error, QStringLiteral("The folder “%1” couldn’t be created.").arg(path));
    return ok;
}

std::optional<FileAttributes> FileSystem::attributesOfItem(const QString& path, QString* error)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        setError(error, errnoText(QStringLiteral("No attributes for"), path));
        return std::nullopt;
    }
    // The type stays Other for sockets, pipes and devices.
    FileAttributes attrs;
    if (S_ISREG(st.st_mode))
        attrs.type = FileType::Regular;
    else if (S_ISDIR(st.st_mode))
        attrs.type = FileType::Directory;
    else if (S_ISLNK(st.st_mode))
        attrs.type = FileType::SymbolicLink;
    attrs.size = static_cast<qint64>(st.st_size);
    attrs.modificationDate = Date::fromTimeIntervalSince1970(static_cast<double>(st.st_mtim.tv_sec)
                                                             + static_cast<double>(st.st_mtim.tv_nsec) / 1e9);
    return attrs;
}

bool FileSystem::copyItem(const QString& from, const QString& to, QString* error)
{
    // lstat() also finds a dangling link at the destination, which a check with fileExists() would
    // take for a free name.
    struct stat st {};
    if (::lstat(QFile::encodeName(to).constData(), &st) == 0) {
        setError(error, QStringLiteral("“%1” couldn’t be copied because an item with the same name already exists.")
                            .arg(QFileInfo(to).fileName()));
        return false;
    }
    if (!QFile::copy(from, to)) {
        setError(error, QStringLiteral("“%1” couldn’t be copied.").arg(QFileInfo(from).fileName()));
        return false;
    }
    return true;
}

bool FileSystem::moveItem(const QString& from, const QString& to, QString* error)
{
    // rename() would silently replace an existing file, so the destination is checked first. A
    // move to another file system fails with an error, as there is no fallback to copying.
    struct stat st {};
    if (::lstat(QFile::encodeName(to).constData(), &st) == 0) {
        setError(error, QStringLiteral("“%1” couldn’t be moved because an item with the same name already exists.")
                            .arg(QFileInfo(to).fileName()));
        return false;
    }
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        setError(error, errnoText(QStringLiteral("Couldn’t move"), from));
        return false;
    }
    return true;
}

bool FileSystem::removeItem(const QString& path, QString* error)
{
    const auto attrs = attributesOfItem(path, error);
    if (!attrs)
        return false;
    bool ok;
    // The type comes from lstat(), so a link to a folder is unlinked and the folder's contents
    // stay. Only a real folder is removed recursively.
    if (attrs->type == FileType::Directory)
        ok = QDir(path).removeRecursively();
    else
        ok = ::unlink(QFile::encodeName(path).constData()) == 0;
    if (!ok)
        setError(error, QStringLiteral("“%1” couldn’t be removed.").arg(QFileInfo(path).fileName()));
    return ok;
}

bool FileSystem::trashItem(const QString& path, QString* resultingPath, QString* error)
{
    // A missing item fails here, with *error already filled by attributesOfItem().
    if (!attributesOfItem(path, error))
        return false;
    QString newPath;
    if (!QFile::moveToTrash(path, &newPath)) {
        setError(error, QStringLiteral("“%1” couldn’t be moved to the trash.").arg(QFileInfo(path).fileName()));
        return false;
    }
    if (resultingPath)
        *resultingPath = newPath;
    return true;
}

QString FileSystem::documentsDirectory()
{
    // Only builds the path; the folder isn't created.
    return xdgFolder("XDG_DATA_HOME", ".local/share") + QStringLiteral("/kelquor/Documents");
}

QString FileSystem::configDirectory()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config") + QStringLiteral("/kelquor");
}

void FileSystem::setWriteFailureInjector(std::function<bool(const QString&)> f)
{
    // Passing nullptr removes the injector, which is how the reset below uses it.
    QMutexLocker lock(&injectorMutex());
    injector() = std::move(f);
}

namespace {
// The constant exists so that its initialiser registers the reset during static initialisation;
// nothing reads its value.
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { FileSystem::setWriteFailureInjector(nullptr); });
}  // namespace

}  // namespace platform
