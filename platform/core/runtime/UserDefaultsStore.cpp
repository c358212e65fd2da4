#include "platform/core/runtime/UserDefaultsStore.h"

#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/PropertyList.h"

#include <QFileInfo>

namespace platform {

FileDefaultsStore::FileDefaultsStore(QString path) : path_(std::move(path)) {}

QString FileDefaultsStore::defaultPath()
{
    return FileSystem::configDirectory() + QStringLiteral("/defaults.plist");
}

namespace {

// A free name next to the damaged file, so an earlier damaged copy is kept too.
QString asideName(const QString& path)
{
    QString candidate = path + QStringLiteral(".damaged");
    for (int n = 2; FileSystem::fileExists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = path + QStringLiteral(".damaged-") + QString::number(n);
    return candidate;
}

}  // namespace

Dictionary FileDefaultsStore::load()
{
    if (!FileSystem::fileExists(path_))
        return {};
    keepExistingFile_ = false;
    QString error;
    const std::optional<QByteArray> bytes = FileSystem::readFile(path_, &error);
    if (bytes) {
        std::optional<Value> root = PropertyList::fromXml(*bytes, &error);
        if (root && root->isDictionary())
            return root->dictionary();
        if (root)
            error = QStringLiteral("the top level is not a dictionary");
    }
    const QString aside = asideName(path_);
    QString moveError;
    if (FileSystem::moveItem(path_, aside, &moveError)) {
        log(QStringLiteral("The user defaults at %1 are damaged (%2); moved them to %3 and started with empty defaults")
                .arg(path_, error, aside));
    } else {
        // Saving would replace the only copy; leave it for the user instead.
        keepExistingFile_ = true;
        log(QStringLiteral("The user defaults at %1 are damaged (%2) and could not be moved aside (%3); "
                           "started with empty defaults, which will not be saved")
                .arg(path_, error, moveError));
    }
    return {};
}

bool FileDefaultsStore::save(const Dictionary& domain, QString* error)
{
    if (keepExistingFile_) {
        if (error)
            *error = QStringLiteral("the damaged defaults file at %1 is left as it is").arg(path_);
        return false;
    }
    // A value without a property-list form stays in memory but is not saved,
    // so one odd value cannot keep every other preference from being written.
    Dictionary saved;
    for (const auto& [key, value] : domain) {
        QString why;
        if (PropertyList::toXml(value, &why))
            saved.setObject(key, value);
        else
            log(QStringLiteral("The user default %1 is not saved: %2").arg(key, why));
    }
    std::optional<QByteArray> xml = PropertyList::toXml(Value(saved), error);
    if (!xml)
        return false;
    const QString folder = QFileInfo(path_).absolutePath();
    if (!FileSystem::isDirectory(folder) && !FileSystem::createDirectory(folder, true, error))
        return false;
    return FileSystem::writeFileAtomically(path_, *xml, error);
}

}  // namespace platform
