#include "tests/editor/screenshots/EditorHostFixture.h"

#include "accessories/KQCategoryFilterController.h"
#include "accessories/KQStandardEditorServices.h"
#include "editor/KQEditorViewController.h"
#include "editor/operations/KQEditorOperationsProxy.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/controls/Button.h"
#include "tests/editor/FilteringFixture.h"

#include <QImage>
#include <QTest>

namespace {

using platform::Rect;

// An outline of two groups in a window of the desktop host:
// Alpha, Bravo > (Charlie, Delta), Echo > Foxtrot.
class EditorHoistFilterHostTest : public EditorHostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The real bars and filter; categories of the test's own.
        KQEditorServices services = KQStandardEditorServices();
        services.makeCategoriesController = [](const std::shared_ptr<KQEditorViewController>&) {
            return std::make_shared<FiveCategories>();
        };
        showEditorWithItems(Rect(100, 200, 600, 360), {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"},
                            services);
        window->setDelegate(delegate);
        proxy = KQEditorOperationsProxy::make(editor);
        editor->setOperationsProxy(proxy);
        const int levelOf[] = {0, 0, 1, 1, 0, 1};
        const int categoryOf[] = {2, 1, 1, 0, 2, 0};
        for (size_t i = 0; i < items.size(); ++i) {
            items[i]->setLayer(levelOf[i]);
            items[i]->setCategoryByID(categoryOf[i]);
        }
        settle();
    }

    // The item's row in desktop window pixels, or none while it has no row.
    std::optional<QRect> rowRect(const KQItemViewControllerPtr& item)
    {
        const auto row = item->itemView()->superview();
        if (!row || !row->superview())
            return std::nullopt;
        return host()->toWidget(row->convertRect_toView(row->bounds(), nullptr)).toRect();
    }
    // Dark pixels in the left part of a rectangle, where a row's text begins.
    static int inkIn(const QImage& image, QRect r) { return darkPixels(image, QRect(r.left(), r.top(), 200, r.height()), 110); }
    // The texts the rows show from the top, each with its rectangle.
    QStringList rowsFromTop()
    {
        std::vector<std::pair<int, QString>> rows;
        for (const auto& item : items)
            if (const auto r = rowRect(item))
                rows.emplace_back(r->top(), item->getItemString());
        std::sort(rows.begin(), rows.end());
        QStringList texts;
        for (const auto& row : rows)
            texts << row.second;
        return texts;
    }

    std::shared_ptr<UndoWindowDelegate> delegate = std::make_shared<UndoWindowDelegate>();
    std::shared_ptr<KQEditorOperationsProxy> proxy;
};

TEST_F(EditorHoistFilterHostTest, TheHoistButtonShowsTheGroupAloneAndTheHeaderButtonEndsIt)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    const QImage before = grab("editor-before-hoist");
    const QRect echoRow = *rowRect(items[4]);
    ASSERT_GT(inkIn(before, echoRow), 0);

    // Clicking Bravo's text makes it active and shows its hoist button.
    click(h, centerOf(h, items[1]->textView()));
    const auto hoistButton = items[1]->hoistButton();
    ASSERT_FALSE(hoistButton->isHidden());
    // The button lies over the end of the text area; a click on it hoists.
    click(h, centerOf(h, hoistButton));
    settle();
    ASSERT_EQ(editor->hoistedItem(), items[1]);
    EXPECT_EQ(rowsFromTop(), (QStringList{"Bravo", "Charlie", "Delta"}));

    const QImage hoisted = grab("editor-hoisted");
    // The group's rows carry their texts; where Echo and Foxtrot were there is
    // nothing left to read, and the filter header lies over the top.
    for (size_t i : {1, 2, 3})
        EXPECT_GT(inkIn(hoisted, *rowRect(items[i])), 0) << i;
    const QRect bottomOfGroup = *rowRect(items[3]);
    EXPECT_EQ(inkIn(hoisted, QRect(0, bottomOfGroup.bottom() + 2, 600, 80)), 0);
    const auto header = editor->filterHeaderView();
    ASSERT_NE(header->superview(), nullptr);
    const QRect headerRect = rectOf(header);
    EXPECT_LE(headerRect.top(), 1);
    EXPECT_GT(inkIn(hoisted, headerRect), 0);  // its close button
    EXPECT_GE(bottomOfGroup.top(), headerRect.top());

    // The header's close button ends hoisting: every row is back.
    click(h, QPointF(headerRect.left() + 18, headerRect.center().y()));
    EXPECT_EQ(editor->hoistedItem(), nullptr);
    EXPECT_TRUE(waitFor([&] { return !header->superview(); }));
    EXPECT_EQ(rowsFromTop(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}));
    EXPECT_GT(inkIn(grab("editor-unhoisted"), *rowRect(items[5])), 0);
}

TEST_F(EditorHoistFilterHostTest, ACategoryFilterShowsItsItemsWithSeparatorsBelowTheGaps)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    const QImage before = grab("editor-before-filter");
    const QRect alphaBefore = *rowRect(items[0]);

    const auto filter = std::dynamic_pointer_cast<KQCategoryFilterController>(editor->categoryFilterController());
    ASSERT_NE(filter, nullptr);
    filter->addCategoryToFilterAndActivateById(2);
    settle();
    EXPECT_EQ(rowsFromTop(), (QStringList{"Alpha", "Echo"}));
    EXPECT_TRUE(items[0]->drawSeperatorLine());

    const QImage filtered = grab("editor-filtered");
    const QRect alpha = *rowRect(items[0]);
    const QRect echo = *rowRect(items[4]);
    EXPECT_GT(inkIn(filtered, alpha), 0);
    EXPECT_GT(inkIn(filtered, echo), 0);
    // Echo now sits right below Alpha, where Bravo was.
    EXPECT_EQ(echo.top(), alpha.bottom() + 1);
    // The dotted separator along Alpha's bottom edge runs on past the row's
    // background to the window's edge, where nothing else is drawn.
    int dots = 0;
    for (int x = filtered.width() - 20; x < filtered.width() - 2; ++x)
        for (int y = alpha.bottom() - 2; y <= alpha.bottom() + 1; ++y)
            if (qGray(filtered.pixel(x, y)) < 200)
                ++dots;
    EXPECT_GT(dots, 3);
    int dotsBefore = 0;
    for (int x = before.width() - 20; x < before.width() - 2; ++x)
        for (int y = alphaBefore.bottom() - 2; y <= alphaBefore.bottom() + 1; ++y)
            if (qGray(before.pixel(x, y)) < 200)
                ++dotsBefore;
    EXPECT_EQ(dotsBefore, 0);
}

TEST_F(EditorHoistFilterHostTest, ARowEditedWhileHoistedOutComesBackAtItsNewHeight)
{
    host::HostWindow* h = host();
    ASSERT_NE(h, nullptr);
    const QRect echoBefore = *rowRect(items[4]);
    platform::RunLoop::main().dispatchEvent([&] { editor->hoistItem(items[1]); });
    settle();
    ASSERT_TRUE(items[4]->itemIsHidden());
    // Echo, out of sight, gets a text that wraps and a note below it.
    items[4]->setItemString(QStringLiteral(
        "Echo, now with a text long enough to wrap onto a second line in a window of this width, and a "
        "little more"));
    items[4]->setNote(QStringLiteral("and a note"));
    platform::RunLoop::main().dispatchEvent([&] { editor->unhoist(); });
    settle();
    for (size_t i = 0; i < items.size(); ++i)
        ASSERT_TRUE(rowRect(items[i])) << "every row is back: " << i;

    const QImage back = grab("editor-row-edited-while-hoisted-out");
    const QRect echo = *rowRect(items[4]);
    const QRect foxtrot = *rowRect(items[5]);
    // As tall as its content needs now: two lines of text and a note.
    const double needed = items[4]->measureRowHeightForWidth(editor->editorTableView()->frame().width());
    EXPECT_NEAR(echo.height(), needed, 1.0);
    EXPECT_GT(echo.height(), echoBefore.height() * 3 / 2);
    // Foxtrot follows right below, clear of Echo's lines.
    EXPECT_EQ(foxtrot.top(), echo.bottom() + 1);
    // Ink on Echo's second line and on its (grey) note, inside Echo's row.
    const int line = echoBefore.height() / 2;
    EXPECT_GT(inkIn(back, QRect(echo.left(), echo.top() + line + 4, echo.width(), line)), 0) << "second line";
    EXPECT_GT(darkPixels(back, QRect(echo.left(), echo.bottom() - 14, 200, 12), 200), 0) << "note";
    EXPECT_GT(inkIn(back, foxtrot), 0);
}

}  // namespace
