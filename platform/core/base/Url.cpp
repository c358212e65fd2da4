/*
 * Cuts a URL string into its parts and edits its path without storing any parsed form: the
 * accessors run layoutOf() again on the stored string and slice by the indices it returns. Reading
 * a path decodes its slice, while the editing methods take the still-encoded path, change it by
 * text rules and splice it back between the untouched text before and after. The functions in the
 * path namespace know nothing of URLs and work on text alone. The disk matters in two places only:
 * making a relative path absolute, and appending to a file URL.
 */
#include "platform/core/base/Url.h"

#include "platform/core/base/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Where the pieces of a URL string sit, by the generic syntax
// scheme ":" ["//" authority] path ["?" query] ["#" fragment].
struct Layout {
    qsizetype schemeEnd = -1;  // index of the ':' after the scheme, -1 without one
    qsizetype authorityBegin = -1;
    qsizetype authorityEnd = -1;
    qsizetype pathBegin = 0;
    qsizetype pathEnd = 0;
    qsizetype queryBegin = -1;     // after the '?'
    qsizetype fragmentBegin = -1;  // after the '#'
};

Layout layoutOf(const QString& s)
{
    Layout l;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u':') {
            // Only the first ':' can end a scheme. If the text before it is no scheme name, the
            // string is laid out as having none.
            bool valid = i > 0 && isAsciiLetter(s[0]);
            for (qsizetype k = 1; valid && k < i; ++k)
                valid = isAsciiLetter(s[k]) || isAsciiDigit(s[k]) || s[k] == u'+' || s[k] == u'-' || s[k] == u'.';
            if (valid)
                l.schemeEnd = i;
            break;
        }
        // A delimiter ahead of any ':' means the ':' belongs to a later part, as in "a/b:c".
        if (c == u'/' || c == u'?' || c == u'#')
            break;
    }
    const qsizetype rest = l.schemeEnd + 1;
    qsizetype end = s.size();
    const qsizetype hash = s.indexOf(u'#', rest);
    if (hash >= 0) {
        l.fragmentBegin = hash + 1;
        end = hash;
    }
    // A '?' behind the '#' is fragment text: "p#a?b" has no query.
    const qsizetype question = s.indexOf(u'?', rest);
    if (question >= 0 && question < end) {
        l.queryBegin = question + 1;
        end = question;
    }
    l.pathBegin = rest;
    if (QStringView(s).mid(rest, end - rest).startsWith(u"//")) {
        l.authorityBegin = rest + 2;
        qsizetype slash = s.indexOf(u'/', l.authorityBegin);
        if (slash < 0 || slash > end)
            slash = end;
        l.authorityEnd = slash;
        l.pathBegin = slash;
    }
    l.pathEnd = end;
    return l;
}

QString decodedOrEmpty(const QString& s)
{
    return strings::percentDecoded(s).value_or(QString());
}

// Trailing slashes go, except for the root itself.
QString withoutTrailingSlashes(const QString& p)
{
    qsizetype end = p.size();
    while (end > 1 && p[end - 1] == u'/')
        --end;
    return p.left(end);
}

// Collapses runs of "/" into one.
QString collapsedSlashes(const QString& p)
{
    QString out;
    out.reserve(p.size());
    for (const QChar c : p) {
        if (c == u'/' && out.endsWith(u'/'))
            continue;
        out += c;
    }
    return out;
}

}  // namespace

// Escapes are checked for their shape, not for the bytes they decode to: a path with "%FF" passes
// here, and path() then answers an empty string.
std::optional<Url> Url::URLWithString(const QString& string)
{
    if (string.isEmpty())
        return std::nullopt;
    static const QString allowed = QStringLiteral("-._~:/?#[]@!$&'()*+,;=%");
    const Layout l = layoutOf(string);
    bool seenHash = false;
    for (qsizetype i = 0; i < string.size(); ++i) {
        const QChar c = string[i];
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && !allowed.contains(c))
            return std::nullopt;
        // The length test comes first, so that both look-ahead reads stay inside the string.
        if (c == u'%' && (i + 2 >= string.size() || !isHexDigit(string[i + 1]) || !isHexDigit(string[i + 2])))
            return std::nullopt;
        if (c == u'#') {
            if (seenHash)
                return std::nullopt;
            seenHash = true;
        }
        // Brackets only delimit an IP literal in the host.
        if ((c == u'[' || c == u']') && !(i >= l.authorityBegin && i < l.authorityEnd))
            return std::nullopt;
    }
    return Url(string);
}

// Standardising comes before encoding, so the path rules see plain names. An empty path gives the
// current directory.
Url Url::fileURLWithPath(const QString& path, bool isDirectory)
{
    QString absolute = path;
    if (!absolute.startsWith(u'/'))
        absolute = QDir::currentPath() + u'/' + absolute;
    absolute = path::standardized(absolute);
    QString encoded = strings::percentEncoded(absolute, CharacterSet::urlPathAllowed());
    // standardized() has dropped any trailing slash, so the directory mark is put back; the root
    // already ends in one.
    if (isDirectory && !encoded.endsWith(u'/'))
        encoded += u'/';
    return Url(QStringLiteral("file://") + encoded);
}

QString Url::scheme() const
{
    const Layout l = layoutOf(string_);
    return l.schemeEnd < 0 ? QString() : string_.left(l.schemeEnd);
}

QString Url::resourceSpecifier() const
{
    const Layout l = layoutOf(string_);
    // Without a scheme schemeEnd is -1, so this answers the whole string.
    return string_.mid(l.schemeEnd + 1);
}

QString Url::host() const
{
    const Layout l = layoutOf(string_);
    if (l.authorityBegin < 0)
        return QString();
    QString authority = string_.mid(l.authorityBegin, l.authorityEnd - l.authorityBegin);
    // User information goes first, since it may hold a ':' of its own: "u:p@h:80" becomes "h:80",
    // then "h".
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0)
        authority = authority.mid(at + 1);
    // An IP literal contains colons, so it must be handled before the port is cut: "[::1]:80"
    // answers "::1".
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        return close < 0 ? QString() : authority.mid(1, close - 1);
    }
    const qsizetype colon = authority.indexOf(u':');
    if (colon >= 0)
        authority.truncate(colon);
    return decodedOrEmpty(authority);
}

// Slices before decoding, so an encoded "%3F" in a name cannot be mistaken for the start of the
// query.
QString Url::path() const
{
    const Layout l = layoutOf(string_);
    // A directory URL's path is reported without its trailing slash.
    return withoutTrailingSlashes(decodedOrEmpty(string_.mid(l.pathBegin, l.pathEnd - l.pathBegin)));
}

QString Url::query() const
{
    const Layout l = layoutOf(string_);
    if (l.queryBegin < 0)
        return QString();
    // fragmentBegin is one past the '#', so stepping back by one leaves the '#' out of the query.
    const qsizetype end = l.fragmentBegin < 0 ? string_.size() : l.fragmentBegin - 1;
    return string_.mid(l.queryBegin, end - l.queryBegin);
}

QString Url::fragment() const
{
    const Layout l = layoutOf(string_);
    return l.fragmentBegin < 0 ? QString() : string_.mid(l.fragmentBegin);
}

bool Url::isFileURL() const
{
    return scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

QString Url::lastPathComponent() const
{
    return path::lastPathComponent(path());
}

QString Url::pathExtension() const
{
    return path::pathExtension(path());
}

// The path operations below work on the still-encoded path, where "/" and "."
// always stand for themselves, and keep the scheme, host, query and fragment.
namespace {

// The new path must already be encoded: a bare '?' or '#' in it would shift the boundaries the
// next time the string is laid out.
QString withRawPath(const QString& s, const QString& rawPath)
{
    const Layout l = layoutOf(s);
    return s.left(l.pathBegin) + rawPath + s.mid(l.pathEnd);
}

QString rawPathOf(const QString& s)
{
    const Layout l = layoutOf(s);
    return s.mid(l.pathBegin, l.pathEnd - l.pathBegin);
}

}  // namespace

Url Url::URLByDeletingPathExtension() const
{
    const QString raw = rawPathOf(string_);
    // deletingPathExtension() strips the trailing slash, so it is remembered here: "/a/b.d/"
    // becomes "/a/b/".
    const bool directory = raw.size() > 1 && raw.endsWith(u'/');
    QString p = path::deletingPathExtension(raw);
    if (directory && !p.endsWith(u'/'))
        p += u'/';
    return Url(withRawPath(string_, p));
}

Url Url::URLByDeletingLastPathComponent() const
{
    const QString raw = withoutTrailingSlashes(rawPathOf(string_));
    // The root has no parent; it stays the root.
    if (raw.isEmpty() || raw == QLatin1String("/"))
        return *this;
    const qsizetype slash = raw.lastIndexOf(u'/');
    // The parent keeps its slash: "/a/b" gives "/a/". A lone relative name has "./" as its parent.
    const QString parent = slash < 0 ? QStringLiteral("./") : raw.left(slash + 1);
    return Url(withRawPath(string_, parent));
}

Url Url::URLByAppendingPathComponent(const QString& component) const
{
    const Layout l = layoutOf(string_);
    QString raw = rawPathOf(string_);
    const QString encoded = strings::percentEncoded(component, CharacterSet::urlPathAllowed());
    if (raw.isEmpty() && l.authorityBegin >= 0)
        raw = QStringLiteral("/");
    // Exactly one slash joins the two: "/a" with "b" gains one, "/a/" with "/b" loses one.
    if (!raw.isEmpty() && !raw.endsWith(u'/') && !encoded.startsWith(u'/'))
        raw += u'/';
    else if (raw.endsWith(u'/') && encoded.startsWith(u'/'))
        raw.chop(1);
    raw += encoded;
    Url result(withRawPath(string_, raw));
    // A file URL that now names an existing folder gets the folder's slash.
    if (result.isFileURL() && !raw.endsWith(u'/') && QFileInfo(result.path()).isDir())
        result = Url(withRawPath(string_, raw + u'/'));
    return result;
}

// The extension goes before a directory's slash: "/a/b/" with "txt" gives "/a/b.txt/". An empty
// path or the root has no name to extend and stays as it is.
Url Url::URLByAppendingPathExtension(const QString& extension) const
{
    const QString raw = rawPathOf(string_);
    const QString trimmed = withoutTrailingSlashes(raw);
    if (trimmed.isEmpty() || trimmed == QLatin1String("/") || extension.isEmpty())
        return *this;
    QString p = trimmed + u'.' + strings::percentEncoded(extension, CharacterSet::urlPathAllowed());
    if (raw.size() > trimmed.size())
        p += u'/';
    return Url(withRawPath(string_, p));
}

namespace path {

QString lastPathComponent(const QString& path)
{
    const QString p = withoutTrailingSlashes(path);
    if (p == QLatin1String("/"))
        return p;
    // Without a slash lastIndexOf() gives -1, so the whole text is the name.
    return p.mid(p.lastIndexOf(u'/') + 1);
}

QString pathExtension(const QString& path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot marks a hidden name, not an extension.
    if (dot <= 0)
        return QString();
    return name.mid(dot + 1);
}

QString deletingPathExtension(const QString& path)
{
    const QString p = withoutTrailingSlashes(path);
    const qsizetype nameBegin = p.lastIndexOf(u'/') + 1;
    const qsizetype dot = p.lastIndexOf(u'.');
    // One test covers three cases: no dot at all, a dot only in a parent folder ("/a.b/c") and a
    // name that begins with its only dot.
    if (dot <= nameBegin)
        return p;
    return p.left(dot);
}

QString deletingLastPathComponent(const QString& path)
{
    const QString p = withoutTrailingSlashes(path);
    if (p == QLatin1String("/"))
        return p;
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    // Strips again because a doubled separator leaves a slash behind: "a//b" is cut to "a/", then
    // "a".
    return withoutTrailingSlashes(p.left(slash));
}

QString appendingPathComponent(const QString& path, const QString& component)
{
    // Joining with "/" here would turn a relative component into an absolute path.
    if (path.isEmpty())
        return withoutTrailingSlashes(collapsedSlashes(component));
    return withoutTrailingSlashes(collapsedSlashes(path + u'/' + component));
}

QString appendingPathExtension(const QString& path, const QString& extension)
{
    const QString p = withoutTrailingSlashes(path);
    if (p.isEmpty() || p == QLatin1String("/") || extension.isEmpty())
        return p;
    return p + u'.' + extension;
}

// Works part by part on the text: "/a/./b/../c" keeps a, then a and b, then a, then a and c, and
// answers "/a/c".
QString standardized(const QString& path)
{
    if (path.isEmpty())
        return path;
    const bool absolute = path.startsWith(u'/');
    QStringList kept;
    for (const QString& part : path.split(u'/')) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // A ".." cancels the name before it but not an earlier "..", so "../../a" stays
            // unchanged.
            if (!kept.isEmpty() && kept.last() != QLatin1String(".."))
                kept.removeLast();
            else if (!absolute)
                kept.append(part);
            // ".." above the root stays at the root.
            continue;
        }
        kept.append(part);
    }
    const QString joined = kept.join(u'/');
    if (absolute)
        return u'/' + joined;
    // A relative path that cancels out, such as "a/..", names the current directory.
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

}  // namespace path

}  // namespace platform
