#include "platform/ui/tables/TableView.h"

#include "platform/core/base/Assert.h"
#include "platform/ui/tables/ClipView.h"
#include "platform/ui/drawing/Painter.h"

#include <algorithm>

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
    stackDirty_ = true;
    setNeedsLayout(true);
}

void TableView::removeTableColumn(const TableColumnPtr& column)
{
    auto it = std::find(columns_.begin(), columns_.end(), column);
    if (it == columns_.end())
        return;
    (*it)->tableView_.reset();
    columns_.erase(it);
    stackDirty_ = true;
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
    stackDirty_ = true;
    setNeedsLayout(true);
}

Rect TableView::rectOfColumn(long column) const
{
    if (column < 0 || column >= numberOfColumns())
        return Rect();
    double x = 0;
    for (long i = 0; i < column; ++i)
        x += columns_[size_t(i)]->width() + intercellSpacing_.width;
    restackIfNeeded();
    const double height = rows_.empty() ? 0 : rows_.back().y + rows_.back().height + intercellSpacing_.height;
    return Rect(x, 0, columns_[size_t(column)]->width(), height);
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
    setNeedsLayout(true);
}

void TableView::setIntercellSpacing(Size spacing)
{
    intercellSpacing_ = spacing;
    stackDirty_ = true;
    setNeedsLayout(true);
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
    const TableRowViewPtr& rowView = rows_[size_t(row)].view;
    for (long c = 0; c < rowView->numberOfColumns(); ++c)
        if (ViewPtr content = rowView->viewAtColumn(c))
            tallest = std::max(tallest, content->intrinsicContentSize().height);
    return tallest > 0 ? tallest : rowHeight_;
}

TableView::Row TableView::makeRow(long row)
{
    Row made;
    auto d = delegate();
    if (d)
        made.view = d->tableView_rowViewForRow(this, row);
    if (!made.view)
        made.view = std::make_shared<TableRowView>();
    return made;
}

// Puts the delegate's content views into the row view of rows_[index].
void TableView::placeContent(long index)
{
    auto d = delegate();
    const TableRowViewPtr& rowView = rows_[size_t(index)].view;
    for (size_t c = 0; c < columns_.size(); ++c) {
        ViewPtr content = d ? d->tableView_viewForTableColumn_row(this, columns_[c].get(), index) : nullptr;
        rowView->setViewAtColumn(long(c), content);
    }
    if (rowView->superview().get() != this)
        addSubview(rowView);
}

void TableView::askHeight(long index)
{
    auto d = delegate();
    const double h = d ? d->tableView_heightOfRow(this, index) : automaticHeightOfRow(index);
    rows_[size_t(index)].height = std::max(0.0, h);
}

// Heights, stacking and the add callbacks of newly realized rows, given as
// indexes of rows_ that already hold their row views.
void TableView::announceAdded(long, const IndexSet& rows)
{
    for (long r : rows)
        placeContent(r);
    for (long r : rows)
        askHeight(r);
    restack();
    if (auto d = delegate())
        for (long r : rows)
            if (r < numberOfRows())
                d->tableView_didAddRowView_forRow(this, rows_[size_t(r)].view.get(), r);
}

void TableView::restackIfNeeded() const
{
    if (stackDirty_)
        restack();
}

void TableView::restack() const
{
    stackDirty_ = false;
    double y = 0;
    const double width = frame().width();
    for (Row& row : rows_) {
        row.y = y;
        y += row.height + intercellSpacing_.height;
    }
    auto* self = const_cast<TableView*>(this);
    for (Row& row : rows_) {
        row.view->setFrame(Rect(0, row.y, width, row.height + intercellSpacing_.height));
        double x = 0;
        for (size_t c = 0; c < columns_.size(); ++c) {
            const double columnWidth = c + 1 == columns_.size() ? std::max(0.0, width - x) : columns_[c]->width();
            if (ViewPtr content = row.view->viewAtColumn(long(c)))
                if (content->translatesAutoresizingMaskIntoConstraints())
                    content->setFrame(Rect(x, 0, columnWidth, row.height));
            x += columns_[c]->width() + intercellSpacing_.width;
        }
    }
    if (frame().height() != y)
        self->setFrameSize(Size{width, y});
}

// ---- rows: updates ----

void TableView::checkRow(long row, const char* description) const
{
    KQ_ASSERT(row >= 0 && row < numberOfRows(), description);
}

void TableView::reloadData()
{
    std::vector<Row> old;
    old.swap(rows_);
    for (const Row& row : old)
        row.view->removeFromSuperview();
    if (auto d = delegate())
        for (size_t i = 0; i < old.size(); ++i)
            d->tableView_didRemoveRowView_forRow(this, old[i].view.get(), long(i));
    old.clear();

    const long count = dataSourceRowCount();
    rows_.reserve(size_t(count));
    for (long r = 0; r < count; ++r)
        rows_.push_back(makeRow(r));
    selection_ = IndexSet();
    updateLog_.push_back(TableUpdate{TableUpdate::Kind::Reload, {}, -1, -1});
    announceAdded(0, IndexSet::indexSetWithIndexesInRange(0, count));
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
    restackIfNeeded();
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
    for (long index : indexes) {
        KQ_ASSERT(index >= 0 && index <= numberOfRows(), "Inserted table row index within the rows");
        rows_.insert(rows_.begin() + index, makeRow(index));
    }
    // Later selected rows shift down.
    IndexSet shifted;
    for (long s : selection_) {
        long moved = s;
        for (long index : indexes)
            if (index <= moved)
                ++moved;
        shifted.addIndex(moved);
    }
    selection_ = shifted;
    updateLog_.push_back(TableUpdate{TableUpdate::Kind::Insert, indexes, -1, -1});
    announceAdded(indexes.firstIndex(), indexes);
    if (updateDepth_ == 0)
        endBatch(false);
}

void TableView::removeRowsAtIndexes_withAnimation(const IndexSet& indexes, unsigned)
{
    if (indexes.isEmpty())
        return;
    for (long index : indexes)
        checkRow(index, "Removed table row index within the rows");
    std::vector<std::pair<long, TableRowViewPtr>> removed;
    for (auto it = indexes.indexes().rbegin(); it != indexes.indexes().rend(); ++it) {
        removed.emplace_back(*it, rows_[size_t(*it)].view);
        rows_.erase(rows_.begin() + *it);
    }
    std::reverse(removed.begin(), removed.end());
    IndexSet kept;
    for (long s : selection_) {
        if (indexes.containsIndex(s))
            continue;
        long before = 0;
        for (long index : indexes)
            before += index < s ? 1 : 0;
        kept.addIndex(s - before);
    }
    selection_ = kept;
    updateLog_.push_back(TableUpdate{TableUpdate::Kind::Remove, indexes, -1, -1});
    for (const auto& [index, view] : removed)
        view->removeFromSuperview();
    if (auto d = delegate())
        for (const auto& [index, view] : removed)
            d->tableView_didRemoveRowView_forRow(this, view.get(), index);
    restack();
    if (updateDepth_ == 0)
        endBatch(false);
}

void TableView::moveRowAtIndex_toIndex(long from, long to)
{
    checkRow(from, "Moved table row index within the rows");
    checkRow(to, "Target table row index within the rows");
    updateLog_.push_back(TableUpdate{TableUpdate::Kind::Move, {}, from, to});
    if (from != to) {
        Row row = rows_[size_t(from)];
        rows_.erase(rows_.begin() + from);
        rows_.insert(rows_.begin() + to, row);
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
        stackDirty_ = true;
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
    for (long r : indexes) {
        if (r < 0 || r >= numberOfRows())
            continue;
        const double before = rows_[size_t(r)].height;
        askHeight(r);
        changed = changed || rows_[size_t(r)].height != before;
    }
    if (changed)
        restack();
}

// ---- geometry ----

Rect TableView::rectOfRow(long row) const
{
    if (row < 0 || row >= numberOfRows())
        return Rect();
    restackIfNeeded();
    const Row& r = rows_[size_t(row)];
    return Rect(0, r.y, frame().width(), r.height + intercellSpacing_.height);
}

long TableView::rowAtPoint(Point point) const
{
    restackIfNeeded();
    if (rows_.empty() || point.x < 0 || point.x >= frame().width())
        return -1;
    auto it = std::upper_bound(rows_.begin(), rows_.end(), point.y, [](double y, const Row& r) { return y < r.y; });
    if (it == rows_.begin())
        return -1;
    const long row = long(it - rows_.begin()) - 1;
    const Row& r = rows_[size_t(row)];
    return point.y < r.y + r.height + intercellSpacing_.height ? row : -1;
}

Range TableView::rowsInRect(Rect rect) const
{
    restackIfNeeded();
    if (rows_.empty() || rect.height() <= 0)
        return Range{0, 0};
    // First row whose bottom lies below the rectangle's top.
    auto first = std::partition_point(rows_.begin(), rows_.end(), [&](const Row& r) {
        return r.y + r.height + intercellSpacing_.height <= rect.minY();
    });
    auto last = std::partition_point(first, rows_.end(), [&](const Row& r) { return r.y < rect.maxY(); });
    if (first == last)
        return Range{0, 0};
    return Range{qint64(first - rows_.begin()), qint64(last - first)};
}

long TableView::rowForView(const View* view) const
{
    for (const View* v = view; v; v = v->superview().get()) {
        if (v->superview().get() != this)
            continue;
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].view.get() == v)
                return long(i);
        return -1;
    }
    return -1;
}

long TableView::columnForView(const View* view) const
{
    const long row = rowForView(view);
    if (row < 0)
        return -1;
    const TableRowViewPtr& rowView = rows_[size_t(row)].view;
    for (const View* v = view; v && v != rowView.get(); v = v->superview().get())
        for (long c = 0; c < rowView->numberOfColumns(); ++c)
            if (rowView->viewAtColumn(c).get() == v)
                return c;
    return -1;
}

ViewPtr TableView::viewAtColumn_row_makeIfNecessary(long column, long row, bool) const
{
    if (row < 0 || row >= numberOfRows())
        return nullptr;
    return rows_[size_t(row)].view->viewAtColumn(column);
}

TableRowViewPtr TableView::rowViewAtRow_makeIfNecessary(long row, bool) const
{
    if (row < 0 || row >= numberOfRows())
        return nullptr;
    return rows_[size_t(row)].view;
}

void TableView::enumerateAvailableRowViewsUsingBlock(const std::function<void(TableRowView*, long)>& block) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        block(rows_[i].view.get(), long(i));
}

void TableView::scrollRowToVisible(long row)
{
    if (row < 0 || row >= numberOfRows())
        return;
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
    selection_ = chosen;
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i].view->setSelected(selection_.containsIndex(long(i)));
}

void TableView::deselectAll(const ObjectPtr&)
{
    selectRowIndexes_byExtendingSelection(IndexSet(), false);
}

// ---- layout and drawing ----

void TableView::layout()
{
    if (automaticRowHeights_)
        for (long r = 0; r < numberOfRows(); ++r)
            askHeight(r);
    restack();
}

void TableView::layoutSubtreeIfNeeded()
{
    // Content views report height changes only through their intrinsic
    // size, which does not reach the table by itself.
    if (automaticRowHeights_)
        setNeedsLayout(true);
    View::layoutSubtreeIfNeeded();
}

std::vector<ViewPtr> TableView::subviewsToDisplayInRect(Rect rect) const
{
    const Range rows = rowsInRect(rect);
    std::vector<ViewPtr> views;
    views.reserve(size_t(rows.length));
    for (qint64 row = rows.location; row < rows.max(); ++row)
        if (const TableRowViewPtr& view = rows_[size_t(row)].view; view && view->superview().get() == this)
            views.push_back(view);
    return views;
}

void TableView::drawRect(Painter& painter, Rect dirtyRect)
{
    painter.setFillColor(backgroundColor_);
    painter.fillRect(dirtyRect);
}

}  // namespace platform
