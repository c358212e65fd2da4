#pragma once

#include "platform/core/base/Value.h"

#include <QString>

// The ten built-in themes. Each theme is a dictionary: "name" (string),
// "themeColor" (unsigned number, the theme kind), "accentColor" (colour,
// black for none) and "oddRowBackground" (colour of rows at odd positions).
class KQThemesRepository {
public:
    // The same array for the whole process, in the order themes are offered.
    static const platform::Array& themes();
    // Exact, case-sensitive lookup; null when no theme has that name.
    static const platform::Dictionary* themeNamed(const QString& name);
    static const platform::Dictionary& fallbackThemeLight();
    static const platform::Dictionary& fallbackThemeDark();

    KQThemesRepository() = delete;
};
