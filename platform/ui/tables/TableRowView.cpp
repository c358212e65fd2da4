/*
 * Keeps one weak slot per column, checked on each lookup, and reports a finished layout to the
 * table.
 */
#include "platform/ui/tables/TableRowView.h"

#include "platform/ui/tables/TableView.h"

namespace platform {

ViewPtr TableRowView::viewAtColumn(long column) const
{
    if (column < 0 || column >= long(columnViews_.size()))
        return nullptr;
    ViewPtr view = columnViews_[size_t(column)].lock();
    return view && view->superview().get() == this ? view : nullptr;
}

void TableRowView::setViewAtColumn(long column, const ViewPtr& view)
{
    if (column < 0)
        return;
    // Slots only grow: setting column 3 in an empty row makes four, the first three empty.
    if (long(columnViews_.size()) <= column)
        columnViews_.resize(size_t(column) + 1);
    columnViews_[size_t(column)] = view;
    if (view && view->superview().get() != this)
        addSubview(view);
}

void TableRowView::layout()
{
    View::layout();
    // The table only queues the row for measuring here, so no height changes during this layout.
    if (auto table = std::dynamic_pointer_cast<TableView>(superview()))
        table->rowViewDidLayout(this);
}

}  // namespace platform
