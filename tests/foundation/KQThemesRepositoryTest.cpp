/*
 * Pins the theme table, the lookup by name and the item text colour. The table test compares the
 * entries position by position with a literal list, so a change of order, key order, value type or
 * colour shows up under the theme's name. The lookup test then compares addresses, so a found
 * theme has to be the entry inside the shared array and not an equal copy.
 */
#include "foundation/KQThemesRepository.h"

#include "foundation/KQColorHelper.h"
#include "foundation/KQThemeHelper.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::Dictionary;
using platform::NumberKind;
using platform::Value;

namespace {

Color hex(const char* text)
{
    return KQColorHelper::colorFromHexadecimalValue(QString::fromLatin1(text));
}

TEST(KQThemesRepositoryTest, TableHoldsTheTenThemesInOrderWithKindsAndColors)
{
    const Color black = Color::blackColor();
    const Color clear = Color::colorWithDeviceWhite(1.0, 0.0);
    struct Expected {
        const char* name;
        unsigned long kind;
        Color accent;
        Color oddRow;
    };
    const std::vector<Expected> expected{
        {"Minimal light", 0, black, clear},
        {"Minimal dark", 1, black, clear},
        {"Light alternating", 0, black, hex("#efefef")},
        {"Air", 0, black, hex("#eaf4fe")},
        {"Beach", 0, hex("#19A5C7"), hex("#fff4ec")},
        {"Purple", 0, hex("#0e00be"), hex("#d8d8f8")},
        {"Solar", 1, hex("#96ad00"), hex("#002b36")},
        {"Situation", 1, hex("#f40000"), hex("#2a0e17")},
        {"Amber", 1, hex("#ffe615"), hex("#33240b")},
        {"Experimental", 1, hex("#9437ff"), hex("#1b2a38")},
    };

    // Bound by reference, because the addresses of the entries matter to callers that keep a
    // pointer from a lookup.
    const platform::Array& themes = KQThemesRepository::themes();
    // A different count must stop the test here, since the loop below indexes the table by the
    // size of the expected list.
    ASSERT_EQ(themes.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const Value& theme = themes[qsizetype(i)];
        EXPECT_EQ(theme.dictionary().allKeys(),
                  (QStringList{"name", "themeColor", "accentColor", "oddRowBackground"}));
        EXPECT_EQ(theme["name"].string(), QString::fromLatin1(expected[i].name));
        // Fatal, like the two colour checks below, because the next lines dereference the result.
        ASSERT_TRUE(theme["themeColor"].number());
        EXPECT_TRUE(theme["themeColor"].number()->isUnsigned());
        EXPECT_EQ(theme["themeColor"].unsignedLongLongValue(), expected[i].kind);
        ASSERT_TRUE(theme["accentColor"].as<Color>());
        EXPECT_EQ(*theme["accentColor"].as<Color>(), expected[i].accent);
        ASSERT_TRUE(theme["oddRowBackground"].as<Color>());
        EXPECT_EQ(*theme["oddRowBackground"].as<Color>(), expected[i].oddRow);
    }
    EXPECT_EQ(clear.alphaComponent(), 0.0);
}

TEST(KQThemesRepositoryTest, ThemesIsTheSameArrayOnEveryCall)
{
    // Equal contents would not be enough: both calls must give one address.
    EXPECT_EQ(&KQThemesRepository::themes(), &KQThemesRepository::themes());
}

TEST(KQThemesRepositoryTest, LookupByNameIsExactAndCaseSensitive)
{
    struct Case {
        QString name;
        const Value* expected;
    };
    const platform::Array& themes = KQThemesRepository::themes();
    // The misses differ from a theme name by case or by one trailing space, or are empty or null;
    // each must give a null pointer.
    const std::vector<Case> cases{
        {"Minimal light", &themes[0]},
        {"Experimental", &themes[9]},
        {"minimal light", nullptr},
        {"Minimal light ", nullptr},
        {"", nullptr},
        {QString(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Dictionary* found = KQThemesRepository::themeNamed(c.name);
        EXPECT_EQ(found, c.expected ? &c.expected->dictionary() : nullptr);
    }
    EXPECT_EQ(KQThemesRepository::fallbackThemeLight().value("name").string(), "Minimal light");
    EXPECT_EQ(KQThemesRepository::fallbackThemeDark().value("name").string(), "Minimal dark");
}

TEST(KQThemeHelperTest, ItemTextIsWhiteOnlyForTheDarkKind)
{
    EXPECT_EQ(KQThemeHelper::itemTextColorForThemeColor(0), Color::blackColor());
    EXPECT_EQ(KQThemeHelper::itemTextColorForThemeColor(1), Color::whiteColor());
    // A kind that is neither 0 nor 1 is treated like the light one, so the text stays black.
    EXPECT_EQ(KQThemeHelper::itemTextColorForThemeColor(2), Color::blackColor());
}

}  // namespace
