/*
 * Fakes that stand in for the row, its editor, its row view and its responders while the real text
 * views are under test. The item creates one call log and hands it to the others, so calls made on
 * different objects end up in a single list and their relative order can be checked. Queries are
 * answered from public fields that a test sets directly, while requests are mostly just logged and
 * have no further effect.
 */
#pragma once

#include "items/KQEditorTextViewEditor.h"
#include "items/KQEditorTextViewItem.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "tests/items/FakeItemCategories.h"
#include "platform/ui/views/Responder.h"
#include "platform/ui/views/View.h"

#include <QStringList>
#include <memory>

// One log the fakes below write to, in call order, as "operation:argument".
struct CallLog {
    QStringList calls;
    void add(const QString& call) { calls.append(call); }
    // The calls without the scroll request every key press makes first.
    QStringList commands() const
    {
        // Builds a filtered copy and leaves the calls themselves untouched, so a test can still
        // look for the scroll request in the full list.
        QStringList out;
        for (const auto& c : calls)
            if (c != QStringLiteral("makeVisibleByScrolling"))
                out.append(c);
        return out;
    }
};

inline QString yesNo(bool b) { return b ? QStringLiteral("YES") : QStringLiteral("NO"); }

// A responder that records the Touch Bar actions sent to it.
class RecordingResponder : public platform::Responder {
public:
    explicit RecordingResponder(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void pushFoldItem() { log_->add(QStringLiteral("action:pushFoldItem:")); }
    void addNoteToActiveItem() { log_->add(QStringLiteral("action:addNoteToActiveItem")); }
    void toggleCheckbox() { log_->add(QStringLiteral("action:toggleCheckbox:")); }
    const platform::ActionTable& actionTable() const override
    {
        // Built once and shared by all instances. It is chained to the base class table, so
        // actions known there are still found. The keys are spelled as the actions are sent, with
        // or without the trailing colon, and must match exactly.
        static const platform::ActionTable table = platform::ActionTable::of<RecordingResponder>(
            &Responder::actionTable(), {{"pushFoldItem:", &RecordingResponder::pushFoldItem},
                                        {"addNoteToActiveItem", &RecordingResponder::addNoteToActiveItem},
                                        {"toggleCheckbox:", &RecordingResponder::toggleCheckbox}});
        return table;
    }

private:
    // Shared ownership keeps the log valid even if this responder outlives the item that created
    // it.
    std::shared_ptr<CallLog> log_;
};

// The row view: records the releases and drags the mask passes on.
class RecordingRowView : public platform::View {
public:
    explicit RecordingRowView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void mouseUp(const platform::Event&) override { log_->add(QStringLiteral("row.mouseUp")); }
    void mouseDragged(const platform::Event&) override { log_->add(QStringLiteral("row.mouseDragged")); }

private:
    std::shared_ptr<CallLog> log_;
};

// The editor: records every command; categories are set by the test.
class RecordingTextViewEditor : public KQEditorTextViewEditor {
public:
    // The parameter hides the member of the same name and is empty once moved from. The two
    // responders must therefore be given this->log, and the member must stay declared before them
    // so that it is initialised first.
    explicit RecordingTextViewEditor(std::shared_ptr<CallLog> log)
        : log(std::move(log)), editor(std::make_shared<RecordingResponder>(this->log)),
          document(std::make_shared<RecordingResponder>(this->log))
    {
    }
    void setCategoryNames(const QStringList& names)
    {
        // The new names replace the old list, so a category's index is its position in the latest
        // call.
        categories->categories.clear();
        for (int i = 0; i < names.size(); ++i)
            categories->categories.push_back({names[i], platform::Color::colorWithDeviceRed(0.1 * i, 0.5, 0.9, 1)});
    }

    void removeNoteFromItem(const std::shared_ptr<KQEditorTextViewItem>&) override { log->add("removeNoteFromItem:"); }
    void addCategoryToSelected(int id) override { log->add(QStringLiteral("addCategoryToSelected:%1").arg(id)); }
    void addCategoryToSelected_createNewIfNotExistingWithName(int id, const QString& name) override
    {
        // Id 3 and the name Home give "addCategoryToSelected:3
        // createNewIfNotExistingWithName:Home", which differs from the entry of the plain call
        // above.
        log->add(QStringLiteral("addCategoryToSelected:%1 createNewIfNotExistingWithName:%2").arg(id).arg(name));
    }
    void pasteAfterActive() override { log->add("pasteAfterActive"); }
    void pastePlainTextStrings(const QStringList& strings) override
    {
        // The strings are joined with a bar: "a" and "b" are logged as
        // "pastePlainTextStrings:a|b". A bar inside a string would look like a separator.
        log->add(QStringLiteral("pastePlainTextStrings:") + strings.join(QLatin1Char('|')));
    }
    void copySelected() override { log->add("copySelected"); }
    void cutSelected() override { log->add("cutSelected"); }
    void followContentLink(const platform::Value& link) override
    {
        log->add(QStringLiteral("followContentLink:") + link.string());
    }
    void foldDownToLayer(int layer) override { log->add(QStringLiteral("foldDownToLayer:%1").arg(layer)); }
    // Hands out the same object that setCategoryNames fills, so changes made by a test are seen by
    // views that are already set up.
    std::shared_ptr<KQItemCategories> categoriesController() const override { return categories; }
    std::shared_ptr<platform::Responder> editorResponder() override { return editor; }
    std::shared_ptr<platform::Responder> documentResponder() override { return document; }

    std::shared_ptr<CallLog> log;
    std::shared_ptr<FakeItemCategories> categories = std::make_shared<FakeItemCategories>();
    // Two separate responders write the same "action:" entries, so the log shows that an action
    // arrived but not which of the two received it.
    std::shared_ptr<RecordingResponder> editor;
    std::shared_ptr<RecordingResponder> document;
};

// The item: records every request, answers from its fields, and holds its
// two text views and a row view.
class RecordingTextViewItem : public KQEditorTextViewItem, public std::enable_shared_from_this<RecordingTextViewItem> {
public:
    // Works only for an item owned by a shared_ptr, so create items with make_shared; on a stack
    // object shared_from_this throws.
    std::shared_ptr<RecordingTextViewItem> shared() { return shared_from_this(); }
    // Members are initialised in the order of their declaration, not of this list. The log is
    // declared first, so it exists when it is passed to the editor, the row and the responder.
    RecordingTextViewItem()
        : log(std::make_shared<CallLog>()), editor(std::make_shared<RecordingTextViewEditor>(log)),
          row(std::make_shared<RecordingRowView>(log)), responder(std::make_shared<RecordingResponder>(log))
    {
    }

    std::shared_ptr<KQEditorTextViewEditor> textViewEditor() const override { return editor; }
    // Null until a test or fixture assigns the field; the constructor creates no text views.
    std::shared_ptr<KQItemTextView> textView() const override { return text; }
    std::shared_ptr<KQNotesTextView> notesTextView() const override { return note; }
    std::shared_ptr<platform::View> itemView() const override { return row; }
    std::shared_ptr<platform::Responder> itemResponder() override { return responder; }

    void makeVisibleByScrolling() override { log->add("makeVisibleByScrolling"); }
    void moveSelectedItemsInDirectionDown(bool down) override
    {
        log->add(QStringLiteral("moveSelectedItemsInDirectionDown:") + yesNo(down));
    }
    void requestShiftLayer(bool indent) override { log->add(QStringLiteral("requestShiftLayer:") + yesNo(indent)); }
    void deleteItem() override { log->add("deleteItem"); }
    void layerShift_Check_UpdateEditor_Animate(bool deeper, bool check, bool updateEditor, bool animate) override
    {
        // All four values go into a single arg call, which fills the places in one pass. For
        // example: "layerShift:YES Check:YES UpdateEditor:NO Animate:NO".
        log->add(QStringLiteral("layerShift:%1 Check:%2 UpdateEditor:%3 Animate:%4")
                     .arg(yesNo(deeper), yesNo(check), yesNo(updateEditor), yesNo(animate)));
    }
    int getLayerIndex() const override { return layer; }
    // Follows the note pointer, so assigning a note view is enough to make the item have a note.
    // The request to add one below is logged but creates none.
    bool hasNote() const override { return note != nullptr; }
    void addAndEditNote() override { log->add("addAndEditNote"); }
    // No focus change and no selection happen here; a test that sees either knows it came from the
    // text view side.
    void beginEditing() override { log->add("beginEditing"); }
    void endItemEditing(unsigned mode) override { log->add(QStringLiteral("endItemEditing:%1").arg(mode)); }
    void normalizeItemStringsIfUserSelected() override { log->add("normalizeItemStringsIfUserSelected"); }
    void addImageDataAttachment_withType(const QByteArray& data, const QString& type) override
    {
        // The log holds only the number of bytes, which keeps entries readable. The bytes
        // themselves are kept in attachedData, in the order they came.
        log->add(QStringLiteral("addImageDataAttachment:%1 withType:%2").arg(data.size()).arg(type));
        attachedData.append(data);
    }
    void redrawItem() override { log->add("redrawItem"); }
    bool hasSubitems() const override { return subitems; }
    bool subitemsAreHidden() const override { return folded; }
    int getCategory() const override { return category; }
    bool selectionEndFlag() const override { return selectionEnd; }
    void setSelectionEndFlag(bool flag) override
    {
        // Unlike most requests this one also changes the answer given by selectionEndFlag. A test
        // that writes the field directly gets the same answer without a log entry.
        selectionEnd = flag;
        log->add(QStringLiteral("setSelectionEndFlag:") + yesNo(flag));
    }

    std::shared_ptr<CallLog> log;
    std::shared_ptr<RecordingTextViewEditor> editor;
    std::shared_ptr<RecordingRowView> row;
    std::shared_ptr<RecordingResponder> responder;
    // The item owns its text views. The window's view tree refers to them as well once they are
    // added as subviews.
    std::shared_ptr<KQItemTextView> text;
    std::shared_ptr<KQNotesTextView> note;
    QList<QByteArray> attachedData;
    int layer = 0;
    int category = -1;
    bool subitems = false;
    bool folded = false;
    bool selectionEnd = false;
};
