#pragma once

#include "platform/core/text/Color.h"

// The family of a theme: 0 light, 1 dark. Receivers treat 1 as dark and every
// other value as light.
using KQThemeKind = unsigned long;

constexpr KQThemeKind KQThemeKindLight = 0;
constexpr KQThemeKind KQThemeKindDark = 1;

// Implemented by every object that follows the editor's theme. The accent is
// black for themes without an accent of their own.
//
// A class that also keeps one kind for all its instances offers it as static
// setClassTheme(kind) and classTheme(): a static member cannot share the
// instance operations' names and signature.
class KQTheming {
public:
    virtual ~KQTheming() = default;

    virtual void setTheme(KQThemeKind theme) = 0;
    virtual void setAccentColor(const platform::Color& color) = 0;
    virtual KQThemeKind currentTheme() const = 0;
    virtual platform::Color currentAccentColor() const = 0;
};
