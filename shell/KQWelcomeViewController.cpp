/*
 * Fills two prepared greeting views, shows the one that fits the hour and moves its contents into
 * place with layer animations. Loading the view runs setup, which needs the outlets connected by
 * then; animateIn reads the same outlets and does nothing for those still empty. The time of the
 * last showing is kept in the user defaults, where didPresentWelcomeView writes what
 * needsWelcomeViewDisplay reads.
 */
#include "shell/KQWelcomeViewController.h"

#include "foundation/ui/KQThemedBackViewStandardCoordinates.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Strings.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/AnimationGroup.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/workspace/ProcessInfo.h"
#include "shell/KQWelcomeInterfaceFile.h"

namespace {

using Timing = platform::MediaTimingFunction::Name;

// The begin time counts from the start of the group, which is how dropGroup lines its steps up one
// after another.
std::shared_ptr<platform::BasicAnimation> step(double from, double to, Timing timing, double duration, double begin)
{
    auto animation =
        platform::BasicAnimation::animationWithKeyPath(QStringLiteral("position.y"), from, to, duration, timing);
    animation->setBeginTime(begin);
    return animation;
}

// One group goes to every view given, so they move alike. A missing view is skipped, and a layer
// is asked for first because the animation is added to the layer.
void addToLayersOf(const std::shared_ptr<platform::AnimationGroup>& group,
                   std::initializer_list<std::shared_ptr<platform::View>> views)
{
    for (const auto& view : views) {
        if (!view)
            continue;
        view->setWantsLayer(true);
        if (auto layer = view->layer())
            layer->addAnimation(group);
    }
}

}  // namespace

KQWelcomeViewController::KQWelcomeViewController() : platform::ViewController(NibName) {}

std::shared_ptr<KQWelcomeViewController> KQWelcomeViewController::make()
{
    // The constructor only passes the name on, so a controller made without this call relies on
    // the builder being registered already.
    if (!platform::InterfaceFile::hasBuilder(NibName))
        KQWelcomeInterfaceFile::registerWelcomeView();
    return std::make_shared<KQWelcomeViewController>();
}

void KQWelcomeViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setup();
}

// The morning view serves two greetings: hour 9 gives "Good morning" and hour 14 "Good afternoon"
// in the same view, while 18 and later switch to the evening view. If the chosen view is missing,
// the current one stays.
void KQWelcomeViewController::setup()
{
    const QString name = platform::strings::capitalizedString(platform::ProcessInfo::processInfo().userName());
    const QString morning = QStringLiteral("Good morning, %1!").arg(name);
    const QString afternoon = QStringLiteral("Good afternoon, %1!").arg(name);
    const QString evening = QStringLiteral("Good evening, %1!").arg(name);
    if (auto label = goodMorningLabel.lock())
        label->setStringValue(currentHour() < 12 ? morning : afternoon);
    if (auto label = goodEveningLabel.lock())
        label->setStringValue(evening);
    if (currentHour() < 18) {
        if (goodMorningView)
            setView(goodMorningView);
    } else if (goodEveningView) {
        setView(goodEveningView);
    }
}

int KQWelcomeViewController::currentHour()
{
    return platform::Clock::current().currentHour();
}

// A missing or non-date entry counts as never shown. The limit itself is still too early: exactly
// 12.0 hours gives false, 12.1 gives true.
bool KQWelcomeViewController::needsWelcomeViewDisplay()
{
    const platform::Value stored = platform::UserDefaults::standardUserDefaults().objectForKey(LastPresentationKey);
    if (!stored.isDate())
        return true;
    const double hours = platform::Clock::current().now().timeIntervalSinceDate(stored.date()) / 3600.0;
    if (hours > HoursBetweenPresentations)
        return true;
    platform::logf(QStringLiteral("Not displaying welcome, only %f hours ago"), hours);
    return false;
}

void KQWelcomeViewController::didPresentWelcomeView()
{
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value(platform::Clock::current().now()),
                                                             LastPresentationKey);
}

// For y 120 and a first step of 0.6 seconds, the position runs from -600 to 130 by 0.6, to 115 by
// 0.9 and to 120 by 1.3. Each step starts where the last one ended, so there is no jump, and the
// end matches the view's own place.
std::shared_ptr<platform::AnimationGroup> KQWelcomeViewController::dropGroup(double y, double firstStep) const
{
    // Up from below, ten points past the place, back to five below it, at rest.
    auto group = platform::AnimationGroup::animation();
    group->setAnimations({step(-600, y + 10, Timing::EaseOut, firstStep, 0),
                          step(y + 10, y - 5, Timing::EaseInEaseOut, 0.3, firstStep),
                          step(y - 5, y, Timing::EaseInEaseOut, 0.4, firstStep + 0.3)});
    // The 0.7 is the sum of the two later steps, 0.3 and 0.4, and has to change with them or the
    // group ends at the wrong moment.
    group->setDuration(firstStep + 0.7);
    // Heard of, and nothing to do when it ends.
    group->didStop = [](bool) {};
    return group;
}

// The morning frames set the target for the evening views too, which works because makeGreeting
// places both pairs alike. The label's longer first step lets it settle 0.07 seconds after the
// picture.
void KQWelcomeViewController::animateIn()
{
    auto morningImage = goodMorningImageView.lock();
    auto morningLabel = goodMorningLabel.lock();
    if (morningImage)
        addToLayersOf(dropGroup(morningImage->frame().origin.y, 0.6), {morningImage, goodEveningImageView.lock()});
    if (morningLabel)
        addToLayersOf(dropGroup(morningLabel->frame().origin.y, 0.67), {morningLabel, goodEveningLabel.lock()});
}
