#pragma once

#include "foundation/KQColorHelper.h"

// A colour from its "#RRGGBB" text, as the application makes them.
inline platform::Color hex(const char* text)
{
    return KQColorHelper::colorFromHexadecimalValue(QString::fromLatin1(text));
}
