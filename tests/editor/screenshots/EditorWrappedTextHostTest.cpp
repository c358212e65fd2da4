#include "tests/editor/screenshots/EditorHostFixture.h"

#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/text/LayoutManager.h"

#include <QImage>

namespace {

using platform::Rect;

// A text view is as high as its text rounded to whole points, which can
// leave it a fraction shorter than its last line; that line must still show.
class EditorWrappedTextHostTest : public EditorHostFixture {};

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

}  // namespace
