#pragma once

#include <QString>
#include <optional>

namespace platform {

// A URL kept as its absolute string, with the original platform's accessors.
// File URLs are "file://" followed by the percent-encoded absolute path.
class Url {
public:
    Url() = default;

    // Nothing for a string that is no valid URL (empty, spaces, bad escapes,
    // characters outside the URL character set).
    static std::optional<Url> URLWithString(const QString& string);
    // Relative paths are made absolute against the current directory; the path
    // is standardised ("." and "..", duplicate slashes) without resolving links.
    static Url fileURLWithPath(const QString& path, bool isDirectory = false);

    const QString& absoluteString() const { return string_; }
    QString scheme() const;             // without ":", as written
    QString resourceSpecifier() const;  // everything after "scheme:"
    QString host() const;
    QString path() const;               // percent-decoded
    QString query() const;              // raw text after the first "?" up to "#"
    QString fragment() const;
    bool isFileURL() const;

    QString lastPathComponent() const;
    QString pathExtension() const;
    Url URLByDeletingPathExtension() const;
    Url URLByDeletingLastPathComponent() const;
    Url URLByAppendingPathComponent(const QString& component) const;
    Url URLByAppendingPathExtension(const QString& extension) const;

    bool isEmpty() const { return string_.isEmpty(); }
    QString description() const { return string_; }
    friend bool operator==(const Url&, const Url&) = default;

private:
    explicit Url(QString s) : string_(std::move(s)) {}
    QString string_;
};

// Path rules of the original platform, on "/"-separated strings.
namespace path {
QString lastPathComponent(const QString& path);
// Text after the last "." of the last component; a leading dot is no extension.
QString pathExtension(const QString& path);
QString deletingPathExtension(const QString& path);
QString deletingLastPathComponent(const QString& path);
QString appendingPathComponent(const QString& path, const QString& component);
QString appendingPathExtension(const QString& path, const QString& extension);
// Collapses "//", "." and ".." and drops a trailing "/" (not for "/").
QString standardized(const QString& path);
}  // namespace path

}  // namespace platform
