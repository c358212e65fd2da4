/*
 * Sets up and draws the text view of a note. Creation goes through make(), because the constructor
 * alone applies neither the shared editor set-up nor the note's own, which has to come second to
 * override it.
 */
#include "items/KQNotesTextView.h"

#include "items/KQTextViewMask.h"
#include "platform/core/base/Localization.h"

using namespace platform;

std::shared_ptr<KQNotesTextView> KQNotesTextView::make(Rect frame)
{
    auto view = std::make_shared<KQNotesTextView>(frame);
    view->KQEditorTextView::setUp();
    view->setUp();
    return view;
}

void KQNotesTextView::setUp()
{
    setAutoresizingMask(AutoresizingMask::WidthSizable);
    setFont(Font::fontWithName(QStringLiteral("Helvetica Neue"), 12));
    setTextColor(Color::windowFrameColor());
    setBackgroundColor(Color::colorWithDeviceWhite(1, 0));
    if (auto mask = textViewMask())
        mask->setCoveredTextView(KQTextViewMask::coversNote);
    setPastingTextCanCreateNewItems(false);
}

void KQNotesTextView::drawRect(Painter& painter, Rect dirtyRect)
{
    // Drawing is skipped entirely while redraw() is false.
    if (redraw())
        KQEditorTextView::drawRect(painter, dirtyRect);
}

QString KQNotesTextView::accessibilityLabel() const
{
    // Both values go into one arg() call, so a "%1" typed in the note stays as text.
    return QStringLiteral("%1 %2").arg(localized("Item note:"), string());
}
