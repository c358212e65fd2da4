/*
 * Checks two indicator views that choose an image by outline level: a general one that can invert
 * and tint on the fly, and a dash one that takes its images from caches shared by its instances.
 * Level, theme and accent colour decide the picture, and the tests read the result from the inner
 * image view and compare it with what KQImageHelper makes of the same source. Log messages tell
 * the slow path from the cached one, so the log is cleared right before the steps that are
 * counted. The dash tests depend on each test starting with empty caches.
 */
#include "FakeOutline.h"
#include "foundation/KQImageHelper.h"
#include "items/KQDashItemIndicatorView.h"
#include "platform/core/base/Log.h"

#include <QImage>
#include <gtest/gtest.h>

using platform::Color;
using platform::Image;
using platform::LogCapture;

namespace {

// These texts have to match the logged messages, spelling included. If they drifted apart, the
// checks that a message is absent would pass without proving anything.
const QString InvertLog = QStringLiteral("Using invert indicator image without cachine on the fly, this is slow!");
const QString TintLog =
    QStringLiteral("Using tint indicator image without cachine on the fly, this is slow! Implement caching in subclass");
const QString TintGloballyLog = QStringLiteral(">>>>>> TINT GLOBALLY");

// The colour tells the images apart, and different sides let a test see the frame follow the
// image.
Image solid(QColor color, int side)
{
    QImage bitmap(side, side, QImage::Format_ARGB32);
    bitmap.fill(color);
    return Image::fromQImage(bitmap);
}

// An accent that tints. Black is the opposite case in these tests: it leaves the picture plain, or
// inverted in the dark theme.
Color blue()
{
    return Color::colorWithDeviceRed(0, 0, 1, 1);
}

std::shared_ptr<KQImageItemIndicatorView> imageIndicator(const std::vector<Image>& images)
{
    auto indicator = KQImageItemIndicatorView::make();
    indicator->setImagesForLevels(images);
    return indicator;
}

}  // namespace

TEST(KQImageItemIndicatorViewTest, SetUpCentresANineByNineImageViewAndSetsNothingElse)
{
    auto indicator = KQImageItemIndicatorView::make(platform::Rect(0, 0, 21, 21));
    ASSERT_TRUE(indicator->imageView());
    EXPECT_EQ(indicator->imageView()->superview(), indicator);
    EXPECT_EQ(indicator->hiddenFromLevel(), 0);
    EXPECT_FALSE(indicator->accentColor());
    EXPECT_FALSE(indicator->invertForDarkTheme());
    // Layout has to run before the frame is read. Centring gives (21 - 9) / 2 = 6 on both axes.
    indicator->layoutSubtreeIfNeeded();
    EXPECT_EQ(indicator->imageView()->frame(), platform::Rect(6, 6, 9, 9));
}

TEST(KQImageItemIndicatorViewTest, EachLevelShowsItsImageAndDeeperLevelsTheLast)
{
    const std::vector<Image> images = {solid(Qt::red, 4), solid(Qt::green, 6), solid(Qt::blue, 8)};
    auto indicator = imageIndicator(images);
    indicator->setAccentColor(Color::blackColor());
    // Pairs of level and expected image index. With three images the index stops at 2, so levels 3
    // and 40 still show the last one.
    const std::pair<unsigned long, size_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {40, 2}};
    for (const auto& [level, index] : cases) {
        indicator->setLevel(level);
        EXPECT_TRUE(indicator->imageView()->image().isEqual(images[index])) << level;
        // Both the image view and the indicator around it take the size of the shown image, in
        // place of the nine by nine start size.
        const platform::Size size = images[index].size();
        EXPECT_EQ(indicator->imageView()->frame(), platform::Rect(0, 0, size.width, size.height));
        EXPECT_EQ(indicator->frame().size, size);
    }
}

TEST(KQImageItemIndicatorViewTest, UpdateFromTheItemShowsTheImageOfItsLevel)
{
    const std::vector<Image> images = {solid(Qt::red, 4), solid(Qt::green, 4)};
    auto indicator = imageIndicator(images);
    indicator->setAccentColor(Color::blackColor());
    // The level comes from the item, so no setLevel() call is needed here; the item's text sets
    // itemHasText().
    indicator->updateForItem(std::make_shared<FakeItem>(1, QStringLiteral("text")), nullptr);
    EXPECT_EQ(indicator->level(), 1u);
    EXPECT_TRUE(indicator->itemHasText());
    EXPECT_TRUE(indicator->imageView()->image().isEqual(images[1]));
}

TEST(KQImageItemIndicatorViewTest, WithoutImagesNothingIsShownAndNothingBreaks)
{
    auto indicator = KQImageItemIndicatorView::make();
    indicator->setAccentColor(Color::blackColor());
    // The theme is set with inversion off and again with it on, so both ways through the theme
    // change meet an empty image list. Level 3 then asks for an image where there is none.
    indicator->setTheme(KQThemeKindDark);
    indicator->setInvertForDarkTheme(true);
    indicator->setTheme(KQThemeKindDark);
    indicator->setLevel(3);
    EXPECT_FALSE(indicator->imageView()->image().isValid());
}

TEST(KQImageItemIndicatorViewTest, DarkThemeInvertsFromThePreparedListOrOnTheFly)
{
    const std::vector<Image> images = {solid(Qt::red, 4), solid(Qt::green, 4)};
    // Cyan and magenta are the complements of red and green, so the picture alone may not show
    // whether the prepared list was used. The missing log message does.
    const std::vector<Image> inverted = {solid(Qt::cyan, 4), solid(Qt::magenta, 4)};

    auto prepared = imageIndicator(images);
    prepared->setInvertedImagesForLevels(inverted);
    prepared->setAccentColor(Color::blackColor());
    prepared->setInvertForDarkTheme(true);
    LogCapture::clear();
    prepared->setTheme(KQThemeKindDark);
    prepared->setLevel(1);
    EXPECT_TRUE(prepared->imageView()->image().isEqual(inverted[1]));
    EXPECT_FALSE(LogCapture::contains(InvertLog));

    // A list of the wrong length is not used: the shown image is inverted and the slow path logged.
    auto unprepared = imageIndicator(images);
    unprepared->setInvertedImagesForLevels({inverted[0]});
    unprepared->setAccentColor(Color::blackColor());
    unprepared->setTheme(KQThemeKindDark);
    unprepared->setLevel(1);
    EXPECT_TRUE(unprepared->imageView()->image().isEqual(KQImageHelper::invertImage(images[1])));
    // Inversion is never switched on for this view, yet setLevel() inverts in the dark theme. The
    // flag governs what a theme change does, as the next test shows. The single message is from
    // setLevel(), since the prepared view logged none.
    EXPECT_EQ(LogCapture::count(InvertLog), 1);
}

TEST(KQImageItemIndicatorViewTest, ThemeChangeInvertsOnlyWhenAskedToAndBackInTheLightTheme)
{
    const std::vector<Image> images = {solid(Qt::red, 4)};
    auto indicator = imageIndicator(images);
    indicator->setAccentColor(Color::blackColor());
    indicator->setTheme(KQThemeKindDark);  // inversion for the dark theme is off
    EXPECT_TRUE(indicator->imageView()->image().isEqual(images[0]));
    // The picture is checked after the theme has been set again, not straight after the flag
    // changes.
    indicator->setInvertForDarkTheme(true);
    indicator->setTheme(KQThemeKindDark);
    EXPECT_TRUE(indicator->imageView()->image().isEqual(KQImageHelper::invertImage(images[0])));
    // The light theme brings back the original from the list; the inverted picture is not kept.
    indicator->setTheme(KQThemeKindLight);
    EXPECT_TRUE(indicator->imageView()->image().isEqual(images[0]));
}

TEST(KQImageItemIndicatorViewTest, AccentTintsTheShownImageAndKeepsItThroughThemeChanges)
{
    const std::vector<Image> images = {solid(Qt::red, 4)};
    auto indicator = imageIndicator(images);
    indicator->setInvertForDarkTheme(true);
    LogCapture::clear();
    indicator->setAccentColor(Color::blackColor());
    EXPECT_EQ(LogCapture::count(TintLog), 1);  // logged even when there is nothing to tint
    indicator->setLevel(0);
    // The expected tint is made from the plain image. Once an accent tints, the dark theme leaves
    // the picture alone even though inversion is switched on.
    const Image tinted = KQImageHelper::tintImage(images[0], blue());
    indicator->setAccentColor(blue());
    EXPECT_TRUE(indicator->imageView()->image().isEqual(tinted));
    indicator->setTheme(KQThemeKindDark);
    EXPECT_TRUE(indicator->imageView()->image().isEqual(tinted));
}

TEST(KQDashItemIndicatorViewTest, FirstDashIndicatorBuildsTheSharedImagesOnce)
{
    // The caches are filled when the first view is made, so this has to be read before make().
    EXPECT_TRUE(KQDashItemIndicatorView::caches().images.empty());
    auto first = KQDashItemIndicatorView::make();
    const auto& caches = KQDashItemIndicatorView::caches();
    ASSERT_EQ(caches.images.size(), 5u);
    ASSERT_EQ(caches.invertedImages.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(caches.images[i].size(), (platform::Size{72, 72}));
        EXPECT_TRUE(caches.images[i].isValid()) << i;
        EXPECT_TRUE(caches.invertedImages[i].isEqual(KQImageHelper::invertImage(caches.images[i]))) << i;
        // Compares each image with those before it, ten pairs in all, so an image loaded twice
        // under different levels would show up.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(caches.images[i].isEqual(caches.images[j])) << i << " " << j;
    }
    EXPECT_TRUE(first->invertForDarkTheme());

    // A second indicator takes the same images instead of loading them again.
    const Image before = caches.images[0];
    auto second = KQDashItemIndicatorView::make();
    EXPECT_EQ(second->images().size(), 5u);
    // Compares buffer addresses, not pixels: copies of an implicitly shared Qt container point to
    // the same data, while a fresh load would have its own. Holding the earlier copy keeps that
    // buffer alive, so its address cannot be reused.
    EXPECT_EQ(second->images()[0].representations().constData(), before.representations().constData());
}

TEST(KQDashItemIndicatorViewTest, DeepLevelsShowTheFifthImage)
{
    auto indicator = KQDashItemIndicatorView::make();
    indicator->setAccentColor(Color::blackColor());
    indicator->setLevel(4);
    const Image atFour = indicator->imageView()->image();
    indicator->setLevel(7);
    EXPECT_TRUE(indicator->imageView()->image().isEqual(atFour));
    EXPECT_TRUE(atFour.isEqual(KQDashItemIndicatorView::caches().images[4]));
    // The image index stops at 4, but the accessibility label still names the real level.
    EXPECT_EQ(indicator->imageView()->accessibilityLabel(), QStringLiteral("Level 7"));
}

TEST(KQDashItemIndicatorViewTest, BlackAccentInvertsForDarkAndAnAccentTintsInEitherTheme)
{
    auto indicator = KQDashItemIndicatorView::make();
    indicator->setAccentColor(Color::blackColor());
    indicator->setTheme(KQThemeKindDark);
    indicator->setLevel(2);
    const auto& caches = KQDashItemIndicatorView::caches();
    EXPECT_TRUE(indicator->imageView()->image().isEqual(caches.invertedImages[2]));

    indicator->setAccentColor(blue());
    // The tint is built from the plain image, not the inverted one, which is why the same picture
    // is right in both themes.
    const Image blueTwo = KQImageHelper::tintImage(caches.images[2], blue());
    EXPECT_TRUE(indicator->imageView()->image().isEqual(blueTwo));
    indicator->setTheme(KQThemeKindLight);
    EXPECT_TRUE(indicator->imageView()->image().isEqual(blueTwo));
    indicator->setTheme(KQThemeKindDark);
    // Setting the level again picks the image anew, so this checks that the choice by level also
    // prefers the tint over the inverted image in the dark theme.
    indicator->setLevel(2);
    EXPECT_TRUE(indicator->imageView()->image().isEqual(blueTwo));
}

TEST(KQDashItemIndicatorViewTest, TintIsRebuiltOnlyWhenTheAccentChanges)
{
    auto a = KQDashItemIndicatorView::make();
    auto b = KQDashItemIndicatorView::make();
    LogCapture::clear();
    a->setAccentColor(blue());
    b->setAccentColor(blue());
    a->setLevel(1);
    b->setLevel(3);
    // Two views with the same accent cause one rebuild: the first call fills the shared tint and
    // records its colour, and the second finds that colour already there.
    EXPECT_EQ(LogCapture::count(TintGloballyLog), 1);
    EXPECT_FALSE(LogCapture::contains(TintLog));  // the shared tint replaces the slow one
    ASSERT_TRUE(KQDashItemIndicatorView::caches().tintColor);
    EXPECT_EQ(*KQDashItemIndicatorView::caches().tintColor, blue());

    const Color red = Color::colorWithDeviceRed(1, 0, 0, 1);
    // A different colour rebuilds the shared tint, and this view shows the red version of level 3
    // without another setLevel() call.
    b->setAccentColor(red);
    EXPECT_EQ(LogCapture::count(TintGloballyLog), 2);
    EXPECT_TRUE(b->imageView()->image().isEqual(
        KQImageHelper::tintImage(KQDashItemIndicatorView::caches().images[3], red)));
}

TEST(KQDashItemIndicatorViewTest, WithoutAnAccentAnotherWindowsTintIsNotShown)
{
    auto tinted = KQDashItemIndicatorView::make();
    tinted->setAccentColor(blue());
    auto fresh = KQDashItemIndicatorView::make();
    // The first view's rebuild has been logged by now. Clearing here means the last check covers
    // just the view without an accent, which has to show the plain image although a blue tint is
    // in the caches.
    LogCapture::clear();
    fresh->setLevel(1);
    EXPECT_TRUE(fresh->imageView()->image().isEqual(KQDashItemIndicatorView::caches().images[1]));
    EXPECT_FALSE(LogCapture::contains(TintGloballyLog));
}

// Two tests in a row: the second must find the caches of a fresh process.
TEST(KQDashItemIndicatorViewTest, CachesStartEmptyInEveryTestA)
{
    EXPECT_TRUE(KQDashItemIndicatorView::caches().images.empty());
    EXPECT_FALSE(KQDashItemIndicatorView::caches().tintColor);
    // Leaves images and a tint behind on purpose. The caches belong to the class, so they outlast
    // this temporary view unless they are reset between tests.
    KQDashItemIndicatorView::make()->setAccentColor(blue());
}

TEST(KQDashItemIndicatorViewTest, CachesStartEmptyInEveryTestB)
{
    EXPECT_TRUE(KQDashItemIndicatorView::caches().images.empty());
    EXPECT_FALSE(KQDashItemIndicatorView::caches().tintColor);
    // Fills the caches as test A does, so the pair also works when the tests run in the opposite
    // order.
    KQDashItemIndicatorView::make()->setAccentColor(blue());
}
