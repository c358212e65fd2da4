#pragma once

#include "platform/ui/controls/Button.h"

#include <vector>

namespace platform {

// A grid of button cells working as one radio group: at most one cell is
// selected (state on), and exactly one while empty selection is not
// allowed and there are cells. Selecting from code sends nothing; a user's
// click on a cell selects it and sends the cell's action (else the
// matrix's) to the cell's target (else the matrix's), once, with the
// matrix as sender. Flipped: row 0 is at
// the top. The cells are the matrix's own, not subviews; it lays them out
// in rows of cellSize with intercellSpacing between them.
class Matrix : public Control {
public:
    explicit Matrix(Rect frame = Rect(), long rows = 0, long columns = 0);
    QString className() const override { return QStringLiteral("NSMatrix"); }
    bool isFlipped() const override { return true; }

    long numberOfRows() const { return rows_; }
    long numberOfColumns() const { return columns_; }
    // New cells are radio buttons titled "Radio"; cells beyond the new size
    // go. The selection stays where it still exists.
    void renewRows_columns(long rows, long columns);
    void addRow();
    const std::vector<ButtonPtr>& cells() const { return cells_; }
    ButtonPtr cellAtRow_column(long row, long column) const;  // null outside
    ButtonPtr cellWithTag(long tag) const;

    Size cellSize() const { return cellSize_; }
    void setCellSize(Size size);
    Size intercellSpacing() const { return intercellSpacing_; }
    void setIntercellSpacing(Size spacing);
    Rect cellFrameAtRow_column(long row, long column) const;
    // Whether a point (in this view's coordinates) lies on a cell, and which.
    bool getRow_column_forPoint(long& row, long& column, Point point) const;
    void sizeToCells();

    bool allowsEmptySelection() const { return allowsEmptySelection_; }
    void setAllowsEmptySelection(bool allows);
    // -1 for either selects nothing, where empty selection is allowed;
    // other places outside the grid are ignored.
    void selectCellAtRow_column(long row, long column);
    bool selectCellWithTag(long tag);
    void deselectAllCells();  // only where empty selection is allowed
    long selectedRow() const;  // -1 with nothing selected
    long selectedColumn() const;
    ButtonPtr selectedCell() const;
    long selectedTag() const;  // -1 with nothing selected

    // A user's click on a cell (the host's, or a test's).
    void clickCellAtRow_column(long row, long column);
    void mouseDown(const Event& event) override;

    void drawRect(Painter& painter, Rect dirtyRect) override;

private:
    ButtonPtr makeCell() const;
    void setSelection(long index);
    void selectSomethingIfRequired();
    long indexOf(long row, long column) const;

    long rows_ = 0;
    long columns_ = 0;
    std::vector<ButtonPtr> cells_;  // row by row
    long selected_ = -1;            // index into cells_
    Size cellSize_{100, 18};
    Size intercellSpacing_{1, 2};
    bool allowsEmptySelection_ = false;
};

using MatrixPtr = std::shared_ptr<Matrix>;

}  // namespace platform
