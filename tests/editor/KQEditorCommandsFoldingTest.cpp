/*
 * Exercises folding in the outline editor, first through commands called directly on the editor
 * and then through the bar with the level field. Outlines are written as strings of text and
 * zero-based level, with [f] on a folded item and (h) on one hidden by a fold above it. A test
 * builds an outline, runs a command inside event() and compares outline() and the undo state with
 * what is expected. The bar tests remake the editor with a fake docking service, whose recorded
 * calls show in which order the bar was made, docked and removed.
 */
#include "editor/KQAccessoryBarsService.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/text/FieldEditor.h"
#include "tests/editor/KQEditorCommandsFixture.h"

#include <QVector>

namespace {

using Editor = KQEditorViewController;

class KQEditorCommandsFoldingTest : public KQEditorCommandsFixture {};

TEST_F(KQEditorCommandsFoldingTest, FoldCommandsChangeTheOutlineAndUndoAndRedoRestoreIt)
{
    const QStringList chain{"A:0", "B:1", "C:2", "D:3"};
    // Starting outlines carry only [f], since hiding follows from it, while expected ones also
    // show (h). Levels passed to the command count from 0: foldDownToLayer(1) on A:0 B:1 C:2 D:3
    // leaves A open, folds B and hides C and D. Folding everything marks only A, because B and C
    // are then merely hidden and get no fold of their own.
    const QVector<KQEditorCommandCase> cases{
        {"toggle folds an unfolded group", {"A:0", "B:1", "C:2", "D:0"}, "", "",
         [](Editor& e) { e.toggleSubitemsOfIndex(0); }, {"A:0[f]", "B:1(h)", "C:2(h)", "D:0"}, "Fold Items"},
        {"toggle unfolds, leaving a folded subgroup folded", {"A:0[f]", "B:1[f]", "C:2", "D:1"}, "", "",
         [](Editor& e) { e.toggleSubitemsOfIndex_registerUndo(0, false); },
         {"A:0", "B:1[f]", "C:2(h)", "D:1"}, "Fold Items"},
        {"fold to a level", chain, "", "", [](Editor& e) { e.foldDownToLayer(1); },
         {"A:0", "B:1[f]", "C:2(h)", "D:3(h)"}, "Fold to Level"},
        {"fold everything", chain, "", "", [](Editor& e) { e.foldEverything(); },
         {"A:0[f]", "B:1(h)", "C:2(h)", "D:3(h)"}, "Fold to Level"},
        {"fold to the active item's level", chain, "C", "", [](Editor& e) { e.pushFoldDownToLayerOfActive(); },
         {"A:0", "B:1", "C:2[f]", "D:3(h)"}, "Fold to Level"},
        {"unfold everything", {"A:0[f]", "B:1[f]", "C:2", "D:0[f]", "E:1"}, "", "",
         [](Editor& e) { e.unfoldEverything(); }, {"A:0", "B:1", "C:2", "D:0", "E:1"}, "Fold to Level"},
        {"unfold the structure above an item", {"A:0[f]", "B:1[f]", "C:2", "D:0"}, "", "",
         [](Editor& e) { e.unfoldStructureWithSubitem(e.itemAtIndex(2)); }, {"A:0", "B:1", "C:2", "D:0"},
         "Fold Items"},
    };
    runCommandCases(cases);
}

// The selection from C to D lies outside the group being folded, so it ends because of the toggle
// itself and not because its items became hidden.
TEST_F(KQEditorCommandsFoldingTest, TogglingEndsTheSelection)
{
    build({"A:0", "B:1", "C:0", "D:0"});
    select("C", "D");
    // Without this check the later one would also pass if nothing had been selected in the first
    // place.
    ASSERT_FALSE(editor->selectedItems().empty());
    event([&] { editor->toggleSubitemsOfIndex(0); });
    EXPECT_TRUE(editor->selectedItems().empty());
    EXPECT_EQ(outline(), (QStringList{"A:0[f]", "B:1(h)", "C:0", "D:0"}));
}

TEST_F(KQEditorCommandsFoldingTest, CommandsWithNothingToActOnDoNothing)
{
    build({"A:0[f]", "B:1[f]", "C:2", "D:0"});
    // pushFoldDownToLayerOfActive below has to find no active item, so the active one is given up
    // in an event of its own first.
    event([&] { editor->deactivateActiveItem(); });
    event([&] {
        editor->toggleSubitemsOfIndex(7);
        editor->toggleSubitemsOfIndex(-1);
        editor->pushFoldDownToLayerOfActive();
        // A displayed item has nothing folded above it.
        editor->unfoldStructureWithSubitem(editor->itemAtIndex(3));
        editor->unfoldStructureWithSubitem(nullptr);
        // No bar: its buttons have nothing to read.
        editor->pushFoldDownToLayer();
        editor->pushFold_FoldDownToLayer(nullptr);
    });
    EXPECT_EQ(outline(), (QStringList{"A:0[f]", "B:1[f](h)", "C:2(h)", "D:0"}));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQEditorCommandsFoldingTest, UnfoldingTheStructureIsOneUndoStepThatRestoresBothFolds)
{
    // C lies under two folds, B directly and A above that, so both have to open before it shows.
    build({"A:0[f]", "B:1[f]", "C:2", "D:0"});
    event([&] { editor->unfoldStructureWithSubitem(editor->itemAtIndex(2)); });
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1", "C:2", "D:0"}));
    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0[f]", "B:1[f](h)", "C:2(h)", "D:0"}));
    // Nothing may remain after a single step back; if the two unfolds were filed separately, one
    // would still be on the stack here.
    EXPECT_FALSE(undo().canUndo());
}

// Docks bars by putting them into the editor's area for them, and records
// the calls.
class FakeAccessoryBars : public KQAccessoryBarsService {
public:
    ViewPtr makeAccessoryView(platform::Rect frame, unsigned longevity) override
    {
        calls << QStringLiteral("make %1").arg(longevity);
        return std::make_shared<platform::View>(frame);
    }
    void addAccessoryViewTop(const ViewPtr& view) override
    {
        calls << QStringLiteral("add top");
        host()->addSubview(view);
    }
    void removeAccessoryViewTop(const ViewPtr& view, bool) override
    {
        calls << QStringLiteral("remove top");
        view->removeFromSuperview();
    }
    // The overrides with empty bodies record nothing, so a call to one of them would not show up
    // in the list of calls.
    void showAccessoryViewExclusivelyTop(const ViewPtr&) override {}
    void addAccessoryViewBottom(const ViewPtr&, bool) override {}
    void removeAccessoryViewBottom(const ViewPtr&, bool) override {}
    void showAccessoryViewExclusivelyBottom(const ViewPtr&, bool) override {}
    // A view counts as visible only while its direct superview is the editor's accessory area. A
    // null view gives false.
    bool accessoryViewVisible(const ViewPtr& view) const override { return view && view->superview() == host(); }
    void removeAccessoryViewsWithUntilItemActivationLongevity() override {}
    void removeAccessoryViewsWithUntilOtherAccessoryViewAppearsLongevity() override {}

    QStringList calls;
    // Weak, so the fake does not keep the editor alive. host() locks it on each call and gives
    // null once the editor is gone.
    std::weak_ptr<KQEditorViewController> editor;

private:
    std::shared_ptr<platform::View> host() const
    {
        const auto e = editor.lock();
        return e ? e->accessoryAreaView() : nullptr;
    }
};

class KQFoldToLevelBarTest : public KQEditorCommandsFixture {
protected:
    void SetUp() override
    {
        KQEditorCommandsFixture::SetUp();
        KQEditorServices services;
        // The editor hands itself over here, and the fake must remember it before any bar is
        // docked, because host() finds the accessory area through it. The test and the editor
        // share one object, which lets the test read the calls.
        services.makeAccessoryViewsController = [this](const std::shared_ptr<KQEditorViewController>& made) {
            bars->editor = made;
            return bars;
        };
        remakeEditor(services);
        // What the editor made for itself while preparing is not the bar's.
        bars->calls.clear();
    }
    bool barShown() const { return bars->accessoryViewVisible(editor->foldToLayerView()); }
    std::shared_ptr<FakeAccessoryBars> bars = std::make_shared<FakeAccessoryBars>();
};

TEST_F(KQFoldToLevelBarTest, TheBarOpensWithTheFocusInItsFieldAndClosesAgain)
{
    build({"A:0", "B:1"});
    event([&] { editor->pushFoldDownToLayer(); });
    ASSERT_TRUE(editor->foldToLayerView());
    EXPECT_TRUE(barShown());
    // The field edits through the window's field editor.
    const auto fieldEditor = platform::FieldEditor::fieldEditorForWindow(window);
    // While the field is being edited the first responder is the window's field editor and not the
    // field, so the field is recognised as its client.
    EXPECT_EQ(window->firstResponder(), fieldEditor);
    EXPECT_EQ(fieldEditor->client(), editor->foldToLayerField());
    // The command that opens the bar also closes it when it is already shown.
    event([&] { editor->pushFoldDownToLayer(); });
    EXPECT_FALSE(barShown());
    // The second opening docks the existing view again, hence one make but two adds in the
    // expected calls.
    event([&] { editor->pushFoldDownToLayer(); });
    event([&] { editor->pushDone_FoldDownToLayer(nullptr); });
    EXPECT_FALSE(barShown());
    // One bar, kept until another one appears.
    EXPECT_EQ(bars->calls, (QStringList{"make 2", "add top", "remove top", "add top", "remove top"}));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQFoldToLevelBarTest, TheFieldTakesLevelsCountedFromOne)
{
    struct FieldCase {
        const char* text;
        // The folded outline, or nothing when the text is out of range.
        QStringList after;
        // An accepted text stays in the field exactly as typed; a refused one is replaced by 1,
        // the lowest level.
        const char* fieldAfter;
        bool barStays;
    };
    const QStringList chain{"A:0", "B:1", "C:2", "D:3"};
    // The typed level is one more than the stored one: "3" folds C, which is at level 2. A leading
    // space and trailing words are tolerated. "9" is deeper than the outline, yet it is accepted:
    // nothing folds, but the bar closes.
    const QVector<FieldCase> cases{
        {"3", {"A:0", "B:1", "C:2[f]", "D:3(h)"}, "3", false},
        {"1", {"A:0[f]", "B:1(h)", "C:2(h)", "D:3(h)"}, "1", false},
        {" 2", {"A:0", "B:1[f]", "C:2(h)", "D:3(h)"}, " 2", false},
        {"2 levels", {"A:0", "B:1[f]", "C:2(h)", "D:3(h)"}, "2 levels", false},
        {"9", chain, "9", false},
        {"0", chain, "1", true},
        {"-2", chain, "1", true},
        {"abc", chain, "1", true},
        {"", chain, "1", true},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.text);
        build(chain);
        event([&] { editor->pushFoldDownToLayer(); });
        ASSERT_TRUE(barShown());
        editor->foldToLayerField()->setStringValue(QString::fromUtf8(c.text));
        event([&] { editor->pushFold_FoldDownToLayer(editor->foldToLayerField()); });
        EXPECT_EQ(outline(), c.after);
        EXPECT_EQ(editor->foldToLayerField()->stringValue(), QString::fromUtf8(c.fieldAfter));
        EXPECT_EQ(barShown(), c.barStays);
        // Being accepted and filing an undo step go together, even for "9", which leaves the
        // outline as it was. The check needs an empty undo stack after each build, or a step from
        // the case before would count.
        EXPECT_EQ(undo().canUndo(), !c.barStays);
        // A refused text leaves the bar open, and the next case's pushFoldDownToLayer would then
        // close it instead of opening it.
        if (barShown())
            event([&] { editor->pushDone_FoldDownToLayer(nullptr); });
    }
}

TEST_F(KQFoldToLevelBarTest, TheButtonsAndTheFieldSendTheirActionsToTheEditor)
{
    build({"A:0", "B:1", "C:2"});
    event([&] { editor->pushFoldDownToLayer(); });
    auto field = editor->foldToLayerField();
    field->setStringValue(QStringLiteral("2"));
    // Goes through the field's own action instead of calling the editor, so it also checks that
    // the field is connected to it. "2" means level 1, which folds B.
    event([&] { field->sendAction(); });
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1[f]", "C:2(h)"}));
    EXPECT_FALSE(barShown());
}

}  // namespace
