/*
 * Builds the table of theme dictionaries on first use and answers name lookups by scanning it. The
 * two fallback getters use the same lookup, so what they and themeNamed return points into that
 * one table and stays valid as long as it does.
 */
#include "foundation/KQThemesRepository.h"

#include "foundation/KQColorHelper.h"
#include "foundation/KQTheming.h"
#include "platform/core/base/Assert.h"
#include "platform/core/text/Color.h"

using platform::Array;
using platform::Color;
using platform::Dictionary;
using platform::Value;

namespace {

Dictionary theme(const char* name, KQThemeKind kind, const Color& accent, const Color& oddRowBackground)
{
    return Dictionary{
        {QStringLiteral("name"), QString::fromLatin1(name)},
        {QStringLiteral("themeColor"), Value(kind)},
        {QStringLiteral("accentColor"), Value(accent)},
        {QStringLiteral("oddRowBackground"), Value(oddRowBackground)},
    };
}

Color hex(const char* text)
{
    return KQColorHelper::colorFromHexadecimalValue(QString::fromLatin1(text));
}

Array makeThemes()
{
    // Stands for "no accent": KQAppearanceManager::setAccentColor compares against this same
    // colour and then uses the theme's own line colour.
    const Color black = Color::blackColor();
    // Fully transparent, so rows look alike at every position.
    const Color clear = Color::colorWithDeviceWhite(1.0, 0.0);
    // The names double as lookup keys and the first match wins, so each must stay unique.
    return Array{
        theme("Minimal light", KQThemeKindLight, black, clear),
        theme("Minimal dark", KQThemeKindDark, black, clear),
        theme("Light alternating", KQThemeKindLight, black, hex("#efefef")),
        theme("Air", KQThemeKindLight, black, hex("#eaf4fe")),
        theme("Beach", KQThemeKindLight, hex("#19A5C7"), hex("#fff4ec")),
        theme("Purple", KQThemeKindLight, hex("#0e00be"), hex("#d8d8f8")),
        theme("Solar", KQThemeKindDark, hex("#96ad00"), hex("#002b36")),
        theme("Situation", KQThemeKindDark, hex("#f40000"), hex("#2a0e17")),
        theme("Amber", KQThemeKindDark, hex("#ffe615"), hex("#33240b")),
        theme("Experimental", KQThemeKindDark, hex("#9437ff"), hex("#1b2a38")),
    };
}

}  // namespace

const Array& KQThemesRepository::themes()
{
    // A function-local static is initialised once, even with several threads calling, and not
    // before the first call.
    static const Array table = makeThemes();
    return table;
}

const Dictionary* KQThemesRepository::themeNamed(const QString& name)
{
    for (const Value& theme : themes()) {
        // An empty name is refused outright and gives null, as an unknown one does.
        if (theme[QStringLiteral("name")].string() == name && !name.isEmpty())
            return &theme.dictionary();
    }
    return nullptr;
}

const Dictionary& KQThemesRepository::fallbackThemeLight()
{
    // This text must match the table entry letter for letter; renaming the entry there leaves
    // nothing to dereference below.
    const Dictionary* theme = themeNamed(QStringLiteral("Minimal light"));
    KQ_ASSERT(theme, "Built-in light theme");
    return *theme;
}

const Dictionary& KQThemesRepository::fallbackThemeDark()
{
    // Tied to the table entry's name in the same way as the light fallback.
    const Dictionary* theme = themeNamed(QStringLiteral("Minimal dark"));
    KQ_ASSERT(theme, "Built-in dark theme");
    return *theme;
}
