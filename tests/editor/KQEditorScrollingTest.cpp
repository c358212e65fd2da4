/*
 * Checks how scrolling brings items and the title into view, how scroll reports travel to paging,
 * and how the scroll position survives a new layout. A fake editor puts a real table into a real
 * scroll view with known row heights, so expected positions can be worked out by hand. The
 * scrolling object asks the fake for rows, items and views, and its effects are read from the clip
 * view, the fake's active item and the fake behind the paging controller. After items or their
 * hidden flags change, reload() has to run before any position is read.
 */
#include "FakePagingEditor.h"
#include "editor/KQEditorScrolling.h"
#include "editor/KQTableView.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/ui/tables/TableViewDataSource.h"
#include "platform/ui/tables/TableViewDelegate.h"

#include <gtest/gtest.h>

using platform::LogCapture;
using platform::Rect;

namespace {

// A clip view that keeps every rectangle it was asked to show.
struct RecordingClipView : platform::ClipView {
    bool scrollRectToVisible(Rect rect) override
    {
        requests.push_back(rect);
        // Still scrolls for real after noting the request, so tests can check both what was asked
        // for and where the view ended up.
        return platform::ClipView::scrollRectToVisible(rect);
    }
    std::vector<Rect> requests;
};

// An editor with a real table in a 100-point-high scroll view: a 20-point
// title row, then one 30-point row per displayed item.
struct FakeScrollingEditor : KQEditorScrollingEditor, platform::TableViewDataSource, platform::TableViewDelegate {
    // Takes a shared pointer to the object itself, since the table's data source and delegate are
    // set through one and a constructor has none to give. Call it once, before items are added and
    // reloaded.
    void setUp(const std::shared_ptr<FakeScrollingEditor>& self)
    {
        fetcher->setEditor(outline);
        scrollView->setContentView(clip);
        scrollView->setDocumentView(table);
        table->addTableColumn(std::make_shared<platform::TableColumn>(QStringLiteral("outline")));
        // Without spacing, a row's position is a plain sum: item i starts at 20 + 30 * i, so item
        // 9 covers 290 to 320.
        table->setIntercellSpacing(platform::Size{0, 0});
        table->setDataSource(self);
        table->setDelegate(self);
    }
    // Adds to the outline alone. The item gets no row until reload() is called, and a hidden one
    // gets none even then.
    void addItem(int level, bool hidden = false)
    {
        auto item = outline->add(level);
        item->setItemView(std::make_shared<platform::View>(Rect(0, 0, 400, 30)));
        item->setItemIsHidden(hidden);
    }
    void reload()
    {
        // The display list is rebuilt before the table reloads, because the table asks it for the
        // row count and views. The layout is forced at once so that row rectangles are current
        // when a test reads them.
        displayed.clear();
        for (const auto& item : outline->items)
            if (!item->itemIsHidden())
                displayed.push_back(item);
        table->reloadData();
        table->layoutSubtreeIfNeeded();
    }
    Rect visible() const { return clip->documentVisibleRect(); }

    // One more than the items, for the title in row 0. Item positions and rows therefore differ by
    // one throughout these tests.
    long numberOfRowsInTableView(platform::TableView*) override { return long(displayed.size()) + 1; }
    std::shared_ptr<platform::View> tableView_viewForTableColumn_row(platform::TableView*, platform::TableColumn*,
                                                                    long row) override
    {
        return row == 0 ? title : displayed[size_t(row - 1)]->itemView();
    }
    double tableView_heightOfRow(platform::TableView*, long row) override { return row == 0 ? 20 : 30; }

    std::shared_ptr<platform::TableView> editorTableView() const override { return table; }
    std::shared_ptr<platform::ScrollView> editorScrollView() const override { return scrollView; }
    std::shared_ptr<KQOutlineDocumentView> outlineDocView() const override { return docView; }
    std::shared_ptr<KQItemsFetcher> itemsFetcher() const override { return fetcher; }
    std::shared_ptr<KQItemPagingController> pagingController() const override { return paging; }
    const std::vector<ItemPtr>& visibleItems() const override { return displayed; }
    // Gives the position among displayed items, not the table row. Hidden and unknown items give
    // -1.
    long displayPositionOfItem(const ItemPtr& item) const override
    {
        for (size_t i = 0; i < displayed.size(); ++i)
            if (displayed[i] == item)
                return long(i);
        return -1;
    }
    // Just records the item, which is how tests tell the activating way of scrolling from the one
    // that leaves the active item alone.
    void setActiveItem(const ItemPtr& item) override { active = item; }
    bool editorIsLoadingData() const override { return loading; }
    platform::Size lastOutlineDocViewSize() const override { return lastDocViewSize; }

    std::shared_ptr<FakeOutlineSource> outline = std::make_shared<FakeOutlineSource>();
    std::shared_ptr<KQItemsFetcher> fetcher = std::make_shared<KQItemsFetcher>();
    std::shared_ptr<KQTableView> table = KQTableView::make(Rect(0, 0, 400, 100));
    std::shared_ptr<RecordingClipView> clip = std::make_shared<RecordingClipView>();
    std::shared_ptr<platform::ScrollView> scrollView = std::make_shared<platform::ScrollView>(Rect(0, 0, 400, 100));
    std::shared_ptr<platform::View> title = std::make_shared<platform::View>(Rect(0, 0, 400, 20));
    std::shared_ptr<KQOutlineDocumentView> docView = std::make_shared<KQOutlineDocumentView>(Rect(0, 0, 400, 1000));
    // Empty until watchPaging() fills it, so the other tests run without paging.
    std::shared_ptr<KQItemPagingController> paging;
    std::vector<ItemPtr> displayed;
    ItemPtr active;
    bool loading = false;
    // Stands for the height known from before. It does not follow docView, so a test creates a
    // height change by resizing docView alone.
    platform::Size lastDocViewSize{400, 1000};
};

class EditorScrollingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor->setUp(editor);
        // Twenty rows and the title make 20 + 20 * 30 = 620 points of content in a 100-point view,
        // enough room to scroll.
        for (int i = 0; i < 20; ++i)
            editor->addItem(0);
        editor->reload();
    }
    // Paging switched on against its own fake, only to see what reaches it.
    void watchPaging()
    {
        pagingEditor->addItems(3, 100);
        editor->paging = std::make_shared<KQItemPagingController>();
        editor->paging->setEditor(pagingEditor);
        editor->paging->setPagingEnabled(true);
    }
    Rect rowRect(long row) const { return editor->table->rectOfRow(row); }

    std::shared_ptr<FakeScrollingEditor> editor = std::make_shared<FakeScrollingEditor>();
    std::shared_ptr<FakePagingEditor> pagingEditor = std::make_shared<FakePagingEditor>();
    // Has to come after editor, because members are initialized in the order they are declared and
    // this one is built from it.
    KQEditorScrolling scrolling{editor};
};

TEST_F(EditorScrollingTest, ADisplayedItemsRowComesIntoViewAndTheItemCanBecomeActive)
{
    // Item 9 is in row 10, at 290 to 320, well below the first 100 points, so the view has to move
    // for the check to pass.
    scrolling.makeVisibleByScrollingWithoutSettingActive(editor->outline->items[9]);
    EXPECT_TRUE(editor->visible().contains(rowRect(10)));
    EXPECT_EQ(editor->active, nullptr);

    scrolling.makeVisibleByScrolling(editor->outline->items[15]);
    EXPECT_TRUE(editor->visible().contains(rowRect(16)));
    EXPECT_EQ(editor->active, editor->outline->items[15]);
}

TEST_F(EditorScrollingTest, AHiddenItemScrollsToEachDisplayedSuperItemNearestFirst)
{
    // A displayed group B under item 0, with C and D folded away inside it.
    editor->outline->items[0]->setLayer(0);
    // Items 1 to 19 become subitems of item 0, and the two added below nest as 20 under 19 and 21
    // under 20. Going up from 21 therefore meets 20, which is hidden, then 19 in row 20 and 0 in
    // row 1.
    for (int i = 1; i < 20; ++i)
        editor->outline->items[size_t(i)]->setLayer(1);
    editor->addItem(2, true);
    editor->addItem(3, true);
    editor->reload();
    editor->clip->scrollToPoint(platform::Point{0, 200});
    // Forgets what was asked for so far, so that the count below covers the call under test alone.
    editor->clip->requests.clear();

    scrolling.makeVisibleByScrollingWithoutSettingActive(editor->outline->items[21]);
    ASSERT_EQ(editor->clip->requests.size(), 2u);
    EXPECT_EQ(editor->clip->requests[0], rowRect(20));
    // The outermost super item comes last and decides where the view rests. Row 20 lies at 590 to
    // 620 and row 1 at 20 to 50, too far apart to fit into 100 points together.
    EXPECT_EQ(editor->clip->requests[1], rowRect(1));
    EXPECT_TRUE(editor->visible().contains(rowRect(1)));
}

TEST_F(EditorScrollingTest, AnItemWithoutARowLogsAndScrollsNothing)
{
    // Never added to the outline, so its display position is -1. Adding one for the title gives
    // row 0, the number in the logged message, and the title must not be scrolled to by mistake.
    auto stranger = KQItemViewController::make();
    scrolling.makeVisibleByScrollingWithoutSettingActive(stranger);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Error! Table view row 0 is out of bounds for display items")));
    EXPECT_TRUE(editor->clip->requests.empty());
}

TEST_F(EditorScrollingTest, TheTitleRowComesIntoViewEvenWhenEmpty)
{
    editor->clip->scrollToPoint(platform::Point{0, 300});
    scrolling.makeTitleVisibleByScrolling();
    EXPECT_EQ(editor->visible().origin.y, 0.0);
}

TEST_F(EditorScrollingTest, LiveScrollReportsReachPagingOnceWhileSwitchedOn)
{
    watchPaging();
    const QString report = QStringLiteral("--> Interval: 0.100000");
    scrolling.setReceiveContinuousScrollingUpdates(true);
    // Switching on twice must not subscribe twice. A second subscription would report the same
    // scroll again and make the log count 2.
    scrolling.setReceiveContinuousScrollingUpdates(true);
    editor->scrollView->liveScrollToPoint(platform::Point{0, 300});
    EXPECT_EQ(pagingEditor->lastScrollEventPosition, 300.0);
    EXPECT_EQ(LogCapture::count(report), 1);

    // After switching off, the position kept by paging must stay at 300 although the view moves to
    // 200.
    scrolling.setReceiveContinuousScrollingUpdates(false);
    editor->scrollView->liveScrollToPoint(platform::Point{0, 200});
    EXPECT_EQ(pagingEditor->lastScrollEventPosition, 300.0);
    EXPECT_FALSE(scrolling.receivesContinuousScrollingUpdates());
}

TEST_F(EditorScrollingTest, TheEndOfALiveScrollIsReportedAsEnded)
{
    watchPaging();
    editor->clip->scrollToPoint(platform::Point{0, 250});
    // The notification is handed over directly and carries no sender, so the position of 250 has
    // to come from the editor's own scroll view.
    scrolling.scrollEvent(platform::Notification{platform::ScrollView::DidEndLiveScrollNotification, nullptr, {}});
    EXPECT_EQ(pagingEditor->lastScrollEventPosition, 250.0);
    // An ended scroll is never held back by the interval.
    EXPECT_EQ(LogCapture::count(QStringLiteral("--> Interval: 0.100000")), 0);
}

TEST_F(EditorScrollingTest, AFrameChangeAsksPagingOnlyAfterALargeHeightChange)
{
    watchPaging();
    const platform::Notification frameChange{KQEditorScrolling::ViewFrameDidChangeNotification, nullptr, {}};
    // The height known from before is 1000. A growth of exactly 700 is not enough, and 701 is the
    // first that counts.
    editor->docView->setFrameSize(platform::Size{400, 1700});
    scrolling.scrollEvent(frameChange);
    EXPECT_FALSE(pagingEditor->lastScrollEventPosition);

    editor->docView->setFrameSize(platform::Size{400, 1701});
    // The change is now large enough, but loading holds the report back. The same notification
    // goes through as soon as loading is over.
    editor->loading = true;
    scrolling.scrollEvent(frameChange);
    EXPECT_FALSE(pagingEditor->lastScrollEventPosition);

    editor->loading = false;
    scrolling.scrollEvent(frameChange);
    EXPECT_TRUE(pagingEditor->lastScrollEventPosition);
}

TEST_F(EditorScrollingTest, TheFooterAnimationEndStopsTheDocumentViewAnimating)
{
    editor->docView->setIsAnimating(true);
    scrolling.docViewAnimationFinished();
    EXPECT_FALSE(editor->docView->isAnimating());
}

TEST_F(EditorScrollingTest, TheLogicalScrollPointIsKeptByTheItemsWhollyInView)
{
    // Rows: the title 0-20, then items at 20-50, 50-80, 80-110, ...
    EXPECT_EQ(scrolling.itemsInCurrentVisibleRect(),
              (std::vector<KQItemViewControllerPtr>{editor->outline->items[0], editor->outline->items[1]}));
    // The view now covers 25 to 125. Item 0 (20 to 50) is cut at the top and item 3 (110 to 140)
    // at the bottom, which leaves items 1 and 2 as the ones to remember.
    editor->clip->scrollToPoint(platform::Point{0, 25});
    scrolling.saveLogicalScrollPointToRestoreAfterNextRelayout();
    EXPECT_EQ(scrolling.itemsInLastVisibleRect(),
              (std::vector<KQItemViewControllerPtr>{editor->outline->items[1], editor->outline->items[2]}));

    editor->clip->scrollToPoint(platform::Point{0, 400});
    scrolling.didLayoutSubtreeOfOutlineDocView();
    // The view returns to the top of the first remembered item, at 50, and not to the exact offset
    // of 25. The anchor is an item, so it still holds when rows above it change height.
    EXPECT_EQ(editor->visible().origin.y, 50.0);
    // The remembered items are used once. If they stayed, every later layout would pull the user
    // back to the same place.
    EXPECT_TRUE(scrolling.itemsInLastVisibleRect().empty());

    // Nothing saved: nothing moves.
    editor->clip->scrollToPoint(platform::Point{0, 400});
    scrolling.didLayoutSubtreeOfOutlineDocView();
    EXPECT_EQ(editor->visible().origin.y, 400.0);
}

}  // namespace
