/*
 * Holds a column's identifier, title, width limits and flags, with a weak link back to its table.
 * The setters here only store values; the three width setters also keep the width and its limits
 * in step. Nothing here tells the table of a change.
 */
#pragma once

#include "platform/core/base/Object.h"

#include <QString>
#include <memory>

namespace platform {

class TableView;

namespace TableColumnResizing {
// Separate bits, so a column can allow either kind of resizing or both.
constexpr unsigned NoResizing = 0;
constexpr unsigned AutoresizingMask = 1;
constexpr unsigned UserResizingMask = 2;
}  // namespace TableColumnResizing

// One column of a table: an identifier the delegate matches on, the header
// text and a width.
class TableColumn : public Object {
public:
    explicit TableColumn(const QString& identifier = QString()) : identifier_(identifier) {}
    QString className() const override { return QStringLiteral("NSTableColumn"); }

    QString identifier() const { return identifier_; }
    void setIdentifier(const QString& identifier) { identifier_ = identifier; }
    // The header cell's text.
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    double width() const { return width_; }
    // The stored width may differ from the one asked for, as it is brought within the limits.
    void setWidth(double width);
    double minWidth() const { return minWidth_; }
    void setMinWidth(double width);
    double maxWidth() const { return maxWidth_; }
    void setMaxWidth(double width);
    unsigned resizingMask() const { return resizingMask_; }
    void setResizingMask(unsigned mask) { resizingMask_ = mask; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

    // Null when no table has been set or the table is gone.
    std::shared_ptr<TableView> tableView() const { return tableView_.lock(); }

private:
    // The link to the table has no public setter; TableView writes it through this friendship.
    friend class TableView;
    QString identifier_;
    QString title_;
    double width_ = 100;
    double minWidth_ = 10;
    double maxWidth_ = 1e6;
    unsigned resizingMask_ = TableColumnResizing::AutoresizingMask | TableColumnResizing::UserResizingMask;
    bool hidden_ = false;
    // Weak, so a column doesn't keep its table alive.
    std::weak_ptr<TableView> tableView_;
};

using TableColumnPtr = std::shared_ptr<TableColumn>;

}  // namespace platform
