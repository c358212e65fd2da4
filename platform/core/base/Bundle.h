#pragma once

#include "platform/core/base/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The application bundle stand-in: its info values and the resources shipped
// with the project (images and data files under resources/).
class Bundle {
public:
    static Bundle& main();

    QString name() const;                  // CFBundleName
    QString shortVersionString() const;    // CFBundleShortVersionString
    QString version() const;               // CFBundleVersion, the build number as text
    int buildNumber() const;               // CFBundleVersion read as an integer
    QString copyright() const;             // NSHumanReadableCopyright
    Value objectForInfoDictionaryKey(const QString& key) const;
    Dictionary infoDictionary() const;

    // Full path of a resource, or nothing. With an empty extension, the name
    // may carry its own; otherwise common image extensions are tried.
    std::optional<QString> pathForResource(const QString& name, const QString& extension = QString()) const;
    std::optional<QByteArray> dataForResource(const QString& name, const QString& extension = QString()) const;

    // Folders searched for resources, first match wins. Tests may add their
    // own; every test starts with the folders the bundle started with.
    QStringList resourceDirectories() const;
    void addResourceDirectory(const QString& dir);
    void resetResourceDirectories();

private:
    Bundle();
    Dictionary info_;
    QStringList resourceDirs_;
    QStringList initialResourceDirs_;
};

}  // namespace platform
