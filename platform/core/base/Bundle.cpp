/*
 * Holds the program's name and version details and finds its resource files on disk. The
 * constructor fills the info dictionary and collects the resource folders that exist;
 * pathForResource then searches those folders in order, and dataForResource reads the file it
 * finds. The methods that read or change the folder list share one mutex, while the info getters
 * take no lock.
 */
#include "platform/core/base/Bundle.h"

#include "platform/core/base/FileSystem.h"
#include "platform/core/base/TestReset.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#ifndef KQ_RESOURCE_DIR
#define KQ_RESOURCE_DIR ""
#endif
#ifndef KQ_BUILD_NUMBER
#define KQ_BUILD_NUMBER 0
#endif
#ifndef KQ_SHORT_VERSION
#define KQ_SHORT_VERSION "0.0"
#endif

namespace platform {

namespace {

QMutex& bundleMutex()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static QMutex m;
    return m;
}

QString executableDir()
{
    // The link leads to the running binary itself, so the result does not depend on the working
    // directory.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath();
}

const QStringList& imageExtensions()
{
    static const QStringList exts = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("tiff"),
                                     QStringLiteral("tif"), QStringLiteral("jpg"), QStringLiteral("pdf")};
    return exts;
}

}  // namespace

Bundle::Bundle()
{
    info_.setObject(QStringLiteral("CFBundleName"), QStringLiteral("Kelquor"));
    info_.setObject(QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.kelquor.Kelquor"));
    info_.setObject(QStringLiteral("CFBundleShortVersionString"), QStringLiteral(KQ_SHORT_VERSION));
    info_.setObject(QStringLiteral("CFBundleVersion"), QString::number(KQ_BUILD_NUMBER));
    info_.setObject(QStringLiteral("NSHumanReadableCopyright"), QStringLiteral("© 2026 The Kelquor developers"));

    // Installed layout first (share/kelquor next to bin/), then the source tree
    // the program was built from, so a build runs without installing.
    const QString exeDir = executableDir();
    // The order here is the search order. A program in /usr/bin looks in
    // /usr/share/kelquor/resources first, then in /usr/bin/resources; folders that do not exist
    // are dropped once, here.
    for (const QString& dir : {exeDir + QStringLiteral("/../share/kelquor/resources"),
                               exeDir + QStringLiteral("/resources"), QStringLiteral(KQ_RESOURCE_DIR)}) {
        if (!dir.isEmpty() && QFileInfo(dir).isDir())
            resourceDirs_.append(QDir::cleanPath(dir));
    }
    // Kept so that resetResourceDirectories can undo every later addResourceDirectory.
    initialResourceDirs_ = resourceDirs_;
}

Bundle& Bundle::main()
{
    static Bundle bundle;
    return bundle;
}

QString Bundle::name() const
{
    return info_.value(QStringLiteral("CFBundleName")).string();
}

QString Bundle::shortVersionString() const
{
    return info_.value(QStringLiteral("CFBundleShortVersionString")).string();
}

QString Bundle::version() const
{
    return info_.value(QStringLiteral("CFBundleVersion")).string();
}

int Bundle::buildNumber() const
{
    return info_.value(QStringLiteral("CFBundleVersion")).intValue();
}

QString Bundle::copyright() const
{
    return info_.value(QStringLiteral("NSHumanReadableCopyright")).string();
}

Value Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    return info_.value(key);
}

Dictionary Bundle::infoDictionary() const
{
    return info_;
}

QStringList Bundle::resourceDirectories() const
{
    QMutexLocker lock(&bundleMutex());
    // Returns a copy, so callers can walk the list after the lock is released, even while another
    // thread adds a folder.
    return resourceDirs_;
}

void Bundle::addResourceDirectory(const QString& dir)
{
    QMutexLocker lock(&bundleMutex());
    // Put in front, so the folder added last is searched first and its files hide others of the
    // same name.
    resourceDirs_.prepend(dir);
}

void Bundle::resetResourceDirectories()
{
    QMutexLocker lock(&bundleMutex());
    resourceDirs_ = initialResourceDirs_;
}

namespace {
// The bundle is looked up inside the callback, so registering it does not build the bundle.
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { Bundle::main().resetResourceDirectories(); });
}  // namespace

std::optional<QString> Bundle::pathForResource(const QString& name, const QString& extension) const
{
    // A name never leaves the resource folders.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))
        || extension.contains(QLatin1Char('/')))
        return std::nullopt;

    QStringList candidates;
    if (!extension.isEmpty()) {
        candidates.append(name + QLatin1Char('.') + extension);
    } else {
        // Without an extension the bare name comes first, then the image extensions in their
        // listed order: "icon", "icon.png", "icon.svg" and so on.
        candidates.append(name);
        for (const QString& ext : imageExtensions())
            candidates.append(name + QLatin1Char('.') + ext);
    }

    // Each root is searched before its direct subfolders, and deeper levels not at all. The folder
    // outranks the extension: icon.pdf in a root wins over icon.png in one of its subfolders.
    for (const QString& root : resourceDirectories()) {
        QStringList folders{root};
        for (const QString& sub : FileSystem::contentsOfDirectory(root))
            if (FileSystem::isDirectory(root + QLatin1Char('/') + sub))
                folders.append(root + QLatin1Char('/') + sub);
        for (const QString& folder : folders)
            for (const QString& candidate : candidates) {
                const QString path = folder + QLatin1Char('/') + candidate;
                bool isDir = false;
                // A folder with the wanted name does not count, so a subfolder "icon" does not
                // stop the search from reaching icon.png.
                if (FileSystem::fileExists(path, &isDir) && !isDir)
                    return path;
            }
    }
    return std::nullopt;
}

std::optional<QByteArray> Bundle::dataForResource(const QString& name, const QString& extension) const
{
    // Searched and read anew on each call, so a folder added in between takes effect at once.
    const auto path = pathForResource(name, extension);
    if (!path)
        return std::nullopt;
    return FileSystem::readFile(*path);
}

}  // namespace platform
