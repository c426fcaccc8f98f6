#include "platform/ui/Grid.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace ui {

namespace {
Qt::Alignment ToQt(int a)
{
    Qt::Alignment h = a <= 2 || a == flexAlignGeneral ? Qt::AlignLeft : a <= 5 ? Qt::AlignHCenter : Qt::AlignRight;
    const int v = a == flexAlignGeneral ? 1 : a % 3;
    return h | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
}
struct Suppress {
    explicit Suppress(int& n) : n_(n) { ++n_; }
    ~Suppress() { --n_; }
    int& n_;
};
} // namespace

Grid::Grid(Container* parent, const QString& name)
    : Control(parent, name, new QTableWidget(parent->ContentWidget())), table_(static_cast<QTableWidget*>(Widget()))
{
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);
    table_->setFocusPolicy(Qt::StrongFocus);
    table_->verticalHeader()->setDefaultSectionSize(16);
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->horizontalHeader()->setMinimumSectionSize(1);
    table_->horizontalHeader()->setDefaultSectionSize(64);
    Watch(table_->viewport());
    QObject::connect(table_, &QTableWidget::currentCellChanged, table_, [this](int r, int c, int, int) {
        if (suppress_ || r < 0 || c < 0)
            return;
        row_ = r;
        col_ = c;
        Raise(OnRowColChange);
        Raise(OnClick);
    });
    {
        Suppress s(suppress_);
        table_->setRowCount(2);
        table_->setColumnCount(2);
    }
    StyleAll();
    Move(0, 0, 2415, 1215);
}

void Grid::CheckCell(int row, int col) const
{
    if (row < 0 || row >= table_->rowCount() || col < 0 || col >= table_->columnCount())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
}

QTableWidgetItem* Grid::Item(int row, int col) const
{
    QTableWidgetItem* item = table_->item(row, col);
    if (!item) {
        item = new QTableWidgetItem();
        table_->setItem(row, col, item);
        const_cast<Grid*>(this)->StyleCell(row, col);
    }
    return item;
}

void Grid::StyleCell(int row, int col)
{
    QTableWidgetItem* item = table_->item(row, col);
    if (!item)
        return;
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    item->setFlags(fixed ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    if (fixed && !item->data(Qt::UserRole + 1).toBool())
        item->setBackground(table_->palette().color(QPalette::Button));
    else if (!fixed && !item->data(Qt::UserRole + 1).toBool())
        item->setBackground(QBrush());
    if (col < int(colAlignment_.size()) && !fixed)
        item->setTextAlignment(ToQt(colAlignment_[size_t(col)]));
}

void Grid::StyleAll()
{
    Suppress s(suppress_);
    for (int r = 0; r < table_->rowCount(); ++r)
        for (int c = 0; c < table_->columnCount(); ++c)
            Item(r, c), StyleCell(r, c);
}

int Grid::Rows() const { return table_->rowCount(); }
void Grid::SetRows(int rows)
{
    if (rows < 0 || rows < fixedRows_)
        throw ControlError(30009, QStringLiteral("Invalid Row value"));
    {
        Suppress s(suppress_);
        table_->setRowCount(rows);
    }
    row_ = std::min(row_, std::max(0, rows - 1));
    StyleAll();
}

int Grid::Cols() const { return table_->columnCount(); }
void Grid::SetCols(int cols)
{
    if (cols < 0 || cols < fixedCols_)
        throw ControlError(30010, QStringLiteral("Invalid Col value"));
    {
        Suppress s(suppress_);
        table_->setColumnCount(cols);
    }
    col_ = std::min(col_, std::max(0, cols - 1));
    StyleAll();
}

void Grid::SetFixedRows(int rows)
{
    if (rows < 0 || rows > Rows())
        throw ControlError(30009, QStringLiteral("Invalid Row value"));
    fixedRows_ = rows;
    StyleAll();
}

void Grid::SetFixedCols(int cols)
{
    if (cols < 0 || cols > Cols())
        throw ControlError(30010, QStringLiteral("Invalid Col value"));
    fixedCols_ = cols;
    StyleAll();
}

QString Grid::TextMatrix(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem* item = table_->item(row, col);
    return item ? item->text() : QString();
}

void Grid::SetTextMatrix(int row, int col, const QString& text)
{
    CheckCell(row, col);
    Item(row, col)->setText(text);
}

void Grid::SetRow(int row)
{
    CheckCell(row, col_);
    row_ = row;
    Suppress s(suppress_);
    table_->setCurrentCell(row_, col_, QItemSelectionModel::NoUpdate);
}

void Grid::SetCol(int col)
{
    CheckCell(row_, col);
    col_ = col;
    Suppress s(suppress_);
    table_->setCurrentCell(row_, col_, QItemSelectionModel::NoUpdate);
}

QString Grid::Text() const { return TextMatrix(row_, col_); }
void Grid::SetText(const QString& text) { SetTextMatrix(row_, col_, text); }

int Grid::ColWidth(int col) const
{
    CheckCell(0 < Rows() ? 0 : 0, col);
    return PixelsToTwips(table_->columnWidth(col));
}

void Grid::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    table_->setColumnWidth(col, std::max(0, TwipsToPixels(twips)));
    table_->setColumnHidden(col, twips == 0);
}

int Grid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    return PixelsToTwips(table_->rowHeight(row));
}

void Grid::SetRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    table_->setRowHeight(row, std::max(0, TwipsToPixels(twips)));
    table_->setRowHidden(row, twips == 0);
}

int Grid::ColAlignment(int col) const
{
    if (col < 0 || col >= Cols())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    return col < int(colAlignment_.size()) ? colAlignment_[size_t(col)] : flexAlignGeneral;
}

void Grid::SetColAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    if (int(colAlignment_.size()) <= col)
        colAlignment_.resize(size_t(col) + 1, flexAlignGeneral);
    colAlignment_[size_t(col)] = alignment;
    for (int r = 0; r < Rows(); ++r)
        StyleCell(r, col);
}

QColor Grid::CellBackColor() const
{
    CheckCell(row_, col_);
    return Item(row_, col_)->background().color();
}

void Grid::SetCellBackColor(const QColor& color) { SetCellBackColor(row_, col_, color); }
void Grid::SetCellBackColor(int row, int col, const QColor& color)
{
    CheckCell(row, col);
    QTableWidgetItem* item = Item(row, col);
    item->setBackground(color);
    item->setData(Qt::UserRole + 1, true);
}

QColor Grid::CellForeColor() const
{
    CheckCell(row_, col_);
    return Item(row_, col_)->foreground().color();
}

void Grid::SetCellForeColor(const QColor& color) { SetCellForeColor(row_, col_, color); }
void Grid::SetCellForeColor(int row, int col, const QColor& color)
{
    CheckCell(row, col);
    Item(row, col)->setForeground(color);
}

void Grid::SetCellFontBold(bool bold)
{
    CheckCell(row_, col_);
    QTableWidgetItem* item = Item(row_, col_);
    QFont f = item->font();
    f.setBold(bold);
    item->setFont(f);
}

int Grid::TopRow() const
{
    const int r = table_->rowAt(0);
    return std::max(r, fixedRows_);
}

void Grid::SetTopRow(int row)
{
    CheckCell(row, 0 < Cols() ? 0 : 0);
    table_->scrollToItem(Item(row, std::max(0, std::min(fixedCols_, Cols() - 1))), QAbstractItemView::PositionAtTop);
}

void Grid::AddItem(const QString& cells, int index)
{
    if (index < -1 || index > Rows())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    const int row = index < 0 ? Rows() : index;
    {
        Suppress s(suppress_);
        table_->insertRow(row);
    }
    const QStringList parts = cells.split(QLatin1Char('\t'));
    for (int c = 0; c < Cols(); ++c) {
        Item(row, c)->setText(c < parts.size() ? parts[c] : QString());
        StyleCell(row, c);
    }
}

void Grid::RemoveItem(int row)
{
    if (row < 0 || row >= Rows())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    if (Rows() - fixedRows_ <= 1 && row >= fixedRows_)
        throw ControlError(30015, QStringLiteral("Cannot remove last non-fixed row"));
    Suppress s(suppress_);
    table_->removeRow(row);
    row_ = std::min(row_, Rows() - 1);
}

void Grid::Clear()
{
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            if (QTableWidgetItem* item = table_->item(r, c))
                item->setText(QString());
}

void Grid::SetRedraw(bool redraw)
{
    redraw_ = redraw;
    table_->setUpdatesEnabled(redraw);
}

} // namespace ui
