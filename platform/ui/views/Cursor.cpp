/*
 * Keeps one current cursor for the whole process, empty until set() copies a cursor in, and
 * emptied again by the test reset.
 */
#include "platform/ui/views/Cursor.h"

#include "platform/core/base/TestReset.h"

namespace platform {

namespace {

std::optional<Cursor>& current()
{
    static std::optional<Cursor> cursor;
    return cursor;
}

[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { current().reset(); });

}  // namespace

void Cursor::set() const
{
    current() = *this;
}

std::optional<Cursor> Cursor::currentCursor()
{
    return current();
}

}  // namespace platform
