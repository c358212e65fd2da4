/*
 * Builds the two greeting views in code and connects them to the controller that owns the
 * interface file. Registering only hands over a builder; the views are made when that builder runs
 * for an owner. The labels start empty, and the controller fills them in its setup.
 */
#include "shell/KQWelcomeInterfaceFile.h"

#include "foundation/ui/KQThemedBackViewStandardCoordinates.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/drawing/QtPainter.h"
#include "platform/ui/views/InterfaceFile.h"
#include "shell/KQWelcomeViewController.h"

namespace {

using platform::Rect;

// A sun high for the day, a moon for the evening.
platform::Image skyPicture(bool day)
{
    return platform::QtPainter::imageByDrawing(platform::Size(96, 96), false, [day](platform::Painter& p) {
        if (day) {
            p.setFillColor(platform::Color::colorWithSRGBRed(1.0, 0.75, 0.1, 1.0));
            p.fillOval(Rect(20, 20, 56, 56));
            return;
        }
        p.setFillColor(platform::Color::colorWithSRGBRed(0.85, 0.87, 0.95, 1.0));
        p.fillOval(Rect(16, 16, 64, 64));
        p.setFillColor(platform::Color::colorWithSRGBRed(0.12, 0.14, 0.25, 1.0));
        // Painted last, this dark disc covers x 36 to 92 of the pale one, which spans 16 to 80,
        // and so leaves a crescent at the left.
        p.fillOval(Rect(36, 30, 56, 56));
    }, 2.0);
}

// Carries one set of outlets to the builder. The controller keeps the label and image only weakly,
// so they rely on being subviews of the view it holds strongly.
struct Greeting {
    std::shared_ptr<KQThemedBackViewStandardCoordinates> view;
    std::shared_ptr<platform::TextField> label;
    std::shared_ptr<platform::ImageView> image;
};

Greeting makeGreeting(platform::InterfaceFile& file, bool day)
{
    Greeting g;
    g.view = file.make<KQThemedBackViewStandardCoordinates>(
        Rect(0, 0, KQWelcomeInterfaceFile::Width, KQWelcomeInterfaceFile::Height));
    // Centred across the view: (420 - 96) / 2 puts the left edge at 162.
    g.image = file.make<platform::ImageView>(Rect((KQWelcomeInterfaceFile::Width - 96) / 2, 120, 96, 96));
    g.image->setImage(skyPicture(day));
    g.image->setWantsLayer(true);
    g.view->addSubview(g.image);
    g.label = platform::TextField::labelWithString(QString());
    file.add(g.label);
    g.label->setFont(platform::Font::boldSystemFontOfSize(22));
    g.label->setAlignment(platform::TextAlignment::Center);
    g.label->setFrame(Rect(20, 60, KQWelcomeInterfaceFile::Width - 40, 32));
    g.label->setWantsLayer(true);
    g.view->addSubview(g.label);
    return g;
}

}  // namespace

void KQWelcomeInterfaceFile::registerWelcomeView()
{
    platform::InterfaceFile::registerBuilder(KQWelcomeViewController::NibName, [](platform::InterfaceFile& file) {
        auto owner = file.ownerAs<KQWelcomeViewController>();
        if (!owner)
            return;
        // Both greetings are built whatever the hour; the controller's setup picks the one to
        // show.
        const Greeting morning = makeGreeting(file, true);
        owner->goodMorningView = morning.view;
        owner->goodMorningLabel = morning.label;
        owner->goodMorningImageView = morning.image;
        const Greeting evening = makeGreeting(file, false);
        owner->goodEveningView = evening.view;
        owner->goodEveningLabel = evening.label;
        owner->goodEveningImageView = evening.image;
    });
}
