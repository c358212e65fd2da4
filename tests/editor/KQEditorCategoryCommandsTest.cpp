/*
 * Tests the editor's category, filter and export commands, and where the editor forwards the
 * actions that belong to other components. One fixture fills an outline whose items carry known
 * category ids; its tests run a command inside event() and read the ids back, in some cases after
 * undo and redo too. A second fixture adds recording components that write what they receive into
 * one shared string list, so a single list comparison checks receiver, selector, sender and order
 * together.
 */
#include "editor/KQDevelopmentService.h"
#include "editor/KQQuickStatsService.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/Responder.h"
#include "tests/editor/FilteringFixture.h"

namespace {

// A component that records the actions it is sent, as "selector sender",
// the sender being "editor", "other" or "none".
class RecordingResponder : public platform::Responder {
public:
    // The list is borrowed, so it must outlive the calls made to the recorder. The editor pointer
    // is compared by address and never dereferenced; it has to be the editor under test, or that
    // editor's own calls would be logged as "other".
    RecordingResponder(QStringList* calls, const char* name, const platform::Object* editor)
        : calls_(calls), name_(QString::fromLatin1(name)), editor_(editor)
    {
    }
    bool tryToPerform(const QString& selector, const platform::ObjectPtr& sender) override
    {
        // The null check comes first, so a missing sender reads "none" even for a recorder that
        // was given a null editor.
        const QString who = !sender ? QStringLiteral("none")
                            : sender.get() == editor_ ? QStringLiteral("editor")
                                                      : QStringLiteral("other");
        *calls_ << QStringLiteral("%1: %2 %3").arg(name_, selector, who);
        // Claiming any selector as handled means that a wrong one still lands in the list and
        // shows up in the comparison.
        return true;
    }

private:
    QStringList* calls_;
    QString name_;
    const platform::Object* editor_;
};

// One object plays two roles: the service that the editor's factory returns and the responder that
// its actions are sent to.
class RecordingStats : public RecordingResponder, public KQQuickStatsService {
public:
    using RecordingResponder::RecordingResponder;
    // Left empty so that a refresh of the statistics adds no entry to the list being compared.
    void updateAllStats() override {}
    void invalidateTimer() override {}
};

class RecordingCategories : public RecordingResponder, public FiveCategories {
public:
    using RecordingResponder::RecordingResponder;
};

// This one is no responder: the input arrives as a direct call, so its entries carry no selector
// or sender, as in "dev: first".
class RecordingDevelopment : public KQDevelopmentService {
public:
    explicit RecordingDevelopment(QStringList* calls) : calls_(calls) {}
    void reactToDevInput(const QString& input) override { *calls_ << QStringLiteral("dev: ") + input; }

private:
    QStringList* calls_;
};

class CategoryCommandsTest : public FilteringFixture {
protected:
    void SetUp() override
    {
        FilteringFixture::SetUp();
        // The last number is the category id, -1 meaning none. Two items share id 3, and no item
        // has 0 or 4, which the tests below rely on.
        fillWithCategories({{"a", 0, 2}, {"b", 0, 1}, {"c", 0, 3}, {"d", 0, 3}, {"e", 0, -1}});
    }

    // Gives the category ids in outline order, so the filled outline reads {2, 1, 3, 3, -1} before
    // a command runs.
    QList<int> ids() const
    {
        QList<int> result;
        for (const auto& item : editor->outlineList())
            result << item->getCategory();
        return result;
    }
};

TEST_F(CategoryCommandsTest, RemovingACategoryFromTheItemsIsOneUndoStep)
{
    // Id 3 sits on both c and d, so the single undo below has to bring back two items at once.
    event([&] { editor->removeCategoryFromItems(3); });
    EXPECT_EQ(ids(), (QList<int>{2, 1, -1, -1, -1}));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Set Category"));
    undoStep();
    EXPECT_EQ(ids(), (QList<int>{2, 1, 3, 3, -1}));
    redoStep();
    EXPECT_EQ(ids(), (QList<int>{2, 1, -1, -1, -1}));
}

TEST_F(CategoryCommandsTest, RenumberingAfterARemovalIsUndoneWithIt)
{
    // The user clears category 1, then removes category 0: every id above 0
    // moves down by one, in the removal's undo step.
    event([&] { editor->removeCategoryFromItems(1); });
    event([&] {
        // No item carries id 0, so the changed ids expected below come from the renumbering loop
        // alone.
        editor->removeCategoryFromItems(0);
        // Ids must go upwards, so that each target has been vacated before it is filled: 2 becomes
        // 1, then 3 becomes 2. Going downwards, an item with 3 would be moved again at each step
        // and end at 0, together with all the others.
        for (int id = 1; id < 5; ++id)
            editor->replaceCategory_withCategory(id, id - 1);
        // Named last, so this title stands for the whole event whatever the calls before it set.
        undo().setActionName(QStringLiteral("Remove Category"));
    });
    EXPECT_EQ(ids(), (QList<int>{1, -1, 2, 2, -1}));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Remove Category"));

    undoStep();  // the categories come back, and so do the ids that named them
    EXPECT_EQ(ids(), (QList<int>{2, -1, 3, 3, -1}));
    undoStep();  // "Set Category": b gets back the category it showed
    EXPECT_EQ(ids(), (QList<int>{2, 1, 3, 3, -1}));
}

TEST_F(CategoryCommandsTest, ReplacingOnItsOwnNamesNoStepAndSettingByDatasetRecordsNothing)
{
    event([&] { editor->replaceCategory_withCategory(3, 4); });
    EXPECT_EQ(ids(), (QList<int>{2, 1, 4, 4, -1}));
    // The replacement leaves the title to its caller, which is why the test above sets one itself.
    EXPECT_EQ(undo().undoActionName(), QString());

    // Empties the undo stack so that canUndo() below answers for setCategoryByDataset alone. That
    // call moves the first item from 2 to 0 without an undo entry.
    undo().removeAllActions();
    event([&] { editor->setCategoryByDataset(editor->outlineList().front(), 0); });
    EXPECT_EQ(ids().front(), 0);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(CategoryCommandsTest, AnIdTheCategoriesRefuseChangesNothing)
{
    // Items with id 3 exist, so it is the target 9 that stops the command. They must keep 3 rather
    // than fall back to -1, and no empty undo step may remain.
    event([&] { editor->replaceCategory_withCategory(3, 9); });
    EXPECT_EQ(ids(), (QList<int>{2, 1, 3, 3, -1}));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(CategoryCommandsTest, TheShowItemButtonRevealsAFilteredItemInsideAFoldedGroup)
{
    fill({{"Top", 0}, {"Mid", 1}, {"Deep", 2}, {"Other", 0}});
    // Folding Mid hides Deep, so the command has two obstacles to clear: the filter and the fold.
    foldDirectly(named("Mid"));
    filter->active = true;
    event([&] { editor->disableCategoryFilterAndHighlightItem(named("Deep")); });
    EXPECT_EQ(filter->calls, QStringList{"disable"});
    EXPECT_FALSE(named("Deep")->itemIsHidden());
    EXPECT_EQ(editor->activeItem(), named("Deep"));
    // The blink runs on the clock, so time has to pass before a count can be seen. The longer
    // advance afterwards moves the clock on before the second half.
    advance(0.3);
    EXPECT_GT(named("Deep")->blinkCount(), 0);
    advance(5);

    // With the filter off nothing happens, also inside a folded group.
    foldDirectly(named("Mid"));
    // Drops the "disable" from the first half. The active flag is not reset here, so this half
    // counts on that earlier call having switched it off.
    filter->calls.clear();
    event([&] { editor->disableCategoryFilterAndHighlightItem(named("Deep")); });
    EXPECT_TRUE(filter->calls.isEmpty());
    EXPECT_TRUE(named("Deep")->itemIsHidden());
}

TEST_F(CategoryCommandsTest, TheHeaderCloseButtonSwitchesAnActiveFilterOff)
{
    filter->active = true;
    event([&] { editor->pushCloseCategoriesFilter(); });
    EXPECT_EQ(filter->calls, QStringList{"disable"});
}

TEST_F(CategoryCommandsTest, TheExportButtonOpensItsMenuAtTheTopRightOfTheWindow)
{
    auto& broker = platform::InteractionBroker::shared();
    // The broker is shared by the whole process; the reset keeps records of earlier tests out of
    // lastRecord() below.
    broker.resetForTesting();
    editor->setActiveItem(editor->outlineList()[0]);
    // Selects the first three items, so that the empty selection checked after the command is a
    // real change.
    editor->setSelectionEndItem(editor->outlineList()[2]);
    event([&] { editor->pushFilterExportOptions(); });
    EXPECT_TRUE(editor->selectedItems().empty());
    const auto menu = editor->filterExportMenu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (const auto& item : menu->itemArray()) {
        entries << item->title() + QStringLiteral(" -> ") + item->action();
        EXPECT_EQ(item->keyEquivalent(), QString());
        // With no target, an entry's action travels the responder chain to reach its receiver;
        // CallbacksTest sends three of these selectors that way.
        EXPECT_EQ(item->target(), nullptr);
    }
    EXPECT_EQ(entries, (QStringList{"Open in new Document -> openFilteredItemsInNewDocument",
                                    "Copy plain text -> pushCopyPlainText:", "Export PDF -> pushExportPDFFile:",
                                    "Print -> pushPrint:"}));
    const auto* record = broker.lastRecord();
    ASSERT_NE(record, nullptr);
    // The expected point is (290, 540): 110 in from the right edge and 60 below the top, with y
    // counted upwards.
    EXPECT_EQ(record->details.value(QStringLiteral("location")).point(), platform::Point(400 - 110, 600 - 60));

    // The menu is made once.
    event([&] { editor->pushFilterExportOptions(); });
    EXPECT_EQ(editor->filterExportMenu(), menu);
}

class CallbacksTest : public CategoryCommandsTest {
protected:
    // The base set-up has to run first, because the recorder needs the finished editor's address
    // to recognise it as sender.
    void SetUp() override
    {
        CategoryCommandsTest::SetUp();
        document = std::make_shared<RecordingResponder>(&calls, "document", editor.get());
        editor->setDocument(document);
    }
    QStringList calls;
    std::shared_ptr<RecordingResponder> document;
};

TEST_F(CallbacksTest, DocumentActionsReachTheDocumentWithTheEditorAsSender)
{
    // A sender that is not the editor: the entries below still say "editor", which shows that the
    // editor puts itself in its place. The selectors change too, pushPrint: becoming
    // printDocument:.
    const auto other = std::make_shared<platform::Object>();
    // Through the responder chain, as the export menu's entries arrive.
    for (const char* action : {"pushPrint:", "pushExportPDFFile:", "pushCopyPlainText:"})
        editor->tryToPerform(QString::fromLatin1(action), other);
    EXPECT_EQ(calls, (QStringList{"document: printDocument: editor", "document: exportPDF: editor",
                                  "document: clipPlainText: editor"}));
}

TEST_F(CallbacksTest, EveryForwarderReachesItsComponent)
{
    auto fresh = KQEditorViewController::make();
    // The recorders get the address of this new editor, not the fixture's, so that "editor" in the
    // list means the one being tested.
    auto stats = std::make_shared<RecordingStats>(&calls, "stats", fresh.get());
    auto categoriesComponent = std::make_shared<RecordingCategories>(&calls, "categories", fresh.get());
    auto exporter = std::make_shared<RecordingResponder>(&calls, "exporter", fresh.get());
    KQEditorServices services;
    services.makeQuickStatsController = [&](const std::shared_ptr<KQEditorViewController>&) { return stats; };
    services.makeCategoriesController = [&](const std::shared_ptr<KQEditorViewController>&) {
        return categoriesComponent;
    };
    services.makeEditorExporter = [&](const std::shared_ptr<KQEditorViewController>&) { return exporter; };
    // The factories are installed before view() is first called, so the recorders are in place by
    // the time the view is built.
    fresh->setServices(services);
    fresh->view();
    const auto sender = std::make_shared<platform::Object>();
    fresh->addCategory(sender);
    fresh->showCategoryUI();
    fresh->accessoryViewControllerDidRemoveLastTopView(sender);
    fresh->accessoryViewControllerDidRemoveLastBottomView(sender);
    fresh->openFilteredItemsInNewDocument();
    fresh->tryToPerform(QStringLiteral("pushCheckedStatShow:"), sender);
    fresh->pushCheckedStatDontShow(nullptr);
    // Seven calls give six entries, as the two accessory callbacks together cause one footer
    // redraw. Senders differ by forwarder: addCategory passes on the one it got, showCategoryUI
    // sends the editor, and a null sender stays null.
    EXPECT_EQ(calls, (QStringList{"categories: addCategory: other", "categories: pushEditCategories: editor",
                                  "categories: redrawCategoriesFooter editor",
                                  "exporter: createOutlineFromFilter editor", "stats: pushCheckedStatShow: other",
                                  "stats: pushCheckedStatDontShow: none"}));
}

TEST_F(CallbacksTest, EitherCheckedStatButtonClosesTheSheet)
{
    for (const char* action : {"pushCheckedStatShow:", "pushCheckedStatDontShow:"}) {
        auto sheet = std::make_shared<platform::Window>(platform::Rect(0, 0, 200, 100),
                                                        platform::WindowStyleMask::Borderless);
        bool ended = false;
        window->beginSheet(sheet, [&](long) { ended = true; });
        event([&] { editor->tryToPerform(QString::fromLatin1(action), nullptr); });
        // Lets the closing of the sheet finish before its state and the completion flag are read.
        advance(0.1);
        EXPECT_EQ(window->attachedSheet(), nullptr) << action;
        EXPECT_TRUE(ended) << action;
    }
}

TEST_F(CallbacksTest, OnlyTheDeveloperFieldsEndOfEditingReachesTheDevelopmentController)
{
    // Counts the factory's calls, to tell a controller made on demand and then kept from one made
    // anew each time.
    int made = 0;
    auto fresh = KQEditorViewController::make();
    KQEditorServices services;
    services.makeDevelopmentController = [&](const std::shared_ptr<KQEditorViewController>&) {
        ++made;
        return std::make_shared<RecordingDevelopment>(&calls);
    };
    fresh->setServices(services);
    auto content = std::make_shared<platform::Window>(platform::Rect(0, 0, 400, 300),
                                                      platform::WindowStyleMask::Borderless);
    content->setContentView(fresh->view());
    fresh->setDocWindow(content);

    // Ending the edit in another field must not even create the development controller.
    fresh->controlTextDidEndEditing(fresh->searchField().get());
    EXPECT_EQ(made, 0);

    for (const char* input : {"first", "second"}) {
        fresh->showDevelopmentInterface();
        // Holding the field here keeps it alive after the editor lets go of it, so its superview
        // can still be checked.
        const auto field = fresh->devInputField();
        ASSERT_NE(field, nullptr);
        field->setStringValue(QString::fromLatin1(input));
        fresh->controlTextDidEndEditing(field.get());
        EXPECT_EQ(field->superview(), nullptr);
        EXPECT_EQ(fresh->devInputField(), nullptr);
    }
    // Two rounds, one controller: the second input reaches the one made for the first.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(calls, (QStringList{"dev: first", "dev: second"}));
}

}  // namespace
