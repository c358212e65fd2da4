/*
 * Checks that a table row made late picks up state already set on its item. The fixture fills an
 * outline with 300 near-identical items, so rows far down have no views yet. The test makes the
 * row of one item, applies the same item changes to it and to a second item without a row, then
 * changes checkboxes and theme for the whole editor. Only then does scrolling build the second
 * row, and crops of both from a single grab are compared.
 */
#include "tests/editor/screenshots/EditorHostFixture.h"

#include "foundation/KQOutlineStyle.h"
#include "items/KQItemViewController.h"
#include "platform/ui/tables/TableView.h"
#include "tests/editor/TwoCategories.h"
#include "tests/items/TestImageData.h"

#include <QImage>

namespace {

using platform::Rect;

// A long outline in a window of the desktop host. Two items far down get
// the same changes, one after its row was built, the other while it had
// none; scrolled into view, the two rows look the same pixel for pixel.
class EditorLateRowsHostTest : public EditorHostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        showEditorWithItems(Rect(50, 50, 600, 700), {"Row 0"}, servicesWithCategories(categories));
        editor->editOutlineOrder([&] {
            for (int i = 1; i < 300; ++i) {
                auto item = editor->makeItem();
                item->setItemString(QStringLiteral("Row"));
                item->setLayer(i % 2);
                editor->insertItemIntoOutline(item, size_t(i));
            }
        });
        settle();
    }

    // The item's row must already be built, since the crop is taken from the superview of its item
    // view.
    QImage rowImage(const QImage& shot, const KQItemViewControllerPtr& item)
    {
        return shot.copy(rectOf(item->itemView()->superview()));
    }

    std::shared_ptr<TwoCategories> categories = std::make_shared<TwoCategories>();
};

TEST_F(EditorLateRowsHostTest, ARowBuiltAfterItsChangesLooksLikeOneBuiltBefore)
{
    auto table = editor->editorTableView();
    const auto& outline = editor->outlineList();
    // Both indexes are even, so the two items start at level 0 (i % 2) and on the same side of any
    // odd/even row colouring.
    const auto first = outline[240];
    const auto late = outline[242];
    ASSERT_FALSE(first->rowIsBuilt());
    ASSERT_FALSE(late->rowIsBuilt());
    // Table row 0 is the strip above the items, so an item of rank 240 sits in row 241.
    table->rowViewAtRow_makeIfNecessary(long(first->rank()) + 1, true);
    ASSERT_TRUE(first->rowIsBuilt());

    const QByteArray png = pngImageData(80, 30, QColor(20, 120, 200));
    for (const auto& item : {first, late}) {
        item->setItemString(QStringLiteral("Changed before it was shown, and long enough to wrap onto a second line"));
        item->setNote(QStringLiteral("A note under it"));
        item->attachImageData_withType_scaling_atPosition_reuseImageView(png, QStringLiteral("public.png"), 1.0f,
                                                                        std::nullopt, nullptr);
        item->setLayerIndexAndRedrawForLayer_animated(2, false);
        item->setShowCategoryNameLabel(true);
        item->setCategoryByID(1);
        item->setSubitemsAreHidden(true);
        item->redrawDisclosureInterface();
    }
    editor->showCheckboxes(true);
    late->setIsChecked(true);
    first->setIsChecked(true);
    editor->setTheme(KQThemeKindDark);
    // Had anything above built this row, the comparison would no longer cover late building.
    ASSERT_FALSE(late->rowIsBuilt());

    // Both rows on screen, a few plain rows below them.
    table->scrollRowToVisible(long(first->rank()) + 1);
    // Aims seven rows past the late item's own row, rank + 1, to bring it clear of the bottom
    // edge.
    table->scrollRowToVisible(long(late->rank()) + 8);
    settle();
    ASSERT_TRUE(late->rowIsBuilt());
    const QImage shot = grab("editor-late-rows");
    const QImage a = rowImage(shot, first);
    const QImage b = rowImage(shot, late);
    ASSERT_GT(a.height(), 60) << "the note and the image make the row taller";
    ASSERT_EQ(a.size(), b.size());
    // QImage::copy fills whatever lies outside the picture with zero pixels, so the late row has
    // to be inside it for a meaningful crop.
    ASSERT_GE(rectOf(late->itemView()->superview()).top(), 0);
    ASSERT_LT(rectOf(late->itemView()->superview()).bottom(), shot.height());
    a.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/editor-late-rows-first.png"));
    b.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/editor-late-rows-late.png"));
    EXPECT_EQ(a, b);
    // The row shows something: the category's green, the image's blue.
    EXPECT_GT(darkPixels(b, b.rect(), 200), 50);
}

}  // namespace
