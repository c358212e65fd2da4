/*
 * Shows one of five dash images by level, drawing on image sets that the whole process shares.
 * Set-up builds the plain and inverted sets when either is empty and hands them to the base class.
 * Applying an accent tints the plain set if the colour differs from the cached one, then puts the
 * tint for the level into the image view. The plain images have to exist before an accent is
 * applied, because the tints are made from them.
 */
#include "items/KQDashItemIndicatorView.h"

#include "foundation/KQImageHelper.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/TestReset.h"

#include <algorithm>

namespace {

constexpr int DashImageCount = 5;

// Main thread only, like every view.
KQDashItemIndicatorView::Caches& sharedCaches()
{
    static KQDashItemIndicatorView::Caches caches;
    return caches;
}

// A test reset replaces the whole struct, tint colour included, so the next set-up builds afresh.
const bool resetRegistered = platform::TestReset::add([] { sharedCaches() = KQDashItemIndicatorView::Caches(); });

void buildBaseCachesIfNeeded()
{
    auto& caches = sharedCaches();
    // If either set is empty both are rebuilt, which keeps plain and inverted images at matching
    // indexes.
    if (!caches.images.empty() && !caches.invertedImages.empty())
        return;
    caches.images.clear();
    caches.invertedImages.clear();
    for (int i = 0; i < DashImageCount; ++i) {
        // A missing resource still takes its place, so levels keep their image index.
        platform::Image image = platform::Image::named(platform::format(QStringLiteral("%i_print"), i))
                                    .value_or(platform::Image());
        image.setSize(platform::Size{72, 72});
        caches.images.push_back(image);
        caches.invertedImages.push_back(KQImageHelper::invertImage(image));
    }
}

}  // namespace

std::shared_ptr<KQDashItemIndicatorView> KQDashItemIndicatorView::make(platform::Rect frame)
{
    return makeIndicator<KQDashItemIndicatorView>(frame);
}

const KQDashItemIndicatorView::Caches& KQDashItemIndicatorView::caches()
{
    (void)resetRegistered;
    return sharedCaches();
}

void KQDashItemIndicatorView::setUp()
{
    KQImageItemIndicatorView::setUp();
    setInvertForDarkTheme(true);
    buildBaseCachesIfNeeded();
    setImagesForLevels(sharedCaches().images);
    setInvertedImagesForLevels(sharedCaches().invertedImages);
}

void KQDashItemIndicatorView::applyAccentColor()
{
    // Without any accent there is nothing to tint with, and a tint made for
    // another window's accent must not show here.
    if (!accentColor())
        return;
    auto& caches = sharedCaches();
    // One accent's tints are held at a time, so going to another colour and back tints the set
    // twice.
    if (!caches.tintColor || !(*caches.tintColor == *accentColor())) {
        platform::log(QStringLiteral(">>>>>> TINT GLOBALLY"));
        caches.tintedImages.clear();
        for (const platform::Image& image : caches.images)
            caches.tintedImages.push_back(KQImageHelper::tintImage(image, accentColor()));
        caches.tintColor = accentColor();
    }
    // An empty set must stop here, as size() - 1 below would wrap round.
    if (accentIsBlack() || caches.tintedImages.empty() || !imageView())
        return;
    // Levels past the last image use it: with five images, level 7 gives index 4.
    const size_t index = std::min<size_t>(level(), caches.tintedImages.size() - 1);
    imageView()->setImage(caches.tintedImages[index]);
}

void KQDashItemIndicatorView::setLevel(unsigned long level)
{
    KQImageItemIndicatorView::setLevel(level);
    if (imageView())
        imageView()->setAccessibilityLabel(
            platform::format(QStringLiteral("%@ %i"), platform::localized("Level"), level));
}
