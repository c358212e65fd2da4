#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/tables/IndexSet.h"
#include "platform/ui/tables/TableColumn.h"
#include "platform/ui/tables/TableHeaderView.h"
#include "platform/ui/tables/TableRowList.h"
#include "platform/ui/tables/TableRowView.h"
#include "platform/ui/tables/TableUpdate.h"
#include "platform/ui/tables/TableViewDataSource.h"
#include "platform/ui/tables/TableViewDelegate.h"
#include "platform/ui/views/View.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

namespace platform {

class Event;

enum class TableViewRowSizeStyle { Default = -1, Custom = 0, Small = 1, Medium = 2, Large = 3 };
enum class TableViewColumnAutoresizingStyle {
    NoColumnAutoresizing = 0,
    UniformColumnAutoresizing = 1,
    SequentialColumnAutoresizing = 2,
    ReverseSequentialColumnAutoresizing = 3,
    LastColumnOnlyAutoresizing = 4,
    FirstColumnOnlyAutoresizing = 5,
};
enum class TableViewStyle { Automatic = 0, FullWidth = 1, Inset = 2, SourceList = 3, Plain = 4 };
namespace TableViewAnimation {
constexpr unsigned EffectNone = 0;
constexpr unsigned EffectFade = 1;
constexpr unsigned EffectGap = 2;
constexpr unsigned SlideUp = 0x10;
constexpr unsigned SlideDown = 0x20;
}  // namespace TableViewAnimation

// A view-based table (flipped: row 0 at the top). Every row has a record
// (its height, hence its place), but only the rows near what shows have a
// row view holding the delegate's content views: those crossing the
// enclosing clip view's bounds and about a screen above and below. Rows
// that scroll out give their row views back (the delegate hears
// didRemoveRowView; the content views are only detached, they stay the
// delegate's), rows that scroll in get new ones (didAddRowView). A table
// outside a clip view realizes every row. Asking for a row's view with
// makeIfNecessary realizes it on demand; without, only realized rows
// answer. The row holding the window's first responder keeps its view.
//
// Update calls follow the original rules: inserted indexes are
// post-insertion positions, removed ones pre-removal positions, and moves
// inside beginUpdates/endUpdates are sequential array moves, each index
// meaning the order left by the previous move. Moves carry the row view and
// its content and call neither add nor remove. At the end of an outermost
// beginUpdates/endUpdates batch the row count must equal the data source's
// (asserted); every batch's comparison is kept for inspection.
//
// The table's own work for one row's change does not grow with the number
// of rows: row geometry is kept incrementally (TableRowList), and row views
// get their frames only where someone looks: the rows in the visible
// rectangle (at layout, scrolling, drawing and hit testing) and any row
// asked for through the table's own calls (row views, content views,
// rowForView, scrollRowToVisible). The views of other realized rows have
// the right size but may stand where their row used to be; drawing and hit
// testing go by row, so they are never drawn or hit there. With automatic
// row heights a height is asked again only for a row whose view was asked
// to lay out (its content's intrinsic size changed), or for every row when
// the width changes.
class TableView : public View {
public:
    static constexpr double DefaultRowHeight = 24;

    explicit TableView(Rect frame = Rect());
    ~TableView() override;
    QString className() const override { return QStringLiteral("NSTableView"); }
    bool isFlipped() const override { return true; }

    // Columns.
    const std::vector<TableColumnPtr>& tableColumns() const { return columns_; }
    void addTableColumn(const TableColumnPtr& column);
    void removeTableColumn(const TableColumnPtr& column);
    long numberOfColumns() const { return long(columns_.size()); }
    long columnWithIdentifier(const QString& identifier) const;  // -1 when absent
    TableColumnPtr tableColumnWithIdentifier(const QString& identifier) const;
    void sizeLastColumnToFit();
    Rect rectOfColumn(long column) const;

    // Data source and delegate, held weakly.
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) { dataSource_ = dataSource; }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) { delegate_ = delegate; }

    // Appearance and metrics.
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    bool usesAutomaticRowHeights() const { return automaticRowHeights_; }
    void setUsesAutomaticRowHeights(bool uses);
    TableViewRowSizeStyle rowSizeStyle() const { return rowSizeStyle_; }
    void setRowSizeStyle(TableViewRowSizeStyle style) { rowSizeStyle_ = style; }
    Size intercellSpacing() const { return intercellSpacing_; }
    void setIntercellSpacing(Size spacing);
    TableViewColumnAutoresizingStyle columnAutoresizingStyle() const { return columnAutoresizingStyle_; }
    void setColumnAutoresizingStyle(TableViewColumnAutoresizingStyle style) { columnAutoresizingStyle_ = style; }
    TableViewStyle style() const { return style_; }
    void setStyle(TableViewStyle style) { style_ = style; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }
    std::shared_ptr<TableHeaderView> headerView() const { return headerView_; }
    void setHeaderView(const std::shared_ptr<TableHeaderView>& headerView);

    // Content.
    long numberOfRows() const { return rows_.count(); }
    void reloadData();
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexes_withAnimation(const IndexSet& indexes, unsigned animation = TableViewAnimation::EffectNone);
    void removeRowsAtIndexes_withAnimation(const IndexSet& indexes, unsigned animation = TableViewAnimation::EffectNone);
    void moveRowAtIndex_toIndex(long from, long to);
    // Adds or drops rows at the end to match the data source.
    void noteNumberOfRowsChanged();
    // Asks the heights of these rows again and restacks.
    void noteHeightOfRowsWithIndexesChanged(const IndexSet& indexes);
    // The same at the next layout, with every row noted until then asked once.
    void noteHeightOfRowMayHaveChanged(long row);

    // Rows and views.
    Rect rectOfRow(long row) const;  // zero rect out of range
    Range rowsInRect(Rect rect) const;
    long rowAtPoint(Point point) const;  // -1 outside every row
    long rowForView(const View* view) const;
    long columnForView(const View* view) const;
    ViewPtr viewAtColumn_row_makeIfNecessary(long column, long row, bool makeIfNecessary) const;
    TableRowViewPtr rowViewAtRow_makeIfNecessary(long row, bool makeIfNecessary) const;
    void enumerateAvailableRowViewsUsingBlock(const std::function<void(TableRowView*, long)>& block) const;
    // Through the enclosing clip view's scrollRectToVisible, so a subclass
    // of it sees every such request.
    void scrollRowToVisible(long row);
    // A fresh view from the maker registered for the identifier (never a
    // reused one); null without a maker.
    ViewPtr makeViewWithIdentifier_owner(const QString& identifier, const ObjectPtr& owner) const;
    void registerViewMaker(const QString& identifier, std::function<ViewPtr()> maker);
    virtual bool validateProposedFirstResponder_forEvent(Responder*, const Event*) { return true; }

    // Selection (asks the delegate's shouldSelectRow for each row).
    long selectedRow() const { return selection_.isEmpty() ? -1 : selection_.lastIndex(); }
    const IndexSet& selectedRowIndexes() const { return selection_; }
    void selectRowIndexes_byExtendingSelection(const IndexSet& indexes, bool extend);
    void deselectAll(const ObjectPtr& sender = nullptr);

    // Bookkeeping for inspection: the latest row calls, oldest first (at
    // most MaxLoggedUpdates of them, holding at most MaxLoggedIndexes
    // indexes in all).
    static constexpr size_t MaxLoggedUpdates = 1024;
    static constexpr size_t MaxLoggedIndexes = size_t(1) << 16;
    const std::vector<TableUpdate>& updateLog() const { return updateLog_; }
    void clearUpdateLog();
    bool rowCountMatchesDataSource() const;
    // Whether the row count equalled the data source's after the last batch.
    bool lastBatchWasConsistent() const { return lastBatchConsistent_; }

    void layout() override;
    void drawRect(Painter& painter, Rect dirtyRect) override;
    // Only the rows the rectangle crosses (and any other subviews, over
    // them): a long table draws as fast as a short one.
    std::vector<ViewPtr> subviewsToDisplayInRect(Rect rect) const override;
    ViewPtr hitTest(Point point) override;
    // Only subviews that are not row views: the table frames its rows itself.
    void resizeSubviewsWithOldSize(Size oldSize) override;
    void didAddSubview(View* subview) override;
    void willRemoveSubview(View* subview) override;

    // What the delegate's default height answers (see TableViewDelegate).
    double automaticHeightOfRow(long row) const;
    // The rows that have a row view now.
    long numberOfRealizedRows() const { return long(realized_.size()); }
    bool isRowRealized(long row) const;

private:
    void logUpdate(TableUpdate update);
    friend class ClipView;
    friend class TableRowView;
    using Row = TableRowList::Row;

    void makeRow(long index);
    void realizeRow(Row* row, long index);
    void unrealizeRow(Row* row, long index);
    void dropRowView(const TableRowViewPtr& view, long index);
    void placeContent(Row* row, long index);
    Rect realizedRegion() const;
    bool holdsFirstResponder(const TableRowView* rowView) const;
    void updateRealizedRows();
    double askHeight(long index);
    bool applyHeight(Row* row, long index, double height) const;
    void announceAdded(const IndexSet& rows);
    void forgetRow(Row* row);
    // The table's own records of a row (view, realised, to measure), dropped.
    // Lets go of the row's view; unless told otherwise, of its pending
    // measurement too.
    void unlinkRow(Row* row, bool stopMeasuring = true);
    std::vector<Row*> rowsAt(const IndexSet& indexes) const;
    void rowsChanged();
    void updateFrameHeight();
    void frameRow(Row* row, double y) const;
    void placeRow(Row* row, long index = -1) const;
    void placeVisibleRows(Rect alsoShown = Rect()) const;
    void reframeEveryRow();
    void measureRows();
    void rowViewDidLayout(const TableRowView* rowView);
    Row* rowOfView(const View* view) const;
    void endBatch(bool assertConsistency);
    long dataSourceRowCount() const;
    void checkRow(long row, const char* description) const;

    std::vector<TableColumnPtr> columns_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = DefaultRowHeight;
    bool automaticRowHeights_ = false;
    TableViewRowSizeStyle rowSizeStyle_ = TableViewRowSizeStyle::Default;
    Size intercellSpacing_{3, 2};
    TableViewColumnAutoresizingStyle columnAutoresizingStyle_ =
        TableViewColumnAutoresizingStyle::UniformColumnAutoresizing;
    TableViewStyle style_ = TableViewStyle::Automatic;
    Color backgroundColor_ = Color::controlBackgroundColor();
    std::shared_ptr<TableHeaderView> headerView_;
    mutable TableRowList rows_;
    QHash<const View*, Row*> rowOfView_;
    // The rows with a row view, and whether that set may no longer match
    // the region near what shows.
    QSet<Row*> realized_;
    bool realizedDirty_ = false;
    bool updatingRealized_ = false;
    // Whether rows moved since the rows in lastPlacedRegion_ were placed.
    mutable bool placementDirty_ = true;
    mutable Rect lastPlacedRegion_;
    Rect lastRealizedRegion_;
    // The width and columns the row views were last framed for.
    double framedWidth_ = 0;
    bool columnsChanged_ = false;
    // Automatic heights: rows to ask again at the next layout, or all.
    QSet<Row*> rowsToMeasure_;
    bool measureAll_ = false;
    std::vector<View*> otherSubviews_;
    int updateDepth_ = 0;
    std::vector<TableUpdate> updateLog_;
    size_t loggedIndexes_ = 0;
    bool lastBatchConsistent_ = true;
    IndexSet selection_;
    QHash<QString, std::function<ViewPtr()>> makers_;
};

using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace platform
