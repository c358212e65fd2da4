#include "editor/KQEditorViewController.h"

#include "editor/KQRowReordering.h"
#include "editor/KQTableRowView.h"
#include "foundation/ui/NSView_BackgroundColor.h"
#include "items/KQItemBackView.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/ui/tables/IndexSet.h"
#include "platform/ui/tables/TableRowView.h"
#include "platform/ui/tables/TableView.h"

#include <utility>
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/Window.h"

#include <QHash>
#include <algorithm>

using platform::LayoutConstraint;
using platform::LayoutConstraints;
using platform::TableRowView;
using platform::TableView;
using platform::View;

namespace {

LayoutConstraints visualFormat(const QString& format, const std::shared_ptr<View>& view)
{
    return LayoutConstraint::constraintsWithVisualFormat(format, 0, {}, {{QStringLiteral("view"), view}});
}

LayoutConstraints joined(LayoutConstraints a, const LayoutConstraints& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Data source and delegate

long KQEditorViewController::numberOfRowsInTableView(TableView*)
{
    return long(displayRelevantOutlineItems().size()) + 1;
}

std::shared_ptr<View> KQEditorViewController::tableView_viewForTableColumn_row(TableView*, platform::TableColumn*,
                                                                              long row)
{
    if (row == 0)
        return contentContainerTop_;
    const ItemList& display = displayRelevantOutlineItems();
    if (row < 0 || row > long(display.size())) {
        platform::log(QStringLiteral("WARNING: Requested table view row content view out of bounds!"));
        return nullptr;
    }
    return display[size_t(row - 1)]->view();
}

std::shared_ptr<TableRowView> KQEditorViewController::tableView_rowViewForRow(TableView*, long)
{
    return std::make_shared<KQTableRowView>();
}

double KQEditorViewController::tableView_heightOfRow(TableView* tableView, long row)
{
    double height = 0;
    const ItemList& display = displayRelevantOutlineItems();
    if (row == 0 && contentContainerTop_) {
        // Rows take their heights from their content's constraints: the
        // strip's fixed height while it shows no title, else the title's.
        height = titleStripHeight();
    } else if (row >= 1 && row <= long(display.size())) {
        // Rows coming back in their thousands are asked in order: the
        // items some rows on are fetched while this one answers.
        if (size_t(row) + KQItemViewController::PrefetchDistance <= display.size())
            display[size_t(row) - 1 + KQItemViewController::PrefetchDistance]->prefetchRowHeight();
        const ItemPtr& item = display[size_t(row - 1)];
        const double width = tableView ? tableView->frame().width() : 0;
        // A row on screen that has been laid out at this width reads its
        // height off its views; any other works it out from its text.
        const bool laidOut = tableView && tableView->isRowRealized(row) && item->isLaidOutForRowWidth(width);
        height = laidOut || width <= 0 ? item->view()->intrinsicContentSize().height : item->rowHeightForWidth(width);
        if (height <= 0)
            height = double(textSizeZoomfactor_) * 36.0;
    }
    if (height <= 0)
        height = tableView ? tableView->rowHeight() : platform::TableView::DefaultRowHeight;
    return height;
}

void KQEditorViewController::itemRowHeightMayHaveChanged(const ItemPtr& item)
{
    // An item not shown yet gets its height asked when its row comes.
    if (!editorTableView_ || !item || item->rank() < 0)
        return;
    if (transactionDepth_ > 0) {
        rowHeightsToNote_.push_back(item);
        editorTableView_->setNeedsLayout(true);
        return;
    }
    const ItemList& display = displayRelevantOutlineItems();
    const int rank = item->rank();
    if (size_t(rank) < display.size() && display[size_t(rank)] == item)
        editorTableView_->noteHeightOfRowMayHaveChanged(long(rank) + 1);
}

void KQEditorViewController::noteRowHeightsOfTransaction()
{
    if (transactionDepth_ > 0 || rowHeightsToNote_.empty())
        return;
    const auto noted = std::exchange(rowHeightsToNote_, {});
    for (const auto& weak : noted)
        if (auto item = weak.lock())
            itemRowHeightMayHaveChanged(item);
}

bool KQEditorViewController::tableView_shouldSelectRow(TableView*, long)
{
    return false;
}

void KQEditorViewController::tableView_didAddRowView_forRow(TableView* tableView, TableRowView* rowView, long row)
{
    if (!rowView)
        return;
    rowView->setTranslatesAutoresizingMaskIntoConstraints(false);
    std::shared_ptr<View> content = tableView_viewForTableColumn_row(tableView, nullptr, row);
    if (!content) {
        platform::log(QStringLiteral("WARNING: nil passed to didAddRowView:, no layout possible!"));
        return;
    }
    placeContentView(rowView, content, row);
}

void KQEditorViewController::placeContentView(TableRowView* rowView, const std::shared_ptr<View>& content, long row)
{
    auto backView = std::dynamic_pointer_cast<KQItemBackView>(content);
    if (row >= 1 && content->superview().get() != rowView) {
        if (backView)
            backView->deactivateRelatedEditorConstraints();
        content->removeFromSuperview();
        rowView->setViewAtColumn(0, content);
    }
    const LayoutConstraints held = rowView->constraints();
    LayoutConstraint::deactivateConstraints(held);
    rowView->removeConstraints(held);

    // The table frames every row view edge to edge itself, so the row view
    // gets no constraints of its own: one per row, held by the table, would
    // make every later row change look through all of them.
    const LayoutConstraints vertical = visualFormat(QStringLiteral("V:|-0-[view]-0-|"), content);
    const LayoutConstraints horizontal = visualFormat(QStringLiteral("H:|-0-[view]-0@490-|"), content);
    LayoutConstraint::activateConstraints(joined(vertical, horizontal));
    if (row >= 1 && backView) {
        backView->setRelatedEditorConstraintsV(vertical);
        backView->setRelatedEditorConstraintsH(horizontal);
    }
}

void KQEditorViewController::tableView_didRemoveRowView_forRow(TableView*, TableRowView* rowView, long row)
{
    if (row == 0 || !rowView)
        return;
    std::shared_ptr<View> content = rowView->viewAtColumn(0);
    if (!content)
        return;
    if (auto backView = std::dynamic_pointer_cast<KQItemBackView>(content))
        backView->deactivateRelatedEditorConstraints();
    else
        LayoutConstraint::deactivateConstraints(rowView->constraints());
    content->removeFromSuperview();
}

// Row updates

void KQEditorViewController::orderItemViewsOfChangedItems(const ItemList& previous, const ItemList& display)
{
    TableView* table = editorTableView_.get();
    if (!table)
        return;
    // Rows before the first and after the last difference stay where they
    // are; only the stretch between is compared, by position maps.
    const size_t shorter = std::min(previous.size(), display.size());
    size_t head = 0;
    while (head < shorter && previous[head] == display[head])
        ++head;
    size_t tail = 0;
    while (tail < shorter - head && previous[previous.size() - 1 - tail] == display[display.size() - 1 - tail])
        ++tail;
    orderItemViewsOfChangedStretch(previous.data() + head, previous.size() - tail - head, display, head,
                                   display.size() - tail - head);
}

bool KQEditorViewController::orderOnlyLeavingOrComingRows(const ItemPtr* previousStretch, size_t previousCount,
                                                          const ItemList& display, size_t head, size_t displayCount)
{
    // The shorter list must be the longer one with some items taken out;
    // items are unique, so matching each in turn to the next equal one
    // finds that if it is so.
    const bool leaving = displayCount <= previousCount;
    const ItemPtr* longer = leaving ? previousStretch : display.data() + head;
    const ItemPtr* shorter = leaving ? display.data() + head : previousStretch;
    const size_t longerCount = leaving ? previousCount : displayCount;
    const size_t shorterCount = leaving ? displayCount : previousCount;
    platform::IndexSet rows;
    size_t matched = 0;
    for (size_t k = 0; k < longerCount; ++k) {
        if (matched < shorterCount && longer[k] == shorter[matched])
            ++matched;
        else
            rows.addIndex(long(head + k) + 1);
    }
    if (matched != shorterCount)
        return false;
    if (rows.isEmpty())
        return true;
    TableView* table = editorTableView_.get();
    if (leaving)
        table->removeRowsAtIndexes_withAnimation(rows, platform::TableViewAnimation::EffectNone);
    else
        table->insertRowsAtIndexes_withAnimation(rows, platform::TableViewAnimation::EffectNone);
    table->layoutSubtreeIfNeeded();
    return true;
}

void KQEditorViewController::orderItemViewsOfChangedStretch(const ItemPtr* previousStretch, size_t previousCount,
                                                            const ItemList& display, size_t head, size_t displayCount)
{
    TableView* table = editorTableView_.get();
    if (!table)
        return;
    // The rows before head and after the stretch stay where they are; the
    // earlier list is known only as the stretch it had here.
    auto previous = [&](size_t p) -> const ItemPtr& { return previousStretch[p - head]; };
    const size_t previousEnd = head + previousCount;
    const size_t displayEnd = head + displayCount;

    // Rows that only leave (hiding, folding) or only come (showing,
    // unfolding) leave the others in their order: one walk along both
    // lists tells them apart, without a lookup table of either.
    if (orderOnlyLeavingOrComingRows(previousStretch, previousCount, display, head, displayCount))
        return;

    // Only the rows out of order among the others move, each once: putting
    // a group back below a long stretch moves the group's rows, not the
    // stretch's.
    auto reorder = [&](const std::vector<size_t>& source) {
        const auto moves = KQRowReordering::moves(source);
        if (moves.empty())
            return;
        table->beginUpdates();
        for (const auto& [from, to] : moves)
            table->moveRowAtIndex_toIndex(long(head + from) + 1, long(head + to) + 1);
        table->endUpdates();
    };
    // The same items in another order (a move): the ranks the end has just
    // written say where each row goes, without lookup tables.
    if (previousCount == displayCount) {
        std::vector<size_t> source(displayCount);
        size_t matched = 0;
        for (; matched < previousCount; ++matched) {
            const ItemPtr& item = previousStretch[matched];
            const int rank = item->rank();
            if (rank < long(head) || size_t(rank) >= displayEnd || display[size_t(rank)] != item)
                break;
            source[size_t(rank) - head] = matched;
        }
        if (matched == previousCount) {
            reorder(source);
            return;
        }
    }

    QHash<const Item*, size_t> inDisplay;
    inDisplay.reserve(qsizetype(displayEnd - head));
    for (size_t q = head; q < displayEnd; ++q)
        inDisplay.insert(display[q].get(), q);
    QHash<const Item*, size_t> inPrevious;
    inPrevious.reserve(qsizetype(previousEnd - head));
    for (size_t p = head; p < previousEnd; ++p)
        inPrevious.insert(previous(p).get(), p);

    // Removals, then insertions: one table call each.
    platform::IndexSet removedRows;
    std::vector<const Item*> kept;
    for (size_t p = head; p < previousEnd; ++p) {
        if (inDisplay.contains(previous(p).get()))
            kept.push_back(previous(p).get());
        else
            removedRows.addIndex(long(p) + 1);
    }
    platform::IndexSet addedRows;
    for (size_t q = head; q < displayEnd; ++q)
        if (!inPrevious.contains(display[q].get()))
            addedRows.addIndex(long(q) + 1);
    changeRows(removedRows, addedRows);

    // The order the rows show now: the added items at their new places,
    // the kept ones in their old order around them.
    KQ_ASSERT(kept.size() + size_t(addedRows.count()) == displayEnd - head, "Correct number of items");
    std::vector<const Item*> shown;
    shown.reserve(displayEnd - head);
    size_t nextKept = 0;
    bool reordered = false;
    for (size_t q = head; q < displayEnd; ++q) {
        const Item* item = display[q].get();
        shown.push_back(addedRows.containsIndex(long(q) + 1) ? item : kept[nextKept++]);
        reordered = reordered || shown.back() != item;
    }
    if (!reordered)
        return;

    QHash<const Item*, size_t> shownAt;
    shownAt.reserve(qsizetype(shown.size()));
    for (size_t j = 0; j < shown.size(); ++j)
        shownAt.insert(shown[j], j);
    std::vector<size_t> source(shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        source[i] = shownAt.value(display[head + i].get());
    reorder(source);
}

void KQEditorViewController::reloadEditor()
{
    if (!editorTableView_)
        return;
    const platform::Range visible = editorTableView_->rowsInRect(editorTableView_->visibleRect());
    const long firstVisible = visible.location;
    auto window = docWindow();
    auto responder = window ? window->firstResponder() : nullptr;
    editorTableView_->reloadData();
    editorTableView_->layoutSubtreeIfNeeded();
    if (editorTableView_->numberOfRows() > firstVisible + 1)
        editorTableView_->scrollRowToVisible(firstVisible + 1);
    if (window && responder)
        window->makeFirstResponder(responder);
}
