/*
 * Drives the one field editor a window shares between its fields, first through a minimal client
 * and then through real text fields. An edit starts when a field hands over its text: the editor
 * becomes a subview of that field, takes the focus and selects the whole text, so the first key
 * typed replaces it. Return, Tab, Escape or a change of focus ends the edit. The client then reads
 * the string back and releases the editor, which leaves the field's view tree. The window, the
 * focus and the undo manager are shared state, so the order of steps within a test matters.
 */
#include "platform/ui/controls/ControlTextDelegate.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/text/FieldEditor.h"
#include "platform/ui/text/TextFieldEditing.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextViewDelegate.h"

#include "tests/platform/ui/text/TextViewFixture.h"
#include "tests/support/Printers.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

// A text field as far as editing goes: it lends its text to the window's
// field editor and takes it back when the editing ends.
class FieldClient : public View, public TextViewDelegate {
public:
    using View::View;
    // The window can give the focus back to the field when Return ends an edit, which the first
    // test expects.
    bool acceptsFirstResponder() const override { return true; }
    // The field passes itself twice, once as the view that will hold the editor and once as the
    // delegate that hears of changes and of the end. The result is false when the editor refuses
    // the client.
    bool beginEditing()
    {
        auto editor = FieldEditor::fieldEditorForWindow(window());
        return editor->beginEditingForClient(sharedAs<View>(), AttributedString(value), sharedAs<FieldClient>());
    }
    void textDidChange(const Notification&) override { ++changes; }
    // The string and the movement are read before endEditingForClient releases the editor, while
    // the editor still belongs to this edit. That last call is the client's duty: after it the
    // tests find the editor without a superview.
    void textDidEndEditing(const Notification& n) override
    {
        auto editor = FieldEditor::fieldEditorForWindow(window());
        value = editor->string();
        movements.push_back(n.userInfo.value(QStringLiteral("NSTextMovement")).intValue());
        editor->endEditingForClient();
    }
    // Holds the text as of the last finished edit. Typing does not touch it until
    // textDidEndEditing runs.
    QString value;
    int changes = 0;
    // One entry per finished edit, so an end that is reported twice shows up as an extra element.
    std::vector<int> movements;
};

class FieldEditorTest : public kqtest::TextViewFixture {
protected:
    // The base set-up has to run first, because the field is added to the window at the end.
    void SetUp() override
    {
        kqtest::TextViewFixture::SetUp();
        field = std::make_shared<FieldClient>(Rect(10, 250, 200, 22));
        field->value = QStringLiteral("Title");
        window->contentView()->addSubview(field);
    }
    std::shared_ptr<FieldClient> field;
};

TEST_F(FieldEditorTest, EditingAFieldGoesThroughTheWindowsFieldEditor)
{
    ASSERT_TRUE(field->beginEditing());
    auto editor = FieldEditor::fieldEditorForWindow(window);
    EXPECT_EQ(FieldEditor::fieldEditorForWindow(window), editor);  // one per window
    EXPECT_TRUE(editor->isFieldEditor());
    EXPECT_EQ(window->firstResponder(), editor);
    EXPECT_EQ(editor->superview(), field);
    EXPECT_EQ(editor->selectedRange(), (Range{0, 5}));

    type(QStringLiteral("Plan"));  // replaces the selected text
    key(KeyCode::Return, QStringLiteral("\r"), EventModifierFlags::Option);  // a line break is typed
    type(QStringLiteral("B"));
    EXPECT_EQ(editor->string(), QStringLiteral("Plan\nB"));
    // Each typed character counts as one change: four for "Plan", one for the line break and one
    // for "B".
    EXPECT_EQ(field->changes, 6);
    // A single undo takes back all six changes together, and with them the replacement of "Title".
    undoManager().undo();
    EXPECT_EQ(editor->string(), QStringLiteral("Title"));
    undoManager().redo();

    key(KeyCode::Return, QStringLiteral("\r"));  // ends the editing instead
    EXPECT_EQ(field->value, QStringLiteral("Plan\nB"));
    EXPECT_EQ(field->movements, (std::vector<int>{TextMovement::Return}));
    EXPECT_EQ(editor->superview(), nullptr);
    EXPECT_EQ(window->firstResponder(), field);
    // The typing in the field is not undone into the next field edited.
    EXPECT_FALSE(undoManager().canUndo());
}

struct MovementCase {
    const char* name;
    unsigned short key;
    std::uint64_t flags;
    int movement;
};

TEST_F(FieldEditorTest, TabBacktabAndEscapeEndTheEditingWithTheirMovement)
{
    const MovementCase cases[] = {
        {"tab", KeyCode::Tab, 0, TextMovement::Tab},
        {"backtab", KeyCode::Tab, EventModifierFlags::Shift, TextMovement::Backtab},
        {"escape", KeyCode::Escape, 0, TextMovement::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same field serves all three rounds and the list only grows, so without this the
        // second round would compare two movements with one.
        field->movements.clear();
        ASSERT_TRUE(field->beginEditing());
        key(c.key, QString(), c.flags);
        EXPECT_EQ(field->movements, (std::vector<int>{c.movement}));
        EXPECT_EQ(field->value, QStringLiteral("Title"));
    }
}

TEST_F(FieldEditorTest, MovingTheFocusAwayEndsTheEditing)
{
    ASSERT_TRUE(field->beginEditing());
    type(QStringLiteral("x"));
    // "x" has replaced the selected "Title" by now. The focus goes straight to the other view and
    // must stay there, unlike after Return, where the field gets it back.
    window->makeFirstResponder(view);
    EXPECT_EQ(field->value, QStringLiteral("x"));
    EXPECT_EQ(field->movements, (std::vector<int>{TextMovement::Other}));
    EXPECT_EQ(window->firstResponder(), view);
    EXPECT_EQ(FieldEditor::fieldEditorForWindow(window)->superview(), nullptr);

    auto loose = std::make_shared<FieldClient>(Rect(0, 0, 10, 10));  // in no window
    EXPECT_FALSE(FieldEditor::fieldEditorForWindow(window)->beginEditingForClient(loose, AttributedString(), loose));
}

}  // namespace

namespace {

// All callbacks write into one list, so a test can check their order as well as their number.
class FieldDelegate : public ControlTextDelegate {
public:
    void controlTextDidBeginEditing(Control*) override { log.push_back("begin"); }
    // The cast holds because these tests attach the delegate to text fields alone. The value is
    // read in the middle of the edit, so the log shows that stringValue() already follows the
    // typing.
    void controlTextDidChange(Control* sender) override
    {
        log.push_back("change " + static_cast<TextField*>(sender)->stringValue().toStdString());
    }
    void controlTextDidEndEditing(Control*) override { log.push_back("end"); }
    std::vector<std::string> log;
};

class ActionTarget : public Responder {
public:
    void fieldAction(const ObjectPtr&) { ++actions; }
    // The table is built once and chained to that of Responder. The name in it must match the
    // string given to setAction, colon included, for the action to arrive here.
    const ActionTable& actionTable() const override
    {
        static const ActionTable table =
            ActionTable::of<ActionTarget>(&Responder::actionTable(), {{"fieldAction:", &ActionTarget::fieldAction}});
        return table;
    }
    int actions = 0;
};

TEST_F(FieldEditorTest, TextFieldsEditThroughTheFieldEditorAndReportAsUserEdits)
{
    auto textField = TextField::textFieldWithString(QStringLiteral("Old"));
    textField->setFrame(Rect(10, 200, 150, 22));
    window->contentView()->addSubview(textField);
    auto delegate = std::make_shared<FieldDelegate>();
    auto target = std::make_shared<ActionTarget>();
    textField->setDelegate(delegate);
    textField->setTarget(target);
    textField->setAction(QStringLiteral("fieldAction:"));

    ASSERT_TRUE(TextFieldEditing::beginEditing(textField));
    type(QStringLiteral("Ne"));
    key(KeyCode::Return, QStringLiteral("\r"));
    EXPECT_EQ(textField->stringValue(), QStringLiteral("Ne"));
    // "N" replaces the selected "Old" and "e" is added to it. "begin" is logged with the first
    // change, not when the editor moves in.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"begin", "change N", "change Ne", "end"}));
    EXPECT_EQ(target->actions, 1);
    EXPECT_EQ(window->firstResponder(), textField);

    // Editing another field first ends the edit in progress, without its action.
    ASSERT_TRUE(TextFieldEditing::beginEditing(textField));
    // Starting again selected "Ne", so the field now reads "x". The action count stays at 1 below,
    // since this edit ends through a change of focus and not through Return.
    type(QStringLiteral("x"));
    ASSERT_TRUE(field->beginEditing());
    EXPECT_EQ(textField->stringValue(), QStringLiteral("x"));
    EXPECT_EQ(delegate->log.back(), "end");
    EXPECT_EQ(target->actions, 1);
    EXPECT_EQ(FieldEditor::fieldEditorForWindow(window)->superview(), field);

    auto label = TextField::labelWithString(QStringLiteral("Label"));
    window->contentView()->addSubview(label);
    EXPECT_FALSE(TextFieldEditing::beginEditing(label));
}

}  // namespace

namespace {

TEST_F(FieldEditorTest, ATextFieldTakingTheFocusStartsEditingByItself)
{
    auto textField = TextField::textFieldWithString(QStringLiteral("Old"));
    textField->setFrame(Rect(10, 200, 150, 22));
    window->contentView()->addSubview(textField);
    auto delegate = std::make_shared<FieldDelegate>();
    textField->setDelegate(delegate);
    auto editor = FieldEditor::fieldEditorForWindow(window);

    window->makeFirstResponder(textField);
    EXPECT_EQ(window->firstResponder(), editor);
    EXPECT_EQ(editor->client(), textField);
    EXPECT_EQ(editor->superview(), textField);
    EXPECT_EQ(editor->selectedRange(), (Range{0, 3}));
    type(QStringLiteral("Ne"));
    key(KeyCode::Return, QStringLiteral("\r"));
    EXPECT_EQ(textField->stringValue(), QStringLiteral("Ne"));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"begin", "change N", "change Ne", "end"}));
    // The focus the field editor gives back at the end starts no new edit.
    EXPECT_EQ(window->firstResponder(), textField);
    EXPECT_EQ(editor->superview(), nullptr);

    // A click on the field does the same.
    window->makeFirstResponder(view);
    // The point is given in the field's own coordinates, halfway down its height of 22, and
    // converted to those of the window, which the mouse events use.
    const Point inside = textField->convertPoint_toView(Point{20, 11}, nullptr);
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, inside));
    window->sendEvent(Event::mouse(EventType::LeftMouseUp, inside));
    EXPECT_EQ(window->firstResponder(), editor);
    EXPECT_EQ(editor->client(), textField);
    EXPECT_EQ(editor->string(), QStringLiteral("Ne"));

    // A selectable label keeps the focus itself. The field editor leaves
    // the field; nothing was typed, so the delegate hears no begin or end.
    auto label = TextField::wrappingLabelWithString(QStringLiteral("Label"));
    window->contentView()->addSubview(label);
    window->makeFirstResponder(label);
    EXPECT_EQ(window->firstResponder(), label);
    EXPECT_EQ(editor->superview(), nullptr);
    EXPECT_EQ(editor->client(), nullptr);
    // The four entries are those of the first edit: one begin, two changes and one end.
    EXPECT_EQ(delegate->log.size(), 4u);
}

}  // namespace

namespace {

// The text of a field being edited is the field editor's: drawn twice it
// would show as a doubled, slightly offset string.
TEST_F(FieldEditorTest, AFieldBeingEditedShowsItsTextOnce)
{
    auto textField = TextField::textFieldWithString(QStringLiteral("1"));
    textField->setFrame(Rect(10, 200, 150, 22));
    window->contentView()->addSubview(textField);
    // Each call draws into a new painter, so the count covers a single drawing of the field.
    const auto textsDrawn = [&] {
        RecordingPainter painter(Size{150, 22}, false);
        textField->displayRectIgnoringOpacity(textField->bounds(), painter);
        return painter.operationsOfKind(PaintOperation::Kind::Text).size();
    };
    EXPECT_EQ(textsDrawn(), 1u);
    window->makeFirstResponder(textField);
    // Without the editor in place the count below would be 1 anyway and prove nothing.
    ASSERT_EQ(FieldEditor::fieldEditorForWindow(window)->client(), textField);
    EXPECT_TRUE(textField->isCoveredByFieldEditor());
    // The editor is a subview of the field now, so a count of 2 would mean that both of them drew
    // the text.
    EXPECT_EQ(textsDrawn(), 1u);
    key(KeyCode::Return, QStringLiteral("\r"));
    EXPECT_FALSE(textField->isCoveredByFieldEditor());
    EXPECT_EQ(textsDrawn(), 1u);
}

}  // namespace
