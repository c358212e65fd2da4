#pragma once

namespace platform {

class TableView;

// What a table asks about its content.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfRowsInTableView(TableView* tableView) = 0;
};

}  // namespace platform
