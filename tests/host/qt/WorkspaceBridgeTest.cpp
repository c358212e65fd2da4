/*
 * Checks what the workspace passes on to the desktop for opening and revealing, without starting
 * any program. Each test calls the workspace, which holds a recording desktop in place of the real
 * one, and then looks at the URLs and lists that arrived there. The recorder can also play a file
 * manager that does not answer, which brings out the fallback.
 */
#include "host/qt/QtWorkspace.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Stands in for the desktop: records what would have been started.
class RecordingDesktop : public host::QtWorkspace::Desktop {
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    bool showItems(const QStringList& uris) override
    {
        shown.append(uris);
        return fileManagerAnswers;
    }
    QList<QUrl> opened;
    QList<QStringList> shown;
    bool fileManagerAnswers = true;
};

class WorkspaceBridgeTest : public ::testing::Test {
protected:
    // Declared before workspace_, which is built from it; the test keeps its own pointer to read
    // the records.
    std::shared_ptr<RecordingDesktop> desktop_ = std::make_shared<RecordingDesktop>();
    host::QtWorkspace workspace_{desktop_};
    QString folder_ = kqtest::makeTemporaryFolder(QStringLiteral("workspace"));
};

TEST_F(WorkspaceBridgeTest, URLsGoToTheDesktopOpener)
{
    EXPECT_TRUE(workspace_.openURL(*Url::URLWithString(QStringLiteral("mailto:support@example.org?subject=Hello"))));
    EXPECT_TRUE(workspace_.openURL(*Url::URLWithString(QStringLiteral("https://example.org/a%20b"))));
    ASSERT_EQ(desktop_->opened.size(), 2);
    EXPECT_EQ(desktop_->opened[0].scheme(), QStringLiteral("mailto"));
    // The escape must arrive as it was given, neither decoded to a space nor escaped again to
    // %2520.
    EXPECT_EQ(desktop_->opened[1].toString(QUrl::FullyEncoded), QStringLiteral("https://example.org/a%20b"));
}

TEST_F(WorkspaceBridgeTest, FilesOpenButProgramsAndMissingFilesDoNot)
{
    const QString document = kqtest::writeFile(folder_, QStringLiteral("Report.pdf"), "%PDF-1.4");
    const QString script = kqtest::writeFile(folder_, QStringLiteral("run.sh"), "#!/bin/sh\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString entry = kqtest::writeFile(folder_, QStringLiteral("launch.desktop"), "[Desktop Entry]\n");
    struct Case {
        QString path;
        bool opens;
    };
    // The folder opens although directories carry execute bits too, and the desktop entry is
    // refused without the test having made it executable.
    const Case cases[] = {
        {document, true},
        {folder_, true},
        {script, false},
        {entry, false},
        {folder_ + QStringLiteral("/gone.txt"), false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count below is 2 when both openFile and openURL pass the
        // path on, and 0 when both refuse.
        desktop_->opened.clear();
        EXPECT_EQ(workspace_.openFile(c.path), c.opens) << c.path.toStdString();
        EXPECT_EQ(workspace_.openURL(Url::fileURLWithPath(c.path)), c.opens) << c.path.toStdString();
        EXPECT_EQ(desktop_->opened.size(), c.opens ? 2 : 0);
    }
}

TEST_F(WorkspaceBridgeTest, RevealAsksTheFileManagerElseOpensEachFolder)
{
    const QString sub = kqtest::makeTemporaryFolder(QStringLiteral("workspace-other"));
    const std::vector<Url> urls = {Url::fileURLWithPath(folder_ + QStringLiteral("/a.kq2doc")),
                                   Url::fileURLWithPath(folder_ + QStringLiteral("/b.kq2doc")),
                                   Url::fileURLWithPath(sub + QStringLiteral("/c.kq2doc"))};
    // None of the three files is created, so revealing must not depend on their being there. They
    // go out in one request.
    EXPECT_TRUE(workspace_.revealInFileManager(urls));
    ASSERT_EQ(desktop_->shown.size(), 1);
    EXPECT_EQ(desktop_->shown[0].size(), 3);
    EXPECT_TRUE(desktop_->opened.isEmpty());

    // With no answer from the file manager, a and b share one folder and c has another, so three
    // files make two opened folders, in the order they first appear.
    desktop_->fileManagerAnswers = false;
    EXPECT_TRUE(workspace_.revealInFileManager(urls));
    ASSERT_EQ(desktop_->opened.size(), 2);
    EXPECT_EQ(desktop_->opened[0].toLocalFile(), folder_);
    EXPECT_EQ(desktop_->opened[1].toLocalFile(), sub);

    // Nothing local to reveal.
    EXPECT_FALSE(workspace_.revealInFileManager({*Url::URLWithString(QStringLiteral("https://example.org"))}));
}

}  // namespace
