#pragma once

#include "platform/ui/tables/TableView.h"

#include <functional>
#include <memory>

// The editor's table: an invisible header, the accessibility label "Editor
// area", and every proposed first responder accepted, so clicks reach the
// text views in its rows.
class KQTableView : public platform::TableView {
public:
    // The table with its header view in place.
    static std::shared_ptr<KQTableView> make(platform::Rect frame = platform::Rect());
    explicit KQTableView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQTableView"); }

    // The constraint making the table as wide as its scroll view; the editor sets it.
    platform::LayoutConstraintPtr tableViewWidthConstraint() const { return tableViewWidthConstraint_; }
    void setTableViewWidthConstraint(const platform::LayoutConstraintPtr& c) { tableViewWidthConstraint_ = c; }

    bool validateProposedFirstResponder_forEvent(platform::Responder* responder, const platform::Event* event) override;

    // Run before each layout of the rows.
    void setWillLayoutRows(std::function<void()> hook) { willLayoutRows_ = std::move(hook); }
    void layout() override;

private:
    std::function<void()> willLayoutRows_;
    platform::LayoutConstraintPtr tableViewWidthConstraint_;
};
