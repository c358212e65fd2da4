/*
 * Lays the connections out in columns and builds their outlets, lines and tag labels.
 * updateConnections starts each pass afresh: it prunes the relations, empties the back view and
 * forgets the old columns, then walks the items in outline order to place outlets and assign
 * columns. Lines and labels come last, since they find their two ends by looking up outlets by
 * item and column. Vertical positions grow upward, so a larger y lies higher.
 */
#include "accessories/KQItemConnectionsController.h"

#include "accessories/KQConnectionLineView.h"
#include "accessories/KQConnectionOutletView.h"
#include "accessories/KQConnectionsBackView.h"
#include "accessories/KQItemConnectionsEditor.h"
#include "items/KQItemTextView.h"
#include "items/KQItemViewController.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/TextField.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::Point;
using platform::Rect;

namespace {

constexpr double ColumnWidth = 18;
// Lets the left and bottom margins stretch, so a view keeps its distance from the top right corner
// when the back view is resized.
constexpr unsigned KeepTopRight = platform::AutoresizingMask::MinXMargin | platform::AutoresizingMask::MinYMargin;

}  // namespace

float KQItemConnectionsController::updateConnections()
{
    // A drag in progress starts at an outlet that is about to be replaced.
    if (connectionsBackView_)
        connectionsBackView_->setLineDraggingActive(false);
    // Has to come before the layout, which asks both ends of a relation for their index.
    cleanupInvalidRelations();
    if (connectionsBackView_) {
        const auto subviews = connectionsBackView_->subviews().toVector();
        for (const auto& subview : subviews)
            subview->removeFromSuperview();
    }
    // All columns are cleared before the first item is placed; one left from the last pass would
    // count as taken and push relations to the right.
    for (const ConnectionPtr& relation : relations_)
        relation->indentationDrawn = -1;
    outlets_.clear();
    float width = 0;
    if (auto editor = this->editor())
        for (const ItemPtr& item : editor->outlineItems())
            width = std::max(width, createOutletsForItem(item));
    for (const ConnectionPtr& relation : relations_) {
        createLineForRelation(relation);
        createTagViewForRelation(relation);
    }
    if (!connectionsBackView_)
        return width;
    // The outlets were placed at their columns for the new width: growing or
    // shrinking the view must not slide them along with its right edge.
    const bool autoresizes = connectionsBackView_->autoresizesSubviews();
    connectionsBackView_->setAutoresizesSubviews(false);
    connectionsBackView_->setFrameSize(platform::Size{width, connectionsBackView_->frame().height()});
    connectionsBackView_->setAutoresizesSubviews(autoresizes);
    return float(connectionsBackView_->frame().width());
}

float KQItemConnectionsController::createOutletsForItem(const ItemPtr& item)
{
    const std::vector<ConnectionPtr> related = relationsIncludingItem(item);
    const size_t n = related.size();
    const double height = connectionsBackView_ ? connectionsBackView_->frame().height() : 0;
    const double itemY = item->view() ? item->view()->frame().origin.y : 0;
    const double textY = item->textView() ? item->textView()->frame().origin.y : 0;
    // Item and text offsets are taken as measured from the top, hence the subtraction from the
    // height: a height of 500, an item at 120 and its text at 4 give 373.
    const double y = std::floor(height - itemY - textY - 3);
    OutletPtr outlet;
    // Runs once more than there are relations: the last pass has none and makes the free outlet
    // from which a new connection can be dragged. So outlet is set after the loop even for an item
    // without relations.
    for (size_t k = 0; k <= n; ++k) {
        outlet = KQConnectionOutletView::make();
        outlets_.push_back(outlet);
        outlet->setConnectionsController(sharedAs<KQItemConnectionsController>());
        outlet->setRepresentedItem(item);
        if (connectionsBackView_)
            connectionsBackView_->addSubview(outlet);

        const ConnectionPtr relation = k < n ? related[k] : nullptr;
        // A relation already met at its other end keeps its column, so both of its outlets stand
        // in the same one.
        qint32 column = relation ? relation->indentationDrawn : -1;
        if (column < 0) {
            // Takes the first column from 1 up that no placed relation uses across this item or
            // the destination. With A from 0 to 3 and B from 1 to 2, A gets column 1 at item 0; at
            // item 1, B finds column 1 taken by A and gets 2, and the free outlet goes to 3.
            column = 1;
            while (checkOutletIntersectsForItem_withIndentation(item, column) ||
                   (relation && checkOutletIntersectsForItem_withIndentation(relation->destination, column)))
                ++column;
            if (relation)
                relation->indentationDrawn = column;
        }
        outlet->setIndentation(column);
        outlet->setFrameOrigin(Point{column * ColumnWidth, y});
        outlet->setAutoresizingMask(KeepTopRight);
    }
    return float(outlet->frame().origin.x + outlet->frame().width() + ColumnWidth);
}

bool KQItemConnectionsController::checkOutletIntersectsForItem_withIndentation(const ItemPtr& item,
                                                                              qint32 column) const
{
    // The largest id as limit leaves no relation out. Those not yet placed hold -1 and cannot
    // match a column from 1 up.
    for (const ConnectionPtr& relation :
         relationsCuttingThroughItem_olderThanId(item, std::numeric_limits<qint32>::max()))
        if (relation->indentationDrawn == column)
            return true;
    return false;
}

bool KQItemConnectionsController::checkRelationIntersects_WithIndentation(const ConnectionPtr& relation,
                                                                         qint32 column) const
{
    for (const ConnectionPtr& drawn : relations_)
        if (drawn->indentationDrawn == column &&
            relation->destination->getItemIndex() >= drawn->origin->getItemIndex() &&
            drawn->destination->getItemIndex() >= relation->origin->getItemIndex())
            return true;
    return false;
}

// The outlets of one item are placed in different columns, so the first match is the one wanted.
// Null means the item has no outlet there.
KQItemConnectionsController::OutletPtr
KQItemConnectionsController::outletOfItem_atIndentation(const ItemPtr& item, qint32 column) const
{
    for (const OutletPtr& outlet : outletsForItem(item))
        if (outlet->indentation() == column)
            return outlet;
    return nullptr;
}

KQItemConnectionsController::OutletPtr
KQItemConnectionsController::originOutletForRelation_atIndentation(const ConnectionPtr& relation, qint32 column) const
{
    return outletOfItem_atIndentation(relation->origin, column);
}

KQItemConnectionsController::OutletPtr
KQItemConnectionsController::destinationOutletForRelation_atIndentation(const ConnectionPtr& relation,
                                                                         qint32 column) const
{
    return outletOfItem_atIndentation(relation->destination, column);
}

void KQItemConnectionsController::createLineForRelation(const ConnectionPtr& relation)
{
    const OutletPtr origin = originOutletForRelation_atIndentation(relation, relation->indentationDrawn);
    const OutletPtr destination = destinationOutletForRelation_atIndentation(relation, relation->indentationDrawn);
    if (!origin || !destination)
        return;
    const bool destinationAbove = destination->frame().origin.y > origin->frame().origin.y;
    const OutletPtr upper = destinationAbove ? destination : origin;
    const OutletPtr lower = destinationAbove ? origin : destination;
    // The arrow sits at the top when the destination is the lower end, where the line comes in
    // from above. Ends that share one outlet get no top arrow.
    destination->setArrowTop(!destinationAbove && origin != destination);
    destination->setDisplayArrow(true);
    for (const OutletPtr& end : {origin, destination}) {
        end->setIsConnected(true);
        end->setNeedsDisplay(true);
        end->setRepresentedRelation(relation);
    }

    const Rect top = upper->frame();
    const Rect bottom = lower->frame();
    // The line's frame spans one point in each outlet. With outlets 10 high at (18, 300) and (18,
    // 200) the points are (24, 306) and (21, 208), which gives a frame at (21, 208), 3 wide and 98
    // high.
    const Point p1{top.origin.x + 6, top.origin.y + 6};
    const Point p2{bottom.origin.x + 3, bottom.origin.y + bottom.height() / 2 + 3};
    auto line = std::make_shared<KQConnectionLineView>(
        Rect{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::abs(p1.x - p2.x), std::abs(p1.y - p2.y)});
    line->setAutoresizingMask(KeepTopRight);
    if (connectionsBackView_)
        connectionsBackView_->addSubview(line);
    relation->view = line;
}

void KQItemConnectionsController::createTagViewForRelation(const ConnectionPtr& relation)
{
    auto label = tagViewForConnectionType(relation->type);
    if (connectionsBackView_)
        connectionsBackView_->addSubview(label);
    const OutletPtr origin = originOutletForRelation_atIndentation(relation, relation->indentationDrawn);
    const OutletPtr destination = destinationOutletForRelation_atIndentation(relation, relation->indentationDrawn);
    if (!origin || !destination)
        return;
    const OutletPtr upper = destination->frame().origin.y > origin->frame().origin.y ? destination : origin;
    const Rect at = upper->frame();
    // Centred on the upper outlet and one point above it: an outlet of 10 by 10 at (18, 300) and a
    // label 14 wide give (16, 311).
    label->setFrameOrigin(Point{std::round(at.origin.x + (at.width() - label->frame().width()) / 2),
                                std::round(at.origin.y + at.height() + 1)});
    label->setAutoresizingMask(KeepTopRight);
}

std::shared_ptr<platform::TextField> KQItemConnectionsController::tagViewForConnectionType(const QString& type)
{
    auto label = std::make_shared<platform::TextField>();
    if (!connectionTypes().contains(type))
        return label;
    label->setBordered(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setSelectable(false);
    label->setEditable(false);
    label->setTextColor(connectionColor());
    label->setFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 10));
    label->setStringValue(tagTextForConnectionType(type));
    // Comes last, because the fitted width depends on font and text, and createTagViewForRelation
    // centres by it.
    label->sizeToFit();
    return label;
}
