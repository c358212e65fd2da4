/*
 * Compares items whose rows are built late with items whose rows were built first, and expects
 * both to show the same. The fixture fills an editor with 300 items, so that those far down the
 * list still have no row views. Tests change such an item, or the whole editor, take the height
 * worked out without a row, build the row through realise, then compare rowState texts and
 * laid-out heights. Undo, selection, searching and copying run on unbuilt rows too. Order matters
 * throughout: an item can stand for a late row only until something builds it.
 */
#include "KQEditorCommandsFixture.h"
#include "TwoCategories.h"

#include "foundation/KQOutlineStyle.h"
#include "items/KQCheckboxButton.h"
#include "items/KQInlineImageView.h"
#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemBackView.h"
#include "items/KQItemCategories.h"
#include "items/KQItemIndicatorView.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "items/KQTriangleButton.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "tests/items/TestImageData.h"

#include <cmath>
#include <functional>

namespace {

using platform::Color;

// An item made by the editor has no row views until its row is first shown.
// Whatever happens to it before that (a load, an edit, a change of theme or
// style) must show, once the row is built, exactly as on a row that was
// built first and changed afterwards.

const QString Long = QStringLiteral(
    "A line long enough to wrap more than once in a narrow editor, and to wrap at least once in a wide "
    "one, so that the width the text view gets decides how many lines it lays out.");

// An unset colour becomes a word of its own, which the undo tests also compare with to see that a
// category's colour is gone.
QString colour(const std::optional<Color>& color)
{
    return color ? color->description() : QStringLiteral("none");
}

// Everything the row's views show, as text to compare.
QString rowState(KQItemViewController& item)
{
    QStringList state;
    // The views are used without a null check, and an unbuilt item has no triangle to give, so the
    // row must be built before this is called.
    auto triangle = item.disclosureTriangle();
    state << QStringLiteral("triangle hidden %1 state %2").arg(triangle->isHidden()).arg(triangle->state());
    auto indicator = item.indicator();
    state << QStringLiteral("indicator level %1 text %2 hidden from %3 theme %4 accent %5 own %6 alpha %7")
                 .arg(indicator->level())
                 .arg(indicator->itemHasText())
                 .arg(indicator->hiddenFromLevel())
                 .arg(int(indicator->currentTheme()))
                 .arg(colour(indicator->accentColor()))
                 .arg(indicator->dontUseAccentColor())
                 .arg(indicator->alphaValue());
    state << QStringLiteral("indentation %1").arg(item.indicatorLeadingConstraint()->constant());
    auto text = item.textView();
    state << QStringLiteral("text '%1' font %2 %3 alpha %4 colour %5")
                 .arg(text->string(), text->font().fontName())
                 .arg(text->font().pointSize())
                 .arg(text->alphaValue())
                 .arg(colour(text->textColor()));
    auto checkbox = item.btnCheckbox();
    state << QStringLiteral("checkbox hidden %1 checked %2 accent %3")
                 .arg(checkbox->isHidden())
                 .arg(checkbox->currentlyChecked())
                 .arg(colour(checkbox->currentAccentColor()));
    auto count = item.subitemsLabel();
    state << QStringLiteral("count hidden %1 '%2'").arg(count->isHidden()).arg(count->stringValue());
    state << QStringLiteral("category %1 ground %2").arg(colour(item.categoryColor()), colour(item.backgroundColor()));
    QStringList attachments;
    // Attachments are listed by class in their order, so one that is missing, doubled or out of
    // place changes the text.
    for (const auto& attachment : item.attachmentContainer()->attachments())
        attachments << attachment->className();
    state << QStringLiteral("attachments %1").arg(attachments.join(QLatin1Char(' ')));
    // An item without a notes view adds no line here, so a note shown on only one of two rows
    // makes their texts differ.
    if (auto note = item.notesTextView())
        state << QStringLiteral("note '%1' font %2").arg(note->string()).arg(note->font().pointSize());
    // Two items have different identifiers, so the text holds only whether the view carries its
    // own item's one.
    state << QStringLiteral("identifier %1").arg(item.itemView()->identifier() == item.localUuid());
    return state.join(QLatin1Char('\n'));
}

class LateRowTest : public KQEditorCommandsFixture {
protected:
    void SetUp() override
    {
        KQEditorCommandsFixture::SetUp();
        remakeEditor(servicesWithCategories(categories));
        // Fixes the width that text wraps at and how many rows come near the screen. A much taller
        // view could build rows the tests need unbuilt.
        editor->view()->setFrameSize(platform::Size{600, 400});
        // Pairs of an item and its one subitem, all alike.
        editor->beginEditingOutlineOrder();
        // Takes out the item the editor starts with, so that item(i) is the one made in step i:
        // item(250) is an "item" at level 0, and item(251) its "sub" at level 1.
        editor->removeItemFromOutlineAtIndex(0);
        for (int i = 0; i < 300; ++i) {
            auto item = editor->makeItem();
            item->setItemString(i % 2 ? QStringLiteral("sub") : QStringLiteral("item"));
            item->setLayer(i % 2);
            editor->insertItemIntoOutline(item, size_t(i));
        }
        editor->endEditingOutlineOrder();
        // Builds the rows near the top, such as that of item 0, and leaves those far down unbuilt.
        layout();
    }

    void layout() { editor->view()->layoutSubtreeIfNeeded(); }
    ItemPtr item(int i) const { return editor->outlineList()[size_t(i)]; }
    // The table's own way of making a row on request.
    void realise(const ItemPtr& item)
    {
        ASSERT_GE(item->rank(), 0);
        // Table rows run one ahead of ranks: the item at rank 250 is in table row 251. A failed
        // ASSERT in this helper ends only the helper, not the test that called it.
        table()->rowViewAtRow_makeIfNecessary(long(item->rank()) + 1, true);
        ASSERT_TRUE(item->rowIsBuilt());
    }
    // The row laid out alone at the table's width.
    double laidOutHeight(const ItemPtr& item)
    {
        auto row = item->view();
        // Only the width is imposed. The height passed in is the old one, and the layout that
        // follows decides the content height. The item's row must be built already.
        row->setFrameSize(platform::Size{table()->frame().width(), row->frame().height()});
        row->layoutSubtreeIfNeeded();
        return item->contentHeight();
    }

    // Made with the fixture object, so it is there when SetUp hands it to the services. Tests also
    // ask it for the colour they expect.
    std::shared_ptr<TwoCategories> categories = std::make_shared<TwoCategories>();
};

// One edit, run alike on an item with a row and on one without, so it may use only calls that work
// before the views exist.
struct LateEdit {
    const char* name;
    std::function<void(KQItemViewController&)> edit;
};

TEST_F(LateRowTest, ItemsLoadedWithoutTheirRowsBuildThemWhenShown)
{
    ASSERT_TRUE(item(0)->rowIsBuilt());
    ASSERT_FALSE(item(250)->rowIsBuilt());
    EXPECT_EQ(item(250)->getItemString(), QStringLiteral("item"));
    EXPECT_FALSE(item(250)->disclosureTriangle());
    // Scrolling there builds the rows that come near the screen.
    table()->scrollRowToVisible(251);
    layout();
    EXPECT_TRUE(item(250)->rowIsBuilt());
    // The item's view sits in a row view, which in turn sits in the table, hence two steps up.
    EXPECT_EQ(item(250)->itemView()->superview()->superview(), editor->editorTableView());
    EXPECT_FALSE(item(100)->rowIsBuilt()) << "rows scrolled past without coming near stay unbuilt";
}

TEST_F(LateRowTest, AnItemChangedBeforeItsRowIsBuiltShowsWhatARowBuiltFirstShows)
{
    const auto png = pngImageData(40, 20);
    const std::vector<LateEdit> edits = {
        {"text", [](KQItemViewController& i) { i.setItemString(Long); }},
        {"note", [](KQItemViewController& i) { i.setNote(Long); }},
        {"level", [](KQItemViewController& i) { i.setLayerIndexAndRedrawForLayer_animated(3, false); }},
        {"fold",
         [](KQItemViewController& i) {
             // Sets the state first, since the redraw has to show it on the row that is already
             // built.
             i.setSubitemsAreHidden(true);
             i.redrawDisclosureInterface();
         }},
        {"check",
         [](KQItemViewController& i) {
             i.showCheckbox(true);
             i.setIsChecked(true);
         }},
        {"category", [](KQItemViewController& i) { i.setCategoryByID(1); }},
        {"category and its label",
         [](KQItemViewController& i) {
             i.setShowCategoryNameLabel(true);
             i.setCategoryByID(0);
         }},
        {"image",
         [&](KQItemViewController& i) {
             i.attachImageData_withType_scaling_atPosition_reuseImageView(png, QStringLiteral("public.png"), 1.0f,
                                                                         std::nullopt, nullptr);
         }},
        {"note, image and category",
         [&](KQItemViewController& i) {
             i.setNote(QStringLiteral("a note"));
             // Note, scaled image and category label together, so that the worked-out height must
             // hold for the combination and not just for each part alone.
             i.attachImageData_withType_scaling_atPosition_reuseImageView(png, QStringLiteral("public.png"), 0.5f,
                                                                         std::nullopt, nullptr);
             i.setShowCategoryNameLabel(true);
             i.setCategoryByID(1);
         }},
    };
    // Both items of a pair at an even rank, one pair apart, far from the screen.
    int at = 200;
    for (const LateEdit& e : edits) {
        SCOPED_TRACE(e.name);
        const ItemPtr first = item(at);
        const ItemPtr late = item(at + 2);
        // Nine edits take the pairs 200 and 202, 204 and 206, up to 232 and 234, so each starts
        // with two untouched items.
        at += 4;
        ASSERT_FALSE(first->rowIsBuilt());
        ASSERT_FALSE(late->rowIsBuilt());
        // The same edit meets the two items in opposite order: the first has its row before the
        // edit, the late one gets it afterwards.
        realise(first);
        e.edit(*first);
        e.edit(*late);
        EXPECT_FALSE(late->rowIsBuilt()) << "an edit alone builds no row";
        const double width = table()->frame().width();
        // Must be taken before realise, as the point is the height an item gives without any
        // views.
        const double worked = late->rowHeightForWidth(width);
        layout();
        EXPECT_EQ(table()->rectOfRow(long(late->rank()) + 1).height(), worked) << "the table heard of the change";
        realise(late);
        EXPECT_EQ(rowState(*late), rowState(*first));
        // Asks again now that the views exist: building the row must not change the answer.
        EXPECT_EQ(late->rowHeightForWidth(width), worked);
        EXPECT_EQ(laidOutHeight(late), worked) << "worked out before the row was built, laid out after";
        EXPECT_EQ(laidOutHeight(first), worked);
    }
}

TEST_F(LateRowTest, ChangesToTheWholeEditorReachRowsBuiltLater)
{
    const ItemPtr first = item(200);
    const ItemPtr firstSub = item(201);
    const ItemPtr fold = item(260);
    // Folded, checked and categorised while unbuilt, then left alone through all the changes
    // below. Its row is built only at the very end.
    fold->setSubitemsAreHidden(true);
    fold->setIsChecked(true);
    fold->setCategoryByID(0);
    realise(first);
    realise(firstSub);
    // Taken once, while laidOutHeight reads the table's width anew, so the cases count on no
    // change altering that width.
    const double width = table()->frame().width();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The changes pile up, so their order counts: the zoom comes last and acts on the enlarged
    // font, with the dark theme and the check boxes already on.
    const std::vector<Case> cases = {
        {"dark theme", [&] { editor->setTheme(KQThemeKindDark); }},
        {"accent", [&] { editor->setAccentColor(Color::colorWithDeviceRed(0.2, 0.4, 0.9, 1)); }},
        {"check boxes", [&] { editor->showCheckboxes(true); }},
        {"item font",
         [&] {
             // Changing the style object the editor hands out must be enough to reach the rows, as
             // nothing sets it on the editor again.
             auto style = editor->outlineStyle();
             style->setItemTextFont(platform::Font::systemFontOfSize(style->itemTextFont().pointSize() * 1.5));
         }},
        {"odd ground", [&] { editor->outlineStyle()->setItemBackgroundColorOddIndex(Color::colorWithDeviceRed(0.8, 0.9, 1, 1)); }},
        {"zoom", [&] { editor->zoomText_displayUserInfo(1.5, false); }},
    };
    // Six cases use the pairs from 204 and 205 up to 224 and 225, which stay clear of the items
    // 200, 201, 260 and 264 used elsewhere in this test.
    int at = 204;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        layout();
        // Each new pair of rows is built after every change so far; the first
        // row saw them all built.
        const ItemPtr late = item(at);
        // The subitem is compared apart from its parent because it differs in level and has an odd
        // rank, which the odd ground colour applies to.
        const ItemPtr lateSub = item(at + 1);
        at += 4;
        ASSERT_FALSE(late->rowIsBuilt());
        const double worked = late->rowHeightForWidth(width);
        EXPECT_EQ(table()->rectOfRow(long(late->rank()) + 1).height(), worked);
        realise(late);
        realise(lateSub);
        EXPECT_EQ(rowState(*late), rowState(*first));
        EXPECT_EQ(rowState(*lateSub), rowState(*firstSub)) << "a subitem at an odd rank";
        EXPECT_EQ(laidOutHeight(late), worked);
        EXPECT_EQ(laidOutHeight(first), worked);
    }
    // A folded, checked, categorised item built after all of them.
    ASSERT_FALSE(fold->rowIsBuilt());
    // The opposite order to the folded item: this row is built plain and given the same state
    // afterwards.
    const ItemPtr twin = item(264);
    realise(twin);
    twin->setSubitemsAreHidden(true);
    // A row that exists is told to redraw its triangle. The unbuilt one had no such call and must
    // take the fold from the item's state when it is built.
    twin->redrawDisclosureInterface();
    twin->setIsChecked(true);
    twin->setCategoryByID(0);
    realise(fold);
    EXPECT_EQ(rowState(*fold), rowState(*twin));
}

TEST_F(LateRowTest, EditsOfUnbuiltRowsUndoAndRedo)
{
    const ItemPtr target = item(250);
    ASSERT_FALSE(target->rowIsBuilt());
    const double width = table()->frame().width();
    const double plain = target->rowHeightForWidth(width);
    const auto png = pngImageData(60, 30);
    // The edit goes through the editor, not the item, so that a single undoStep can take it back.
    event([&] {
        editor->addImageData_withType_scaling_toItem_atPosition_reuseImageView(png, QStringLiteral("public.png"), 1.0f,
                                                                               target, std::nullopt, nullptr);
    });
    ASSERT_EQ(target->getAttachedImagesData().size(), 1u);
    EXPECT_FALSE(target->rowIsBuilt());
    const double withImage = target->rowHeightForWidth(width);
    EXPECT_GT(withImage, plain);
    // The table is asked for its height only after a layout, here and after the undo and redo.
    layout();
    EXPECT_EQ(table()->rectOfRow(long(target->rank()) + 1).height(), withImage);

    undoStep();
    layout();
    EXPECT_TRUE(target->getAttachedImagesData().empty());
    // Exact equality: undoing must leave nothing of the image in the height.
    EXPECT_EQ(target->rowHeightForWidth(width), plain);
    EXPECT_EQ(table()->rectOfRow(long(target->rank()) + 1).height(), plain);

    redoStep();
    layout();
    ASSERT_EQ(target->getAttachedImagesData().size(), 1u);
    realise(target);
    // The row is first built after an add, an undo and a redo, and must show the image once, not
    // once for each time it was added.
    EXPECT_EQ(target->attachmentContainer()->attachments().size(), 1u);
    EXPECT_EQ(laidOutHeight(target), withImage);
    editor->checkOutlineConsistency();
}

TEST_F(LateRowTest, ACategoryGivenToASelectionOfUnbuiltRowsUndoesAndRedoes)
{
    // Only the active row and the one the selection ends on need their rows.
    event([&] { editor->setActiveItem(item(100)); });
    // Ranks 100 to 180 make 81 items, and rank 140 lies well away from both ends, so its row stays
    // unbuilt.
    event([&] { editor->setSelectionEndItem(item(180)); });
    ASSERT_GE(editor->selectedItems().size(), 80u);
    const ItemPtr middle = item(140);
    ASSERT_FALSE(middle->rowIsBuilt());
    event([&] { editor->addCategoryToSelected(0); });
    EXPECT_EQ(middle->getCategory(), 0);
    EXPECT_EQ(colour(middle->categoryColor()), colour(categories->categoryColorForId(platform::Value::int32(0))));
    undoStep();
    // -1 stands for no category; 0 is a real one.
    EXPECT_EQ(middle->getCategory(), -1);
    EXPECT_EQ(colour(middle->categoryColor()), QStringLiteral("none"));
    redoStep();
    ASSERT_FALSE(middle->rowIsBuilt());
    realise(middle);
    // Outside the selection, but at an even rank and level 0 like the middle item, so the two rows
    // can be compared whole.
    const ItemPtr twin = item(220);
    realise(twin);
    twin->setCategoryByID(0);
    EXPECT_EQ(rowState(*middle), rowState(*twin));
    // The undo before ran without a row; this one has to clear the colour with the row built.
    undoStep();
    EXPECT_EQ(colour(middle->categoryColor()), QStringLiteral("none"));
    editor->checkOutlineConsistency();
}

TEST_F(LateRowTest, TextAndCountsOfUnbuiltRowsNeedNoRow)
{
    const ItemPtr target = item(250);
    target->setItemString(QStringLiteral("find me here"));
    target->setNote(QStringLiteral("and me"));
    EXPECT_EQ(target->getItemString(), QStringLiteral("find me here"));
    EXPECT_EQ(target->getNoteString(), QStringLiteral("and me"));
    // Three words in the text and two in the note.
    EXPECT_EQ(target->wordsCount(), 5);
    // One match in the text and one in the note, so both are searched.
    EXPECT_EQ(target->searchForString(QStringLiteral("me")).value(QStringLiteral("resultsCount")).intValue(), 2);
    // Only the call matters here: the check below sees that making the dictionary built no row.
    const platform::Dictionary dict = target->getRepresentationDict();
    auto copy = target->copy();
    EXPECT_EQ(copy->getItemString(), QStringLiteral("find me here"));
    EXPECT_EQ(copy->getNoteString(), QStringLiteral("and me"));
    EXPECT_FALSE(target->rowIsBuilt());
    EXPECT_FALSE(copy->rowIsBuilt());
    // A style change that leaves every row as it was builds none either.
    editor->outlineStyle()->setItemTextColor(editor->outlineStyle()->itemTextColor());
    // Each built row adds one. The count can't be zero, because the layout in SetUp built the rows
    // near the screen, but a change that built every row would bring it to 300.
    int built = 0;
    for (const auto& each : editor->outlineList())
        built += each->rowIsBuilt();
    EXPECT_LT(built, 60);
}

}  // namespace
