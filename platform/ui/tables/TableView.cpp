#include "platform/ui/tables/TableView.h"

#include "platform/core/base/Assert.h"
#include "platform/ui/tables/ClipView.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/Window.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace platform {


TableView::TableView(Rect frame) : View(frame), headerView_(std::make_shared<TableHeaderView>()) {}

TableView::~TableView() = default;

// ---- columns ----

void TableView::addTableColumn(const TableColumnPtr& column)
{
    if (!column || std::find(columns_.begin(), columns_.end(), column) != columns_.end())
        return;
    column->tableView_ = weakAs<TableView>();
    columns_.push_back(column);
    columnsChanged_ = true;
    setNeedsLayout(true);
}

void TableView::removeTableColumn(const TableColumnPtr& column)
{
    auto it = std::find(columns_.begin(), columns_.end(), column);
    if (it == columns_.end())
        return;
    (*it)->tableView_.reset();
    columns_.erase(it);
    columnsChanged_ = true;
    setNeedsLayout(true);
}

long TableView::columnWithIdentifier(const QString& identifier) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i]->identifier() == identifier)
            return long(i);
    return -1;
}

TableColumnPtr TableView::tableColumnWithIdentifier(const QString& identifier) const
{
    const long i = columnWithIdentifier(identifier);
    return i < 0 ? nullptr : columns_[size_t(i)];
}

void TableView::sizeLastColumnToFit()
{
    if (columns_.empty())
        return;
    double used = 0;
    for (size_t i = 0; i + 1 < columns_.size(); ++i)
        used += columns_[i]->width() + intercellSpacing_.width;
    columns_.back()->setWidth(std::max(0.0, frame().width() - used));
    columnsChanged_ = true;
    setNeedsLayout(true);
}

Rect TableView::rectOfColumn(long column) const
{
    if (column < 0 || column >= numberOfColumns())
        return Rect();
    double x = 0;
    for (long i = 0; i < column; ++i)
        x += columns_[size_t(i)]->width() + intercellSpacing_.width;
    return Rect(x, 0, columns_[size_t(column)]->width(), rows_.totalHeight(intercellSpacing_.height));
}

// ---- metrics ----

void TableView::setRowHeight(double height)
{
    rowHeight_ = height > 0 ? height : DefaultRowHeight;
    noteHeightOfRowsWithIndexesChanged(IndexSet::indexSetWithIndexesInRange(0, numberOfRows()));
}

void TableView::setUsesAutomaticRowHeights(bool uses)
{
    automaticRowHeights_ = uses;
    measureAll_ = uses;
    setNeedsLayout(true);
}

void TableView::setIntercellSpacing(Size spacing)
{
    intercellSpacing_ = spacing;
    columnsChanged_ = true;
    rowsChanged();
}

void TableView::setHeaderView(const std::shared_ptr<TableHeaderView>& headerView)
{
    headerView_ = headerView;
    if (headerView_)
        headerView_->setTableView(sharedAs<TableView>());
}

// ---- rows: realizing ----

long TableView::dataSourceRowCount() const
{
    auto source = dataSource();
    return source ? std::max(0L, source->numberOfRowsInTableView(const_cast<TableView*>(this))) : 0;
}

double TableView::automaticHeightOfRow(long row) const
{
    if (!automaticRowHeights_ || row < 0 || row >= numberOfRows())
        return rowHeight_;
    double tallest = 0;
    if (const TableRowViewPtr& rowView = rows_.at(row)->view) {
        for (long c = 0; c < rowView->numberOfColumns(); ++c)
            if (ViewPtr content = rowView->viewAtColumn(c))
                tallest = std::max(tallest, content->intrinsicContentSize().height);
    } else if (auto d = delegate()) {
        // A row without a view: its content views are the delegate's to
        // hand out, and asking for them does not place them.
        auto* self = const_cast<TableView*>(this);
        for (const TableColumnPtr& column : columns_)
            if (ViewPtr content = d->tableView_viewForTableColumn_row(self, column.get(), row))
                tallest = std::max(tallest, content->intrinsicContentSize().height);
    }
    return tallest > 0 ? tallest : rowHeight_;
}

// A new row at index: a record with no row view yet.
void TableView::makeRow(long index)
{
    rows_.insert(index, nullptr);
}

bool TableView::isRowRealized(long row) const
{
    const Row* r = rows_.at(row);
    return r && r->view;
}

// A row view for the row, from the delegate or a plain one, holding the
// delegate's content views, in its place and state; the delegate hears of it.
void TableView::realizeRow(Row* row, long index)
{
    if (row->view)
        return;
    TableRowViewPtr view;
    auto d = delegate();
    if (d)
        view = d->tableView_rowViewForRow(this, index);
    if (!view)
        view = std::make_shared<TableRowView>();
    row->view = view;
    rowOfView_.insert(view.get(), row);
    realized_.insert(row);
    view->setSelected(selection_.containsIndex(index));
    placeContent(row, index);
    placeRow(row, index);
    if (d)
        d->tableView_didAddRowView_forRow(this, view.get(), index);
}

// The row keeps its record; its row view leaves the tree and lets go of
// the content views, which stay the delegate's.
void TableView::unrealizeRow(Row* row, long index)
{
    TableRowViewPtr view = std::move(row->view);
    row->view = nullptr;
    rowOfView_.remove(view.get());
    realized_.remove(row);
    rowsToMeasure_.remove(row);
    dropRowView(view, index);
}

void TableView::dropRowView(const TableRowViewPtr& view, long index)
{
    view->removeFromSuperview();
    if (auto d = delegate())
        d->tableView_didRemoveRowView_forRow(this, view.get(), index);
    for (long c = 0; c < view->numberOfColumns(); ++c)
        if (ViewPtr content = view->viewAtColumn(c))
            content->removeFromSuperview();
}

// Puts the delegate's content views into the row's view.
void TableView::placeContent(Row* row, long index)
{
    auto d = delegate();
    const TableRowViewPtr rowView = row->view;
    for (size_t c = 0; c < columns_.size(); ++c) {
        ViewPtr content = d ? d->tableView_viewForTableColumn_row(this, columns_[c].get(), index) : nullptr;
        rowView->setViewAtColumn(long(c), content);
    }
    if (rowView->superview().get() != this)
        addSubview(rowView);
}

// The rows that keep row views: those crossing the clip view's bounds and
// about a screen above and below, so a short scroll finds its rows ready.
// Outside a clip view everything counts as shown.
Rect TableView::realizedRegion() const
{
    auto* clip = dynamic_cast<ClipView*>(superview().get());
    if (!clip)
        return Rect(0, 0, frame().width(), std::max(frame().height(), rows_.totalHeight(intercellSpacing_.height)));
    const Rect shown = clip->convertRect_toView(clip->bounds(), this);
    constexpr double MinimumMargin = 300;
    const double margin = std::max(shown.height(), MinimumMargin);
    return Rect(0, shown.minY() - margin, std::max(frame().width(), 1.0), shown.height() + 2 * margin);
}

bool TableView::holdsFirstResponder(const TableRowView* rowView) const
{
    Window* w = window().get();
    auto* responder = w ? dynamic_cast<View*>(w->firstResponder().get()) : nullptr;
    return responder && (responder == rowView || responder->isDescendantOf(rowView));
}

// Rows that left the region give their views back, rows that entered it
// get theirs. Only while the rows match the data source: in the middle of
// a batch, or between a removal and the insertion that goes with it, the
// data source already answers for rows the table does not have yet.
void TableView::updateRealizedRows()
{
    if (updatingRealized_)
        return;
    if (updateDepth_ > 0 || !rowCountMatchesDataSource()) {
        realizedDirty_ = true;
        return;
    }
    const QScopedValueRollback<bool> updating(updatingRealized_, true);
    realizedDirty_ = false;
    lastRealizedRegion_ = realizedRegion();
    const Range wanted = rowsInRect(lastRealizedRegion_);
    const long first = long(wanted.location);
    const long end = first + long(wanted.length);
    std::vector<std::pair<long, Row*>> leaving;
    for (Row* row : std::as_const(realized_)) {
        const long index = rows_.indexOf(row);
        if ((index < first || index >= end) && !holdsFirstResponder(row->view.get()))
            leaving.emplace_back(index, row);
    }
    std::sort(leaving.begin(), leaving.end());
    for (const auto& [index, row] : leaving)
        unrealizeRow(row, index);
    rows_.forEach(first, end - first, [&](Row* row, long index) {
        if (!row->view)
            realizeRow(row, index);
    });
}

double TableView::askHeight(long index)
{
    auto d = delegate();
    const double h = d ? d->tableView_heightOfRow(this, index) : automaticHeightOfRow(index);
    return std::max(0.0, h);
}

// Whether the height changed; the row's view follows at once, the rows
// below it when they are next placed.
bool TableView::applyHeight(Row* row, long index, double height) const
{
    if (row->height() == height)
        return false;
    rows_.setHeight(row, height);
    if (row->view)
        placeRow(row, index);
    placementDirty_ = true;
    return true;
}

// Heights of new rows, given as indexes of rows that already hold their
// records; those near what shows then get their row views.
void TableView::announceAdded(const IndexSet& rows)
{
    const std::vector<Row*> added = rowsAt(rows);
    std::vector<double> heights;
    heights.reserve(added.size());
    for (long index : rows)
        heights.push_back(askHeight(index));
    rows_.setHeights(added, heights);
    rowsChanged();
    updateRealizedRows();
}

void TableView::forgetRow(Row* row)
{
    unlinkRow(row);
    rows_.erase(row);
}

void TableView::unlinkRow(Row* row, bool stopMeasuring)
{
    // Only a row with a view is realised; most rows that leave have none.
    if (row->view) {
        rowOfView_.remove(row->view.get());
        realized_.remove(row);
    }
    if (stopMeasuring && !rowsToMeasure_.isEmpty())
        rowsToMeasure_.remove(row);
}

// After any change of rows or heights: the rows in view are placed again
// at the next layout (or sooner, when drawn, hit or asked for).
void TableView::rowsChanged()
{
    placementDirty_ = true;
    realizedDirty_ = true;
    updateFrameHeight();
    setNeedsLayout(true);
}

void TableView::updateFrameHeight()
{
    const double height = rows_.totalHeight(intercellSpacing_.height);
    if (frame().height() != height)
        setFrameSize(Size{frame().width(), height});
}

TableView::Row* TableView::rowOfView(const View* view) const
{
    return rowOfView_.value(view, nullptr);
}

// ---- rows: frames ----

void TableView::frameRow(Row* row, double y) const
{
    if (!row->view)
        return;
    const double width = frame().width();
    const double height = row->height();
    row->view->setFrame(Rect(0, y, width, height + intercellSpacing_.height));
    double x = 0;
    for (size_t c = 0; c < columns_.size(); ++c) {
        const double columnWidth = c + 1 == columns_.size() ? std::max(0.0, width - x) : columns_[c]->width();
        if (ViewPtr content = row->view->viewAtColumn(long(c)))
            if (content->translatesAutoresizingMaskIntoConstraints())
                content->setFrame(Rect(x, 0, columnWidth, height));
        x += columns_[c]->width() + intercellSpacing_.width;
    }
}

void TableView::placeRow(Row* row, long index) const
{
    frameRow(row, rows_.top(index < 0 ? rows_.indexOf(row) : index, intercellSpacing_.height));
}

// Frames that are right already are left alone, so placing rows in view
// again after a scroll changes nothing (and asks for no layout) unless
// edits moved them. The rows near what shows get their views first.
void TableView::placeVisibleRows(Rect alsoShown) const
{
    if (realizedDirty_ || realizedRegion() != lastRealizedRegion_)
        const_cast<TableView*>(this)->updateRealizedRows();
    const Rect region = visibleRect().unionWith(alsoShown);
    if (!placementDirty_ && region == lastPlacedRegion_)
        return;
    const Range range = rowsInRect(region);
    rows_.forEach(long(range.location), long(range.length), [&](Row* row, long index) { placeRow(row, index); });
    lastPlacedRegion_ = region;
    placementDirty_ = false;
}

// The width or the columns changed: every row view takes its new size.
void TableView::reframeEveryRow()
{
    for (Row* row : std::as_const(realized_))
        placeRow(row);
    framedWidth_ = frame().width();
    columnsChanged_ = false;
    placementDirty_ = true;
}

void TableView::measureRows()
{
    if (!automaticRowHeights_) {
        rowsToMeasure_.clear();
        measureAll_ = false;
        return;
    }
    bool changed = false;
    if (measureAll_) {
        measureAll_ = false;
        rowsToMeasure_.clear();
        // Heights change in place here; no row comes or goes.
        rows_.forEach(0, numberOfRows(),
                      [&](Row* row, long index) { changed = applyHeight(row, index, askHeight(index)) || changed; });
    } else if (!rowsToMeasure_.isEmpty()) {
        // In row order, so the delegate is asked as it would be for all rows.
        std::vector<std::pair<long, Row*>> rows;
        for (Row* row : std::as_const(rowsToMeasure_))
            rows.emplace_back(rows_.indexOf(row), row);
        rowsToMeasure_.clear();
        std::sort(rows.begin(), rows.end());
        for (const auto& [index, row] : rows)
            changed = applyHeight(row, index, askHeight(index)) || changed;
    }
    if (changed)
        rowsChanged();
}

void TableView::rowViewDidLayout(const TableRowView* rowView)
{
    if (!automaticRowHeights_)
        return;
    if (Row* row = rowOfView(rowView)) {
        rowsToMeasure_.insert(row);
        setNeedsLayout(true);
    }
}

// ---- rows: updates ----

void TableView::checkRow(long row, const char* description) const
{
    KQ_ASSERT(row >= 0 && row < numberOfRows(), description);
}

void TableView::reloadData()
{
    std::vector<std::pair<long, Row*>> shown;
    for (Row* row : std::as_const(realized_))
        shown.emplace_back(rows_.indexOf(row), row);
    std::sort(shown.begin(), shown.end());
    std::vector<std::pair<long, TableRowViewPtr>> old;
    for (const auto& [index, row] : shown)
        old.emplace_back(index, row->view);
    rows_.clear();
    rowOfView_.clear();
    realized_.clear();
    rowsToMeasure_.clear();
    for (const auto& [index, view] : old)
        dropRowView(view, index);
    old.clear();

    const long count = dataSourceRowCount();
    for (long r = 0; r < count; ++r)
        makeRow(r);
    selection_ = IndexSet();
    logUpdate(TableUpdate{TableUpdate::Kind::Reload, {}, -1, -1});
    announceAdded(IndexSet::indexSetWithIndexesInRange(0, count));
    // Every row view was framed just now, for this width and these columns.
    framedWidth_ = frame().width();
    columnsChanged_ = false;
    lastBatchConsistent_ = true;
}

void TableView::beginUpdates()
{
    ++updateDepth_;
}

void TableView::endUpdates()
{
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0)
        endBatch(true);
}

void TableView::endBatch(bool assertConsistency)
{
    if (realizedDirty_)
        updateRealizedRows();
    lastBatchConsistent_ = rowCountMatchesDataSource();
    if (assertConsistency)
        KQ_ASSERT(lastBatchConsistent_, "Table view row count equals its data source's after an update batch");
}

bool TableView::rowCountMatchesDataSource() const
{
    return !dataSource() || numberOfRows() == dataSourceRowCount();
}

void TableView::insertRowsAtIndexes_withAnimation(const IndexSet& indexes, unsigned)
{
    if (indexes.isEmpty())
        return;
    // Each index counts the new rows before it.
    long earlier = 0;
    for (long index : indexes) {
        KQ_ASSERT(index >= 0 && index <= numberOfRows() + earlier, "Inserted table row index within the rows");
        ++earlier;
    }
    rows_.insertRows(indexes.indexes());
    // Later selected rows shift down, past every new row at or above them.
    IndexSet shifted;
    auto inserted = indexes.begin();
    long before = 0;
    for (long s : selection_) {
        while (inserted != indexes.end() && *inserted <= s + before) {
            ++before;
            ++inserted;
        }
        shifted.addIndex(s + before);
    }
    selection_ = shifted;
    logUpdate(TableUpdate{TableUpdate::Kind::Insert, indexes, -1, -1});
    announceAdded(indexes);
    if (updateDepth_ == 0)
        endBatch(false);
}

void TableView::logUpdate(TableUpdate update)
{
    // Only the latest calls are kept: a table lives as long as its
    // document, and removing or inserting most rows of a long outline logs
    // every index.
    loggedIndexes_ += size_t(update.indexes.count());
    updateLog_.push_back(std::move(update));
    if (updateLog_.size() <= MaxLoggedUpdates && loggedIndexes_ <= MaxLoggedIndexes)
        return;
    size_t drop = 0;
    while (drop + 1 < updateLog_.size() &&
           (updateLog_.size() - drop > MaxLoggedUpdates / 2 || loggedIndexes_ > MaxLoggedIndexes / 2)) {
        loggedIndexes_ -= size_t(updateLog_[drop].indexes.count());
        ++drop;
    }
    updateLog_.erase(updateLog_.begin(), updateLog_.begin() + long(drop));
}

void TableView::clearUpdateLog()
{
    updateLog_.clear();
    loggedIndexes_ = 0;
}

void TableView::removeRowsAtIndexes_withAnimation(const IndexSet& indexes, unsigned)
{
    if (indexes.isEmpty())
        return;
    for (long index : indexes)
        checkRow(index, "Removed table row index within the rows");
    std::vector<std::pair<long, TableRowViewPtr>> removed;
    const std::vector<Row*> leaving = rowsAt(indexes);
    auto index = indexes.begin();
    for (Row* row : leaving) {
        if (row->view)
            removed.emplace_back(*index, row->view);
        ++index;
    }
    const std::vector<long>& gone = indexes.indexes();
    if (!rowsToMeasure_.isEmpty() && rowsToMeasure_.size() < qsizetype(leaving.size())) {
        // Few rows wait to be measured and many leave: each waiting row
        // is asked whether it leaves, not each leaving row whether it waits.
        for (auto it = rowsToMeasure_.begin(); it != rowsToMeasure_.end();)
            it = std::binary_search(gone.begin(), gone.end(), rows_.indexOf(*it)) ? rowsToMeasure_.erase(it)
                                                                                   : std::next(it);
        for (Row* row : leaving)
            unlinkRow(row, false);
    } else {
        for (Row* row : leaving)
            unlinkRow(row);
    }
    rows_.eraseRows(leaving);
    IndexSet kept;
    for (long s : selection_) {
        const auto at = std::lower_bound(gone.begin(), gone.end(), s);
        if (at != gone.end() && *at == s)
            continue;
        kept.addIndex(s - long(at - gone.begin()));
    }
    selection_ = kept;
    logUpdate(TableUpdate{TableUpdate::Kind::Remove, indexes, -1, -1});
    for (const auto& [index, view] : removed)
        view->removeFromSuperview();
    if (auto d = delegate())
        for (const auto& [index, view] : removed)
            d->tableView_didRemoveRowView_forRow(this, view.get(), index);
    rowsChanged();
    // The rows below move up into view.
    updateRealizedRows();
    if (updateDepth_ == 0)
        endBatch(false);
}

// The rows at the indexes, in order: rows lying close together are picked
// up in one walk over the stretch they span; a few far apart are looked up
// one by one.
std::vector<TableView::Row*> TableView::rowsAt(const IndexSet& indexes) const
{
    std::vector<Row*> rows;
    rows.reserve(size_t(indexes.count()));
    const long first = indexes.firstIndex();
    const long span = indexes.lastIndex() - first + 1;
    if (span <= indexes.count() * 8) {
        auto next = indexes.begin();
        rows_.forEach(first, span, [&](Row* row, long index) {
            if (next != indexes.end() && *next == index) {
                rows.push_back(row);
                ++next;
            }
        });
    } else {
        for (long index : indexes)
            rows.push_back(rows_.at(index));
    }
    return rows;
}

void TableView::moveRowAtIndex_toIndex(long from, long to)
{
    checkRow(from, "Moved table row index within the rows");
    checkRow(to, "Target table row index within the rows");
    logUpdate(TableUpdate{TableUpdate::Kind::Move, {}, from, to});
    if (from != to) {
        rows_.move(from, to);
        const bool wasSelected = selection_.containsIndex(from);
        IndexSet moved;
        for (long s : selection_) {
            if (s == from)
                continue;
            long after = s > from ? s - 1 : s;
            moved.addIndex(after >= to ? after + 1 : after);
        }
        if (wasSelected)
            moved.addIndex(to);
        selection_ = moved;
        rowsChanged();
    }
    if (updateDepth_ == 0)
        endBatch(false);
    else
        setNeedsLayout(true);
}

void TableView::noteNumberOfRowsChanged()
{
    const long wanted = dataSourceRowCount();
    const long have = numberOfRows();
    if (wanted > have)
        insertRowsAtIndexes_withAnimation(IndexSet::indexSetWithIndexesInRange(have, wanted - have));
    else if (wanted < have)
        removeRowsAtIndexes_withAnimation(IndexSet::indexSetWithIndexesInRange(wanted, have - wanted));
}

void TableView::noteHeightOfRowsWithIndexesChanged(const IndexSet& indexes)
{
    bool changed = false;
    for (long r : indexes)
        if (r >= 0 && r < numberOfRows())
            changed = applyHeight(rows_.at(r), r, askHeight(r)) || changed;
    if (changed)
        rowsChanged();
}

void TableView::noteHeightOfRowMayHaveChanged(long row)
{
    if (!automaticRowHeights_ || row < 0 || row >= numberOfRows())
        return;
    rowsToMeasure_.insert(rows_.at(row));
    setNeedsLayout(true);
}

// ---- geometry ----

Rect TableView::rectOfRow(long row) const
{
    const Row* r = rows_.at(row);
    if (!r)
        return Rect();
    return Rect(0, rows_.top(row, intercellSpacing_.height), frame().width(), r->height() + intercellSpacing_.height);
}

long TableView::rowAtPoint(Point point) const
{
    if (rows_.isEmpty() || point.x < 0 || point.x >= frame().width())
        return -1;
    // The first row that ends below the point holds it, unless it starts below it too.
    const long row = rows_.rowsEndingAtOrAbove(point.y, intercellSpacing_.height);
    if (row >= numberOfRows())
        return -1;
    return rows_.top(row, intercellSpacing_.height) <= point.y ? row : -1;
}

Range TableView::rowsInRect(Rect rect) const
{
    if (rows_.isEmpty() || rect.height() <= 0)
        return Range{0, 0};
    const long first = rows_.rowsEndingAtOrAbove(rect.minY(), intercellSpacing_.height);
    const long last = rows_.rowsStartingAbove(rect.maxY(), intercellSpacing_.height);
    if (last <= first)
        return Range{0, 0};
    return Range{qint64(first), qint64(last - first)};
}

long TableView::rowForView(const View* view) const
{
    for (const View* v = view; v; v = v->superview().get()) {
        if (v->superview().get() != this)
            continue;
        Row* row = rowOfView(v);
        if (!row)
            return -1;
        // Whoever asks is about to look at the row.
        placeRow(row);
        return rows_.indexOf(row);
    }
    return -1;
}

long TableView::columnForView(const View* view) const
{
    const long row = rowForView(view);
    if (row < 0)
        return -1;
    const TableRowViewPtr& rowView = rows_.at(row)->view;
    for (const View* v = view; v && v != rowView.get(); v = v->superview().get())
        for (long c = 0; c < rowView->numberOfColumns(); ++c)
            if (rowView->viewAtColumn(c).get() == v)
                return c;
    return -1;
}

ViewPtr TableView::viewAtColumn_row_makeIfNecessary(long column, long row, bool makeIfNecessary) const
{
    TableRowViewPtr rowView = rowViewAtRow_makeIfNecessary(row, makeIfNecessary);
    return rowView ? rowView->viewAtColumn(column) : nullptr;
}

TableRowViewPtr TableView::rowViewAtRow_makeIfNecessary(long row, bool makeIfNecessary) const
{
    Row* r = rows_.at(row);
    if (!r)
        return nullptr;
    if (!r->view) {
        if (!makeIfNecessary)
            return nullptr;
        // Kept until the realized rows are next brought up to date.
        const_cast<TableView*>(this)->realizeRow(r, row);
        return r->view;
    }
    placeRow(r, row);
    return r->view;
}

void TableView::enumerateAvailableRowViewsUsingBlock(const std::function<void(TableRowView*, long)>& block) const
{
    if (realizedDirty_)
        const_cast<TableView*>(this)->updateRealizedRows();
    std::vector<std::pair<long, TableRowViewPtr>> views;
    views.reserve(size_t(realized_.size()));
    for (Row* row : std::as_const(realized_))
        views.emplace_back(rows_.indexOf(row), row->view);
    std::sort(views.begin(), views.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, view] : views) {
        placeRow(rows_.at(index), index);
        block(view.get(), index);
    }
}

void TableView::scrollRowToVisible(long row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    // Whoever brings a row into view is about to look at it.
    if (Row* r = rows_.at(row); r->view)
        placeRow(r, row);
    auto clip = std::dynamic_pointer_cast<ClipView>(superview());
    if (!clip)
        return;
    clip->scrollRectToVisible(convertRect_toView(rectOfRow(row), clip.get()));
}

ViewPtr TableView::makeViewWithIdentifier_owner(const QString& identifier, const ObjectPtr&) const
{
    auto it = makers_.constFind(identifier);
    if (it == makers_.constEnd() || !it.value())
        return nullptr;
    ViewPtr view = it.value()();
    if (view)
        view->setIdentifier(identifier);
    return view;
}

void TableView::registerViewMaker(const QString& identifier, std::function<ViewPtr()> maker)
{
    makers_.insert(identifier, std::move(maker));
}

// ---- selection ----

void TableView::selectRowIndexes_byExtendingSelection(const IndexSet& indexes, bool extend)
{
    IndexSet chosen = extend ? selection_ : IndexSet();
    auto d = delegate();
    for (long r : indexes)
        if (r >= 0 && r < numberOfRows() && (!d || d->tableView_shouldSelectRow(this, r)))
            chosen.addIndex(r);
    // Row views carry their state through inserts, removals and moves, so
    // only the rows entering or leaving the selection change.
    const IndexSet before = selection_;
    selection_ = chosen;
    for (long r : before)
        if (!selection_.containsIndex(r))
            if (Row* row = rows_.at(r); row && row->view)
                row->view->setSelected(false);
    for (long r : selection_)
        if (Row* row = rows_.at(r); row->view)
            row->view->setSelected(true);
}

void TableView::deselectAll(const ObjectPtr&)
{
    selectRowIndexes_byExtendingSelection(IndexSet(), false);
}

// ---- layout and drawing ----

void TableView::layout()
{
    if (frame().width() != framedWidth_ || columnsChanged_) {
        reframeEveryRow();
        // Content as wide as the row may wrap to another height.
        measureAll_ = automaticRowHeights_;
    }
    measureRows();
    updateFrameHeight();
    placeVisibleRows();
}

std::vector<ViewPtr> TableView::subviewsToDisplayInRect(Rect rect) const
{
    // Asked right before the row views draw: those in view get their places
    // first, in case the table was scrolled or drawn into a cache since the
    // last layout. Views of other rows may stand anywhere; they are not
    // drawn here.
    placeVisibleRows(rect);
    const Range rows = rowsInRect(rect);
    std::vector<ViewPtr> views;
    views.reserve(size_t(rows.length) + otherSubviews_.size());
    rows_.forEach(long(rows.location), long(rows.length), [&](Row* row, long) {
        if (row->view && row->view->superview().get() == this)
            views.push_back(row->view);
    });
    // Other subviews (an overlay) draw over the rows.
    for (View* other : otherSubviews_)
        views.push_back(other->sharedAs<View>());
    return views;
}

void TableView::drawRect(Painter& painter, Rect dirtyRect)
{
    painter.setFillColor(backgroundColor_);
    painter.fillRect(dirtyRect);
}

// Only the row under the point can be hit (the views of rows out of view
// may stand anywhere), and other subviews lie over the rows.
ViewPtr TableView::hitTest(Point point)
{
    ViewPtr sup = superview();
    if (!sup || isHidden())
        return View::hitTest(point);
    const Point local = convertPoint_fromView(point, sup.get());
    if (!mouseInRect(local, bounds()))
        return nullptr;
    placeVisibleRows();
    for (auto it = otherSubviews_.rbegin(); it != otherSubviews_.rend(); ++it)
        if (ViewPtr hit = (*it)->hitTest(local))
            return hit;
    const long index = rowAtPoint(local);
    if (Row* row = rows_.at(index); row && row->view && row->view->superview().get() == this) {
        placeRow(row, index);
        if (ViewPtr hit = row->view->hitTest(local))
            return hit;
    }
    return sharedAs<View>();
}

void TableView::resizeSubviewsWithOldSize(Size oldSize)
{
    std::vector<ViewPtr> others;
    for (View* v : otherSubviews_)
        others.push_back(v->sharedAs<View>());
    for (const ViewPtr& v : others)
        if (v->translatesAutoresizingMaskIntoConstraints())
            v->resizeWithOldSuperviewSize(oldSize);
}

void TableView::didAddSubview(View* subview)
{
    View::didAddSubview(subview);
    if (!rowOfView(subview))
        otherSubviews_.push_back(subview);
}

void TableView::willRemoveSubview(View* subview)
{
    View::willRemoveSubview(subview);
    auto it = std::find(otherSubviews_.begin(), otherSubviews_.end(), subview);
    if (it != otherSubviews_.end())
        otherSubviews_.erase(it);
}

}  // namespace platform
