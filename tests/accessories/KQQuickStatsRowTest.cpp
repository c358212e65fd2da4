/*
 * Checks a row of statistics icons and values: positions, fonts, colours, counts, and the bar in
 * which statistics are switched on and off. The fixture loads the controller's view and then
 * attaches a fake editor with two items, whose texts give the expected counts. Tests activate
 * statistics by name, let the controller count and lay out, and read the result from one flat list
 * in which a value field and its icon alternate. Toggle buttons and hover events go through the
 * same controller, so their effect is read from the same row.
 */
#include "FakeQuickStatsEditor.h"

#include "accessories/KQEditorAccessoryView.h"
#include "accessories/KQQuickStatsView.h"
#include "accessories/KQQuickStatsViewController.h"
#include "foundation/KQImageHelper.h"
#include "platform/core/graphics/ImageRep.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/Event.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Color;
using platform::TextField;

namespace {

class QuickStatsRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::VirtualClock::install();
        editor = std::make_shared<FakeQuickStatsEditor>();
        // The expected counts rest on these texts: 2 items, and 2 + 2 + 3 = 7 words, with the
        // third argument of the second item included.
        editor->add(QStringLiteral("Buy milk"), 0, QString(), true);
        editor->add(QStringLiteral("Call Bob"), 1, QStringLiteral("at 5 pm"));
        stats = KQQuickStatsViewController::make();
        // Called for its effect: it loads the view, so the row and its buttons exist before the
        // editor is set.
        stats->view();
        stats->setEditor(editor);
    }

    // The names replace the active statistics and are not added to them: the spacing test passes
    // one list after another and expects just the latest, in its order.
    void activate(const QStringList& names)
    {
        stats->addStatsFromArray(names);
        stats->updateAllStats();
    }

    // Statistic i has its value at 2 * i and its icon at 2 * i + 1. The static casts here and in
    // icon() check nothing, so both depend on that order and on i being an active statistic.
    std::shared_ptr<TextField> field(qsizetype i) const
    {
        return std::static_pointer_cast<TextField>(stats->statsElements()[size_t(2 * i)]);
    }
    std::shared_ptr<platform::ImageView> icon(qsizetype i) const
    {
        return std::static_pointer_cast<platform::ImageView>(stats->statsElements()[size_t(2 * i + 1)]);
    }

    static QImage bitmapOf(const platform::Image& image) { return image.representations().value(0).bitmap(); }
    // Where an image is most opaque.
    static QPoint firstInkAt(const platform::Image& image)
    {
        const QImage bitmap = bitmapOf(image);
        // Starts at the top left pixel, and the strict comparison keeps the first of equally
        // opaque pixels. A fully transparent image therefore gives {0, 0}, which the alpha check
        // in the colour test would catch.
        QPoint best;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (qAlpha(bitmap.pixel(x, y)) > qAlpha(bitmap.pixel(best)))
                    best = {x, y};
        return best;
    }

    std::shared_ptr<FakeQuickStatsEditor> editor;
    std::shared_ptr<KQQuickStatsViewController> stats;
};

TEST_F(QuickStatsRowTest, EmptyRowShowsOnlyTheAddButtonAtTwelveWhileHovered)
{
    activate({});
    auto add = stats->addStatButton();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->frame().origin, (platform::Point{12, 0}));
    // With no statistics the list holds just the place of the add button.
    EXPECT_EQ(stats->statsPositions(), std::vector<float>{12});
    EXPECT_TRUE(add->isHidden());
    EXPECT_EQ(add->image().name(), "moreButton");

    auto row = stats->statsView();
    // The add button follows the hover state of the row, not of its own small area, so the event
    // goes to the row view.
    row->mouseEntered(platform::Event::mouse(platform::EventType::MouseEntered, {5, 5}));
    EXPECT_FALSE(add->isHidden());
    row->mouseExited(platform::Event::mouse(platform::EventType::MouseExited, {5, 5}));
    EXPECT_TRUE(add->isHidden());
}

TEST_F(QuickStatsRowTest, RowSpacingTightensFromFourStatistics)
{
    // The gap after an icon is added, while valueToIcon and valueToAdd are subtracted: the next
    // icon and the add button overlap the end of the value field before them.
    struct Case {
        QStringList names;
        double iconToValue, valueToIcon, valueToAdd;
    };
    const Case cases[] = {
        {{"items"}, 2, 2, 3},
        {{"items", "chars", "checked"}, 2, 2, 3},
        {{"items", "layers", "chars", "words"}, 1, 5, 4},
        {KQQuickStatsViewController::avilableStatsNames(), 1, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(',').toStdString());
        // The same controller goes through the four cases, so the elements of one case must be
        // gone before the next is checked.
        activate(c.names);
        std::vector<float> positions;
        // With one statistic the icon stands at 8, its value at 8 + 16 + 2 = 26 and the add button
        // at 26 + width - 3. With four, the second icon stands at 8 + 16 + 1 + width - 5 = 20 +
        // width.
        double x = 8;
        for (qsizetype i = 0; i < c.names.size(); ++i) {
            if (i > 0)
                x -= c.valueToIcon;
            EXPECT_EQ(icon(i)->frame(), (platform::Rect{x, 5, 16, 16})) << i;
            EXPECT_EQ(icon(i)->superview(), stats->statsView());
            // Accessibility order is the reverse of the list order: the icon comes before its
            // value, as it does on screen.
            EXPECT_EQ(icon(i)->accessibilityIndex(), 2 * i);
            EXPECT_EQ(icon(i)->accessibilityLabel(), c.names[i]);
            EXPECT_EQ(icon(i)->image().size(), (platform::Size{16, 16}));
            positions.push_back(float(x));
            x += 16 + c.iconToValue;
            const platform::Rect frame = field(i)->frame();
            EXPECT_EQ(frame.origin, (platform::Point{x, 0})) << i;
            EXPECT_EQ(frame.height(), 18);
            EXPECT_GT(frame.width(), 0);
            // Widths are rounded up to whole numbers. This keeps the positions whole too, so they
            // can be compared exactly although some are float and others double.
            EXPECT_EQ(frame.width(), std::ceil(frame.width()));
            EXPECT_EQ(field(i)->accessibilityIndex(), 2 * i + 1);
            x += frame.width();
        }
        x -= c.valueToAdd;
        EXPECT_EQ(stats->addStatButton()->frame().origin, (platform::Point{x, 0}));
        // The add button closes the list, which so has one entry more than there are statistics.
        positions.push_back(float(x));
        EXPECT_EQ(stats->statsPositions(), positions);
    }
}

TEST_F(QuickStatsRowTest, ValueFieldsAreStaticLabelsInHelveticaNeue)
{
    activate({"words"});
    auto words = field(0);
    EXPECT_FALSE(words->isBezeled());
    EXPECT_FALSE(words->drawsBackground());
    EXPECT_FALSE(words->isEditable());
    EXPECT_FALSE(words->isSelectable());
    EXPECT_EQ(words->font().fontName(), "Helvetica Neue");
    EXPECT_EQ(words->font().pointSize(), 13.5);
    EXPECT_EQ(words->stringValue(), "7");
}

TEST_F(QuickStatsRowTest, ThemeAndAccentColourTheRow)
{
    const QStringList names{"items", "time"};
    activate(names);
    const Color accent = Color::colorWithDeviceRed(0.9, 0.2, 0.1, 1);
    enum class Ink { Plain, Inverted, Tinted };
    struct Case {
        KQThemeKind theme;
        Color accent;
        Color text;
        double alpha;
        Ink ink;
    };
    // Black as accent means no tint: the theme then picks black or white text, the row is dimmed
    // to 0.38, and a dark theme inverts the icons. With another accent the text and icons take
    // that colour at full opacity, whichever theme is set.
    const Case cases[] = {
        {KQThemeKindLight, Color::blackColor(), Color::blackColor(), 0.38, Ink::Plain},
        {KQThemeKindDark, Color::blackColor(), Color::whiteColor(), 0.38, Ink::Inverted},
        {KQThemeKindDark, accent, accent, 1.0, Ink::Tinted},
        {KQThemeKindLight, accent, accent, 1.0, Ink::Tinted},
    };
    // Theme and accent are changed on one row that is already filled, so its fields and icons must
    // be recoloured without activating the statistics again.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << " accent " << c.accent.description().toStdString());
        stats->setTheme(c.theme);
        stats->setAccentColor(c.accent);
        EXPECT_EQ(stats->currentTheme(), c.theme);
        EXPECT_EQ(stats->currentAccentColor(), c.accent);
        EXPECT_NEAR(stats->statsView()->alphaValue(), c.alpha, 1e-6);
        for (qsizetype i = 0; i < names.size(); ++i) {
            EXPECT_EQ(field(i)->textColor(), c.text);
            const platform::Image named = *platform::Image::named(names[i]);
            // Colours are compared at the most opaque pixel, since a nearly transparent one holds
            // too little colour to tell the three kinds of ink apart.
            const QPoint at = firstInkAt(named);
            const QColor plain = bitmapOf(named).pixelColor(at);
            // Inverting turns each channel into 255 minus its value, so black becomes white. The
            // tinted case expects the accent itself, whatever the icon's own colour was.
            const QColor expected = c.ink == Ink::Plain      ? plain
                                    : c.ink == Ink::Inverted ? QColor(255 - plain.red(), 255 - plain.green(),
                                                                      255 - plain.blue())
                                                             : QColor::fromRgbF(0.9f, 0.2f, 0.1f);
            const QColor ink = bitmapOf(icon(i)->image()).pixelColor(at);
            ASSERT_GT(plain.alpha(), 100);
            // The tolerance of 4 steps leaves room for rounding in the image conversions.
            EXPECT_NEAR(ink.red(), expected.red(), 4) << names[i].toStdString();
            EXPECT_NEAR(ink.green(), expected.green(), 4);
            EXPECT_NEAR(ink.blue(), expected.blue(), 4);
        }
    }
}

TEST_F(QuickStatsRowTest, ViewLoadDimsTheRowAndLabelsTheConfigurationBar)
{
    // Has no editor and no statistics, so what is checked here comes from loading the view alone.
    auto fresh = KQQuickStatsViewController::make();
    fresh->view();
    EXPECT_NEAR(fresh->statsView()->alphaValue(), 0.38, 1e-6);
    EXPECT_EQ(fresh->currentAccentColor(), Color::blackColor());
    EXPECT_EQ(fresh->statsView()->quickStatsController(), fresh);
    EXPECT_TRUE(fresh->addStatButton()->isHidden());
    ASSERT_NE(fresh->addStatsView(), nullptr);
    EXPECT_EQ(fresh->addStatsView()->accessibilityLabel(), "Configure active statistics");
    EXPECT_EQ(fresh->addStatsView()->longevity(), KQAccessoryViewLongevity::UntilItemActivation);
    ASSERT_NE(fresh->statsView()->mousetrackingarea(), nullptr);
    // Exactly one tracking area, as a second would report the same hover twice.
    EXPECT_EQ(fresh->statsView()->trackingAreas().size(), 1u);
}

TEST_F(QuickStatsRowTest, ToggleButtonsActivateCountAndSwapTheirImages)
{
    activate({"items"});
    const QStringList names = KQQuickStatsViewController::avilableStatsNames();
    // The images tell the state: the name of the statistic with "_active" or "_inactive" after it.
    // The fixture has switched on none itself, so "items" is the single active one.
    for (const QString& name : names)
        EXPECT_EQ(stats->toggleButtonForStat(name)->image().name(),
                  name == "items" ? QStringLiteral("items_active") : name + QStringLiteral("_inactive"));

    auto words = stats->toggleButtonForStat("words");
    ASSERT_TRUE(words->sendAction());
    EXPECT_EQ(stats->statsTypeArray(), (QStringList{"items", "words"}));
    // No updateAllStats() call comes before this, so switching a statistic on must also count it.
    EXPECT_EQ(field(1)->stringValue(), "7");
    EXPECT_EQ(field(0)->stringValue(), "2");
    EXPECT_EQ(words->image().name(), "words_active");

    ASSERT_TRUE(words->sendAction());
    EXPECT_EQ(stats->statsTypeArray(), (QStringList{"items"}));
    EXPECT_EQ(words->image().name(), "words_inactive");
    EXPECT_EQ(stats->statsElements().size(), 2u);
    // The icon and value of "items", plus the add button.
    EXPECT_EQ(stats->statsView()->subviews().size(), 3u) << "the removed icon and value leave the row";
}

TEST_F(QuickStatsRowTest, ConfigurationBarIsShownOnceAndClosedByDone)
{
    stats->pushConfigureStats(nullptr);
    // The bar is already open, so the second call must not ask the editor to show it again.
    stats->pushConfigureStats(nullptr);
    EXPECT_EQ(editor->calls, QStringList{"show 1"});
    EXPECT_EQ(editor->bottomView, stats->addStatsView());
    ASSERT_TRUE(stats->doneButton()->sendAction());
    EXPECT_EQ(editor->calls, (QStringList{"show 1", "remove 1"}));
    EXPECT_EQ(editor->bottomView, nullptr);
}

TEST_F(QuickStatsRowTest, MovingOverTheRowOpensNoDetailsPopover)
{
    activate({"items", "layers"});
    auto row = stats->statsView();
    row->mouseEntered(platform::Event::mouse(platform::EventType::MouseEntered, {10, 5}));
    row->mouseMoved(platform::Event::mouse(platform::EventType::MouseMoved, {30, 5}));
    // Called directly as well, so the result does not depend on whether the hover events alone
    // would have led here.
    stats->displayDetailsPopoverAtPositionX(20);
    EXPECT_EQ(stats->statsDetailPopover(), nullptr);
}

}  // namespace
