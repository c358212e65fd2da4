#include "FilteringFixture.h"

#include "editor/operations/KQFilterItemsOperation.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQInlineImageView.h"
#include "items/KQItemTextView.h"
#include "platform/core/text/Font.h"
#include "platform/ui/text/LayoutManager.h"
#include "tests/items/TestImageData.h"

#include <functional>
#include <string>

namespace {

// An item keeps the height it last worked out for its row, so that a row
// coming back to the table (an unfold, an unhoist, a filter switched off)
// needs no layout of its text. Whatever changed the height meanwhile,
// while the row was shown or while it was away, must show in the height it
// comes back with: the same as one measured afresh.

const QString Long = QStringLiteral(
    "A line long enough to wrap more than once in a narrow editor, and to wrap at least once in a wide "
    "one, so that the width the text view gets decides how many lines it lays out.");

using Item = KQItemViewController;

struct Edit {
    const char* name;
    // Made before the height is first kept (the state the edit starts from).
    std::function<void(Item&, KQEditorViewController&)> before;
    std::function<void(Item&, KQEditorViewController&)> edit;
    // Some changes leave the height as it was; the others must change it,
    // or the case would prove nothing.
    bool changesHeight = true;
};

// Where the row is while the edit is made. A row shown then leaves by a
// hoist of another group afterwards, so that it comes back as well.
enum class Away { ShownOnScreen, ShownOffScreen, Folded, HoistedOut, FilteredOut };

const char* awayName(Away away)
{
    switch (away) {
    case Away::ShownOnScreen: return "ShownOnScreen";
    case Away::ShownOffScreen: return "ShownOffScreen";
    case Away::Folded: return "Folded";
    case Away::HoistedOut: return "HoistedOut";
    case Away::FilteredOut: return "FilteredOut";
    }
    return "";
}

void attachImage(Item& item, float scale)
{
    item.attachImageData_withType_scaling_atPosition_reuseImageView(pngImageData(200, 100),
                                                                   QStringLiteral("public.png"), scale, std::nullopt,
                                                                   nullptr);
}

constexpr int DeepLevel = 5;

// The shortest start of the long text that takes more lines at the deep
// level than at the item's own, so that a change of level changes the
// height.
QString textWrappingOnlyDeeper(Item& item, KQEditorViewController& editor)
{
    const double width = editor.editorTableView()->frame().width();
    const int level = item.getLayerIndex();
    const QStringList words = Long.split(QLatin1Char(' '));
    QString text;
    for (const QString& word : words) {
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        item.setItemString(text);
        const double own = item.measureRowHeightForWidth(width);
        item.setLayerIndexAndRedrawForLayer_animated(DeepLevel, false);
        const double deeper = item.measureRowHeightForWidth(width);
        item.setLayerIndexAndRedrawForLayer_animated(level, false);
        if (deeper != own)
            return text;
    }
    return Long;
}

const std::vector<Edit>& edits()
{
    static const std::vector<Edit> all = {
        {"Text", {}, [](Item& i, KQEditorViewController&) { i.setItemString(Long); }},
        {"TextTyped", {}, [](Item& i, KQEditorViewController&) { i.textView()->insertText(Long); }},
        {"Note", {}, [](Item& i, KQEditorViewController&) { i.setNote(Long); }},
        {"NoteRemoved", [](Item& i, KQEditorViewController&) { i.setNote(Long); },
         [](Item& i, KQEditorViewController&) { i.removeNote(); }},
        {"Image", {}, [](Item& i, KQEditorViewController&) { attachImage(i, 1.0f); }},
        {"ImageRescaled", [](Item& i, KQEditorViewController&) { attachImage(i, 0.5f); },
         [](Item& i, KQEditorViewController&) { i.scaleImageWithView_to(i.attachedImageViews().front(), 0.25f); }},
        {"ImageRemoved", [](Item& i, KQEditorViewController&) { attachImage(i, 1.0f); },
         [](Item& i, KQEditorViewController&) { i.detachImageView(i.attachedImageViews().front()); }},
        {"Level", [](Item& i, KQEditorViewController& e) { i.setItemString(textWrappingOnlyDeeper(i, e)); },
         [](Item& i, KQEditorViewController&) { i.setLayerIndexAndRedrawForLayer_animated(DeepLevel, false); }},
        {"CategoryLabel", {},
         [](Item& i, KQEditorViewController&) {
             i.setShowCategoryNameLabel(true);
             i.setCategoryByID(1);
         }},
        {"ItemFont", [](Item& i, KQEditorViewController&) { i.setItemString(Long); },
         [](Item&, KQEditorViewController& e) {
             auto style = e.outlineStyle();
             style->setItemTextFont(platform::Font::systemFontOfSize(style->itemTextFont().pointSize() * 1.5));
         }},
        {"NoteFont", [](Item& i, KQEditorViewController&) { i.setNote(Long); },
         [](Item&, KQEditorViewController& e) {
             auto style = e.outlineStyle();
             style->setNoteTextFont(platform::Font::systemFontOfSize(style->noteTextFont().pointSize() * 1.5));
         }},
        {"Zoom", [](Item& i, KQEditorViewController&) { i.setItemString(Long); },
         [](Item&, KQEditorViewController& e) { e.zoomText_displayUserInfo(1.5, false); }},
        {"DarkTheme", [](Item& i, KQEditorViewController&) { i.setItemString(Long); },
         [](Item&, KQEditorViewController& e) { e.setTheme(KQThemeKindDark); }, false},
        {"CheckBoxes", [](Item& i, KQEditorViewController&) { i.setItemString(Long); },
         [](Item&, KQEditorViewController& e) { e.showCheckboxes(true); }, false},
    };
    return all;
}

class ReturningRowHeightTest : public FilteringFixture,
                               public ::testing::WithParamInterface<std::tuple<size_t, Away>> {
protected:
    void SetUp() override
    {
        FilteringFixture::SetUp();
        editor->view()->setFrameSize(platform::Size{600, 400});
        // Pairs of an item and its one subitem; the first pair alone has a
        // category, for the filter to keep.
        editor->beginEditingOutlineOrder();
        while (editor->getItemCount() > 0)
            editor->removeItemFromOutlineAtIndex(0);
        for (int i = 0; i < 300; ++i) {
            auto item = editor->makeItem();
            item->setItemString(i % 2 ? QStringLiteral("sub %1").arg(i) : QStringLiteral("item %1").arg(i));
            item->setLayer(i % 2);
            item->setCategoryByID(i < 2 ? 0 : -1);
            editor->insertItemIntoOutline(item, size_t(i));
        }
        editor->endEditingOutlineOrder();
        undo().removeAllActions();
        layout();
    }

    void layout() { editor->view()->layoutSubtreeIfNeeded(); }
    ItemPtr item(int i) const { return editor->outlineList()[size_t(i)]; }
    double width() const { return table()->frame().width(); }

    void fold(const ItemPtr& group, bool unfold)
    {
        auto op = std::make_shared<KQFoldItemEditorOperation>();
        op->setItem(group);
        op->setUnfold(unfold);
        op->setUndoable(true);
        event([&] { editor->performEditorOperation(op); });
    }
    void filterFirstCategory(bool on)
    {
        auto op = std::make_shared<KQFilterItemsOperation>();
        if (on)
            op->setCategoriesToInclude(platform::Array{platform::Value(0)});
        else
            op->setDisableFilter(true);
        event([&] { editor->performEditorOperation(op); });
    }

    void sendAway(Away away, const ItemPtr& target)
    {
        switch (away) {
        case Away::ShownOnScreen:
        case Away::ShownOffScreen: break;
        case Away::Folded: fold(item(target->index() - 1), false); break;
        case Away::HoistedOut: event([&] { editor->hoistItem(item(0)); }); break;
        case Away::FilteredOut: filterFirstCategory(true); break;
        }
        layout();
        if (away != Away::ShownOnScreen && away != Away::ShownOffScreen)
            ASSERT_TRUE(target->itemIsHidden());
    }
    void bringBack(Away away, const ItemPtr& target)
    {
        switch (away) {
        case Away::ShownOnScreen:
        case Away::ShownOffScreen:
            event([&] { editor->hoistItem(item(0)); });
            layout();
            ASSERT_TRUE(target->itemIsHidden());
            event([&] { editor->unhoist(); });
            break;
        case Away::Folded: fold(item(target->index() - 1), true); break;
        case Away::HoistedOut: event([&] { editor->unhoist(); }); break;
        case Away::FilteredOut: filterFirstCategory(false); break;
        }
        advance(1.0);
        layout();
        ASSERT_FALSE(target->itemIsHidden());
    }
};

TEST_P(ReturningRowHeightTest, TheRowComesBackAtTheHeightItsContentNeeds)
{
    const Edit& e = edits()[std::get<0>(GetParam())];
    const Away away = std::get<1>(GetParam());
    // A subitem near the top is on screen with its row built; one far down
    // is neither.
    const ItemPtr target = item(away == Away::ShownOnScreen ? 3 : 251);
    if (e.before)
        e.before(*target, *editor);
    layout();
    ASSERT_EQ(table()->isRowRealized(long(target->rank()) + 1), away == Away::ShownOnScreen);
    // The height is kept from here on.
    const double before = target->rowHeightForWidth(width());
    ASSERT_EQ(before, target->measureRowHeightForWidth(width()));

    sendAway(away, target);
    e.edit(*target, *editor);
    layout();
    bringBack(away, target);

    // What the item kept and what the table recorded are read before
    // anything is measured again.
    const double kept = target->rowHeightForWidth(width());
    const double recorded = table()->rectOfRow(long(target->rank()) + 1).height();
    const double fresh = target->measureRowHeightForWidth(width());
    if (e.changesHeight)
        EXPECT_NE(fresh, before) << "the edit changes the height";
    EXPECT_EQ(kept, fresh);
    EXPECT_EQ(recorded, fresh) << "the table's record";
    // Asked again, the item answers from what it kept: its text is not laid
    // out again.
    const auto layoutManager = target->textView()->layoutManager();
    layoutManager->discardLayout();
    const int passes = layoutManager->layoutPassCount();
    EXPECT_EQ(target->rowHeightForWidth(width()), fresh);
    EXPECT_EQ(layoutManager->layoutPassCount(), passes);
    editor->checkOutlineConsistency();
}

INSTANTIATE_TEST_SUITE_P(Edits, ReturningRowHeightTest,
                         ::testing::Combine(::testing::Range(size_t(0), edits().size()),
                                            ::testing::Values(Away::ShownOnScreen, Away::ShownOffScreen, Away::Folded,
                                                              Away::HoistedOut, Away::FilteredOut)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, Away>>& info) {
                             return std::string(edits()[std::get<0>(info.param)].name) + "_" +
                                    awayName(std::get<1>(info.param));
                         });

}  // namespace
