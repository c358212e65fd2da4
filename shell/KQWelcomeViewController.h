#pragma once

#include "platform/ui/views/ViewController.h"

#include <QString>
#include <memory>

namespace platform {
class AnimationGroup;
class ImageView;
class TextField;
}  // namespace platform
class KQThemedBackViewStandardCoordinates;

// Greets the user by name for the time of day, drops the picture and the
// greeting into place with a small bounce, and remembers when it was shown
// so that it comes at most once in twelve hours. A caller asks
// needsWelcomeViewDisplay before showing it and didPresentWelcomeView after.
class KQWelcomeViewController : public platform::ViewController {
public:
    static inline const QString NibName = QStringLiteral("KQWelcomeViewController");
    static inline const QString LastPresentationKey = QStringLiteral("lastWelcomeViewPresentation");
    static constexpr double HoursBetweenPresentations = 12.0;

    KQWelcomeViewController();
    // Registers the interface file when nobody has yet.
    static std::shared_ptr<KQWelcomeViewController> make();
    QString className() const override { return QStringLiteral("KQWelcomeViewController"); }

    void viewDidLoad() override;
    void setup();
    static int currentHour();
    static bool needsWelcomeViewDisplay();
    static void didPresentWelcomeView();
    void animateIn();

    // Of the interface file: the views strongly, their contents weakly.
    std::shared_ptr<KQThemedBackViewStandardCoordinates> goodMorningView;
    std::weak_ptr<platform::TextField> goodMorningLabel;
    std::weak_ptr<platform::ImageView> goodMorningImageView;
    std::shared_ptr<KQThemedBackViewStandardCoordinates> goodEveningView;
    std::weak_ptr<platform::TextField> goodEveningLabel;
    std::weak_ptr<platform::ImageView> goodEveningImageView;

private:
    // The three-step drop of one pair of views, timed from its first step.
    std::shared_ptr<platform::AnimationGroup> dropGroup(double y, double firstStep) const;
};
