#pragma once

#include "platform/core/base/Value.h"

// Turns lines of plain text into outline item texts, levels and check states.
// Stateless; the three operations are independent of each other.
class KQPlaintextImporter {
public:
    // Each takes an array of line strings and answers a new array of the same
    // length and order (empty for an empty input).
    static platform::Array itemTextsFromPlainTextStrings(const platform::Array& lines);
    static platform::Array itemLevelsFromPlainTextStrings(const platform::Array& lines);
    static platform::Array itemCheckedFromPlainTextStrings(const platform::Array& lines);

    // Leading whitespace (spaces and tabs count one each) before the first
    // other character; 0 for an empty or whitespace-only line.
    static int indentationWidth(const QString& line);
};
