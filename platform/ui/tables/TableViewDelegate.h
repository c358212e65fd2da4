#pragma once

#include <memory>

namespace platform {

class TableColumn;
class TableRowView;
class TableView;
class View;

// What a table asks and tells about its rows. Views handed out are the
// delegate's own: the table places them but never reuses or recycles them.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual std::shared_ptr<View> tableView_viewForTableColumn_row(TableView*, TableColumn*, long)
    {
        return nullptr;
    }
    // Null: the table makes a plain row view.
    virtual std::shared_ptr<TableRowView> tableView_rowViewForRow(TableView*, long) { return nullptr; }
    // By default the table's rowHeight, or with automatic row heights the
    // tallest intrinsic height of the row's content views.
    virtual double tableView_heightOfRow(TableView* tableView, long row);
    virtual bool tableView_shouldSelectRow(TableView* /*tableView*/, long /*row*/) { return true; }
    virtual void tableView_didAddRowView_forRow(TableView* /*tableView*/, TableRowView* /*rowView*/, long /*row*/) {}
    // row is the index the row had before it went away.
    virtual void tableView_didRemoveRowView_forRow(TableView* /*tableView*/, TableRowView* /*rowView*/, long /*row*/) {}
};

}  // namespace platform
