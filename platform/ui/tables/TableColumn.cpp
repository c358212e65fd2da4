/*
 * Keeps a column's width between its limits; where the two conflict, the minimum wins.
 */
#include "platform/ui/tables/TableColumn.h"

#include <algorithm>

namespace platform {

void TableColumn::setWidth(double width)
{
    // std::clamp needs ordered bounds: a minimum of 50 with a maximum of 30 gives 50.
    width_ = std::clamp(width, minWidth_, std::max(minWidth_, maxWidth_));
}

void TableColumn::setMinWidth(double width)
{
    minWidth_ = width;
    if (width_ < width)
        width_ = width;
}

void TableColumn::setMaxWidth(double width)
{
    maxWidth_ = width;
    if (width_ > width)
        width_ = std::max(minWidth_, width);
}

}  // namespace platform
