#include "tests/editor/EditorCommandsFixture.h"
#include "tests/items/TestImageData.h"

#include "foundation/KQAppPrefsController.h"
#include "items/KQItemTextView.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/pasteboard/PasteboardType.h"

using platform::Pasteboard;
namespace PasteboardType = platform::PasteboardType;

namespace {

class KQEditorClipboardTest : public EditorCommandsFixture {
protected:
    std::shared_ptr<Pasteboard> general() const { return Pasteboard::generalPasteboard(); }
    void copy(const ItemPtr& active)
    {
        editor->setActiveItem(active);
        event([&] { editor->copySelected(); });
    }
    void pasteAfter(const ItemPtr& active)
    {
        editor->setActiveItem(active);
        event([&] { editor->pasteAfterActive(); });
    }
};

// The items to work on go up one pasteboard item each, in outline order and
// in the item type alone, then one plain string made by the exporter.
TEST_F(KQEditorClipboardTest, CopyPutsTheItemsToWorkOnThenTheirPlainText)
{
    auto items = fill({{"A", 0}, {"G", 0}, {"H", 1}, {"I", 2}, {"J", 0}});
    foldDirectly(items[1]);
    editor->setActiveItem(items[1]);
    const QString expectedText = KQEditorExporter::initWithEditor(editor)->plainTextOfSelectedItems();
    ASSERT_FALSE(expectedText.isEmpty());
    general()->setString_forType(QStringLiteral("old"), PasteboardType::String);

    copy(items[1]);

    const auto& onBoard = general()->pasteboardItems();
    ASSERT_EQ(onBoard.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(onBoard[i]->types(), QStringList{KQItemViewController::PasteboardType}) << i;
    EXPECT_EQ(onBoard[3]->types(), QStringList{PasteboardType::String});
    EXPECT_EQ(onBoard[3]->stringForType(PasteboardType::String), expectedText);
    // Copying registers nothing.
    EXPECT_FALSE(undo().canUndo());
}

// Text, level, note, check mark and images come through; the category does
// not, since its id means something only in the document it came from.
TEST_F(KQEditorClipboardTest, AnItemRoundTripsWithNoteImagesAndCheckMarkButNoCategory)
{
    auto items = fill({{"A", 0}, {"B", 1}, {"C", 0}});
    const QByteArray red = pngImageData(4, 3, Qt::red);
    const QByteArray blue = pngImageData(2, 2, Qt::blue);
    const ItemPtr& b = items[1];
    b->setNote(QStringLiteral("the note"));
    b->attachImageData_withType_scaling_atPosition_reuseImageView(red, QStringLiteral("png"), 0.5f, std::nullopt,
                                                                 nullptr);
    b->attachImageData_withType_scaling_atPosition_reuseImageView(blue, QStringLiteral("png"), 1.0f, std::nullopt,
                                                                 nullptr);
    b->setIsChecked(true);
    b->setCategoryByID(1);
    ASSERT_EQ(b->getCategory(), 1);
    const QStringList before = outline();

    copy(b);
    pasteAfter(items[2]);

    ASSERT_EQ(editor->getItemCount(), 4);
    const ItemPtr pasted = editor->itemAtIndex(3);
    EXPECT_NE(pasted, b);
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1", "C:0", "B:1"}));
    EXPECT_EQ(pasted->getNoteString(), QStringLiteral("the note"));
    EXPECT_EQ(pasted->getAttachedImagesData(), (std::vector<QByteArray>{red, blue}));
    EXPECT_EQ(pasted->getAttachedImagesScales(), (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(pasted->itemIsChecked());
    EXPECT_EQ(pasted->getCategory(), -1);
    EXPECT_EQ(b->getCategory(), 1);
    EXPECT_NE(pasted->globalUuid(), b->globalUuid());
    EXPECT_EQ(editor->activeItem(), pasted);
    EXPECT_EQ(rowTexts(), displayTexts());

    // One paste, one undo step.
    undoStep();
    EXPECT_EQ(outline(), before);
    EXPECT_FALSE(undo().canUndo());
    redoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1", "C:0", "B:1"}));
}

// The first pasted item goes after the active item's whole group, the
// others follow it in order, the last becomes active, and levels that jump
// against the new neighbours are repaired.
TEST_F(KQEditorClipboardTest, SeveralItemsGoAfterTheActiveGroupInOrder)
{
    auto items = fill({{"P", 0}, {"Q", 1}, {"R", 2}, {"X", 0}, {"Y", 1}, {"Z", 0}});
    editor->setActiveItem(items[1]);
    editor->setSelectionEndItem(items[2]);
    event([&] { editor->copySelected(); });
    editor->removeMultipleSelection();
    const QStringList before = outline();

    pasteAfter(items[3]);

    EXPECT_EQ(outline(), (QStringList{"P:0", "Q:1", "R:2", "X:0", "Y:1", "Q:1", "R:2", "Z:0"}));
    EXPECT_EQ(editor->activeItem(), editor->itemAtIndex(6));
    EXPECT_EQ(rowTexts(), displayTexts());
    undoStep();
    EXPECT_EQ(outline(), before);
}

// Runs of 1, 2 and 10 items pasted at the start, in the middle, at the end,
// after a folded group and inside a hoisted group go in as one row insert
// at the place single inserts would have put them, leave every index, rank
// and row right, activate the last one, and undo and redo as one step.
TEST_F(KQEditorClipboardTest, RunsOfPastedItemsGoInTogetherAndUndoAsOneStep)
{
    struct Case {
        const char* name;
        const char* anchor;
        int level;  // of the pasted items
        bool foldD;
        bool hoistA;
    };
    const Case cases[] = {
        {"start", "A", 0, false, false},     {"middle", "E", 1, false, false},
        {"end", "F", 0, false, false},       {"after a folded group", "D", 0, true, false},
        {"inside the hoisted group", "B", 1, false, true},
    };
    for (const Case& c : cases) {
        for (int count : {1, 2, 10}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << count << " items");
            undo().removeAllActions();
            auto items = fill({{"A", 0}, {"B", 1}, {"C", 1}, {"D", 0}, {"E", 1}, {"F", 0}});
            if (c.foldD)
                foldDirectly(items[3]);
            if (c.hoistA) {
                event([&] { editor->hoistItem(items[0]); });
                undo().removeAllActions();
            }

            auto source = KQEditorViewController::make();
            source->view();
            platform::Array copied;
            for (int i = 0; i < count; ++i)
                copied.append(platform::Dictionary{{QStringLiteral("itemText"), QStringLiteral("p%1").arg(i)},
                                                   {QStringLiteral("layer"), c.level}});
            source->loadOutlineData(copied);
            source->setActiveItem(source->outlineList().front());
            source->setSelectionEndItem(source->outlineList().back());
            event([&] { source->copySelected(); });

            const QStringList before = outline();
            const QStringList rowsBefore = rowTexts();
            // Where single inserts put the first one: after the anchor's group.
            const ItemPtr anchorItem = byText(QString::fromUtf8(c.anchor));
            int at = anchorItem->index() + 1;
            while (at < editor->getItemCount() && editor->itemAtIndex(at)->layer() > anchorItem->layer())
                ++at;
            QStringList expected = before;
            for (int i = 0; i < count; ++i)
                expected.insert(at + i, QStringLiteral("p%1:%2").arg(i).arg(c.level));
            table()->clearUpdateLog();

            pasteAfter(anchorItem);

            const QStringList pasted = outline();
            EXPECT_EQ(pasted, expected);
            EXPECT_EQ(rowCalls().filter(QStringLiteral("insert")).size(), 1) << rowCalls().join(QStringLiteral("; ")).toStdString();
            EXPECT_EQ(editor->activeItem(), editor->itemAtIndex(at + count - 1));
            for (int i = 0; i < editor->getItemCount(); ++i)
                EXPECT_EQ(editor->itemAtIndex(i)->index(), i);
            const auto& display = editor->displayRelevantOutlineItems();
            for (size_t r = 0; r < display.size(); ++r)
                EXPECT_EQ(display[r]->rank(), int(r));
            EXPECT_EQ(rowTexts(), displayTexts());
            EXPECT_EQ(undo().undoActionName(), QStringLiteral("Insert Items"));

            undoStep();
            EXPECT_EQ(outline(), before);
            EXPECT_EQ(rowTexts(), rowsBefore);
            EXPECT_EQ(editor->hoistedItem(), c.hoistA ? items[0] : nullptr);
            for (int i = 0; i < editor->getItemCount(); ++i)
                EXPECT_EQ(editor->itemAtIndex(i)->index(), i);
            EXPECT_FALSE(undo().canUndo());

            redoStep();
            EXPECT_EQ(outline(), pasted);
            EXPECT_EQ(rowTexts(), displayTexts());
            if (c.hoistA)
                event([&] { editor->unhoist(); });
        }
    }
}

TEST_F(KQEditorClipboardTest, PastedLevelsThatJumpAreRepaired)
{
    auto items = fill({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 0}});
    copy(items[3]);
    pasteAfter(items[4]);
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1", "C:2", "D:3", "E:0", "D:1"}));
}

// An empty item that was pasted into gives way: the items follow it, it is
// deleted and, unless it was the first, the item before it becomes active.
TEST_F(KQEditorClipboardTest, PastingIntoAnEmptyItemDeletesIt)
{
    struct Case {
        const char* name;
        int emptyAt;
        QStringList after;
        const char* active;
    };
    for (const Case& c : {Case{"not first", 1, {"A:0", "C:0", "C:0"}, "A"}, Case{"first", 0, {"C:0", "A:0", "C:0"}, "?"}}) {
        SCOPED_TRACE(c.name);
        auto items = c.emptyAt == 1 ? fill({{"A", 0}, {"", 0}, {"C", 0}}) : fill({{"", 0}, {"A", 0}, {"C", 0}});
        copy(items[2]);
        const QStringList before = outline();
        pasteAfter(items[size_t(c.emptyAt)]);
        EXPECT_EQ(outline(), c.after);
        ASSERT_NE(editor->activeItem(), nullptr);
        if (QString::fromUtf8(c.active) != QStringLiteral("?")) {
            EXPECT_EQ(editor->activeItem(), items[0]);
        }
        EXPECT_EQ(rowTexts(), displayTexts());
        undoStep();
        EXPECT_EQ(outline(), before);
        undo().removeAllActions();
    }
}

// An item with a note or an image is not empty, and stays.
TEST_F(KQEditorClipboardTest, AnItemWithOnlyANoteOrImageIsNotEmpty)
{
    for (bool withNote : {true, false}) {
        auto items = fill({{"A", 0}, {"", 0}, {"C", 0}});
        if (withNote)
            items[1]->setNote(QStringLiteral("n"));
        else
            items[1]->attachImageData_withType_scaling_atPosition_reuseImageView(pngImageData(2, 2), "png", 1.0f,
                                                                                std::nullopt, nullptr);
        copy(items[2]);
        pasteAfter(items[1]);
        EXPECT_EQ(outline(), (QStringList{"A:0", ":0", "C:0", "C:0"})) << withNote;
    }
}

// A folded group arrives folded, its pasted subitems hidden.
TEST_F(KQEditorClipboardTest, APastedFoldedGroupArrivesFolded)
{
    auto items = fill({{"G", 0}, {"H", 1}, {"I", 2}, {"J", 0}});
    foldDirectly(items[0]);
    copy(items[0]);
    ASSERT_EQ(general()->pasteboardItems().size(), 4u);

    pasteAfter(items[3]);

    EXPECT_EQ(outline(), (QStringList{"G:0[f]", "H:1(h)", "I:2(h)", "J:0", "G:0[f]", "H:1(h)", "I:2(h)"}));
    EXPECT_EQ(displayTexts(), (QStringList{"G", "J", "G"}));
    EXPECT_EQ(rowTexts(), displayTexts());
    undoStep();
    EXPECT_EQ(outline(), (QStringList{"G:0[f]", "H:1(h)", "I:2(h)", "J:0"}));
    EXPECT_EQ(rowTexts(), displayTexts());
}

// Without an active item there is no anchor: nothing is pasted and nothing
// registered.
TEST_F(KQEditorClipboardTest, NoActiveItemNoPaste)
{
    auto items = fill({{"A", 0}, {"B", 0}});
    copy(items[0]);
    editor->deactivateActiveItem();
    editor->setActiveItemPagedOut(nullptr);
    const QStringList before = outline();
    event([&] { editor->pasteAfterActive(); });
    EXPECT_EQ(outline(), before);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(stats->hints, QStringList());
}

// What another program put under the item type is pasted only when it is
// an archived item dictionary; the rest is skipped.
TEST_F(KQEditorClipboardTest, DataUnderTheItemTypeThatIsNoItemIsNotPasted)
{
    auto items = fill({{"A", 0}, {"B", 0}});
    general()->clearContents();
    general()->setData_forType(QByteArray("not an archive"), KQItemViewController::PasteboardType);
    pasteAfter(items[0]);
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0"}));
    EXPECT_FALSE(undo().canUndo());
}

// Lines become items after the active one at the importer's levels plus the
// active item's level; an empty active item takes the first line itself.
TEST_F(KQEditorClipboardTest, PlainTextLinesBecomeItemsAtTheirIndentedLevels)
{
    auto prefs = KQAppPrefsController::sharedController();
    prefs->setPrefBool(true, QStringLiteral("editorNormalizeStrings"));
    prefs->writePrefsToDisk();
    auto items = fill({{"A", 0}, {"B", 1}, {"", 2}, {"Z", 0}});
    editor->setActiveItem(items[2]);
    event([&] { editor->pastePlainTextStrings({"one", "\ttwo", "three"}); });
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1", "one:2", "two:3", "three:2", "Z:0"}));
    EXPECT_EQ(editor->activeItem()->getItemString(), QStringLiteral("three"));
    EXPECT_EQ(rowTexts(), displayTexts());
    // The whole paste is one step.
    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1", ":2", "Z:0"}));
}

// List markers go, tabs become blanks, blanks at the ends go when the
// preference asks for it, and an empty line leaves the item empty for the
// next one.
TEST_F(KQEditorClipboardTest, PlainTextLinesLoseMarkersAndMayBeNormalized)
{
    for (bool normalize : {true, false}) {
        SCOPED_TRACE(normalize);
        auto prefs = KQAppPrefsController::sharedController();
        prefs->setPrefBool(normalize, QStringLiteral("editorNormalizeStrings"));
        prefs->writePrefsToDisk();
        auto items = fill({{"A", 0}});
        editor->setActiveItem(items[0]);
        event([&] { editor->pastePlainTextStrings({"- first", "", "\t\t\tdeep  "}); });
        const QString deep = normalize ? QStringLiteral("deep") : QStringLiteral("   deep  ");
        EXPECT_EQ(outline(), (QStringList{"A:0", "first:0", deep + QStringLiteral(":1")}));
        undo().removeAllActions();
    }
}

TEST_F(KQEditorClipboardTest, NoLinesNoChange)
{
    auto items = fill({{"A", 0}});
    editor->setActiveItem(items[0]);
    event([&] { editor->pastePlainTextStrings({}); });
    EXPECT_EQ(outline(), QStringList{"A:0"});
    EXPECT_FALSE(undo().canUndo());
}

// Cut is a copy followed by deleting what was copied, undone in one step.
TEST_F(KQEditorClipboardTest, CutCopiesThenDeletes)
{
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}});
    editor->setActiveItem(items[1]);
    event([&] { editor->cutSelected(); });
    EXPECT_EQ(outline(), (QStringList{"A:0", "C:0"}));
    ASSERT_EQ(general()->pasteboardItems().size(), 2u);
    pasteAfter(items[2]);
    EXPECT_EQ(outline(), (QStringList{"A:0", "C:0", "B:0"}));
}

}  // namespace
