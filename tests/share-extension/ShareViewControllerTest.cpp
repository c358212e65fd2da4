#include "share-extension/ShareViewController.h"
#include "tests/support/Printers.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString prefix = QStringLiteral("kqoutline://?action=createDocFromURLData");

// A shared text and the part of the URL expected after the common prefix, both UTF-8.
struct UrlCase {
    const char* text;
    const char* query;
};

class ShareUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ShareUrl, EncodesEveryLineAsOneItem)
{
    EXPECT_EQ(ShareViewController::urlStringForText(QString::fromUtf8(GetParam().text)),
              prefix + QString::fromUtf8(GetParam().query));
}

// Letters and digits of other scripts stay as they are. The other characters are escaped byte by
// byte in UTF-8, so the check mark becomes %E2%9C%93, and even - . _ ~ are escaped, which URLs
// would allow bare. An empty line keeps its number, as in a, nothing, b, and an empty text still
// gives one empty item. Test names come from the index because the texts are not valid names.
INSTANTIATE_TEST_SUITE_P(
    ShareViewController, ShareUrl,
    ::testing::Values(UrlCase{"Milk\nEggs", "&itemText0=Milk&itemText1=Eggs"},
                      UrlCase{"a b", "&itemText0=a%20b"},
                      UrlCase{"x=y&z", "&itemText0=x%3Dy%26z"},
                      UrlCase{"Café", "&itemText0=Café"},
                      // A carriage return before a line feed is part of the line break, not of the text.
                      UrlCase{"Milk\r\nEggs", "&itemText0=Milk&itemText1=Eggs"},
                      UrlCase{"Plan\n\tStep ✓", "&itemText0=Plan&itemText1=%09Step%20%E2%9C%93"},
                      UrlCase{"ß Ж 漢 ½ ٣", "&itemText0=ß%20Ж%20漢%20½%20٣"},
                      UrlCase{"-._~/?#%+", "&itemText0=%2D%2E%5F%7E%2F%3F%23%25%2B"},
                      UrlCase{"a\n\nb", "&itemText0=a&itemText1=&itemText2=b"},
                      UrlCase{"", "&itemText0="}),
    [](const auto& info) { return "text" + std::to_string(info.index); });

// Takes the place of the system's opener: it notes each URL and answers with succeed.
struct Recorder {
    QStringList opened;
    bool succeed = true;
    std::function<bool(const QString&)> opener()
    {
        // Captures this, so the Recorder has to outlive the controller that holds the function.
        // succeed is read at the time of the call, so a test can set it after the opener was
        // handed out.
        return [this](const QString& url) {
            opened.append(url);
            return succeed;
        };
    }
};

TEST(ShareViewController, ContentTextWinsOverAttachments)
{
    Recorder r;
    ShareViewController share(r.opener());
    share.loadView(QStringLiteral("Milk\nEggs"), {"https://example.org/"});
    EXPECT_EQ(share.text(), "Milk\nEggs");
    EXPECT_EQ(share.send(), ShareViewController::SendResult::Sent);
    EXPECT_EQ(r.opened, QStringList{prefix + "&itemText0=Milk&itemText1=Eggs"});
}

TEST(ShareViewController, WebLinksReplaceThePlaceholderOnePerLine)
{
    Recorder r;
    ShareViewController share(r.opener());
    // Two of the five survive. Besides the ftp link and the plain words, the last one is dropped
    // for its upper-case scheme.
    share.loadView(std::nullopt, {"ftp://example.org/file", "https://example.org/a", "not a url at all",
                                  "http://example.org/b", "HTTPS://example.org/c"});
    EXPECT_EQ(share.text(), "https://example.org/a\nhttp://example.org/b");
    ASSERT_EQ(share.send(), ShareViewController::SendResult::Sent);
    // Both links travel in one URL, as two items, so the opener is called once.
    EXPECT_EQ(r.opened.size(), 1);
    EXPECT_TRUE(r.opened.first().endsWith("&itemText1=http%3A%2F%2Fexample%2Eorg%2Fb"));
}

TEST(ShareViewController, WhatCountsAsAWebLink)
{
    struct Case {
        QByteArray item;
        QString text;  // empty: not taken as a link
    };
    // A link needs http or https, then two slashes and a host that is not empty; a user name alone
    // does not count as a host. Characters outside ASCII are escaped as UTF-8, in the host too,
    // while an existing %41 is left as it is. A space rejects the link. Two literals are split
    // because a hex escape swallows the hex digits after it: \x9f followed directly by e would be
    // read as one escape.
    const std::vector<Case> cases = {
        {"http://example.org/b", "http://example.org/b"},
        {"http:", ""},
        {"http:page", ""},
        {"https:/path/only", ""},
        {"https:///path", ""},
        {"http://user@/x", ""},
        {"http://[::1]/", "http://[::1]/"},
        {QByteArray("https://de.example/wiki/Stra\xc3\x9f" "e"), "https://de.example/wiki/Stra%C3%9Fe"},
        {QByteArray("https://b\xc3\xbc" "cher.example/"), "https://b%C3%BCcher.example/"},
        {QByteArray("https://example.org/\xf0\x9f\x98\x80?q=%41"), "https://example.org/%F0%9F%98%80?q=%41"},
        {QByteArray("https://example.org/a b"), ""},
    };
    for (const Case& c : cases) {
        ShareViewController share([](const QString&) { return true; });
        share.loadView(std::nullopt, {c.item});
        // With nothing taken, text() would give the placeholder, so that case is mapped to the
        // empty string the table uses.
        EXPECT_EQ(share.hasContent() ? share.text() : QString(), c.text) << c.item.toStdString();
    }
}

TEST(ShareViewController, ThePlaceholderIsNeverSent)
{
    Recorder r;
    ShareViewController share(r.opener());
    share.loadView(std::nullopt, {"ftp://example.org/"});
    EXPECT_EQ(share.text(), ShareViewController::placeholderText());
    EXPECT_EQ(share.text(), "No text found to import.");
    EXPECT_EQ(share.send(), ShareViewController::SendResult::NothingToSend);
    // Text emptied after loading counts as nothing to send, just like the placeholder.
    share.setText(QString());
    EXPECT_EQ(share.send(), ShareViewController::SendResult::NothingToSend);
    EXPECT_TRUE(r.opened.isEmpty());
}

TEST(ShareViewController, AFailedOpenIsReported)
{
    Recorder r;
    // The text itself can be sent, so the result below comes from the opener's answer.
    r.succeed = false;
    ShareViewController share(r.opener());
    share.loadView(QStringLiteral("x"), {});
    EXPECT_EQ(share.send(), ShareViewController::SendResult::OpenFailed);
}

// Runs the tool as its own process, with input as its standard input.
kqtest::ProgramRun runTool(const QStringList& args, const QByteArray& input = {})
{
    return kqtest::runProgram(QStringLiteral(KQ_SHARE_BINARY), args, input);
}

TEST(KelquorShareTool, PrintsTheUrlForArgumentsStdinAndLinks)
{
    EXPECT_EQ(runTool({"--print", "Milk", "Eggs"}).out, prefix + "&itemText0=Milk&itemText1=Eggs\n");
    // The final line break ends the second line; it does not start a third, empty item.
    EXPECT_EQ(runTool({"--print"}, "Milk\r\nEggs\r\n").out, prefix + "&itemText0=Milk&itemText1=Eggs\n");
    EXPECT_EQ(runTool({"--print", "--url", "https://a.example/", "--url", "https://b.example/"}).out,
              prefix + "&itemText0=https%3A%2F%2Fa%2Eexample%2F&itemText1=https%3A%2F%2Fb%2Eexample%2F\n");
}

TEST(KelquorShareTool, NothingToSendFailsWithTheMessage)
{
    const kqtest::ProgramRun run = runTool({"--print", "--url", "ftp://example.org/"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_TRUE(run.err.contains("No text found to import.")) << run.err.toStdString();
    EXPECT_EQ(runTool({"--print"}, "").exitCode, 1);
    // These bytes are not valid UTF-8 and are refused, not sent with replacement characters.
    EXPECT_EQ(runTool({"--print"}, "\xff\xfe bad").exitCode, 1);
    // A wrong option exits with 2, apart from the 1 for having nothing to send.
    EXPECT_EQ(runTool({"--bogus"}).exitCode, 2);
}

// Puts a stand-in "xdg-open" in front of the PATH for one test.
class FakeOpener : public ::testing::Test {
protected:
    QString dir = kqtest::makeTemporaryFolder(QStringLiteral("opener"));
    // Read when the fixture is built, before install() changes the variable.
    QByteArray savedPath = qgetenv("PATH");

    // Returns void because ASSERT_TRUE can only be used in such a function.
    void install(const QByteArray& script)
    {
        const QString path = dir + QStringLiteral("/xdg-open");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + script);
        // Closed before anything runs it: the script has to be fully written, and Linux refuses to
        // execute a file that is still open for writing.
        file.close();
        // A search of the PATH passes over files that are not executable.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", dir.toUtf8() + ":" + savedPath);
    }
    void TearDown() override { qputenv("PATH", savedPath); }
};

TEST_F(FakeOpener, TheUrlIsOneArgumentAndTheOpenerWritesToTheToolsOwnChannels)
{
    // Whatever the opener starts inherits its channels and may outlive the
    // tool, so they must be the tool's own and not pipes that close with it.
    install("printf 'opened %s [%s]\\n' \"$#\" \"$1\"\necho note >&2\n");
    // A shell would act on the quote, the $( ) and the backquotes; they have to reach the opener
    // as plain text inside one argument.
    const kqtest::ProgramRun run = runTool({"it's $(x) & `y`"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "opened 1 [" + prefix.toUtf8() + "&itemText0=it%27s%20%24%28x%29%20%26%20%60y%60]\n");
    EXPECT_TRUE(run.err.contains("note")) << run.err.toStdString();
}

TEST_F(FakeOpener, AFailingOpenerExitsNonZeroWithAMessage)
{
    install("echo 'no method available' >&2\nexit 3\n");
    const kqtest::ProgramRun run = runTool({"Milk"});
    // The opener's exit code 3 is not passed on; the tool answers with its own 1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no method available")) << run.err.toStdString();
    // The tool adds a message under its own name besides what the opener printed.
    EXPECT_TRUE(run.err.contains("kelquor-share: ")) << run.err.toStdString();
}

}  // namespace
