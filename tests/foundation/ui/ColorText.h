#pragma once

#include "foundation/KQColorHelper.h"

// A colour from its "#rrggbb" text, as the views under test make theirs.
inline platform::Color hex(const char* text)
{
    return KQColorHelper::colorFromHexadecimalValue(QString::fromLatin1(text));
}
