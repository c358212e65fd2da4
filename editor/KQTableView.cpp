/*
 * Builds the editor's table and runs a hook ahead of its layout. The header is swapped in by
 * make(), so a table built through the constructor alone keeps the inherited one.
 */
#include "editor/KQTableView.h"

#include "editor/KQInvisibleTableHeaderView.h"
#include "platform/core/base/Localization.h"

KQTableView::KQTableView(platform::Rect frame) : platform::TableView(frame)
{
    setAccessibilityLabel(platform::localized("Editor area"));
}

std::shared_ptr<KQTableView> KQTableView::make(platform::Rect frame)
{
    auto table = std::make_shared<KQTableView>(frame);
    const auto inherited = table->headerView();
    // The new header takes the width of the one it replaces, or the frame's if there is none.
    const double width = inherited ? inherited->frame().size.width : frame.size.width;
    table->setHeaderView(std::make_shared<KQInvisibleTableHeaderView>(
        platform::Rect(0, 0, width, platform::TableHeaderView::DefaultHeight)));
    return table;
}

bool KQTableView::validateProposedFirstResponder_forEvent(platform::Responder*, const platform::Event*)
{
    return true;
}

void KQTableView::layout()
{
    if (willLayoutRows_)
        willLayoutRows_();
    platform::TableView::layout();
}
