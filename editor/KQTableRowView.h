#pragma once

#include "platform/ui/tables/TableRowView.h"

// The class of every row view of the editor table; it behaves as the
// platform's row view.
class KQTableRowView : public platform::TableRowView {
public:
    using platform::TableRowView::TableRowView;
    QString className() const override { return QStringLiteral("KQTableRowView"); }
};
