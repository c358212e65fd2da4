/*
 * Supplies the default row height out of line, because the delegate's header only forward-declares
 * TableView.
 */
#include "platform/ui/tables/TableViewDelegate.h"

#include "platform/ui/tables/TableView.h"

namespace platform {

double TableViewDelegate::tableView_heightOfRow(TableView* tableView, long row)
{
    return tableView ? tableView->automaticHeightOfRow(row) : 0;
}

}  // namespace platform
