#pragma once

#include "platform/ui/tables/IndexSet.h"

namespace platform {

// One structural call a table received, as it keeps them for inspection:
// tests (and the editor's) pin how many inserts, removes and moves a
// change produced.
struct TableUpdate {
    enum class Kind { Reload, Insert, Remove, Move };
    Kind kind = Kind::Reload;
    IndexSet indexes;  // Insert, Remove
    long from = -1;    // Move
    long to = -1;      // Move
    friend bool operator==(const TableUpdate&, const TableUpdate&) = default;
};

}  // namespace platform
