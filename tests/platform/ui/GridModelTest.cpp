// The grid's own cell model: large grids, rows inserted and removed with their colours, columns
// cut, and what the view is given to draw.
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <QAbstractItemView>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Checks a grid both through its own calls and through the Qt item model its view draws from, so
// that the two must agree on text, colour, flags and alignment. The fixture shows a form holding
// one grid before each test, and the tests then size and fill that grid themselves.
class frmGrid : public ui::Form {
public:
    frmGrid() : ui::Form("frmGrid")
    {
        SetClientSize(9000, 5000);
        grid = new ui::Grid(this, "gridExcel");
        grid->Move(120, 120, 8700, 4700);
    }
    ui::Grid* grid;
};

class GridModelTest : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmGrid>();
        ShowForm(form);
    }
    // The cast is unchecked, so the grid's widget must be a QAbstractItemView.
    QAbstractItemModel* Model() const { return static_cast<QAbstractItemView*>(form->grid->Widget())->model(); }
    frmGrid* form = nullptr;
};

TEST_F(GridModelTest, AWorksheetSizedGridHoldsEveryText)
{
    ui::Grid* g = form->grid;
    g->SetRows(1);
    g->SetCols(149);
    g->SetRows(10009);
    QStringList texts;
    for (int c = 0; c < 149; ++c)
        texts << QStringLiteral("col %1").arg(c);
    // Row 0 and column 0 are never written, and columns divisible by 7 get a null string: 148 % 7
    // is 1, so column 148 holds text, while column 7 reads back empty.
    for (int r = 1; r < 10009; ++r)
        for (int c = 1; c < 149; ++c)
            g->SetTextMatrix(r, c, c % 7 ? texts[c] : QString());
    EXPECT_EQ(g->TextMatrix(10008, 148), "col 148");
    EXPECT_EQ(g->TextMatrix(5000, 7), "");
    EXPECT_EQ(g->TextMatrix(1, 0), "");
    Settle();
    EXPECT_EQ(Model()->rowCount(), 10009);
    EXPECT_EQ(Model()->data(Model()->index(2, 3)).toString(), "col 3");
    g->SetRows(2);
    g->SetRows(5);
    EXPECT_EQ(g->TextMatrix(4, 3), "");  // rows removed and added again come back empty
}

TEST_F(GridModelTest, RowsAndColumnsMoveTheirCellsAlong)
{
    ui::Grid* g = form->grid;
    g->SetCols(4);
    g->SetRows(4);
    g->SetTextMatrix(2, 1, "second");
    g->SetCellBackColor(2, 1, Qt::yellow);
    // Tabs split the item into cells, so "first" lands in column 1 of the new row 1 and "second"
    // moves from row 2 to row 3.
    g->AddItem("x\tfirst\ty", 1);
    EXPECT_EQ(g->TextMatrix(1, 1), "first");
    EXPECT_EQ(g->TextMatrix(3, 1), "second");
    // CellBackColor() without arguments reads the current cell, so row and column must be set
    // first.
    g->SetRow(3);
    g->SetCol(1);
    EXPECT_EQ(g->CellBackColor(), QColor(Qt::yellow));
    g->RemoveItem(1);
    EXPECT_EQ(g->TextMatrix(2, 1), "second");
    EXPECT_EQ(Model()->data(Model()->index(2, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));

    g->SetTextMatrix(1, 3, "cut");
    // Going from 4 columns to 3 drops column 3, and its text must not return when the column does.
    g->SetCols(3);
    g->SetCols(4);
    EXPECT_EQ(g->TextMatrix(1, 3), "");

    // Fixed cells draw in the heading colour and cannot be selected.
    EXPECT_FALSE(Model()->flags(Model()->index(0, 2)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(Model()->flags(Model()->index(1, 2)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(Model()->data(Model()->index(0, 2), Qt::BackgroundRole).isValid());
    g->SetColAlignment(2, ui::flexAlignRightCenter);
    EXPECT_EQ(Model()->data(Model()->index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace
