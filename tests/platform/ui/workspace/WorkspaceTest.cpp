/*
 * Asks the shared workspace to open URLs, open files and reveal files, then reads back the
 * requests it recorded. Without a host, a settable headless answer is returned; with one, the
 * host's answer counts, and requests are recorded either way. Requests that make no sense, such as
 * a missing file or an empty URL, are refused and leave no record, so the record's size tells a
 * refusal up front from a negative answer.
 */
#include "platform/core/base/FileSystem.h"
#include "platform/ui/text/TextLinkOpener.h"
#include "platform/ui/workspace/Workspace.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The parse result is used without a check, so the text must be a valid URL.
Url url(const char* text)
{
    return *Url::URLWithString(QString::fromUtf8(text));
}

// Stands in for the desktop: remembers what it was handed, answers as told.
class FakeDesktop : public WorkspaceHost {
public:
    // The comma operator records first and then yields the answer, so a refused request is listed
    // too.
    bool openURL(const Url& u) override { return opened.push_back(u.absoluteString()), answer; }
    bool openFile(const QString& path) override { return opened.push_back(path), answer; }
    bool revealInFileManager(const std::vector<Url>& urls) override { return revealed += int(urls.size()), answer; }
    QStringList opened;
    int revealed = 0;
    bool answer = true;
};

TEST(Workspace, RequestsAreRecordedAndAnsweredHeadless)
{
    Workspace& workspace = Workspace::sharedWorkspace();
    EXPECT_TRUE(workspace.openURL(url("mailto:?SUBJECT=&BODY=Plans")));
    workspace.setHeadlessAnswer(false);
    EXPECT_FALSE(workspace.openURL(url("https://kelquor.net/support")));
    // The headless answer is already false here, so the return value alone proves little; the
    // count of two below shows that the empty URL was dropped.
    EXPECT_FALSE(workspace.openURL(Url()));
    ASSERT_EQ(workspace.requests().size(), 2u);
    EXPECT_EQ(workspace.requests()[0].kind, WorkspaceRequest::Kind::OpenURL);
    EXPECT_EQ(workspace.requests()[0].urls[0].absoluteString(), QStringLiteral("mailto:?SUBJECT=&BODY=Plans"));
    EXPECT_EQ(workspace.requests()[1].urls[0].absoluteString(), QStringLiteral("https://kelquor.net/support"));
}

TEST(Workspace, FilesAndFoldersOpenOnlyWhenTheyExist)
{
    Workspace& workspace = Workspace::sharedWorkspace();
    const QString folder = kqtest::makeTemporaryFolder(QStringLiteral("Drafts"));
    const QString file = kqtest::writeFile(folder, QStringLiteral("Plans.kq2doc"), "x");
    EXPECT_TRUE(workspace.openFile(folder));
    EXPECT_TRUE(workspace.openFile(file));
    // Neither the missing file nor the empty path is recorded: four calls, two requests.
    EXPECT_FALSE(workspace.openFile(folder + QStringLiteral("/Missing.kq2doc")));
    EXPECT_FALSE(workspace.openFile(QString()));
    ASSERT_EQ(workspace.requests().size(), 2u);
    // The folder's URL is built with the directory flag set, the file's without it, and the
    // records must match that.
    EXPECT_EQ(workspace.requests()[0].urls[0], Url::fileURLWithPath(folder, true));
    EXPECT_EQ(workspace.requests()[1].urls[0], Url::fileURLWithPath(file));
    EXPECT_EQ(workspace.requests()[1].kind, WorkspaceRequest::Kind::OpenFile);
}

TEST(Workspace, RevealingShowsOnlyFiles)
{
    Workspace& workspace = Workspace::sharedWorkspace();
    // The test doesn't create this file: revealing goes by the kind of URL and, unlike opening,
    // doesn't need the file to exist.
    const Url file = Url::fileURLWithPath(QStringLiteral("/tmp/Plans.kq2doc"));
    workspace.activateFileViewerSelectingURLs({file, url("https://kelquor.net")});
    // With the web URL filtered out nothing is left, so no request is made at all.
    workspace.activateFileViewerSelectingURLs({url("https://kelquor.net")});
    ASSERT_EQ(workspace.requests().size(), 1u);
    EXPECT_EQ(workspace.requests()[0].kind, WorkspaceRequest::Kind::RevealInFileManager);
    EXPECT_EQ(workspace.requests()[0].urls, std::vector<Url>{file});
}

TEST(Workspace, WithAHostTheDesktopAnswers)
{
    Workspace& workspace = Workspace::sharedWorkspace();
    auto desktop = std::make_shared<FakeDesktop>();
    workspace.setHost(desktop);
    // Set to the opposite of the desktop's answer, so the true results below can come only from
    // the host.
    workspace.setHeadlessAnswer(false);  // no longer asked
    const QString file = kqtest::writeFile(kqtest::makeTemporaryFolder(), QStringLiteral("Export.pdf"), "x");
    EXPECT_TRUE(workspace.openURL(url("https://kelquor.net")));
    EXPECT_TRUE(workspace.openFile(file));
    workspace.activateFileViewerSelectingURLs({Url::fileURLWithPath(file)});
    desktop->answer = false;
    EXPECT_FALSE(workspace.openURL(url("kqoutline://new?item0=Plans")));
    // URLs arrive as their full text and files as plain paths, in call order, the refused one
    // included.
    EXPECT_EQ(desktop->opened, (QStringList{QStringLiteral("https://kelquor.net"), file,
                                            QStringLiteral("kqoutline://new?item0=Plans")}));
    EXPECT_EQ(desktop->revealed, 1);
    // Two URLs, one file and one reveal make four; having a host doesn't stop the recording.
    EXPECT_EQ(workspace.requests().size(), 4u);
}

TEST(Workspace, TextLinksOpenThroughTheWorkspace)
{
    // The opener keeps its own static list of opened URLs, which must be empty for the count
    // below.
    TextLinkOpener::resetForTesting();
    Workspace::sharedWorkspace().setHeadlessAnswer(false);
    // The false answer was set on the workspace, so getting it back here shows that the opener
    // passes on the workspace's result.
    EXPECT_FALSE(TextLinkOpener::openURL(url("https://kelquor.net/guide")));
    ASSERT_EQ(Workspace::sharedWorkspace().requests().size(), 1u);
    EXPECT_EQ(Workspace::sharedWorkspace().requests()[0].urls[0].absoluteString(), QStringLiteral("https://kelquor.net/guide"));
    EXPECT_EQ(TextLinkOpener::openedURLs().size(), 1u);
    TextLinkOpener::resetForTesting();
}

}  // namespace
