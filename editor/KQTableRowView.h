#pragma once

#include "platform/ui/tables/TableRowView.h"

// The class of every row view of the editor table; it behaves as the
// platform's row view, except that the item's row it holds takes its
// odd/even ground just before it is drawn: a rank that changed without
// the row being told shows the right ground all the same.
class KQTableRowView : public platform::TableRowView {
public:
    using platform::TableRowView::TableRowView;
    QString className() const override { return QStringLiteral("KQTableRowView"); }
    std::vector<platform::ViewPtr> subviewsToDisplayInRect(platform::Rect rect) const override;
};
