/*
 * Builds the What's New window in code and hands it to its controller. The one entry point
 * registers a builder under the controller's NibName; when that interface file is loaded, the
 * builder creates the window, lays out the bubbles through a local helper, adds the closing text
 * and the button, and stores each of these in the owner's outlets. All positions are fixed numbers
 * derived from Width and Height, with y growing upwards from the bottom edge.
 */
#include "shell/KQWhatsNewInterfaceFile.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "shell/KQBubbleView.h"
#include "shell/KQWhatsNewWindowController.h"

namespace {

using platform::Rect;

// Lays out from the bubble's own frame, so the inner positions hold for any size that leaves room
// for both texts. With a height of 130 the heading spans y 94 to 114 and the body y 12 to 90,
// which leaves a gap of 4 between them.
std::shared_ptr<KQBubbleView> bubble(platform::InterfaceFile& file, const std::shared_ptr<platform::View>& content,
                                     Rect frame, const QString& title, const QString& text)
{
    auto b = file.make<KQBubbleView>(frame);
    auto heading = platform::TextField::labelWithString(title);
    file.add(heading);
    heading->setFont(platform::Font::boldSystemFontOfSize(15));
    heading->setFrame(Rect(16, frame.height() - 36, frame.width() - 32, 20));
    b->addSubview(heading);
    auto body = platform::TextField::wrappingLabelWithString(text);
    file.add(body);
    body->setFrame(Rect(16, 12, frame.width() - 32, frame.height() - 52));
    b->addSubview(body);
    content->addSubview(b);
    return b;
}

}  // namespace

void KQWhatsNewInterfaceFile::registerWhatsNewWindow()
{
    platform::InterfaceFile::registerBuilder(KQWhatsNewWindowController::NibName, [](platform::InterfaceFile& file) {
        // A file loaded with another kind of owner gets no window at all, since there would be no
        // outlets to fill.
        auto owner = file.ownerAs<KQWhatsNewWindowController>();
        if (!owner)
            return;
        using namespace platform::WindowStyleMask;
        auto window = file.make<platform::Window>(Rect(0, 0, Width, Height), Titled | Closable);
        window->setTitle(QStringLiteral("What's New in Kelquor"));
        window->setReleasedWhenClosed(false);
        owner->setWindow(window);
        auto content = window->contentView();

        // Three columns: two bubbles on each side, one between them.
        const double w = (Width - 4 * 24) / 3;
        // With Width 600, w is (600 - 96) / 3 = 168, so the columns start at 24, 216 and 408. The
        // last one ends at 576, which leaves the same margin of 24 on the right. A change to the
        // gap of 24 must be made in all of these sums.
        const double left = 24, middle = 48 + w, right = 72 + 2 * w;
        owner->bubbleTopLeft = bubble(file, content, Rect(left, 270, w, 130), QStringLiteral("Home window"),
                                      QStringLiteral("Recent and pinned outlines in one place."));
        owner->bubbleBottomLeft = bubble(file, content, Rect(left, 124, w, 130), QStringLiteral("Categories"),
                                         QStringLiteral("Colour items by category and filter by them."));
        // 197 is halfway between the 124 and 270 of the side bubbles, so the middle one sits
        // centred beside the pair.
        owner->bubbleCenter = bubble(file, content, Rect(middle, 197, w, 130), QStringLiteral("Themes"),
                                     QStringLiteral("Light and dark, your choice."));
        owner->bubbleTopRight = bubble(file, content, Rect(right, 270, w, 130), QStringLiteral("Checkboxes"),
                                       QStringLiteral("Tick items off as you go."));
        owner->bubbleBottomRight = bubble(file, content, Rect(right, 124, w, 130), QStringLiteral("Exports"),
                                          QStringLiteral("OPML, PDF, RTF and text that update as you save."));

        auto info = platform::TextField::labelWithString(QStringLiteral("Everything you wrote before opens as it was."));
        file.add(info);
        info->setAlignment(platform::TextAlignment::Center);
        info->setFrame(Rect(24, 82, Width - 48, 20));
        content->addSubview(info);
        // The outlets are weak pointers and don't keep a view alive by themselves.
        owner->infoLabelBottom = info;

        auto start = file.make<platform::Button>(Rect((Width - 160) / 2, 28, 160, 34));
        start->setTitle(QStringLiteral("Get Started"));
        start->setBezelStyle(platform::BezelStyle::Rounded);
        // Up the responder chain, like the Close command: the window closes.
        start->setAction(QStringLiteral("performClose:"));
        content->addSubview(start);
        owner->getStartedButton = start;
    });
}
