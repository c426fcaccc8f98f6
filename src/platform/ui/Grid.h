// A grid of text cells with fixed (heading) rows and columns at the top and left, as the original's
// flex grid: TextMatrix(row, col) reads and writes any cell; Row and Col are the current cell,
// which Text, CellBackColor and CellForeColor act on. Indexes are 0-based and count fixed rows and
// columns; a wrong index raises ControlError 381. Choosing a cell raises RowColChange and Click.
// RowSel and ColSel widen the selection from the current cell to a range.
//
// The cells live in a model of the grid's own (texts by row, colours and boldness only where set),
// shown by a view that draws the visible cells only: a grid of 10,000 rows by 150 columns costs
// its texts and nothing per cell besides.
#pragma once
#include "platform/ui/Control.h"

class QTableView;

namespace ui {

namespace detail {
class GridModel;
}

enum GridAlignment : int {
    flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2, flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4, flexAlignCenterBottom = 5, flexAlignRightTop = 6, flexAlignRightCenter = 7,
    flexAlignRightBottom = 8, flexAlignGeneral = 9,
};

class Grid : public Control {
public:
    Grid(Container* parent, const QString& name);

    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    // The far corner of the selected range, whose other corner is the current cell; setting Row
    // or Col selects that one cell again.
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    // The current cell's text.
    QString Text() const;
    void SetText(const QString& text);

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);

    // Colours and boldness of the current cell, or of a given cell.
    QColor CellBackColor() const;
    void SetCellBackColor(const QColor& color);
    void SetCellBackColor(int row, int col, const QColor& color);
    QColor CellForeColor() const;
    void SetCellForeColor(const QColor& color);
    void SetCellForeColor(int row, int col, const QColor& color);
    void SetCellFontBold(bool bold);

    // The first scrollable row shown.
    int TopRow() const;
    void SetTopRow(int row);
    // Adds a row (cells separated by tabs) at index, or at the end.
    void AddItem(const QString& tabSeparatedCells, int index = -1);
    void RemoveItem(int row);
    // Empties every cell (rows and columns stay).
    void Clear();
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool redraw);

    std::function<void()> OnRowColChange;

private:
    void CheckCell(int row, int col) const;
    void ShowSelection();

    QTableView* table_;
    detail::GridModel* model_;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    bool rangeShown_ = false;   // a range is selected, which choosing one cell from code ends
    bool redraw_ = true;
    int suppress_ = 0;
};

} // namespace ui
