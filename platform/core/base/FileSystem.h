#pragma once

#include "platform/core/base/Date.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

enum class FileType { Regular, Directory, SymbolicLink, Other };

struct FileAttributes {
    FileType type = FileType::Other;
    qint64 size = 0;
    Date modificationDate;
};

// File operations with the original semantics. No call throws; failures
// answer false or nothing and fill *error when given.
class FileSystem {
public:
    static constexpr qint64 MaxReadSize = qint64(512) * 1024 * 1024;

    // Whole file; fails beyond maxSize bytes.
    static std::optional<QByteArray> readFile(const QString& path, QString* error = nullptr,
                                              qint64 maxSize = MaxReadSize);
    // Writes to a temporary file in the same folder, flushes and renames it over
    // the target, so a failed write leaves the old file as it was.
    static bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

    static bool fileExists(const QString& path);  // follows links: a dangling link is false
    static bool fileExists(const QString& path, bool* isDirectory);
    static bool isDirectory(const QString& path);
    static bool isWritable(const QString& path);  // access(W_OK)
    // Names of the direct entries (hidden ones included, "." and ".." not),
    // sorted by the bytes of their UTF-8 form. Empty on failure.
    static QStringList contentsOfDirectory(const QString& path, QString* error = nullptr);
    static bool createDirectory(const QString& path, bool withIntermediates = true, QString* error = nullptr);
    // lstat: a final symbolic link is not followed.
    static std::optional<FileAttributes> attributesOfItem(const QString& path, QString* error = nullptr);
    // Fails when the destination exists.
    static bool copyItem(const QString& from, const QString& to, QString* error = nullptr);
    static bool moveItem(const QString& from, const QString& to, QString* error = nullptr);
    static bool removeItem(const QString& path, QString* error = nullptr);
    // Moves to the freedesktop trash; a link goes there itself, its target stays.
    static bool trashItem(const QString& path, QString* resultingPath = nullptr, QString* error = nullptr);

    // $XDG_DATA_HOME/kelquor/Documents (the user's documents of this application).
    static QString documentsDirectory();
    // $XDG_CONFIG_HOME/kelquor
    static QString configDirectory();

    // Test seam: when set and answering true for a path, the next atomic write
    // to it fails after part of the data has gone to the temporary file.
    static void setWriteFailureInjector(std::function<bool(const QString& path)> injector);
};

}  // namespace platform
