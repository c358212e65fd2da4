/*
 * Drives the appearance manager through its setters and reads the result from the boxes it styles.
 * A box is either registered, after which theme, accent and line colour changes reach it, or
 * styled once without being kept. Several setters write the same line colour, so the last call
 * decides and the tests depend on the order of their calls. The last test needs no manager: it
 * writes the global interface style and reads back the dark mode flag.
 */
#include "foundation/ui/KQAppearanceManager.h"

#include "tests/foundation/ui/ColorText.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/controls/Box.h"

#include <gtest/gtest.h>

using platform::Box;
using platform::Color;
using platform::Rect;

namespace {

// A box subclass: the manager must refuse it.
class FancyBox : public Box {
public:
    using Box::Box;
    // A different class name is what sets this type apart, since a cast to Box would succeed for
    // it too.
    QString className() const override { return QStringLiteral("KQFancyBox"); }
};

// Styling squeezes the height to 1 and keeps the width, so a box made 300 by 8 ends as 300 by 1.
// The origin is not compared.
void expectStyledLine(const Box& box, double width, const Color& color)
{
    EXPECT_EQ(box.frame().size, (platform::Size{width, 1}));
    EXPECT_EQ(box.boxType(), platform::BoxType::Custom);
    EXPECT_EQ(box.borderWidth(), 1);
    EXPECT_EQ(box.borderColor(), color);
}

TEST(KQAppearanceManagerTest, StartsLightWithABlackAccentAndNoBoxes)
{
    KQAppearanceManager manager;
    EXPECT_EQ(manager.currentTheme(), KQThemeKindLight);
    EXPECT_EQ(manager.currentAccentColor(), Color::blackColor());
    EXPECT_EQ(manager.lineColor(), hex("#bbbdcc"));
    EXPECT_TRUE(manager.managedNSBoxes().empty());
}

// With a black accent the kind picks the line colour; with another accent the accent itself is the
// line, whatever the kind. Kind 3 is no known kind and gets the light line.
TEST(KQAppearanceManagerTest, LineColourByKindAndAccent)
{
    struct Case {
        KQThemeKind kind;
        std::optional<const char*> accent;  // none: black
        const char* line;
    };
    const Case cases[] = {
        {0, std::nullopt, "#bbbdcc"},
        {1, std::nullopt, "#4d4d4d"},
        {3, std::nullopt, "#bbbdcc"},
        {0, "#96ad00", "#96ad00"},
        {1, "#96ad00", "#96ad00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        KQAppearanceManager manager;
        auto box = std::make_shared<Box>(Rect(10, 20, 300, 8));
        ASSERT_TRUE(manager.registerObject(box));
        // The theme goes first, because a theme change puts the line back to the kind's colour. In
        // the other order the two accent cases would end on the kind's grey.
        manager.setTheme(c.kind);
        manager.setAccentColor(c.accent ? hex(*c.accent) : Color::blackColor());
        EXPECT_EQ(manager.currentTheme(), c.kind);
        EXPECT_EQ(manager.lineColor(), hex(c.line));
        expectStyledLine(*box, 300, hex(c.line));
    }
}

// The line colour is what was set last, not a mix: the theme change drops the accent's line, and a
// direct line colour then replaces the kind's. Two boxes show that a change reaches more than the
// first one registered.
TEST(KQAppearanceManagerTest, AThemeChangeAfterAnAccentGoesBackToTheKindsLine)
{
    KQAppearanceManager manager;
    auto first = std::make_shared<Box>(Rect(0, 0, 120, 5));
    auto second = std::make_shared<Box>(Rect(0, 40, 80, 1));
    manager.registerObject(first);
    manager.registerObject(second);
    manager.setAccentColor(hex("#96ad00"));
    EXPECT_EQ(manager.currentAccentColor(), hex("#96ad00"));
    expectStyledLine(*first, 120, hex("#96ad00"));
    expectStyledLine(*second, 80, hex("#96ad00"));

    manager.setTheme(KQThemeKindDark);
    expectStyledLine(*first, 120, hex("#4d4d4d"));
    expectStyledLine(*second, 80, hex("#4d4d4d"));

    manager.setLineColorHex(QStringLiteral("#123456"));
    expectStyledLine(*second, 80, hex("#123456"));
}

TEST(KQAppearanceManagerTest, OnlyObjectsOfExactlyTheBoxClassAreTaken)
{
    KQAppearanceManager manager;
    auto fancy = std::make_shared<FancyBox>(Rect(0, 0, 50, 9));
    EXPECT_FALSE(manager.registerObject(fancy));
    // A refusal must also leave the object as it was, hence the old height of 9 and the box type
    // below.
    EXPECT_FALSE(manager.updateAppearanceOfUIElement(fancy));
    EXPECT_EQ(fancy->frame().size.height, 9);
    EXPECT_EQ(fancy->boxType(), platform::BoxType::Primary);

    EXPECT_FALSE(manager.registerObject(nullptr));
    EXPECT_FALSE(manager.registerObject(std::make_shared<platform::View>(Rect(0, 0, 5, 5))));
    EXPECT_TRUE(manager.managedNSBoxes().empty());

    auto box = std::make_shared<Box>(Rect(0, 0, 50, 9));
    // Styling once does not register: the box takes the current line, but the managed list stays
    // empty.
    EXPECT_TRUE(manager.updateAppearanceOfUIElement(box));
    expectStyledLine(*box, 50, hex("#bbbdcc"));
    EXPECT_TRUE(manager.managedNSBoxes().empty());
}

TEST(KQAppearanceManagerTest, ProcessWideConstants)
{
    EXPECT_FLOAT_EQ(KQAppearanceManager::alphaGreyUI(), 0.38f);
    EXPECT_FLOAT_EQ(KQAppearanceManager::alphaGreyUIInactive(), 0.19f);
    EXPECT_EQ(KQAppearanceManager::editorOverlayUIColor(), hex("#1b9ffc"));
}

// The style has to be a string equal to "dark" as a whole, in whatever case: "DARK" counts, while
// "darker", a number or no value at all does not.
TEST(KQAppearanceManagerTest, DarkModeComesFromTheGlobalInterfaceStyle)
{
    struct Case {
        std::optional<platform::Value> style;
        bool dark;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {platform::Value(QStringLiteral("Dark")), true},
        {platform::Value(QStringLiteral("dark")), true},
        {platform::Value(QStringLiteral("DARK")), true},
        {platform::Value(QStringLiteral("Light")), false},
        {platform::Value(QStringLiteral("darker")), false},
        {platform::Value(1), false},
    };
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style ? c.style->description().toStdString() : "absent");
        // An absent style is written as an empty Value, which also clears what an earlier case
        // left in these shared defaults.
        defaults.setGlobalDomainObject(c.style.value_or(platform::Value()), QStringLiteral("AppleInterfaceStyle"));
        EXPECT_EQ(KQAppearanceManager::darkModeEnabled(), c.dark);
    }
}

}  // namespace
