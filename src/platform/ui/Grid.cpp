/*
 * Shows a table of text cells through a Qt table view over a sparse model. Grid checks indexes and
 * tracks the current cell and the opposite corner of the selection, while GridModel stores texts
 * and styles and answers the view's queries. The model reads the fixed row and column counts
 * through references to Grid's own fields. Cell changes are gathered into one queued signal, but
 * row and column counts change with immediate notice to the view. While Grid itself resizes the
 * table or moves the current cell, a suppress count keeps the view's signal from raising the
 * program's events.
 */
#include "platform/ui/Grid.h"
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <map>
#include <vector>

namespace ui {

namespace {
// Alignments run in threes: the group gives left, centre or right, and the remainder gives top,
// centre or bottom. So 4 is centred both ways (4 % 3 = 1), and 8 is right and bottom (8 % 3 = 2).
// The general alignment is tested apart and becomes left, vertically centred.
Qt::Alignment ToQt(int a)
{
    Qt::Alignment h = a <= 2 || a == flexAlignGeneral ? Qt::AlignLeft : a <= 5 ? Qt::AlignHCenter : Qt::AlignRight;
    const int v = a == flexAlignGeneral ? 1 : a % 3;
    return h | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
}
// Counts instead of setting a flag, because scopes nest: SetRow holds one while ShowSelection
// takes another, and the inner end must not lift the outer one. The destructor also restores the
// count when an exception leaves the scope.
struct Suppress {
    explicit Suppress(int& n) : n_(n) { ++n_; }
    ~Suppress() { --n_; }
    int& n_;
};
} // namespace

namespace detail {

// The grid's cells: per row the texts up to its last set column, and the colours and boldness of
// the cells that have any. The view asks for the cells it draws; nothing exists per empty cell.
class GridModel : public QAbstractTableModel {
public:
    // The two flags tell a colour that was given from one that was not, so a cell without its own
    // falls back to the default.
    struct Style {
        QColor back;
        QColor fore;
        bool backSet = false;
        bool foreSet = false;
        bool bold = false;
    };
    struct Row {
        std::vector<QString> text;
        std::map<int, Style> style;
    };

    // The counts are kept by reference, so they must outlive the model's use of them. The heading
    // colour is copied once, and later palette changes do not reach it.
    GridModel(QObject* parent, const int& fixedRows, const int& fixedCols, const QPalette& palette)
        : QAbstractTableModel(parent), fixedRows_(fixedRows), fixedCols_(fixedCols), fixedBack_(palette.color(QPalette::Button))
    {
    }

    // A valid parent has no children, as Qt expects of a flat table.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols_; }

    bool Fixed(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const int r = index.row();
        const int c = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return Text(r, c);
        case Qt::BackgroundRole: {
            const Style* s = StyleOf(r, c);
            // A cell's own colour wins even on a fixed cell. An empty QVariant leaves the
            // background to the view.
            if (s && s->backSet)
                return QBrush(s->back);
            return Fixed(r, c) ? QVariant(QBrush(fixedBack_)) : QVariant();
        }
        case Qt::ForegroundRole: {
            const Style* s = StyleOf(r, c);
            return s && s->foreSet ? QVariant(QBrush(s->fore)) : QVariant();
        }
        case Qt::FontRole: {
            const Style* s = StyleOf(r, c);
            if (!s || !s->bold)
                return QVariant();
            // Only boldness is set on this font; Qt's standard delegate takes family and size from
            // the view's font.
            QFont f;
            f.setBold(true);
            return f;
        }
        case Qt::TextAlignmentRole:
            // Column alignment applies to the cells outside the fixed area. Fixed cells, and
            // columns past the end of the list, keep the view's default.
            if (!Fixed(r, c) && c < int(alignment_.size()))
                return QVariant::fromValue(ToQt(alignment_[size_t(c)]));
            return QVariant();
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Fixed(index.row(), index.column()) ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }

    QString Text(int r, int c) const
    {
        // The row is not checked here, so callers must pass an existing one. A column past the
        // stored texts reads as empty.
        const std::vector<QString>& t = rows_[size_t(r)].text;
        return c < int(t.size()) ? t[size_t(c)] : QString();
    }

    void SetText(int r, int c, const QString& text)
    {
        std::vector<QString>& t = rows_[size_t(r)].text;
        // An empty text past the end is already what Text returns, so nothing is stored or
        // announced. Otherwise the row grows just far enough: with 2 texts stored, setting column
        // 5 makes 6, and columns 2 to 4 stay empty.
        if (c >= int(t.size())) {
            if (text.isEmpty())
                return;
            t.resize(size_t(c) + 1);
        }
        t[size_t(c)] = text;
        Changed();
    }

    const Style* StyleOf(int r, int c) const
    {
        const auto& styles = rows_[size_t(r)].style;
        const auto it = styles.find(c);
        return it == styles.end() ? nullptr : &it->second;
    }
    // Creates the style on first use; StyleOf is the lookup that does not. Changed comes before
    // the caller writes through the reference, which works because the signal is queued and goes
    // out later.
    Style& StyleFor(int r, int c)
    {
        Changed();
        return rows_[size_t(r)].style[c];
    }

    // Qt needs the begin call before the rows change and the end call after, with an inclusive
    // range. Growing from 2 to 5 announces rows 2 to 4, and so does shrinking from 5 to 2.
    void SetRowCount(int n)
    {
        const int old = int(rows_.size());
        if (n > old) {
            beginInsertRows(QModelIndex(), old, n - 1);
            rows_.resize(size_t(n));
            endInsertRows();
        } else if (n < old) {
            beginRemoveRows(QModelIndex(), n, old - 1);
            rows_.resize(size_t(n));
            endRemoveRows();
        }
    }

    void SetColumnCount(int n)
    {
        if (n > cols_) {
            beginInsertColumns(QModelIndex(), cols_, n - 1);
            cols_ = n;
            endInsertColumns();
        } else if (n < cols_) {
            beginRemoveColumns(QModelIndex(), n, cols_ - 1);
            cols_ = n;
            // Everything kept for the removed columns goes too, or it would reappear when the grid
            // is widened again. Styles are keyed by column, so lower_bound(n) starts at the first
            // one to drop.
            for (Row& row : rows_) {
                if (int(row.text.size()) > n)
                    row.text.resize(size_t(n));
                row.style.erase(row.style.lower_bound(n), row.style.end());
            }
            if (int(alignment_.size()) > n)
                alignment_.resize(size_t(n));
            endRemoveColumns();
        }
    }

    void InsertRow(int at)
    {
        beginInsertRows(QModelIndex(), at, at);
        // A position equal to the row count appends. Later rows move with their texts and styles,
        // as both live in the Row.
        rows_.insert(rows_.begin() + at, Row());
        endInsertRows();
    }

    void RemoveRow(int at)
    {
        beginRemoveRows(QModelIndex(), at, at);
        rows_.erase(rows_.begin() + at);
        endRemoveRows();
    }

    void ClearTexts()
    {
        // Only texts go, those of fixed cells included. Styles, alignments and the table's size
        // remain.
        for (Row& row : rows_)
            row.text.clear();
        Changed();
    }

    int Alignment(int c) const { return c < int(alignment_.size()) ? alignment_[size_t(c)] : flexAlignGeneral; }
    void SetAlignment(int c, int a)
    {
        // Columns skipped over are filled with the general alignment, which is also what Alignment
        // reports past the end.
        if (int(alignment_.size()) <= c)
            alignment_.resize(size_t(c) + 1, flexAlignGeneral);
        alignment_[size_t(c)] = a;
        Changed();
    }

    QColor FixedBack() const { return fixedBack_; }

    // Many cells change at a time (a whole worksheet is loaded cell by cell): the view hears of
    // them once, when the program next processes its events.
    void Changed()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Reset before the signal, so a change made by a listener queues another notice.
                // The range is worked out at delivery, when the table may have a different size or
                // be empty.
                pending_ = false;
                if (!rows_.empty() && cols_ > 0)
                    Q_EMIT dataChanged(index(0, 0), index(int(rows_.size()) - 1, cols_ - 1));
            },
            Qt::QueuedConnection);
    }

private:
    const int& fixedRows_;
    const int& fixedCols_;
    QColor fixedBack_;
    std::vector<Row> rows_;
    int cols_ = 0;
    std::vector<int> alignment_;
    bool pending_ = false;
};

} // namespace detail

Grid::Grid(Container* parent, const QString& name)
    : Control(parent, name, new QTableView(parent->ContentWidget())), table_(static_cast<QTableView*>(Widget()))
{
    // The view is the model's parent, so Qt deletes the model with it.
    model_ = new detail::GridModel(table_, fixedRows_, fixedCols_, table_->palette());
    table_->setModel(model_);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);
    table_->setFocusPolicy(Qt::StrongFocus);
    table_->setWordWrap(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(16);
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->horizontalHeader()->setMinimumSectionSize(1);
    table_->horizontalHeader()->setDefaultSectionSize(64);
    Watch(table_->viewport());
    // Must follow setModel, which gives the view the selection model connected here.
    QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, table_,
                     [this](const QModelIndex& current, const QModelIndex&) {
                         if (suppress_ || !current.isValid())
                             return;
                         // A move made in the view collapses the range to one cell. The fields are
                         // set before the events are raised, so handlers already read the new
                         // position.
                         row_ = rowSel_ = current.row();
                         col_ = colSel_ = current.column();
                         rangeShown_ = false;
                         Raise(OnRowColChange);
                         Raise(OnClick);
                     });
    {
        // The scope ends the suppression once the starting 2 by 2 table is in place.
        Suppress s(suppress_);
        model_->SetRowCount(2);
        model_->SetColumnCount(2);
    }
    Move(0, 0, 2415, 1215);
}

// Valid indexes run from 0 to the count less one, so row 2 of a 2-row grid throws. With no rows or
// no columns, any cell throws.
void Grid::CheckCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
}

int Grid::Rows() const { return model_->rowCount(); }
void Grid::SetRows(int rows)
{
    // The count may fall to the number of fixed rows but not below it.
    if (rows < 0 || rows < fixedRows_)
        throw ControlError(30009, QStringLiteral("Invalid Row value"));
    {
        Suppress s(suppress_);
        model_->SetRowCount(rows);
    }
    // The view's own move is suppressed, so the position is brought into range here. With row 7
    // current, cutting to 5 rows gives row 4; cutting to none gives 0, which CheckCell then
    // rejects.
    row_ = std::min(row_, std::max(0, rows - 1));
    rowSel_ = std::min(rowSel_, std::max(0, rows - 1));
}

int Grid::Cols() const { return model_->columnCount(); }
void Grid::SetCols(int cols)
{
    if (cols < 0 || cols < fixedCols_)
        throw ControlError(30010, QStringLiteral("Invalid Col value"));
    {
        Suppress s(suppress_);
        model_->SetColumnCount(cols);
    }
    col_ = std::min(col_, std::max(0, cols - 1));
    colSel_ = std::min(colSel_, std::max(0, cols - 1));
}

void Grid::SetFixedRows(int rows)
{
    if (rows < 0 || rows > Rows())
        throw ControlError(30009, QStringLiteral("Invalid Row value"));
    // The model sees the new count through its reference; Changed is needed only to have the cells
    // drawn again.
    fixedRows_ = rows;
    model_->Changed();
}

void Grid::SetFixedCols(int cols)
{
    if (cols < 0 || cols > Cols())
        throw ControlError(30010, QStringLiteral("Invalid Col value"));
    fixedCols_ = cols;
    model_->Changed();
}

QString Grid::TextMatrix(int row, int col) const
{
    CheckCell(row, col);
    return model_->Text(row, col);
}

void Grid::SetTextMatrix(int row, int col, const QString& text)
{
    CheckCell(row, col);
    model_->SetText(row, col, text);
}

// Moving the current row also drops any range, in both directions. NoUpdate moves the view's
// current cell without touching the highlight, so a range still drawn has to be replaced through
// ShowSelection.
void Grid::SetRow(int row)
{
    CheckCell(row, col_);
    row_ = rowSel_ = row;
    colSel_ = col_;
    Suppress s(suppress_);
    table_->selectionModel()->setCurrentIndex(model_->index(row_, col_), QItemSelectionModel::NoUpdate);
    if (rangeShown_)
        ShowSelection();
}

void Grid::SetCol(int col)
{
    CheckCell(row_, col);
    col_ = colSel_ = col;
    rowSel_ = row_;
    Suppress s(suppress_);
    table_->selectionModel()->setCurrentIndex(model_->index(row_, col_), QItemSelectionModel::NoUpdate);
    if (rangeShown_)
        ShowSelection();
}

// Set the current row and column before the far corner, since SetRow and SetCol reset it. Row 1,
// column 1, then RowSel 3 and ColSel 2 selects rows 1 to 3 of columns 1 and 2.
void Grid::SetRowSel(int row)
{
    CheckCell(row, col_);
    rowSel_ = row;
    ShowSelection();
}

void Grid::SetColSel(int col)
{
    CheckCell(row_, col);
    colSel_ = col;
    ShowSelection();
}

void Grid::ShowSelection()
{
    Suppress s(suppress_);
    rangeShown_ = rowSel_ != row_ || colSel_ != col_;
    // The far corner may lie above or left of the current cell, so the corners are sorted: row 5
    // with RowSel 2 gives rows 2 to 5.
    const QModelIndex from = model_->index(std::min(row_, rowSel_), std::min(col_, colSel_));
    const QModelIndex to = model_->index(std::max(row_, rowSel_), std::max(col_, colSel_));
    // The view's single selection mode limits what the user can select, not a range set through
    // the selection model.
    table_->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

QString Grid::Text() const { return TextMatrix(row_, col_); }
void Grid::SetText(const QString& text) { SetTextMatrix(row_, col_, text); }

int Grid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    return PixelsToTwips(table_->columnWidth(col));
}

void Grid::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    table_->setColumnWidth(col, std::max(0, TwipsToPixels(twips)));
    // Zero hides the column, and a later non-zero width shows it again.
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
    // As with columns, a height of zero hides the row until another height is set.
    table_->setRowHidden(row, twips == 0);
}

int Grid::ColAlignment(int col) const
{
    if (col < 0 || col >= Cols())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    return model_->Alignment(col);
}

void Grid::SetColAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    model_->SetAlignment(col, alignment);
}

QColor Grid::CellBackColor() const
{
    CheckCell(row_, col_);
    // Reading goes through StyleOf, so asking for a colour adds no entry to the sparse styles.
    const detail::GridModel::Style* s = model_->StyleOf(row_, col_);
    if (s && s->backSet)
        return s->back;
    // A cell of no colour of its own: the heading colour on fixed cells, none (black) elsewhere.
    return model_->Fixed(row_, col_) ? model_->FixedBack() : QColor(Qt::black);
}

void Grid::SetCellBackColor(const QColor& color) { SetCellBackColor(row_, col_, color); }
void Grid::SetCellBackColor(int row, int col, const QColor& color)
{
    CheckCell(row, col);
    detail::GridModel::Style& s = model_->StyleFor(row, col);
    s.back = color;
    // Without the flag the stored colour would be ignored, both in drawing and in CellBackColor.
    s.backSet = true;
}

QColor Grid::CellForeColor() const
{
    CheckCell(row_, col_);
    const detail::GridModel::Style* s = model_->StyleOf(row_, col_);
    return s && s->foreSet ? s->fore : QColor(Qt::black);
}

void Grid::SetCellForeColor(const QColor& color) { SetCellForeColor(row_, col_, color); }
void Grid::SetCellForeColor(int row, int col, const QColor& color)
{
    CheckCell(row, col);
    detail::GridModel::Style& s = model_->StyleFor(row, col);
    s.fore = color;
    s.foreSet = true;
}

void Grid::SetCellFontBold(bool bold)
{
    CheckCell(row_, col_);
    model_->StyleFor(row_, col_).bold = bold;
}

int Grid::TopRow() const
{
    // rowAt gives -1 when no row lies at the top edge. The result is raised to the first row after
    // the fixed ones, so with 1 fixed row both -1 and 0 become 1.
    const int r = table_->rowAt(0);
    return std::max(r, fixedRows_);
}

void Grid::SetTopRow(int row)
{
    CheckCell(row, 0);
    // The column is the first one not fixed, or the last column when all are fixed: 1 fixed of 3
    // gives 1, and 2 of 2 also gives 1.
    table_->scrollTo(model_->index(row, std::max(0, std::min(fixedCols_, Cols() - 1))), QAbstractItemView::PositionAtTop);
}

void Grid::AddItem(const QString& cells, int index)
{
    if (index < -1 || index > Rows())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    // Both -1 and the row count append; other values insert before that row.
    const int row = index < 0 ? Rows() : index;
    {
        Suppress s(suppress_);
        model_->InsertRow(row);
    }
    const QStringList parts = cells.split(QLatin1Char('\t'));
    // Surplus parts are dropped and missing ones leave their cells empty: three parts in a
    // 2-column grid fill two cells.
    for (int c = 0; c < Cols() && c < parts.size(); ++c)
        model_->SetText(row, c, parts[c]);
}

void Grid::RemoveItem(int row)
{
    if (row < 0 || row >= Rows())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
    // One row outside the fixed area must remain. With 1 fixed row, 3 rows allow a removal (3 - 1
    // = 2), but 2 rows refuse to give up row 1.
    if (Rows() - fixedRows_ <= 1 && row >= fixedRows_)
        throw ControlError(30015, QStringLiteral("Cannot remove last non-fixed row"));
    Suppress s(suppress_);
    model_->RemoveRow(row);
    row_ = std::min(row_, Rows() - 1);
}

void Grid::Clear() { model_->ClearTexts(); }

void Grid::SetRedraw(bool redraw)
{
    redraw_ = redraw;
    // Changes made while updates are off are still stored; turning them on again makes Qt repaint
    // the table.
    table_->setUpdatesEnabled(redraw);
}

} // namespace ui
