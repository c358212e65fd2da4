/*
 * Loads outlines from dictionaries and checks the items, rows and fold states that result,
 * including what becomes of missing, wrong or out-of-range values. Small helpers build an item
 * dictionary and wrap a list of them into a document, which the tests pass to the editor. A load
 * replaces what the editor held, and the editor is never left without an item: an empty outline
 * yields one empty item. Several tests end with the editor's own consistency check, which covers
 * what the single expectations do not name.
 */
#include "EditorFixture.h"

#include "editor/KQItemPagingController.h"
#include "editor/KQItemPlaceholderView.h"
#include "items/KQNotesTextView.h"
#include "items/KQTriangleButton.h"
#include "tests/items/TestImageData.h"

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// Writes the text, level and fold flag for each item. Other keys are absent unless a test adds
// them, so these dictionaries also exercise the defaults for missing values.
Dictionary itemDict(const QString& text, int level, bool folded = false)
{
    Dictionary dict;
    dict.set(QStringLiteral("itemText"), text);
    dict.set(QStringLiteral("layer"), Value::int32(level));
    dict.set(QStringLiteral("subitemsHidden"), Value::boolean(folded));
    return dict;
}

Dictionary document(const std::vector<Dictionary>& items)
{
    Array content;
    for (const Dictionary& item : items)
        content.append(item);
    Dictionary doc;
    doc.set(QStringLiteral("outlineContent"), content);
    return doc;
}

class LoadingTest : public EditorFixture {
protected:
    // Lists every item in outline order, hidden ones included. Comparing it with displayTexts()
    // shows which items are folded away.
    QStringList outlineTexts() const
    {
        QStringList texts;
        for (const auto& item : editor->outlineList())
            texts << item->getItemString();
        return texts;
    }
};

TEST_F(LoadingTest, ItemsInsideFoldedGroupsAreHiddenAndKeepTheirOwnFoldState)
{
    // A's fold hides both B and C, so A and D get rows. B is folded as well: that flag must
    // survive although B itself is hidden, or opening A later would show C too.
    editor->loadOutlineFromDocumentDictionary(
        document({itemDict("A", 0, true), itemDict("B", 1, true), itemDict("C", 2), itemDict("D", 0)}));
    EXPECT_EQ(outlineTexts(), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(displayTexts(), QStringList({"A", "D"}));
    EXPECT_EQ(rowTexts(), QStringList({"A", "D"}));
    EXPECT_TRUE(editor->itemAtIndex(1)->subitemsAreHidden());
    EXPECT_TRUE(editor->itemAtIndex(0)->subitemsAreHidden());
    EXPECT_FALSE(editor->itemAtIndex(3)->subitemsAreHidden());
    EXPECT_EQ(editor->effectiveActiveItem(), editor->itemAtIndex(0));
    editor->checkOutlineConsistency();
}

TEST_F(LoadingTest, LoadedItemsShowTheirOwnFoldTriangles)
{
    editor->loadOutlineFromDocumentDictionary(
        document({itemDict("A", 0), itemDict("B", 1), itemDict("C", 2), itemDict("D", 0), itemDict("E", 0)}));
    // A triangle belongs to an item whose next item lies deeper. A (0) is followed by B (1) and B
    // by C (2), while C and D are followed by shallower or equal levels and E is last.
    const bool shown[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(!editor->itemAtIndex(i)->disclosureTriangle()->isHidden(), shown[i]) << i;
}

TEST_F(LoadingTest, NotesOnlyForNonEmptyNoteTexts)
{
    // The note key is present but its text is empty, which must count as having no note. B's
    // single character is the shortest text that makes one.
    Dictionary empty = itemDict("A", 0);
    empty.set(QStringLiteral("notesText"), QString());
    Dictionary plain = itemDict("B", 0);
    plain.set(QStringLiteral("notesText"), QStringLiteral("a"));
    editor->loadOutlineFromDocumentDictionary(document({empty, plain}));
    EXPECT_FALSE(editor->itemAtIndex(0)->hasNote());
    ASSERT_TRUE(editor->itemAtIndex(1)->hasNote());
    EXPECT_EQ(editor->itemAtIndex(1)->getNoteString(), QStringLiteral("a"));
}

TEST_F(LoadingTest, MissingOrShortImageListsStandInWithEmptyTypesAndScaleOne)
{
    Dictionary item = itemDict("A", 0);
    const QByteArray png = pngImageData(4, 4);
    // Three images but one type, and no list of scales at all. The types are filled up with empty
    // strings and the scales with 1, so both lists stay as long as the image list and can be read
    // by the same index.
    item.set(QStringLiteral("imageAttachments"), Array{Value(png), Value(png), Value(png)});
    item.set(QStringLiteral("imageAttachmentTypes"), Array{Value(QStringLiteral("png"))});
    editor->loadOutlineFromDocumentDictionary(document({item}));
    auto loaded = editor->itemAtIndex(0);
    EXPECT_EQ(loaded->getAttachedImagesScales(), std::vector<float>({1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(loaded->getAttachedImagesTypes(), std::vector<QString>({"png", "", ""}));
}

TEST_F(LoadingTest, AnEmptyOutlineLeavesOneEmptyItem)
{
    // The dictionary has no outline content key at all, a step beyond an empty list.
    editor->loadOutlineFromDocumentDictionary(Dictionary());
    EXPECT_EQ(editor->getItemCount(), 1);
    EXPECT_EQ(editor->itemAtIndex(0)->getItemString(), QString());
    editor->checkOutlineConsistency();
}

TEST_F(LoadingTest, LoadingAgainReplacesTheWholeOutline)
{
    // The first outline leaves B hidden under the folded A. The second load must drop that too,
    // hence the check that no explicitly hidden items remain.
    editor->loadOutlineFromDocumentDictionary(document({itemDict("A", 0, true), itemDict("B", 1), itemDict("C", 0)}));
    editor->loadOutlineFromDocumentDictionary(document({itemDict("X", 0), itemDict("Y", 1)}));
    EXPECT_EQ(outlineTexts(), QStringList({"X", "Y"}));
    EXPECT_EQ(rowTexts(), QStringList({"X", "Y"}));
    EXPECT_TRUE(editor->explicitlyHiddenItems().empty());
    editor->checkOutlineConsistency();
}

// Emptying the editor before a load leaves nothing that names an old item:
// no paged-out item or boundary, no placeholder standing in for one, no
// remembered active, hover or selection item; one empty active item.
TEST_F(LoadingTest, StartingOverForgetsEveryOldItem)
{
    const auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}});
    const auto paging = editor->pagingController();
    ASSERT_TRUE(paging);
    paging->setPagingEnabled(true);
    // D has to be active before it is paged out, because that is how the editor comes to remember
    // a paged-out active item. The later change to B leaves that memory for the emptying to clear.
    editor->setActiveItem(items[3]);
    // D is paged out without a placeholder and A with the top one, so both ways of leaving the
    // table have to be undone.
    ASSERT_TRUE(paging->pageOutItem_usingPlaceholder(items[3], nullptr));
    ASSERT_TRUE(paging->pageOutItem_usingPlaceholder(items[0], paging->itemPlaceholderTop()));
    ASSERT_EQ(editor->activeItemPagedOut(), items[3]);
    editor->setActiveItem(items[1]);
    editor->setSelectionEndItem(items[2]);
    editor->setLastHoverItem(items[2]);

    // From here on nothing may lead to A, B, C or D. A leftover reference would let paging or a
    // selection command act on an item that is no longer in the outline.
    editor->deleteAllItemsAndPrepare();

    EXPECT_TRUE(paging->pagedOutItems().empty());
    EXPECT_EQ(paging->itemViewsRemovedBeginningToItem(), nullptr);
    EXPECT_EQ(paging->itemViewsRemovedFromItemToEnd(), nullptr);
    EXPECT_TRUE(paging->itemPlaceholderTop()->replacedItems().empty());
    EXPECT_TRUE(paging->itemPlaceholderBottom()->replacedItems().empty());
    EXPECT_FALSE(paging->itemIsPagedOut(items[3]));
    EXPECT_EQ(editor->activeItemPagedOut(), nullptr);
    EXPECT_EQ(editor->lastHoverItem(), nullptr);
    EXPECT_EQ(editor->getMultipleSelectionOrigin(), nullptr);
    EXPECT_EQ(editor->getSelectionEndItem(), nullptr);
    ASSERT_EQ(editor->getItemCount(), 1);
    const auto fresh = editor->itemAtIndex(0);
    EXPECT_EQ(fresh->getItemString(), QString());
    EXPECT_EQ(editor->effectiveActiveItem(), fresh);
    // With no selection left, commands work on the active item alone, which is the new empty one.
    EXPECT_EQ(editor->itemsToWorkOn(), std::vector<KQEditorViewController::ItemPtr>{fresh});
    EXPECT_EQ(outlineTexts(), QStringList{""});
    editor->checkOutlineConsistency();
}

TEST_F(LoadingTest, ValuesFromTheFileAreCheckedBeforeUse)
{
    // Each value has the wrong type for its key: text for the level, a list for the category and
    // text for the images. The item is still loaded, with level 0, category -1 and no images.
    Dictionary wrongKinds;
    wrongKinds.set(QStringLiteral("itemText"), QStringLiteral("A"));
    wrongKinds.set(QStringLiteral("layer"), QStringLiteral("deep"));
    wrongKinds.set(QStringLiteral("category"), Array());
    wrongKinds.set(QStringLiteral("imageAttachments"), QStringLiteral("not a list"));
    // An entry that is not a dictionary still becomes an item with empty text, so four entries
    // give four items and later indices do not shift. Levels are brought into range: -5 becomes 0,
    // and 1000000 becomes the largest level the item allows.
    Array content{Value(wrongKinds), Value(QStringLiteral("not an item")), Value(itemDict("C", -5)),
                  Value(itemDict("D", 1000000))};
    Dictionary doc;
    doc.set(QStringLiteral("outlineContent"), content);
    editor->loadOutlineFromDocumentDictionary(doc);
    ASSERT_EQ(editor->getItemCount(), 4);
    EXPECT_EQ(editor->itemAtIndex(0)->layer(), 0);
    EXPECT_EQ(editor->itemAtIndex(0)->getCategory(), -1);
    EXPECT_FALSE(editor->itemAtIndex(0)->hasAttachedImages());
    EXPECT_EQ(editor->itemAtIndex(1)->getItemString(), QString());
    EXPECT_EQ(editor->itemAtIndex(2)->layer(), 0);
    EXPECT_EQ(editor->itemAtIndex(3)->layer(), editor->itemAtIndex(3)->maxAllowedLevel());
    editor->checkOutlineConsistency();
}

TEST_F(LoadingTest, AnEditorThatIsNotReadyLoadsNothing)
{
    // With readiness off, loading must return false before it touches anything, so the one empty
    // item from the setup is still there.
    editor->setReadyToDisplayEditor(false);
    EXPECT_FALSE(editor->loadOutlineData(Array{Value(itemDict("A", 0))}));
    EXPECT_EQ(editor->getItemCount(), 1);
    EXPECT_EQ(editor->itemAtIndex(0)->getItemString(), QString());
}

}  // namespace
