/*
 * Checks single tiles and the strip that holds them, without a window controller that loads real
 * lists around them. Tiles made by the fixture report to one shared handler, which records open
 * requests and changes instead of acting on them. A tile builds its view and label on the first
 * view() call, and a file tile also starts its load then, so keys, pin state and flags are set
 * before that call. Strip tests judge the result by tile positions, by which views are attached,
 * and by the placeholder text.
 */
#include "tests/shell/home/HomeFixture.h"

#include "platform/core/base/Log.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"
#include "shell/home/KQDocumentAccessController.h"
#include "shell/home/KQDocumentDrawerContentView.h"
#include "shell/home/KQDocumentDrawerDataAccessController.h"
#include "shell/home/KQDocumentDrawerDisplayRequestHandler.h"
#include "shell/home/KQDocumentDrawerItemView.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"
#include "shell/home/KQDocumentItem.h"
#include "shell/home/KQMiniatureDocumentView.h"

namespace {

using Tile = KQDocumentDrawerItemViewController;
using FileTile = KQFileBackedDocumentDrawerItemViewController;

// Stores raw pointers for identity checks only, so a test must keep its tile alive while it
// compares them.
class RecordingHandler : public KQDocumentDrawerDisplayRequestHandler {
public:
    void requestItemViewController(Tile* item) override { requested.push_back(item); }
    void itemDidChange(Tile* item) override { changed.push_back(item); }
    std::vector<Tile*> requested;
    std::vector<Tile*> changed;
};

class KQDocumentDrawerTilesTest : public HomeFixture {
protected:
    // The key points to a path the fixture never writes. A test that needs file contents or a real
    // pin record has to replace the key before it asks for the view.
    std::shared_ptr<Tile> tile(const QString& label, bool file = false)
    {
        auto t = file ? std::make_shared<FileTile>() : std::make_shared<Tile>();
        t->setLabelText(label);
        t->setDocumentKey("file:///nowhere/" + label + ".kq2doc");
        t->setRequestHandler(handler);
        return t;
    }
    // The strip is built in code, so awakeFromNib() is called by hand. Without a description the
    // placeholder speaks of "outlines".
    std::shared_ptr<KQDocumentDrawerContentView> strip(const QString& description = QString())
    {
        auto s = std::make_shared<KQDocumentDrawerContentView>(platform::Rect(0, 0, 600, 160));
        s->setContentDescriptionName(description);
        s->awakeFromNib();
        return s;
    }
    // Filtering detaches a tile's view but leaves the tile in documentItems(), so the superview is
    // what tells a visible tile from a hidden one. The names come from labelText(), which carries
    // no pin marker.
    static QStringList shown(const KQDocumentDrawerContentView& s)
    {
        QStringList labels;
        for (const auto& t : s.documentItems())
            if (t->view()->superview())
                labels << t->labelText();
        return labels;
    }
    // Turns separators into "-", so one list comparison checks entries, grouping and order
    // together. Each call also checks the menu's title.
    static QStringList menuOf(const std::shared_ptr<Tile>& t)
    {
        QStringList entries;
        auto view = std::static_pointer_cast<KQDocumentDrawerItemView>(t->view());
        const auto menu = view->contextMenu();
        EXPECT_EQ(menu->title(), "Contextual Menu");
        for (const auto& item : menu->itemArray())
            entries << (item->isSeparatorItem() ? QStringLiteral("-") : item->title());
        return entries;
    }
    // Google Test constructs a new fixture object for each test, so both recordings start empty.
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
};

TEST_F(KQDocumentDrawerTilesTest, AStripLaysItsTilesOutFromEighteenPointsAndGrowsWithThem)
{
    auto s = strip("drafts");
    ASSERT_TRUE(s->infoLabel());
    EXPECT_EQ(s->infoLabel()->stringValue(), "Your drafts will appear here");
    EXPECT_EQ(s->infoLabel()->frame(), platform::Rect(0, 45, 600, 24));
    EXPECT_EQ(strip()->infoLabel()->stringValue(), "Your outlines will appear here");

    const double w = Tile::TileWidth;
    for (const char* name : {"One", "Two", "Three"})
        s->addDocumentItem(tile(name));
    EXPECT_FALSE(s->infoLabel()) << "the placeholder goes with the first tile";
    // With three tiles the last one starts at 18 + 2w, and the next tile would start at 18 + 3w,
    // which is exactly the strip's width. The 18 points are a left margin with no counterpart on
    // the right.
    EXPECT_EQ(s->frame().size.width, 18 + 3 * w);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s->documentItems()[i]->view()->frame().origin.x, 18 + i * w);

    s->removeAllItems();
    EXPECT_TRUE(s->documentItems().empty());
    // With no tiles left, the width falls back to the margin alone.
    EXPECT_EQ(s->width(), 18);
    EXPECT_EQ(s->infoLabel()->stringValue(), "Your drafts will appear here");
}

TEST_F(KQDocumentDrawerTilesTest, FilteringShowsMatchingLabelsInAnyCaseAndClearingBringsEveryTileBack)
{
    auto s = strip();
    auto pinned = tile("Groceries");
    pinned->setIsPinned(true);
    // The order of insertion matters: the position check below relies on "Garden plans" being at
    // index 2.
    for (const auto& t : {tile("Plan"), pinned, tile("Garden plans"), tile("Taxes")})
        s->addDocumentItem(t);
    // The match is a substring without regard to case, so "PLAN" finds both "Plan" and the middle
    // of "Garden plans".
    s->onlyShowItemsForSearchString("PLAN");
    EXPECT_EQ(shown(*s), (QStringList{"Plan", "Garden plans"}));
    EXPECT_EQ(s->documentItems().size(), 4u) << "filtering loses no tile";
    // Index 2 is "Garden plans". Unfiltered it sits at 18 + 2w; as the second match it moves to 18
    // + w, while its index in documentItems() stays the same.
    EXPECT_EQ(s->documentItems()[2]->view()->frame().origin.x, 18 + Tile::TileWidth) << "matches close up";

    s->onlyShowItemsForSearchString(QString::fromUtf8("\U0001F4CC"));
    EXPECT_EQ(shown(*s), QStringList{"Groceries"}) << "the pin marker is part of the label searched";

    // A search without matches shows a placeholder of its own, different from the one for a strip
    // that has no tiles.
    s->onlyShowItemsForSearchString("nothing like it");
    EXPECT_TRUE(shown(*s).isEmpty());
    ASSERT_TRUE(s->infoLabel());
    EXPECT_EQ(s->infoLabel()->stringValue(), "Nothing found");

    s->showAllItems();
    EXPECT_EQ(shown(*s), (QStringList{"Plan", "Groceries", "Garden plans", "Taxes"}));
    EXPECT_FALSE(s->infoLabel());
}

TEST_F(KQDocumentDrawerTilesTest, APinnedTilesLabelCarriesThePinAndItsToolTipTheNameAlone)
{
    auto t = tile("Groceries");
    t->setIsPinned(true);
    // The label does not exist until the view is built, so code that reads it must cope with null
    // before then.
    EXPECT_EQ(t->label(), nullptr);
    t->view();
    EXPECT_EQ(t->label()->stringValue(), QString::fromUtf8("\U0001F4CC Groceries"));
    EXPECT_EQ(t->view()->toolTip(), "Groceries");
    auto plain = tile("Plan");
    plain->view();
    EXPECT_EQ(plain->label()->stringValue(), "Plan");
    EXPECT_TRUE(t->miniatureDocView()->shadow().has_value());
}

TEST_F(KQDocumentDrawerTilesTest, TheContextMenuOffersWhatTheTilesKindAllows)
{
    auto draft = tile("Draft");
    draft->setRepresentsDraft(true);
    draft->setAllowsPinning(true);
    draft->setAllowsRevealInFinder(true);
    draft->setAllowsDelete(true);
    // Delete is not allowed for this tile, so the entry is missing from its menu. The blank tile
    // allows nothing and gets no separator either.
    auto recent = tile("Recent");
    recent->setAllowsPinning(true);
    recent->setAllowsRevealInFinder(true);
    auto blank = tile("Blank");
    EXPECT_EQ(menuOf(draft), (QStringList{"Pin Outline", "-", "Reveal in Finder", "Delete"}));
    EXPECT_EQ(menuOf(recent), (QStringList{"Pin Outline", "-", "Reveal in Finder"}));
    EXPECT_TRUE(menuOf(blank).isEmpty());

    recent->setIsPinned(true);
    auto view = std::static_pointer_cast<KQDocumentDrawerItemView>(recent->view());
    // The menu is asked for again after the pin state changed; the check mark reflects the tile's
    // state at that time.
    EXPECT_EQ(view->contextMenu()->itemAtIndex(0)->state(), 1) << "a pinned tile's entry is checked";

    // Deleting is for drafts only.
    recent->requestDeleteDocument();
    // The refusal is a log line, and the handler hears nothing, so the owner has no reason to
    // reload.
    EXPECT_TRUE(platform::LogCapture::contains("Delete item not defined for non-draft documents"));
    EXPECT_TRUE(handler->changed.empty());
}

TEST_F(KQDocumentDrawerTilesTest, PinningThroughTheMenuTogglesTheRecordAndTellsTheOwner)
{
    const QString path = writeOutline(draftsFolder(), "Plan.kq2doc", outline({"a"}), "09:00");
    auto t = tile("Plan");
    // The pin record is kept by document key, so the tile must carry the same key that
    // pinnedDocumentKeys() is compared with.
    t->setDocumentKey(keyOf(path));
    t->setAllowsPinning(true);
    auto view = std::static_pointer_cast<KQDocumentDrawerItemView>(t->view());
    // Sends the action by name, the way a menu does; the direct call further down has to flip the
    // same state back.
    EXPECT_TRUE(view->tryToPerform("pushTogglePin", nullptr));
    EXPECT_TRUE(t->isPinned());
    EXPECT_EQ(KQDocumentAccessController::pinnedDocumentKeys(), QStringList{keyOf(path)});
    ASSERT_EQ(handler->changed.size(), 1u);
    view->pushTogglePin();
    EXPECT_FALSE(t->isPinned());
    EXPECT_TRUE(KQDocumentAccessController::pinnedDocumentKeys().isEmpty());
}

TEST_F(KQDocumentDrawerTilesTest, AClickOpensOnlyWhenReleasedInsideAndPressingDims)
{
    auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 200), 0);
    auto t = tile("Plan");
    // The tile sits in a window because mouse events carry a position that has to be related to
    // the view.
    window->contentView()->addSubview(t->view());
    auto view = t->view();
    EXPECT_TRUE(view->acceptsFirstMouse(nullptr)) << "a click on an inactive window acts at once";
    const auto inside = platform::Event::mouse(platform::EventType::LeftMouseDown, platform::Point(50, 50));
    view->mouseDown(inside);
    EXPECT_EQ(view->alphaValue(), 0.5);
    // Only x changes, from 50 to 300, which leaves the tile. The release must still undo the
    // dimming, or the tile would stay at half opacity.
    view->mouseUp(platform::Event::mouse(platform::EventType::LeftMouseUp, platform::Point(300, 50)));
    EXPECT_EQ(view->alphaValue(), 1.0);
    EXPECT_TRUE(handler->requested.empty()) << "released outside";
    view->mouseDown(inside);
    view->mouseUp(platform::Event::mouse(platform::EventType::LeftMouseUp, platform::Point(50, 50)));
    ASSERT_EQ(handler->requested.size(), 1u);
    EXPECT_EQ(handler->requested[0], t.get());
}

TEST_F(KQDocumentDrawerTilesTest, AFileTileTakesOnlyTheAnswerOfTheLoadItHolds)
{
    const QString path = writeOutline(draftsFolder(), "Plan.kq2doc", outline({"Milk", "Eggs"}, "Groceries"));
    auto t = std::static_pointer_cast<FileTile>(tile("Plan", true));
    t->setDocumentKey(keyOf(path));
    t->view();
    // dataAccess() is the load the tile is waiting for; it is held until the answer is taken and
    // is empty afterwards.
    ASSERT_TRUE(t->dataAccess()) << "the load started with the view";
    // An older load's answer arrives first and is ignored.
    auto stale = std::make_shared<KQDocumentDrawerDataAccessController>();
    stale->loadOutlineTitleAndItemsFromURL(platform::Url::fileURLWithPath(path));
    // This sender reads the same file, so its content would fit. It is turned away only because it
    // is not the load the tile holds.
    t->finishedLoadingFileBackedContentFromSender(stale);
    EXPECT_TRUE(t->miniatureDocView()->itemLabels().empty());
    // Lets the tile's own load deliver its answer, which fills the preview and releases the
    // loader.
    platform::waitForIdle();
    EXPECT_FALSE(t->dataAccess());
    // The title comes from the outline in the file, not from the tile's label, which is "Plan".
    EXPECT_EQ(t->outlineTitle(), "Groceries");
    ASSERT_EQ(t->miniatureDocView()->itemLabels().size(), 2u);
    EXPECT_EQ(t->miniatureDocView()->itemLabels()[1]->stringValue(), "- Eggs");
    EXPECT_EQ(t->miniatureDocView()->titleLabel()->stringValue(), "Groceries");

    auto skipped = std::static_pointer_cast<FileTile>(tile("Skipped", true));
    // The key names a readable file, so only the skip flag can be the reason that no load starts.
    skipped->setDocumentKey(keyOf(path));
    skipped->setSkipLoadingFileContent(true);
    skipped->view();
    EXPECT_FALSE(skipped->dataAccess());
}

}  // namespace
