/*
 * Reads and writes one column's cell in the current grid row, as shown text or as an SQL literal.
 * SpreadGrid turns cell numbers into kit grid positions and holds the per-cell state in hashes.
 * CGridFld moves SpreadGrid's cursor to its own column, works on the cell there and puts the
 * cursor back. A field knows only its column, so the caller must set the row first.
 */
#include "data/CGridFld.h"
#include "data/CSQL.h"
#include "data/SqlHelp.h"
#include "platform/ui/Grid.h"
#include <limits>

// ---- SpreadGrid ----

int SpreadGrid::MaxRows() const { return grid_->Rows() - grid_->FixedRows(); }
void SpreadGrid::SetMaxRows(int rows) { grid_->SetRows(grid_->FixedRows() + std::max(0, rows)); }
int SpreadGrid::MaxCols() const { return grid_->Cols() - grid_->FixedCols(); }
void SpreadGrid::SetMaxCols(int cols) { grid_->SetCols(grid_->FixedCols() + std::max(0, cols)); }

QString SpreadGrid::CellText(int row, int col) const
{
    // With two fixed rows, row 1 maps to kit row 2 and row 0 to the last heading row.
    return grid_->TextMatrix(grid_->FixedRows() - 1 + row, grid_->FixedCols() - 1 + col);
}

bool SpreadGrid::CellLocked(int row, int col) const { return lock_.value(Key(row, col), false); }

template <class F> void SpreadGrid::ForEachCell(F f)
{
    // Outside block mode Row2 and Col2 are ignored, whatever they still hold.
    if (!blockMode_) {
        f(row_, col_);
        return;
    }
    // The corners may come in either order: Row 3 with Row2 1 covers rows 1 to 3.
    for (int r = std::min(row_, row2_); r <= std::max(row_, row2_); ++r)
        for (int c = std::min(col_, col2_); c <= std::max(col_, col2_); ++c)
            f(r, c);
}

// Reads the cursor cell alone, even in block mode; only the setters spread over the block.
QString SpreadGrid::Text() const { return CellText(row_, col_); }

void SpreadGrid::SetText(const QString& text)
{
    ForEachCell([&](int r, int c) {
        grid_->SetTextMatrix(grid_->FixedRows() - 1 + r, grid_->FixedCols() - 1 + c, text);
    });
}

QString SpreadGrid::TypeButtonText() const { return buttonText_.value(Key(row_, col_)); }

void SpreadGrid::SetTypeButtonText(const QString& text)
{
    ForEachCell([&](int r, int c) { buttonText_.insert(Key(r, c), text); });
}

int SpreadGrid::CellType() const { return cellType_.value(Key(row_, col_), 1); }

void SpreadGrid::SetCellType(int type)
{
    ForEachCell([&](int r, int c) { cellType_.insert(Key(r, c), type); });
}

bool SpreadGrid::Lock() const { return CellLocked(row_, col_); }

void SpreadGrid::SetLock(bool lock)
{
    ForEachCell([&](int r, int c) { lock_.insert(Key(r, c), lock); });
}

// SetRow and SetCol move only this view's cursor; the kit's active cell follows here, and other
// action codes are ignored.
void SpreadGrid::SetAction(int action)
{
    if (action != 0)
        return;
    grid_->SetRow(grid_->FixedRows() - 1 + row_);
    grid_->SetCol(grid_->FixedCols() - 1 + col_);
}

// ---- CGridFld ----

namespace {

short Short(long v)
{
    // Checked before the cast, so 40000 raises error 6 instead of wrapping to a negative column or
    // type.
    if (v < std::numeric_limits<short>::min() || v > std::numeric_limits<short>::max())
        throw BinderError(BinderError::errOverflow, QStringLiteral("Overflow"));
    return static_cast<short>(v);
}

// Works on the field's cell of the current row and puts the grid's column back.
class AtColumn {
public:
    AtColumn(SpreadGrid* g, int col) : g_(g), saved_(g->Col()) { g_->SetCol(col); }
    // Runs on an exception too, so a failed read or write cannot leave the cursor on this field's
    // column.
    ~AtColumn() { g_->SetCol(saved_); }
    AtColumn(const AtColumn&) = delete;
    AtColumn& operator=(const AtColumn&) = delete;

private:
    SpreadGrid* g_;
    int saved_;
};

} // namespace

void CGridFld::SetField(const QString& strFName, int nFType, bool bKey, long nColumn, long nDisplayType,
                        std::optional<long> vSetting, std::optional<long> vLockAlso)
{
    name_ = strFName;
    fType_ = Short(nFType);
    key_ = bKey;
    column_ = Short(nColumn);
    displayType_ = Short(nDisplayType);
    setting_ = vSetting ? Short(*vSetting) : 0;
    // -1 stands for no second column; PutData locks another one only when this is above 0.
    lockAlso_ = vLockAlso ? Short(*vLockAlso) : -1;
}

void CGridFld::SetDisplayType(long v) { displayType_ = Short(v); }
void CGridFld::SetColumn(long v) { column_ = Short(v); }

// Picks the raw value by display type, then writes it as a literal by field type. An unknown
// display type leaves the value empty, so type 7 gives 0.00 and the default case NULL.
QString CGridFld::GetDataSql(SpreadGrid* pGrid) const
{
    QString v;
    {
        AtColumn at(pGrid, column_);
        switch (displayType_) {
        case dtText: v = pGrid->Text(); break;
        case dtButton: v = pGrid->TypeButtonText(); break;
        // A ticked check-box cell stands for yes (-1), an empty one for no (0).
        case dtCheck: v = pGrid->Text().isEmpty() ? QStringLiteral("0") : QStringLiteral("-1"); break;
        case dtRowNumber: v = QString::number(pGrid->Row()); break;
        default: break;
        }
    }
    switch (fType_) {
    case 2:
        return SqlHelp::TextLiteral(v);
    case 5:
        return v.isEmpty() ? QStringLiteral("##") : SqlHelp::DateLiteral(v);
    case 7: {
        if (v.trimmed().isEmpty())
            return QStringLiteral("0.00");
        bool ok = false;
        const QString fixed = SqlHelp::FixedTwo(v, &ok);
        // Text that FixedTwo cannot read as an amount is kept as a quoted literal.
        return ok ? fixed : SqlHelp::TextLiteral(v);
    }
    default:
        return v.isEmpty() ? QStringLiteral("NULL") : SqlHelp::NumberOrText(v);
    }
}

// Returns the cell as shown: a ticked box gives its cell text, not -1, and a row number column
// gives an empty string.
QString CGridFld::GetData(SpreadGrid* pGrid) const
{
    AtColumn at(pGrid, column_);
    switch (displayType_) {
    case dtText:
    case dtCheck: return pGrid->Text();
    case dtButton: return pGrid->TypeButtonText();
    default: return QString();
    }
}

void CGridFld::PutData(SpreadGrid* pGrid, const QString& strData)
{
    AtColumn at(pGrid, column_);
    switch (displayType_) {
    case dtText: pGrid->SetText(strData); break;
    case dtButton: pGrid->SetTypeButtonText(strData); break;
    case dtCheck: {
        // Only the exact text "0" clears the box; "-1" ticks it.
        const bool ticked = strData != QLatin1String("0");
        pGrid->SetText(ticked ? QStringLiteral("x") : QString());
        // Setting -1 locks in both states, -2 only when unticked, -3 only when ticked. With -3,
        // "-1" locks the cell and "0" unlocks it.
        const bool lock = setting_ == -1 || (setting_ == -2 && !ticked) || (setting_ == -3 && ticked);
        if (lock) {
            pGrid->SetLock(true);
            if (lockAlso_ > 0) {
                // The cursor may be moved again here because the guard restores the column saved
                // on entry.
                pGrid->SetCol(lockAlso_);
                pGrid->SetLock(true);
            }
        } else {
            pGrid->SetLock(false);
        }
        break;
    }
    default: break;
    }
}

// The prior value is held raw and quoted only on reading, for type 2; other types come back as
// stored.
QString CGridFld::PriorValue() const
{
    if (fType_ == 2)
        return SqlHelp::TextLiteral(priorValue_);
    return priorValue_;
}

bool CGridFld::ResetPriorValue(SpreadGrid* pGrid)
{
    try {
        // If GetData throws, the assignment never happens and the old prior value stays.
        priorValue_ = GetData(pGrid);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
