/*
 * Types into item and note text views through a host window and checks three results: the text
 * they hold, the commands their items log, and the names accessibility reports. Every key goes to
 * the same host window, so the first responder set beforehand decides which view receives it. The
 * steps build on one another, and the names read at the end depend on all the typing before them.
 */
#include "tests/host/qt/HostFixture.h"
#include "tests/items/TextViewFixture.h"

#include "platform/core/text/TextAttributes.h"
#include "platform/ui/text/TextStorage.h"

#include <QAccessible>
#include <QTest>

namespace {

using platform::Rect;

// Two recording items in a window: the first with its text and a note, the
// second with its text alone; the keys come as Qt key events.
class ItemTextViewsHostTest : public HostFixture {
protected:
    std::shared_ptr<RecordingTextViewItem> addItem(const std::shared_ptr<platform::Window>& w, double y, double height)
    {
        auto item = std::make_shared<RecordingTextViewItem>();
        item->text = std::make_shared<KQItemTextView>(Rect(30, y, 420, height));
        w->contentView()->addSubview(item->text);
        // The view is built in code and not loaded from a nib, so this call is made by hand.
        item->text->awakeFromNib();
        item->text->setItemController(item);
        item->text->setFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 14));
        return item;
    }
    // Only an item passed here gets a note; for the others the note member is left as it was.
    void addNote(const std::shared_ptr<platform::Window>& w, RecordingTextViewItem& item, double y)
    {
        item.note = KQNotesTextView::make(Rect(30, y, 420, 40));
        w->contentView()->addSubview(item.note);
        item.note->setItemController(item.shared());
    }
    std::shared_ptr<UndoWindowDelegate> delegate = std::make_shared<UndoWindowDelegate>();
};

TEST_F(ItemTextViewsHostTest, QtKeysTypeIntoTheViewsAndTheStructuralKeysReachTheEditor)
{
    KQAppPrefsController::sharedController()->writeFirstPartyDefaultsNonDestructive();
    KQAppPrefsController::sharedController()->writePrefsToDisk();
    auto w = showWindow(Rect(100, 200, 480, 240), QStringLiteral("Outline items"));
    w->setDelegate(delegate);
    // The views cover y 166 to 210, 120 to 160 and 80 to 104, so none overlaps another in the
    // 240-point window.
    auto first = addItem(w, 166, 44);
    addNote(w, *first, 120);
    auto second = addItem(w, 80, 24);
    host::HostWindow* h = hostOf(w);

    // Typing, with Option-Return for a line break inside the item text.
    w->makeFirstResponder(first->text);
    QTest::keyClicks(h, QStringLiteral("Buy milk"));
    QTest::keyClick(h, Qt::Key_Return, Qt::AltModifier);
    QTest::keyClicks(h, QStringLiteral("and bread"));
    EXPECT_EQ(first->text->string(), QStringLiteral("Buy milk\nand bread"));

    // Return and Tab are the editor's commands, not text.
    first->log->calls.clear();
    QTest::keyClick(h, Qt::Key_Return);
    QTest::keyClick(h, Qt::Key_Tab);
    QTest::keyClick(h, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(first->log->commands(),
              (QStringList{"endItemEditing:1", "requestShiftLayer:YES", "requestShiftLayer:NO"}));
    // The text is compared again to show that none of the three keys also inserted a character.
    EXPECT_EQ(first->text->string(), QStringLiteral("Buy milk\nand bread"));

    w->makeFirstResponder(first->note);
    QTest::keyClicks(h, QStringLiteral("two litres"));
    EXPECT_EQ(first->note->string(), QStringLiteral("two litres"));

    // Backspace across two styled runs.
    platform::Dictionary bold;
    bold.set(platform::NSFontAttributeName, platform::Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 14));
    platform::AttributedString runs(QStringLiteral("Call"), bold);
    runs.appendAttributedString(platform::AttributedString(QStringLiteral(" mumx")));
    second->text->textStorage()->setAttributedString(runs);
    w->makeFirstResponder(second->text);
    second->text->setSelectedRange(platform::Range{9, 0});
    // "Call mumx" has 9 characters and the insertion point is at its end. Five presses remove "
    // mumx" and the sixth crosses into the bold run and takes an l, which leaves "Cal".
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(h, Qt::Key_Backspace);
    EXPECT_EQ(second->text->string(), QStringLiteral("Cal"));
    QTest::keyClicks(h, QStringLiteral("l the plumber"));
    EXPECT_EQ(second->text->string(), QStringLiteral("Call the plumber"));

    // The desktop's accessibility names each view by what it holds.
    QStringList names;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(h);
    ASSERT_NE(window, nullptr);
    // The expected list is in the order the views were added, which is also their order from top
    // to bottom.
    for (int i = 0; i < window->childCount(); ++i)
        names.append(window->child(i)->text(QAccessible::Name));
    EXPECT_EQ(names, (QStringList{"Item text: Buy milk\nand bread", "Item note: two litres",
                                  "Item text: Call the plumber"}));

    settle();
    const QImage image = h->grab().toImage();
    // Only the grab itself is checked; the picture is for looking at, and no pixels are compared.
    EXPECT_FALSE(image.isNull());
    image.save(QStringLiteral(KQ_ITEMS_SCREENSHOT_DIR "/item-text-views.png"));
}

}  // namespace
