/*
 * Checks the editor's title and its text zoom in a window with undo. The fixture builds its editor
 * through remake, which a test calls again when the editor must start with other preferences. A
 * change that undo should group is wrapped in event, and the title tests then read three things
 * that can differ: whether the title is shown, what getTitle answers, and what text the field
 * still holds. Zoom messages go to a recording notification service that writes into the fixture's
 * list.
 */
#include "operations/OperationsFixture.h"

#include "editor/KQNotificationsService.h"
#include "editor/KQTitleTextField.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/ui/NSView_BackgroundColor.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/Event.h"

#include <cmath>

using platform::Event;
namespace KeyCode = platform::KeyCode;

namespace {

// The notification strip's messages, as "text (kind)".
class RecordingNotifications : public KQNotificationsService {
public:
    // The list is borrowed: the service writes into it and never frees it, so it must outlive the
    // service.
    explicit RecordingNotifications(QStringList* shown) : shown_(shown) {}
    void scheduleBlinkInformation(const QString&, unsigned) override {}
    void displayNotification(const QString& text, unsigned kind) override
    {
        *shown_ << QStringLiteral("%1 (%2)").arg(text).arg(kind);
    }

private:
    QStringList* shown_;
};

// An editor in its window, with undo grouped by event and the notification
// bar's messages recorded.
class TitleTest : public OperationsFixture {
protected:
    void SetUp() override
    {
        OperationsFixture::SetUp();
        KQEditorServices services;
        services.makeNotificationsQueueController = [this](const auto&) {
            return std::make_shared<RecordingNotifications>(&notifications);
        };
        remake(services);
    }

    void remake(KQEditorServices services)
    {
        // The services go in before view() is first called here, and the view goes into the window
        // before that window is made the document's. A test that passes {} gets an editor without
        // the recording service.
        editor = KQEditorViewController::make();
        editor->setServices(services);
        proxy = KQEditorOperationsProxy::make(editor);
        editor->setOperationsProxy(proxy);
        editor->view();
        window->contentView()->addSubview(editor->view());
        editor->setDocWindow(window);
    }

    std::shared_ptr<KQTitleTextField> field() const { return editor->titleTextField(); }
    void key(unsigned short code, const QString& characters = QString(), std::uint64_t flags = 0)
    {
        event([&] { field()->keyDown(Event::key(code, characters, flags)); });
    }
    void type(const QString& text)
    {
        for (QChar c : text)
            key(KeyCode::A, QString(c));
    }

    QStringList notifications;
};

TEST_F(TitleTest, EditTitleTwiceAddsTheFieldOnceAndUndoRedoKeepsItsText)
{
    event([&] { editor->editTitle(); });
    auto first = field();
    ASSERT_TRUE(first);
    event([&] { editor->editTitle(); });
    EXPECT_EQ(field(), first);
    EXPECT_EQ(field()->superview(), editor->contentContainerTop());
    EXPECT_EQ(window->firstResponder(), field());
    // The height constraint is off while the title is shown and on again once the undo has taken
    // it away.
    EXPECT_FALSE(editor->contentContainerTopHeightConstraint()->isActive());
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Add Title"));

    event([&] { field()->setString(QStringLiteral("Trip")); });
    undoStep();
    EXPECT_FALSE(editor->titleIsShown());
    EXPECT_TRUE(editor->contentContainerTopHeightConstraint()->isActive());
    EXPECT_EQ(editor->getTitle(), QString());
    EXPECT_EQ(undo().redoActionName(), QStringLiteral("Remove Title"));
    redoStep();
    EXPECT_TRUE(editor->titleIsShown());
    // The text was set after the title was added, so the redo has to restore the field's last
    // text.
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Trip"));
}

// A removed title is gone for saving and exporting too; only undo brings
// it back.
TEST_F(TitleTest, ARemovedTitleAnswersNothing)
{
    event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(QStringLiteral("Plan"), true, false); });
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Plan"));
    EXPECT_EQ(editor->getTitleAttributed().string(), QStringLiteral("Plan"));
    event([&] { editor->removeTitle(); });
    EXPECT_EQ(editor->getTitle(), QString());
    EXPECT_EQ(editor->getTitleAttributed().string(), QString());
    // The field keeps its text after the removal, so getTitle can't simply read the field; it has
    // to heed whether the title is shown.
    EXPECT_EQ(field()->string(), QStringLiteral("Plan"));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Remove Title"));
    undoStep();
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Plan"));
}

// The delete command acts on what has the focus: in the title it removes
// the title (one undo step) and leaves the items, even a selection of them;
// once the focus is back in an item it deletes the selected items again.
TEST_F(TitleTest, DeleteWhileTheTitleHasTheFocusRemovesTheTitleOnly)
{
    fill({{"A", 0}, {"B", 0}, {"C", 1}});
    event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(QStringLiteral("Plan"), false, false); });
    ASSERT_TRUE(field());
    editor->setActiveItem(editor->itemAtIndex(1));
    editor->setSelectionEndItem(editor->itemAtIndex(2));
    ASSERT_EQ(editor->itemsToWorkOn().size(), 2u);
    window->makeFirstResponder(field());
    ASSERT_EQ(window->firstResponder(), field());

    bool answer = false;
    event([&] { answer = editor->deleteSelected(); });
    EXPECT_TRUE(answer);
    EXPECT_FALSE(editor->titleIsShown());
    EXPECT_EQ(editor->getTitle(), QString());
    EXPECT_EQ(editor->getItemCount(), 3);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Remove Title"));
    undoStep();
    EXPECT_TRUE(editor->titleIsShown());
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Plan"));
    EXPECT_EQ(editor->getItemCount(), 3);

    // Deleting the active group from the title takes the title alone; the
    // group named for the deletion is no selection afterwards.
    editor->removeMultipleSelection();
    editor->setActiveItem(editor->itemAtIndex(1));
    window->makeFirstResponder(field());
    event([&] { answer = editor->deleteActiveGroup(); });
    EXPECT_TRUE(answer);
    EXPECT_FALSE(editor->titleIsShown());
    EXPECT_EQ(editor->getItemCount(), 3);
    EXPECT_EQ(editor->itemsToWorkOn().size(), 1u);
    undoStep();
    ASSERT_TRUE(editor->titleIsShown());

    // The same selection as at the start, now with the focus in B's text: B and C go and A stays.
    window->makeFirstResponder(std::static_pointer_cast<platform::Responder>(editor->itemAtIndex(1)->textView()));
    editor->setActiveItem(editor->itemAtIndex(1));
    editor->setSelectionEndItem(editor->itemAtIndex(2));
    event([&] { answer = editor->deleteSelected(); });
    EXPECT_TRUE(answer);
    EXPECT_TRUE(editor->titleIsShown());
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Plan"));
    ASSERT_EQ(editor->getItemCount(), 1);
    EXPECT_EQ(editor->itemAtIndex(0)->getItemString(), QStringLiteral("A"));
}

TEST_F(TitleTest, EmptyTitlesAreIgnoredUnlessAccepted)
{
    // The last two arguments are whether to register undo and whether to accept an empty string;
    // without the latter no field is made.
    event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(QString(), false, false); });
    EXPECT_FALSE(field());
    event([&] { editor->setTitleAttributed_RegisterUndo_AcceptEmptyString(platform::AttributedString(), false, false); });
    EXPECT_FALSE(field());
    event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(QString(), false, true); });
    ASSERT_TRUE(field());
    EXPECT_TRUE(editor->titleIsShown());
    // Undo was declined in all three calls, so nothing may be left to take back.
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(TitleTest, ThePlaceholderIsGreyedAndGivesWayToTyping)
{
    KQAppPrefsController prefs;
    prefs.setPrefBool(true, QStringLiteral("defaultEnableTitlePlaceholder"));
    // Written out before remake, because the new editor must show the placeholder as soon as it is
    // built.
    prefs.writePrefsToDisk();
    remake({});
    ASSERT_TRUE(field());
    // The placeholder is real title text, so it is what getTitle answers until something is typed.
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Add a title"));
    EXPECT_TRUE(field()->greyedOut());
    EXPECT_DOUBLE_EQ(field()->alphaValue(), KQTitleTextField::GreyedAlpha);
    EXPECT_FALSE(undo().canUndo());

    window->makeFirstResponder(field());
    type(QStringLiteral("M"));
    EXPECT_FALSE(field()->greyedOut());
    // The first character replaces the whole placeholder and isn't added to its end.
    EXPECT_EQ(field()->string(), QStringLiteral("M"));
    EXPECT_DOUBLE_EQ(field()->alphaValue(), 1.0);
}

TEST_F(TitleTest, KeysOnThePlaceholder)
{
    // The title stays shown in all three cases: even Delete, which empties the placeholder in one
    // stroke, leaves it in place. It takes a Delete in an already empty title to remove it, as the
    // next test shows.
    struct Case {
        const char* name;
        unsigned short key;
        QString titleAfter;
        bool shown;
    };
    const Case cases[] = {
        {"ReturnKeepsThePlaceholderAsTheTitle", KeyCode::Return, QStringLiteral("Add a title"), true},
        {"DownArrowKeepsItToo", KeyCode::DownArrow, QStringLiteral("Add a title"), true},
        {"DeleteOnlyEmptiesIt", KeyCode::Delete, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the text anew for each case and then greys it without animation, so that the key
        // meets an untouched placeholder.
        event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(QStringLiteral("Add a title"), false, false); });
        field()->greyOut_animated(true, false);
        window->makeFirstResponder(field());
        field()->setSelectedRange(platform::Range{field()->textStorage()->length(), 0});
        key(c.key);
        EXPECT_FALSE(field()->greyedOut());
        EXPECT_EQ(field()->string(), c.titleAfter);
        EXPECT_EQ(editor->titleIsShown(), c.shown);
    }
}

TEST_F(TitleTest, ReturnDeleteAndDownArrowInTheTitle)
{
    // The itemActive field stands for two things after the key: the focus has left the title, and
    // the first item is the active one. An empty undoName means that the key registered nothing to
    // undo.
    struct Case {
        const char* name;
        QString text;
        unsigned short key;
        bool shownAfter;
        bool itemActive;
        QString undoName;
    };
    const Case cases[] = {
        {"ReturnInAnEmptyTitleRemovesIt", QString(), KeyCode::Return, false, true, QStringLiteral("Remove Title")},
        {"ReturnInATitleKeepsIt", QStringLiteral("T"), KeyCode::Return, true, true, QString()},
        {"DeleteInAnEmptyTitleRemovesIt", QString(), KeyCode::Delete, false, true, QStringLiteral("Remove Title")},
        {"DeleteInATitleDeletesACharacter", QStringLiteral("Tx"), KeyCode::Delete, true, false,
         QStringLiteral("Typing")},
        {"DownAtTheEndLeavesTheTitle", QStringLiteral("T"), KeyCode::DownArrow, true, true, QString()},
        {"TabDoesNothing", QStringLiteral("T"), KeyCode::Tab, true, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty text is accepted here, as two cases start from an empty title. The call also
        // brings back a title that the case before has removed.
        event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(c.text, false, true); });
        // Cleared, so the action name read after the key can't be left over from an earlier
        // change.
        undo().removeAllActions();
        window->makeFirstResponder(field());
        // With the caret at the end, Delete takes the x of Tx and DownArrow has no further line to
        // move to.
        field()->setSelectedRange(platform::Range{field()->textStorage()->length(), 0});
        key(c.key);
        EXPECT_EQ(editor->titleIsShown(), c.shownAfter);
        EXPECT_EQ(window->firstResponder() != field(), c.itemActive);
        if (c.itemActive) {
            EXPECT_EQ(editor->effectiveActiveItem(), editor->itemAtIndex(0));
        }
        EXPECT_EQ(undo().undoActionName(), c.undoName);
    }
    // Tab is the last case, and an unchanged T means that no tab character went into the title.
    EXPECT_EQ(field()->string(), QStringLiteral("T"));
}

TEST_F(TitleTest, TheStripIsTwentyPointsWithoutATitleAndFollowsTheTitleWithOne)
{
    auto table = editor->editorTableView();
    EXPECT_DOUBLE_EQ(editor->tableView_heightOfRow(table.get(), 0), 20.0);
    event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(QStringLiteral("One line"), false, false); });
    const double oneLine = editor->tableView_heightOfRow(table.get(), 0);
    EXPECT_GT(oneLine, 20.0 + 12.0);
    event([&] { field()->setString(QStringLiteral("One line\nand another")); });
    EXPECT_GT(editor->tableView_heightOfRow(table.get(), 0), oneLine);
    // The field may still hold its two lines, but a removed title must not count for the height.
    event([&] { editor->removeTitle(); });
    EXPECT_DOUBLE_EQ(editor->tableView_heightOfRow(table.get(), 0), 20.0);
}

TEST_F(TitleTest, ZoomFactorsInRangeAreAppliedAndTold)
{
    // The told list is what the strip should say: the factor times the 14-point text, so 1.5 gives
    // 21pt and 15/14 gives 15pt. Factors from 1 to 10 are applied, the ends included; 0.5, 0.99
    // and 10.5 are refused, not clamped, so the zoom stays at 1.0 and nothing is told.
    struct Case {
        double factor;
        double expected;
        QStringList told;
    };
    const Case cases[] = {
        {1.5, 1.5, {QStringLiteral("Text size: 21pt (0)")}},
        {1.0, 1.0, {QStringLiteral("Text size: 14pt (0)")}},
        {15.0 / 14.0, 15.0 / 14.0, {QStringLiteral("Text size: 15pt (0)")}},
        {10.0, 10.0, {QStringLiteral("Text size: 140pt (0)")}},
        {0.5, 1.0, {}},
        {0.99, 1.0, {}},
        {10.5, 1.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // Back to 1.0 without a message before each case, so a refused factor shows as 1.0 and not
        // as the factor of the case before.
        editor->zoomText_displayUserInfo(1.0, false);
        notifications.clear();
        editor->zoomText_displayUserInfo(c.factor, true);
        EXPECT_FLOAT_EQ(editor->textSizeZoomfactor(), float(c.expected));
        EXPECT_DOUBLE_EQ(editor->editorScrollView()->maxMagnification(), KQEditorViewController::MaxTextZoom);
        EXPECT_NEAR(editor->editorScrollView()->magnification(), c.expected, 1e-6);
        EXPECT_EQ(notifications, c.told);
    }
}

// The factor steps by whole points of the 14-point text, and a default
// that would shrink the text below its normal size is not applied.
TEST_F(TitleTest, TheDefaultZoomIsAppliedOnceOnScreenInWholePoints)
{
    // The percentage of 14 points is rounded to the nearest point: 110 gives 15.4 and so 15, 104
    // gives 14.56 and so 15, 103 gives 14.42 and so 14. 50 would give 7 points, below the normal
    // size, and 2000 a factor of 20, above the limit of 10; both leave 1.0.
    const std::pair<qint32, double> cases[] = {{100, 1.0}, {150, 1.5}, {110, 15.0 / 14.0}, {104, 15.0 / 14.0},
                                               {103, 1.0}, {50, 1.0},  {2000, 1.0}};
    for (const auto& [zoom, factor] : cases) {
        SCOPED_TRACE(zoom);
        KQAppPrefsController prefs;
        prefs.setPrefInt(zoom, QStringLiteral("editorDefaultZoom"));
        prefs.writePrefsToDisk();
        remake({});
        // The default zoom is due once the editor is ready for display, so the factor is read
        // after this call.
        editor->didBecomeDisplayReady();
        EXPECT_FLOAT_EQ(editor->textSizeZoomfactor(), float(factor));
        EXPECT_NEAR(editor->editorScrollView()->magnification(), factor, 1e-6);
    }
}

TEST_F(TitleTest, TheZoomedTitleIsBlackAtTheZoomedSize)
{
    event([&] { editor->setTitle_RegisterUndo_AcceptEmptyString(QStringLiteral("Plan"), false, false); });
    // White in the field, so that black in the zoomed copy can't just be the field's own colour
    // passed on.
    field()->setTextColor(platform::Color::whiteColor());
    editor->zoomText_displayUserInfo(2.0, false);
    const platform::AttributedString zoomed = editor->getTitleAttributedWithZoom(true);
    const platform::AttributedString plain = editor->getTitleAttributedWithZoom(false);
    ASSERT_EQ(zoomed.string(), QStringLiteral("Plan"));
    const platform::Value zoomedFont = zoomed.attributeAtIndex(platform::NSFontAttributeName, 0);
    const platform::Value plainFont = plain.attributeAtIndex(platform::NSFontAttributeName, 0);
    ASSERT_TRUE(zoomedFont.as<platform::Font>() && plainFont.as<platform::Font>());
    EXPECT_DOUBLE_EQ(plainFont.as<platform::Font>()->pointSize(), 18.0);
    EXPECT_DOUBLE_EQ(zoomedFont.as<platform::Font>()->pointSize(), 36.0);
    const platform::Value colorValue = zoomed.attributeAtIndex(platform::NSForegroundColorAttributeName, 0);
    const auto* color = colorValue.as<platform::Color>();
    ASSERT_TRUE(color);
    EXPECT_EQ(*color, platform::Color::blackColor());
}

}  // namespace
