/*
 * Checks the path helpers and the Url type against exact expected strings. The helpers come first
 * because Url results are later compared with path::standardized. A Url is built either from a
 * file path, which is standardised and percent-encoded, or from a string, which is validated and
 * kept as written. Nearly all cases are plain text work; the last test creates a real folder and
 * file, because appending a component depends on what is on disk.
 */
#include "platform/core/base/Url.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace platform;

namespace {

// QString equality treats null and empty as the same, so comparing with u8("") cannot tell them
// apart. Tests that care about the difference ask isNull() instead.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(Path, ExtensionRules)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* withoutExtension;
        const char* lastComponent;
    };
    // Only a dot inside the last component, and not at its start, begins an extension: ".h.kqdoc"
    // splits into ".h" and "kqdoc", while ".kqdoc" stays whole and the dot in "/x.y/readme" is
    // ignored. A trailing slash is dropped first. "name." has an empty extension, yet removing it
    // still takes the dot away.
    const Case cases[] = {
        {"/tmp/a.kq2doc", "kq2doc", "/tmp/a", "a.kq2doc"},
        {"a.b.kq2doc", "kq2doc", "a.b", "a.b.kq2doc"},
        {".kqdoc", "", ".kqdoc", ".kqdoc"},
        {"/x/.kqdoc", "", "/x/.kqdoc", ".kqdoc"},
        {".h.kqdoc", "kqdoc", ".h", ".h.kqdoc"},
        {"/x/Image.PNG", "PNG", "/x/Image", "Image.PNG"},
        {"/x.y/readme", "", "/x.y/readme", "readme"},
        {"/tmp/bundle.kqoutline/", "kqoutline", "/tmp/bundle", "bundle.kqoutline"},
        {"name.", "", "name", "name."},
        {"/", "", "/", "/"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // The EXPECT checks carry on after a failure, so the trace is what tells which row failed.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(path::pathExtension(u8(c.path)), u8(c.extension));
        EXPECT_EQ(path::deletingPathExtension(u8(c.path)), u8(c.withoutExtension));
        EXPECT_EQ(path::lastPathComponent(u8(c.path)), u8(c.lastComponent));
    }
}

TEST(Path, ComponentsAndStandardising)
{
    // The root is its own parent, whereas a bare relative name has the empty string as parent.
    const std::pair<const char*, const char*> parents[] = {
        {"/tmp/a.txt", "/tmp"}, {"/tmp/lock/", "/tmp"}, {"/tmp", "/"}, {"/", "/"}, {"a.txt", ""}, {"a/b", "a"},
    };
    for (const auto& [p, parent] : parents) {
        SCOPED_TRACE(p);
        EXPECT_EQ(path::deletingLastPathComponent(u8(p)), u8(parent));
    }
    EXPECT_EQ(path::appendingPathComponent(u8("/tmp"), u8("a.txt")), u8("/tmp/a.txt"));
    // Slashes at the joint collapse to one, and the one after the component goes.
    EXPECT_EQ(path::appendingPathComponent(u8("/tmp/"), u8("/a/")), u8("/tmp/a"));
    EXPECT_EQ(path::appendingPathComponent(u8("/"), u8("a")), u8("/a"));
    // An empty base adds no slash; otherwise the relative "a" would turn into the absolute "/a".
    EXPECT_EQ(path::appendingPathComponent(QString(), u8("a")), u8("a"));
    EXPECT_EQ(path::appendingPathExtension(u8("/tmp/a.b"), u8("opml")), u8("/tmp/a.b.opml"));
    // The trailing slash has to go before the extension is added, or the result would be a hidden
    // file "/tmp/dir/.pdf".
    EXPECT_EQ(path::appendingPathExtension(u8("/tmp/dir/"), u8("pdf")), u8("/tmp/dir.pdf"));

    // A ".." cancels the component before it. At the root it is dropped, but a relative path keeps
    // what it cannot cancel: in "a/../../b" the first ".." removes "a" and the second stays,
    // giving "../b". A relative path that cancels out completely becomes "." and not an empty
    // string.
    const std::pair<const char*, const char*> standard[] = {
        {"/a//b/./c/", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/../a", "/a"},     {"/", "/"},
        {"//", "/"},              {"a/../../b", "../b"}, {"./a/", "a"},       {"a/..", "."},
        {"/a/b/..", "/a"},        {"/é/ x", "/é/ x"},
    };
    for (const auto& [p, result] : standard) {
        SCOPED_TRACE(p);
        EXPECT_EQ(path::standardized(u8(p)), u8(result));
    }
}

TEST(Url, FileUrlsArePercentEncodedStandardisedPaths)
{
    struct Case {
        const char* path;
        bool directory;
        const char* absolute;
    };
    // "%", "#" and "?" must be escaped, since left bare they would be read as an escape, a
    // fragment or a query; "&=;@:+" mean nothing special in a path and stay. Other characters are
    // escaped per UTF-8 byte, so "ë" becomes %C3%AB. The directory flag alone decides the final
    // slash, whatever the input ends with.
    const Case cases[] = {
        {"/tmp/My Outline.kq2doc", false, "file:///tmp/My%20Outline.kq2doc"},
        {"/home/zoë/日記.kqdoc", false, "file:///home/zo%C3%AB/%E6%97%A5%E8%A8%98.kqdoc"},
        {"/tmp/100%/a#b?c", false, "file:///tmp/100%25/a%23b%3Fc"},
        {"/tmp/a&b=c;d@e:f+g", false, "file:///tmp/a&b=c;d@e:f+g"},
        {"/tmp//x/./y/../z", false, "file:///tmp/x/z"},
        {"/tmp/Drafts", true, "file:///tmp/Drafts/"},
        {"/tmp/Drafts/", true, "file:///tmp/Drafts/"},
        {"/tmp/Drafts/", false, "file:///tmp/Drafts"},
        {"/", true, "file:///"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Url url = Url::fileURLWithPath(u8(c.path), c.directory);
        EXPECT_EQ(url.absoluteString(), u8(c.absolute));
        EXPECT_TRUE(url.isFileURL());
        // path() is decoded and has no trailing slash, even for a directory URL.
        EXPECT_EQ(url.path(), path::standardized(u8(c.path)));
        // The string form reads back as the same URL.
        EXPECT_EQ(Url::URLWithString(url.absoluteString()), url);
    }
}

TEST(Url, RelativeFilePathsResolveAgainstTheCurrentFolder)
{
    const Url url = Url::fileURLWithPath(u8("sub/../a b.txt"));
    EXPECT_EQ(url.path(), QDir::currentPath() + u8("/a b.txt"));
    // Only the end is compared, as the current folder may itself contain characters that get
    // escaped.
    EXPECT_TRUE(url.absoluteString().endsWith(u8("/a%20b.txt")));
}

TEST(Url, StringValidation)
{
    // Accepted strings come back character for character: the upper-case "SUBJECT" and the
    // existing escapes are not normalised. A scheme is not required.
    const char* valid[] = {
        "file:///tmp/a%20b",
        "kqoutline://new?text=a%26b&level=1",
        "kqcontentlink:0F8E2A44@1B3C",
        "mailto:a@b.c?SUBJECT=Hi%20there&BODY=x",
        "https://[::1]:8080/x#frag",
        "relative/path",
        "?query-only",
    };
    for (const char* s : valid) {
        SCOPED_TRACE(s);
        const std::optional<Url> url = Url::URLWithString(u8(s));
        // The next line dereferences the optional, so a rejected string has to end the test here.
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->absoluteString(), u8(s));
    }
    // A "%" needs two hex digits after it, which rules out "100%", "%4" and "%zz". Non-ASCII
    // letters and spaces must arrive already escaped, a second "#" is refused, and square brackets
    // are accepted around an IPv6 host but not in a path.
    const char* invalid[] = {
        "", "a b", "http://x/ä", "100%", "%zz", "%4", "x#y#z", "a<b>", "a\"b", "http://x/{y}", "a\\b", "x/[1]", "tab\t",
    };
    for (const char* s : invalid) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Url::URLWithString(u8(s)), std::nullopt);
    }
}

TEST(Url, ComponentAccessors)
{
    // The path is decoded but the query is not: decoding "a%26b" early would produce a "&" that
    // looks like a separator between parameters. The host keeps its case and leaves out the user
    // and port.
    const Url url = *Url::URLWithString(u8("kqoutline://user@Host.example:80/a%20b/c.opml?text=a%26b%20c&x=1#top"));
    EXPECT_EQ(url.scheme(), u8("kqoutline"));
    EXPECT_EQ(url.resourceSpecifier(), u8("//user@Host.example:80/a%20b/c.opml?text=a%26b%20c&x=1#top"));
    EXPECT_EQ(url.host(), u8("Host.example"));
    EXPECT_EQ(url.path(), u8("/a b/c.opml"));
    EXPECT_EQ(url.query(), u8("text=a%26b%20c&x=1"));
    EXPECT_EQ(url.fragment(), u8("top"));
    EXPECT_EQ(url.lastPathComponent(), u8("c.opml"));
    EXPECT_EQ(url.pathExtension(), u8("opml"));
    EXPECT_FALSE(url.isFileURL());

    // Without "//" there is no host, so the "@" has no special meaning and everything after the
    // colon is the resource specifier.
    const Url link = *Url::URLWithString(u8("kqcontentlink:ABC@DEF"));
    EXPECT_EQ(link.scheme(), u8("kqcontentlink"));
    EXPECT_EQ(link.resourceSpecifier(), u8("ABC@DEF"));
    EXPECT_EQ(link.host(), QString());
    EXPECT_TRUE(link.query().isNull());

    // A "?" inside the fragment starts no query; an empty query is still there.
    EXPECT_TRUE(Url::URLWithString(u8("x://h/p#a?b"))->query().isNull());
    EXPECT_EQ(Url::URLWithString(u8("x://h/p#a?b"))->fragment(), u8("a?b"));
    EXPECT_FALSE(Url::URLWithString(u8("x://h/p?"))->query().isNull());
    // The brackets belong to the URL syntax and are not part of the host.
    EXPECT_EQ(Url::URLWithString(u8("https://[::1]:8080/"))->host(), u8("::1"));
    // The scheme is matched without regard to case.
    EXPECT_EQ(Url::URLWithString(u8("FILE:///tmp"))->isFileURL(), true);
    // Escapes that are not UTF-8 give no path rather than a wrong one.
    EXPECT_EQ(Url::URLWithString(u8("file:///tmp/%FF"))->path(), QString());
}

TEST(Url, PathOperationsKeepEncodingAndTheRestOfTheUrl)
{
    const Url doc = Url::fileURLWithPath(u8("/tmp/My Docs/a.b.kq2doc"));
    EXPECT_EQ(doc.pathExtension(), u8("kq2doc"));
    EXPECT_EQ(doc.URLByDeletingPathExtension().absoluteString(), u8("file:///tmp/My%20Docs/a.b"));
    // The parent URL keeps a final slash to mark it as a folder, while its path() does not show
    // it.
    EXPECT_EQ(doc.URLByDeletingLastPathComponent().absoluteString(), u8("file:///tmp/My%20Docs/"));
    EXPECT_EQ(doc.URLByDeletingLastPathComponent().path(), u8("/tmp/My Docs"));
    EXPECT_EQ(doc.URLByDeletingPathExtension().URLByAppendingPathExtension(u8("opml")).absoluteString(),
              u8("file:///tmp/My%20Docs/a.b.opml"));
    // The component is given as plain text and encoded while appending; a raw "#" would otherwise
    // start a fragment.
    EXPECT_EQ(doc.URLByDeletingLastPathComponent().URLByAppendingPathComponent(u8("Ünï #2.pdf")).absoluteString(),
              u8("file:///tmp/My%20Docs/%C3%9Cn%C3%AF%20%232.pdf"));

    const Url folder = Url::fileURLWithPath(u8("/tmp/pack.kqoutline"), true);
    EXPECT_EQ(folder.lastPathComponent(), u8("pack.kqoutline"));
    // The slash that marks a folder survives the removal of its extension.
    EXPECT_EQ(folder.URLByDeletingPathExtension().absoluteString(), u8("file:///tmp/pack/"));
    EXPECT_EQ(folder.URLByAppendingPathComponent(u8("x")).absoluteString(), u8("file:///tmp/pack.kqoutline/x"));

    const Url root = Url::fileURLWithPath(u8("/"), true);
    // The parent of the root equals the root, so code that climbs upwards must stop on that
    // equality.
    EXPECT_EQ(root.URLByDeletingLastPathComponent(), root);
    EXPECT_EQ(root.lastPathComponent(), u8("/"));

    // Only the path part is edited; the query and fragment are carried over behind it.
    const Url web = *Url::URLWithString(u8("https://h/a/b.txt?q=1#f"));
    EXPECT_EQ(web.URLByDeletingPathExtension().absoluteString(), u8("https://h/a/b?q=1#f"));
    EXPECT_EQ(web.URLByDeletingLastPathComponent().absoluteString(), u8("https://h/a/?q=1#f"));
    // With an empty path a slash must be inserted, or "x" would run into the host name.
    EXPECT_EQ(Url::URLWithString(u8("https://h"))->URLByAppendingPathComponent(u8("x")).absoluteString(),
              u8("https://h/x"));
}

TEST(Url, AppendingAnExistingFolderAddsItsSlash)
{
    const QString root = kqtest::makeTemporaryFolder(QStringLiteral("url"));
    // The folder and the file must exist before the URLs are built, since the slash depends on
    // finding a folder there.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("Sub Folder")));
    QFile file(root + QStringLiteral("/file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const Url base = Url::fileURLWithPath(root, true);
    const Url sub = base.URLByAppendingPathComponent(u8("Sub Folder"));
    EXPECT_TRUE(sub.absoluteString().endsWith(u8("/Sub%20Folder/")));
    EXPECT_EQ(sub.path(), root + u8("/Sub Folder"));
    // An existing plain file and a name that does not exist both stay without a slash.
    EXPECT_TRUE(base.URLByAppendingPathComponent(u8("file.txt")).absoluteString().endsWith(u8("/file.txt")));
    EXPECT_TRUE(base.URLByAppendingPathComponent(u8("missing")).absoluteString().endsWith(u8("/missing")));
}

}  // namespace
