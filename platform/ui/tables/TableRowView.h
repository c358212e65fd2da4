#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/views/View.h"

#include <vector>

namespace platform {

// The view of one table row. The table puts the row's content views (one
// per column) into it; it does not own them beyond being their superview,
// and a content view the delegate moved elsewhere is no longer its column's.
class TableRowView : public View {
public:
    explicit TableRowView(Rect frame = Rect()) : View(frame) {}
    QString className() const override { return QStringLiteral("NSTableRowView"); }
    bool isFlipped() const override { return true; }

    // The content view of a column while it is still a subview of this row.
    ViewPtr viewAtColumn(long column) const;
    long numberOfColumns() const { return long(columnViews_.size()); }
    void setViewAtColumn(long column, const ViewPtr& view);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }

    // Tells the table: a row asked to lay out may have changed its height.
    void layout() override;

private:
    std::vector<std::weak_ptr<View>> columnViews_;
    bool selected_ = false;
    Color backgroundColor_ = Color::clearColor();
};

using TableRowViewPtr = std::shared_ptr<TableRowView>;

}  // namespace platform
