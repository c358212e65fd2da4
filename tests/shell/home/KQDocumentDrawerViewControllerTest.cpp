/*
 * Runs the home window against real files in the drafts and templates folders and checks what its
 * strips show and what clicking a tile does. A test writes its files first, because showing the
 * window is what reads the lists; files written later need another showHome(). The lists and
 * previews arrive asynchronously, so showHome() drains pending work before it returns the content
 * controller. From there tests click tiles or type into the search field and compare the strips,
 * the open documents, the alerts and the window's visibility.
 */
#include "tests/shell/ShellFixture.h"
#include "tests/shell/home/HomeFixture.h"

#include "platform/core/base/Bundle.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/Window.h"
#include "shell/home/KQDocumentDrawerContentView.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"
#include "shell/home/KQDocumentDrawerViewController.h"
#include "shell/home/KQHomeWindowController.h"
#include "shell/home/KQMiniatureDocumentView.h"

namespace {

using Strip = KQDocumentDrawerContentView;

// The fixture here derives from ShellFixture, so HomeFixture's static helpers are reached by name.
// Unlike labelText(), the labels this returns include the pin marker.
const auto labelsOf = &HomeFixture::labelsOf;

class KQDocumentDrawerViewControllerTest : public ShellFixture {
protected:
    // The base fixture comes first. Leftover files would appear as extra tiles, and leftover alert
    // records would upset the absolute counts in the tests below.
    void SetUp() override
    {
        ShellFixture::SetUp();
        HomeFixture::clearFolders();
        platform::InteractionBroker::shared().resetForTesting();
    }
    // Pending loads finish before the window closes and the folders are emptied, so none of them
    // runs against a half-dismantled home window. The base fixture goes last because it was set up
    // first.
    void TearDown() override
    {
        platform::waitForIdle();
        home.close();
        HomeFixture::clearFolders();
        ShellFixture::TearDown();
    }
    // Shows the home window and waits until its three lists are in.
    std::shared_ptr<KQDocumentDrawerViewController> showHome()
    {
        home.show();
        platform::waitForIdle();
        return home.contentController();
    }
    // Compares the plain name and returns the first match, or null when the strip has no such
    // tile.
    std::shared_ptr<KQDocumentDrawerItemViewController> tileNamed(const std::shared_ptr<Strip>& strip,
                                                                  const QString& name)
    {
        for (const auto& tile : strip->documentItems())
            if (tile->labelText() == name)
                return tile;
        return nullptr;
    }
    // Takes the path of a user's typing, so the controller reacts and filters the strips.
    void typeSearch(const QString& text)
    {
        home.contentController()->searchField()->userDidChangeText(text);
    }

    KQHomeWindowController home;
};

TEST_F(KQDocumentDrawerViewControllerTest, TheWindowShowsTheThreeStripsFilledFromTheFoldersAndRecents)
{
    // The times decide the order of the drafts: "Later" at 10:00 must come before "Idea" at 09:00.
    HomeFixture::writeOutline(HomeFixture::templatesFolder(), "Weekly.kq2doc", HomeFixture::outline({"a"}), "09:00");
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Idea.kq2doc", HomeFixture::outline({"Idea"}), "09:00");
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Later.kq2doc", HomeFixture::outline({"a"}), "10:00");
    auto controller = showHome();
    ASSERT_TRUE(home.window()->isVisible());
    EXPECT_EQ(home.window()->title(), platform::Bundle::main().name() + QString::fromUtf8(" \u2013 Home"));
    // The first strip frames the templates: the blank tile leads, the files from the folder
    // follow, and a tile for the templates themselves ends it.
    EXPECT_EQ(labelsOf(controller->createDocumentDrawerView()),
              (QStringList{QString::fromUtf8("Blank (\u2318N)"), "Weekly", "Templates"}));
    EXPECT_EQ(labelsOf(controller->draftsDrawerView()), (QStringList{"Later", "Idea"}));
    EXPECT_TRUE(labelsOf(controller->recentsDrawerView()).isEmpty());
    EXPECT_EQ(controller->recentsDrawerView()->infoLabel()->stringValue(), "Your recent outlines will appear here");
    auto idea = tileNamed(controller->draftsDrawerView(), "Idea");
    ASSERT_EQ(idea->miniatureDocView()->itemLabels().size(), 1u) << "the preview arrived";
    // This line is logged when a finished list has no strip to go to, so its absence shows that
    // the lists found theirs.
    EXPECT_FALSE(platform::LogCapture::contains("No destination view defined for items"));

    // Showing again loads afresh: a new draft appears, nothing doubles.
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Newest.kq2doc", HomeFixture::outline({"a"}), "11:00");
    // The first strip must still count three tiles (blank, "Weekly", "Templates"); appending to
    // the old contents would give six.
    showHome();
    EXPECT_EQ(labelsOf(controller->draftsDrawerView()), (QStringList{"Newest", "Later", "Idea"}));
    EXPECT_EQ(labelsOf(controller->createDocumentDrawerView()).size(), 3);
}

TEST_F(KQDocumentDrawerViewControllerTest, AListHandedOverAfterANewerLoadIsDropped)
{
    auto controller = showHome();
    auto stale = std::make_shared<const KQDocumentDrawerViewController::Tiles>(
        KQDocumentDrawerViewController::Tiles{std::make_shared<KQDocumentDrawerItemViewController>()});
    // The list was made by the test and belongs to no load the controller started, so no strip is
    // waiting for it. It has to be logged and dropped.
    controller->finishedLoadingContent(stale);
    EXPECT_TRUE(platform::LogCapture::contains("No destination view defined for items"));
    // With an empty templates folder the strip holds just the blank tile and the "Templates" tile.
    EXPECT_EQ(labelsOf(controller->createDocumentDrawerView()).size(), 2) << "nothing was added";
}

TEST_F(KQDocumentDrawerViewControllerTest, SearchingFiltersEveryStripAndClearingShowsAllAgain)
{
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Garden Plan.kq2doc", HomeFixture::outline({"a"}), "09:00");
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Taxes.kq2doc", HomeFixture::outline({"a"}), "10:00");
    auto controller = showHome();
    typeSearch("pLAN");
    EXPECT_EQ(labelsOf(controller->draftsDrawerView()), QStringList{"Garden Plan"});
    // Neither "Blank" nor "Templates" contains "plan", so this strip becomes empty and shows the
    // search placeholder.
    EXPECT_TRUE(labelsOf(controller->createDocumentDrawerView()).isEmpty());
    EXPECT_EQ(controller->createDocumentDrawerView()->infoLabel()->stringValue(), "Nothing found");
    // An empty search text means no filter. The drafts return in their former order, newest first,
    // rather than with the earlier match in front.
    typeSearch("");
    EXPECT_EQ(labelsOf(controller->draftsDrawerView()), (QStringList{"Taxes", "Garden Plan"}));
    EXPECT_EQ(labelsOf(controller->createDocumentDrawerView()).size(), 2);
}

TEST_F(KQDocumentDrawerViewControllerTest, TheBlankTileMakesOneUntitledOutlineAndClosesTheWindow)
{
    auto controller = showHome();
    auto blank = controller->createDocumentDrawerView()->documentItems().front();
    // Calls the click handler directly, without mouse events; the blank tile is always the first
    // of its strip here.
    blank->itemViewClicked();
    EXPECT_EQ(documents().size(), 1u);
    // Without a file URL the document is untitled, so the blank tile has not written anything to a
    // folder.
    EXPECT_FALSE(documents()[0]->fileURL());
    EXPECT_FALSE(home.window()->isVisible());
    EXPECT_TRUE(controller->createDocumentDrawerView()->documentItems().empty()) << "the strips were emptied";
}

TEST_F(KQDocumentDrawerViewControllerTest, ADocumentThatCannotBeOpenedIsToldAndTheWindowStaysOpen)
{
    const QString path = HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Gone.kq2doc",
                                                   HomeFixture::outline({"a"}), "09:00");
    auto controller = showHome();
    auto gone = tileNamed(controller->draftsDrawerView(), "Gone");
    ASSERT_TRUE(gone);
    // The file goes after the list was read, so the tile still exists and the failure appears only
    // when it is clicked.
    QFile::remove(path);
    gone->itemViewClicked();
    auto& broker = platform::InteractionBroker::shared();
    EXPECT_EQ(broker.countOf(platform::InteractionKind::Alert), 1);
    EXPECT_EQ(broker.lastRecord()->operator[]("informativeText").string(), path);
    // A failed open must leave the user where they were: window open, no document, and the path in
    // the alert.
    EXPECT_TRUE(home.window()->isVisible());
    EXPECT_TRUE(documents().empty());

    // A readable one opens and the window closes.
    const QString other = HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Here.kq2doc",
                                                    HomeFixture::outline({"Milk"}), "10:00");
    // The window is still open from the failed attempt; showing it again rereads the folder, which
    // brings in the new file.
    showHome();
    tileNamed(controller->draftsDrawerView(), "Here")->itemViewClicked();
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(documents()[0]->fileURL()->path(), other);
    EXPECT_FALSE(home.window()->isVisible());
}

TEST_F(KQDocumentDrawerViewControllerTest, ATemplateTileMakesAnUntitledCopyAndABrokenOneIsTold)
{
    const QString path = HomeFixture::writeOutline(HomeFixture::templatesFolder(), "Weekly.kq2doc",
                                                   HomeFixture::outline({"Review", "Plan"}), "09:00");
    // Keeps the template's bytes, so the end of the test can prove that making a copy left the
    // file untouched.
    const QByteArray before = platform::FileSystem::readFile(path).value_or(QByteArray());
    kqtest::writeFile(HomeFixture::templatesFolder(), "Broken.kq2doc", "not an archive");
    auto controller = showHome();
    // A file that cannot be read still gets a tile, since it is the click that opens it. The click
    // ends in one alert and no document.
    tileNamed(controller->createDocumentDrawerView(), "Broken")->itemViewClicked();
    EXPECT_EQ(platform::InteractionBroker::shared().countOf(platform::InteractionKind::Alert), 1);
    EXPECT_TRUE(documents().empty()) << "no empty outline stands in for the template";
    EXPECT_TRUE(home.window()->isVisible());

    // The failure above kept the window and its tiles, so this click needs no second showHome().
    tileNamed(controller->createDocumentDrawerView(), "Weekly")->itemViewClicked();
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_FALSE(documents()[0]->fileURL()) << "the copy is untitled";
    EXPECT_EQ(texts(document(0)), (QStringList{"Review", "Plan"}));
    EXPECT_EQ(platform::FileSystem::readFile(path).value_or(QByteArray()), before);
    EXPECT_FALSE(home.window()->isVisible());
}

TEST_F(KQDocumentDrawerViewControllerTest, PinningATileReloadsAndMovesItToTheFront)
{
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Old.kq2doc", HomeFixture::outline({"a"}), "09:00");
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "New.kq2doc", HomeFixture::outline({"a"}), "10:00");
    auto controller = showHome();
    // "Old" starts in second place because of its earlier time. The returned shared pointer lives
    // until the end of this statement, so the tile outlasts its own call even if a reload empties
    // the strip meanwhile.
    tileNamed(controller->draftsDrawerView(), "Old")->requestTogglePinDocument();
    // Pinning causes a reload, and the new order is visible only once that has finished.
    platform::waitForIdle();
    EXPECT_EQ(labelsOf(controller->draftsDrawerView()), (QStringList{QString::fromUtf8("\U0001F4CC Old"), "New"}));
}

}  // namespace
