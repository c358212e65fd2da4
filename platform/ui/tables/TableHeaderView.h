#pragma once

#include "platform/ui/views/View.h"

namespace platform {

class TableView;

// The strip above a table showing the column titles. Replaceable; a
// subclass may draw nothing and be 1 point high.
class TableHeaderView : public View {
public:
    static constexpr double DefaultHeight = 23;
    explicit TableHeaderView(Rect frame = Rect(0, 0, 0, DefaultHeight)) : View(frame) {}
    QString className() const override { return QStringLiteral("NSTableHeaderView"); }
    bool isFlipped() const override { return true; }

    std::shared_ptr<TableView> tableView() const { return tableView_.lock(); }
    void setTableView(const std::shared_ptr<TableView>& table) { tableView_ = table; }

private:
    std::weak_ptr<TableView> tableView_;
};

}  // namespace platform
