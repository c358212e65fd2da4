/*
 * Keeps a grid of buttons in one vector, row by row, with a single selected index into it.
 * Selection changes go through setSelection(), which sets the on and off states of all cells from
 * that index, so the two agree. A change of grid size rebuilds the vector, restores the selection
 * by row and column and then frames the cells. A mouse press is turned into a row and column,
 * which selects the cell and then sends one action.
 */
#include "platform/ui/controls/Matrix.h"

#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/Event.h"

#include <algorithm>

namespace platform {

Matrix::Matrix(Rect frame, long rows, long columns) : Control(frame)
{
    renewRows_columns(rows, columns);
}

ButtonPtr Matrix::makeCell() const
{
    auto cell = std::make_shared<Button>();
    cell->setButtonType(ButtonType::Radio);
    cell->setBordered(false);
    cell->setTitle(QStringLiteral("Radio"));
    return cell;
}

long Matrix::indexOf(long row, long column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        return -1;
    // With 3 columns, row 1 and column 2 give 1 * 3 + 2 = 5.
    return row * columns_ + column;
}

void Matrix::renewRows_columns(long rows, long columns)
{
    rows = std::max(0L, rows);
    columns = std::max(0L, columns);
    // Read before the column count changes, because the row and column are worked out from the
    // selected index and the old count.
    const long oldRow = selectedRow();
    const long oldColumn = selectedColumn();
    std::vector<ButtonPtr> cells;
    cells.reserve(size_t(rows * columns));
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < columns; ++c) {
            // columns_ is still the old count here, so a cell keeps its row and column, not its
            // index: going from 2 to 3 columns, the cell at row 1, column 0 moves from index 2 to
            // index 3.
            ButtonPtr kept = r < rows_ && c < columns_ ? cells_[size_t(r * columns_ + c)] : nullptr;
            cells.push_back(kept ? kept : makeCell());
        }
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
    selected_ = -1;
    // A place outside the new grid gives -1 and clears the selection; the next call then picks the
    // first cell if something must be selected.
    setSelection(indexOf(oldRow, oldColumn));
    selectSomethingIfRequired();
    setCellSize(cellSize_);  // frames the cells
}

void Matrix::addRow()
{
    // A matrix without columns gets one, as otherwise the new row would hold no cell.
    renewRows_columns(rows_ + 1, std::max(columns_, 1L));
}

ButtonPtr Matrix::cellAtRow_column(long row, long column) const
{
    const long index = indexOf(row, column);
    return index < 0 ? nullptr : cells_[size_t(index)];
}

ButtonPtr Matrix::cellWithTag(long tag) const
{
    for (const ButtonPtr& cell : cells_)
        if (cell->tag() == tag)
            return cell;
    return nullptr;
}

void Matrix::setCellSize(Size size)
{
    cellSize_ = size;
    for (long r = 0; r < rows_; ++r)
        for (long c = 0; c < columns_; ++c)
            cells_[size_t(r * columns_ + c)]->setFrame(cellFrameAtRow_column(r, c));
    setNeedsDisplay(true);
}

void Matrix::setIntercellSpacing(Size spacing)
{
    intercellSpacing_ = spacing;
    // Cell frames depend on the spacing, so setting the same size again lays them out anew.
    setCellSize(cellSize_);
}

Rect Matrix::cellFrameAtRow_column(long row, long column) const
{
    // With the default size and spacing, row 2 and column 1 start at x = 101 and y = 2 * (18 + 2)
    // = 40.
    return Rect(double(column) * (cellSize_.width + intercellSpacing_.width),
                double(row) * (cellSize_.height + intercellSpacing_.height), cellSize_.width, cellSize_.height);
}

bool Matrix::getRow_column_forPoint(long& row, long& column, Point point) const
{
    for (long r = 0; r < rows_; ++r)
        for (long c = 0; c < columns_; ++c)
            if (mouseInRect(point, cellFrameAtRow_column(r, c))) {
                row = r;
                column = c;
                return true;
            }
    // Points in the spacing between cells end here too, leaving row and column unchanged.
    return false;
}

void Matrix::sizeToCells()
{
    // Spacing counts only between cells, so 3 default columns are 300 + 2 = 302 wide; max() keeps
    // it from going negative in an empty grid.
    setFrameSize(Size{double(columns_) * cellSize_.width + double(std::max(0L, columns_ - 1)) * intercellSpacing_.width,
                      double(rows_) * cellSize_.height + double(std::max(0L, rows_ - 1)) * intercellSpacing_.height});
}

// ---- selection ----

void Matrix::setSelection(long index)
{
    selected_ = index >= 0 && index < long(cells_.size()) ? index : -1;
    for (size_t i = 0; i < cells_.size(); ++i)
        cells_[i]->setState(long(i) == selected_ ? ControlStateValue::On : ControlStateValue::Off);
    setNeedsDisplay(true);
}

void Matrix::selectSomethingIfRequired()
{
    if (selected_ < 0 && !allowsEmptySelection_ && !cells_.empty())
        setSelection(0);
}

void Matrix::setAllowsEmptySelection(bool allows)
{
    allowsEmptySelection_ = allows;
    // Forbidding an empty selection while nothing is selected picks the first cell at once,
    // without sending an action.
    selectSomethingIfRequired();
}

void Matrix::selectCellAtRow_column(long row, long column)
{
    if (row == -1 || column == -1) {
        deselectAllCells();
        return;
    }
    const long index = indexOf(row, column);
    if (index >= 0)
        setSelection(index);
}

bool Matrix::selectCellWithTag(long tag)
{
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i]->tag() == tag) {
            setSelection(long(i));
            return true;
        }
    return false;
}

void Matrix::deselectAllCells()
{
    if (allowsEmptySelection_)
        setSelection(-1);
}

long Matrix::selectedRow() const
{
    return selected_ < 0 || columns_ == 0 ? -1 : selected_ / columns_;
}

long Matrix::selectedColumn() const
{
    return selected_ < 0 || columns_ == 0 ? -1 : selected_ % columns_;
}

ButtonPtr Matrix::selectedCell() const
{
    return selected_ < 0 ? nullptr : cells_[size_t(selected_)];
}

long Matrix::selectedTag() const
{
    ButtonPtr cell = selectedCell();
    return cell ? cell->tag() : -1;
}

// ---- clicks and drawing ----

void Matrix::clickCellAtRow_column(long row, long column)
{
    const long index = indexOf(row, column);
    if (index < 0 || !isEnabled() || !cells_[size_t(index)]->isEnabled())
        return;
    // Selected before the action is sent, so the receiver already sees the new selection.
    setSelection(index);
    // Held: the action may change the cells.
    ButtonPtr cell = cells_[size_t(index)];
    // Action and target fall back separately: a cell with its own action but no target sends that
    // action to the matrix's target.
    const QString action = cell->action().isEmpty() ? this->action() : cell->action();
    sendAction_to(action, cell->target() ? cell->target() : target());
}

void Matrix::mouseDown(const Event& event)
{
    long row = -1, column = -1;
    if (getRow_column_forPoint(row, column, convertPoint_fromView(event.locationInWindow(), nullptr)))
        clickCellAtRow_column(row, column);
}

void Matrix::drawRect(Painter& painter, Rect dirtyRect)
{
    for (const ButtonPtr& cell : cells_) {
        const Rect frame = cell->frame();
        if (!frame.intersects(dirtyRect))
            continue;
        // The cells are not subviews, so their coordinates are set up here: the origin moves to
        // the cell, and an unflipped cell gets the matrix's flip undone. Restoring the state lets
        // the next cell start from the matrix's coordinates again.
        painter.saveGraphicsState();
        painter.translate(frame.origin.x, frame.origin.y);
        if (!cell->isFlipped())
            painter.flipCoordinates(frame.size.height);
        cell->drawRect(painter, cell->bounds());
        painter.restoreGraphicsState();
    }
}

}  // namespace platform
