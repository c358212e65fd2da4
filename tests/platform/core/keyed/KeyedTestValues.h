#pragma once

#include "platform/core/base/Value.h"

#include <string>
#include <vector>

namespace kqtest {

struct KeyedCase {
    std::string name;
    platform::Value value;
};

// One value of every kind the archives hold, each number kind, strings,
// containers, rich text; shared by the round-trip table and the structure check.
std::vector<KeyedCase> keyedRoundTripCases();
std::vector<platform::Value> keyedRoundTripValues();

// A document dictionary with the given number of items, shaped like the
// ones the document writes.
platform::Value documentDictionary(int items);

}  // namespace kqtest
