#pragma once

#include "platform/core/base/Value.h"

// The categories of one document and their colours.
class KQCategoriesViewController {
public:
    // The built-in colour scheme table: a new array of the eight colour scheme
    // entries, each [scheme name, [colour texts]], always the same.
    static platform::Array colorSchemes();
};
