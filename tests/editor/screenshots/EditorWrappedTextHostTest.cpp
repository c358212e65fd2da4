#include "tests/editor/screenshots/EditorHostFixture.h"

#include "items/KQCheckboxButton.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/text/LayoutManager.h"

#include <QImage>

namespace {

using platform::Rect;

// Rows taller than one line: a text that wraps, a note under the text.
class EditorWrappedTextHostTest : public EditorHostFixture {};

// A text view is as high as its text rounded to whole points, which can
// leave it a fraction shorter than its last line; that line must still show.
TEST_F(EditorWrappedTextHostTest, EveryLineOfAWrappedTextShows)
{
    showEditorWithItems(Rect(50, 50, 600, 400), {"Alpha", "Bravo", "Charlie"});
    const auto item = editor->outlineList()[1];
    item->setItemString(QStringLiteral("Set at the second level, and long enough to wrap its last word onto a second line"));
    item->setLayerIndexAndRedrawForLayer_animated(2, false);
    settle();

    const auto text = item->textView();
    const auto& lines = text->layoutManager()->lineFragments();
    ASSERT_EQ(lines.size(), 2u);
    const double bottom = lines.back().rect.maxY();
    // The case this is about: the view ends inside its last line.
    ASSERT_LT(text->frame().height(), bottom);
    ASSERT_GT(text->frame().height(), lines.back().rect.minY());

    const QImage shot = grab("editor-wrapped-text");
    const QRect view = rectOf(text);
    const QRect firstLine(view.left(), view.top(), view.width(), int(lines.front().rect.height()) - 1);
    const QRect secondLine(view.left(), view.top() + int(lines.back().rect.minY()) + 1, view.width(),
                           view.height() - int(lines.back().rect.minY()) - 1);
    EXPECT_GT(darkPixels(shot, firstLine), 50);
    EXPECT_GT(darkPixels(shot, secondLine), 10) << "the wrapped word is drawn";
}

// The checkbox and the count of folded subitems stay beside the first line
// however tall the row grows, whether they were made before or after.
TEST_F(EditorWrappedTextHostTest, TheCheckboxAndTheCountStayBesideTheFirstLine)
{
    showEditorWithItems(Rect(50, 50, 600, 400), {"Alpha", "Bravo", "Charlie", "Delta"});
    editor->showCheckboxes(true);
    const auto plain = editor->outlineList()[0];
    const auto grown = editor->outlineList()[1];
    const auto made = editor->outlineList()[2];
    // One row gets its parts while a line high and grows afterwards; the
    // other is tall when its parts are made.
    grown->setSubitemsAreHidden(true);
    grown->redrawDisclosureInterface();
    settle();
    ASSERT_TRUE(grown->btnCheckbox());
    grown->setNote(QStringLiteral("A note under it\nand a second line of it"));
    made->setNote(QStringLiteral("A note under it\nand a second line of it"));
    made->setSubitemsAreHidden(true);
    editor->showCheckboxes(false);
    editor->showCheckboxes(true);
    made->redrawDisclosureInterface();
    settle();

    const QImage shot = grab("editor-tall-row-parts");
    const int plainOffset = rectOf(plain->btnCheckbox()).top() - rectOf(plain->textView()).top();
    for (const auto& item : {grown, made}) {
        ASSERT_GT(item->itemView()->frame().height(), 60) << "the note makes the row taller";
        const QRect text = rectOf(item->textView());
        const QRect checkbox = rectOf(item->btnCheckbox());
        EXPECT_EQ(checkbox.top() - text.top(), plainOffset);
        ASSERT_TRUE(item->subitemsLabel());
        const QRect count = rectOf(item->subitemsLabel());
        EXPECT_LT(count.top(), text.top() + 16);
        EXPECT_GT(count.bottom(), text.top());
        // The box is drawn there, not at the row's foot.
        EXPECT_GT(darkPixels(shot, checkbox, 200), 5);
    }
}

}  // namespace
