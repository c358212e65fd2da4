/*
 * Shows an icon supplied by the delegate and turns mouse presses into delegate calls. The first
 * draw with a delegate present builds the image view; later draws leave it alone. The three mouse
 * handlers differ only in the button code they pass to clicked().
 */
#include "shell/KQMenulet.h"

#include "platform/core/graphics/Image.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "shell/KQMenuletDelegate.h"

KQMenulet::KQMenulet(platform::Rect frame) : platform::View(frame) {}

void KQMenulet::prepareImage()
{
    auto d = delegate();
    // Without a delegate drawn_ stays false, so the next draw tries again.
    if (drawn_ || !d)
        return;
    // A name that finds no image falls back to an empty one.
    auto image = platform::Image::named(d->isActive() ? d->activeImageName() : d->inactiveImageName())
                     .value_or(platform::Image());
    image.setTemplate(true);
    imageView_ = std::make_shared<platform::ImageView>(bounds());
    imageView_->setImage(image);
    imageView_->setImageScaling(platform::ImageScaling::ProportionallyDown);
    addSubview(imageView_);
    drawn_ = true;
}

void KQMenulet::drawRect(platform::Painter&, platform::Rect)
{
    prepareImage();
}

void KQMenulet::mouseDown(const platform::Event& event)
{
    clicked(event, KQMenuletDelegate::LeftButton);
}

void KQMenulet::rightMouseDown(const platform::Event& event)
{
    clicked(event, KQMenuletDelegate::RightButton);
}

void KQMenulet::otherMouseDown(const platform::Event& event)
{
    clicked(event, KQMenuletDelegate::OtherButton);
}

void KQMenulet::clicked(const platform::Event& event, int clickCode)
{
    // An Option click with any button opens a new document and returns before the delegate hears
    // of it.
    if (event.modifierFlags() & platform::EventModifierFlags::Option) {
        platform::Application::sharedApplication().activateIgnoringOtherApps(true);
        if (auto controller = platform::DocumentController::sharedDocumentController())
            controller->newDocument(nullptr);
        return;
    }
    if (auto d = delegate())
        d->menuletClicked(clickCode);
    setNeedsDisplay(true);
}
