/*
 * Supplies the default row height: the table's own automatic height, or 0 without a table.
 */
#include "platform/ui/controls/TableViewDelegate.h"

#include "platform/ui/controls/TableView.h"

namespace platform {

double TableViewDelegate::tableView_heightOfRow(TableView* tableView, long row)
{
    return tableView ? tableView->automaticHeightOfRow(row) : 0;
}

}  // namespace platform
