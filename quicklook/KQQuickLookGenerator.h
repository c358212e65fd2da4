#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The preview generator's callbacks: a styled-text preview of a document file
// as RTF, and no thumbnails.
class KQQuickLookGenerator {
public:
    // The RTF preview of the file at a path, or nothing when the file has
    // another extension, can't be read or doesn't unarchive (the reader has
    // then logged why).
    static std::optional<QByteArray> generatePreviewForPath(const QString& path);
    // Makes no thumbnail.
    static std::optional<QByteArray> generateThumbnailForPath(const QString&) { return std::nullopt; }
};
