/*
 * Shows the rows of a SELECT in a spreadsheet grid and writes single rows back through UPDATE and
 * INSERT templates. The template setters cut their text into segments, each a piece of SQL plus
 * the field name that follows it, and the Execute methods join the pieces again with values from
 * the grid's current row or the attached form. ExecuteSelect must come before LoadToGrid, which
 * relies on its record set and row count. SetNewRow looks the row up in that record set and
 * records in state_ whether SaveCurrentRow will update or insert.
 */
#include "data/CGrid.h"
#include "data/CForm.h"
#include "data/SqlHelp.h"
#include "data/TextRoutines.h"
#include "platform/ui/Dialogs.h"
#include <QDateTime>

namespace {

const QChar CR = QLatin1Char('\r');

void Show(const QString& text)
{
    ui::MsgBox(text, ui::vbOKOnly);
}

QString Improper(const QString& op)
{
    return QStringLiteral("CGrid.%1 : ERROR - Improperly formatted SQL statement passed in.").arg(op);
}

// A column of the current row as the text its cell shows.
QString CellText(const db::Field& f)
{
    const db::Value v = f.value();
    switch (f.Type()) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return v.isNull() ? QString() : v.toString();
    case db::FieldType::Date: {
        if (v.isNull())
            return QString();
        const QDateTime dt = v.toDateTime();
        // A value that does not convert to a date is shown as its own text instead of a blank
        // cell.
        if (!dt.isValid())
            return v.toString();
        // The time appears only when it is not midnight: 5 March 2024 at 00:00 shows as
        // 03/05/2024, at 14:30 as 03/05/2024 14:30:00.
        QString s = dt.date().toString(QStringLiteral("MM/dd/yyyy"));
        if (dt.time() != QTime(0, 0))
            s += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        return s;
    }
    case db::FieldType::Integer:
    case db::FieldType::Long:
    case db::FieldType::Counter:
    case db::FieldType::Single:
        return v.isNull() ? QString() : v.toString();
    case db::FieldType::Currency:
        return v.isNull() ? QString() : SqlHelp::FormatCurrency(v.toDouble());
    default:
        return QString();
    }
}

} // namespace

// Names are keyed in upper case, so two that differ only in case collide, and the check throws
// before anything is stored. The index holds plain pointers; they stay valid as items_ grows
// because only the unique_ptr moves, not the field.
void CGridFields::add(std::unique_ptr<CGridFld> field)
{
    const QString key = field->Name().toUpper();
    if (byName_.contains(key))
        throw BinderError(BinderError::errKeyInUse,
                          QStringLiteral("This key is already associated with an element of this collection"));
    byName_.insert(key, field.get());
    items_.push_back(std::move(field));
}

CGrid::CGrid() : fields_(std::make_shared<CGridFields>()) {}

CGrid::~CGrid()
{
    if (open_ && rs_)
        gDatabase().CloseRecordSet(rs_);
}

// Guards the operations that cannot work without a grid by throwing. PutDataToGrid makes the same
// test itself and returns quietly instead.
SpreadGrid& CGrid::RequireGrid() const
{
    if (!gridSet_ || !spread_)
        throw BinderError(BinderError::errObjectNotSet,
                          QStringLiteral("Object variable or With block variable not set (no grid set)"));
    return *spread_;
}

// Builds a new wrapper and destroys the previous one, so a reference obtained earlier from
// RequireGrid must not be used after this call.
void CGrid::SetGrid(ui::Grid* pGrid, const QString& gridName)
{
    spread_ = std::make_unique<SpreadGrid>(pGrid);
    gridName_ = gridName;
    gridSet_ = true;
}

void CGrid::SetFormObj(CForm* pFormObj)
{
    // Only the pointer is kept, so ClearFormObj has to run before the form is destroyed.
    form_ = pFormObj;
    formSet_ = true;
}

void CGrid::ClearFormObj()
{
    form_ = nullptr;
    formSet_ = false;
}

void CGrid::SetGridFieldCollection(std::shared_ptr<CGridFields> pGridCollection)
{
    // A null collection is replaced by an empty one, which lets the other methods use fields_
    // without a null test. A given collection is shared, so fields the caller adds to it later are
    // seen here.
    fields_ = pGridCollection ? std::move(pGridCollection) : std::make_shared<CGridFields>();
}

// The name is stored in upper case to match the templates, which their setters upper-case as well.
// A duplicate surfaces as the BinderError from CGridFields::add, not through the result, which is
// false on success too.
bool CGrid::AddField(const QString& strFName, int nFType, bool bKey, long nColumn, long nDisplayType,
                     std::optional<long> vSetting, std::optional<long> vLockAlso)
{
    auto fld = std::make_unique<CGridFld>();
    fld->SetField(strFName.toUpper(), nFType, bKey, nColumn, nDisplayType, vSetting, vLockAlso);
    fields_->add(std::move(fld));
    return false;
}

bool CGrid::CheckFieldExists(const QString& strField)
{
    if (fields_->find(strField))
        return true;
    Show(QStringLiteral("CGrid.CheckFieldExists : ERROR - Found field called ") + strField +
         QStringLiteral(" in the SQL statement but the field does not exist in the Grid Fields collection."));
    return false;
}

void CGrid::PutDataToGrid(const QString& strFName, const QString& strData, int nRow)
{
    CGridFld* fld = fields_->find(strFName);
    if (!fld || !gridSet_ || !spread_)
        return;
    // The grid's current row is put back afterwards, even when the value could not be shown,
    // because GetGridData takes its values from whatever row is current.
    const int saved = spread_->Row();
    try {
        spread_->SetRow(nRow);
        fld->PutData(spread_.get(), strData);
    } catch (const std::exception&) {
        // A value that cannot be shown is left out.
    }
    spread_->SetRow(saved);
}

QString CGrid::GetGridData(const QString& strFName, bool& bFoundIt, bool& bKey)
{
    CGridFld* fld = fields_->find(strFName);
    // An undeclared name is answered before the grid is needed, so it does not throw even without
    // a grid, and bKey keeps the caller's value.
    if (!fld) {
        bFoundIt = false;
        return QString();
    }
    const QString v = fld->GetDataSql(&RequireGrid());
    bKey = fld->KEY();
    bFoundIt = true;
    return v;
}

QString CGrid::GetFormData(const QString& strFName, bool& bGotIt, bool& bKey)
{
    // Without a form both flags stay untouched, which is why callers must start them as false.
    if (!formSet_ || !form_)
        return QString();
    return form_->GetFormData(strFName, bGotIt, bKey);
}

QString CGrid::FieldValue(const CSQL& segment, bool& got, bool& key)
{
    return segment.Grid() ? GetGridData(segment.FName(), got, key) : GetFormData(segment.FName(), got, key);
}

// For "SELECT QTY <<G.QTY>>, NAME <<G.NAME>> FROM T" the segments are "SELECT QTY " with G.QTY, ",
// NAME " with G.NAME and " FROM T" with no name. The FROM piece is number 3, so loadedCols_
// becomes 2. Passing an empty text to NextToken continues the running scan, so nothing called
// inside the loop may start a scan of its own.
bool CGrid::CutSegments(const QString& op, const QString& text, CSQLList& list, bool insertKind, bool stripLeading,
                      bool countFrom)
{
    bool anyGrid = false;
    int n = 1;
    QString segment = text.isEmpty() ? QString() : NextToken(text, QStringLiteral("<<"));
    while (TextLength(segment) >= 1) {
        if (countFrom && segment.contains(QLatin1String("FROM ")))
            loadedCols_ = static_cast<short>(n - 1);
        const QString name = NextToken(QString(), QStringLiteral(">>"));
        if (name.contains(QLatin1Char(' '))) {
            Show(Improper(op) + CR + QStringLiteral("Space character in Field Name"));
            return false;
        }
        if (name.contains(QLatin1Char(','))) {
            Show(Improper(op) + CR + QStringLiteral("Found ',' in Field Name"));
            return false;
        }
        QString gridName;
        QString fieldName = name;
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        // The dot tells the two sources apart: G.QTY must be declared among the grid fields, while
        // a bare QTY must be declared on the attached form.
        if (dot >= 0) {
            gridName = name.left(dot);
            fieldName = name.mid(dot + 1);
            if (!CheckFieldExists(fieldName)) {
                Show(QStringLiteral("CGrid.%1 : ERROR - Got a field in the SQL that is not defined for the form object.")
                         .arg(op) + CR + QStringLiteral("Found ") + fieldName + QStringLiteral(" in Field Name."));
                return false;
            }
            anyGrid = true;
        } else if (TextLength(name) > 0) {
            if (!formSet_ || !form_)
                throw BinderError(BinderError::errObjectNotSet,
                                  QStringLiteral("Object variable or With block variable not set (no form attached for %1)")
                                      .arg(name));
            if (!form_->CheckFieldExists(name)) {
                Show(QStringLiteral("CGrid.%1 : ERROR - Got a form field in the SQL that is not defined for the form "
                                    "object.").arg(op) +
                     CR + QStringLiteral("Found ") + name + QStringLiteral(" in Field Name."));
                return false;
            }
        }
        // The flag marks a segment that takes a value. In an INSERT any segment followed by a
        // field name does; elsewhere only one ending in an equals sign, so the columns of a SELECT
        // list stay unmarked.
        const bool flag = insertKind ? TextLength(fieldName) > 0 : SqlHelp::EndsWithEquals(segment);
        QString segmentText = segment;
        // ExecuteUpdate puts its own ", " before each assignment, so the separator from the
        // template has to go first.
        if (stripLeading) {
            bool comma = false;
            segmentText = StripLeadingBlanks(segment, comma);
        }
        CSQL sql;
        sql.AddData(segmentText, flag, gridName, fieldName, QString::number(n));
        list.add(sql);
        ++n;
        segment = NextToken(QString(), QStringLiteral("<<"));
    }
    // A template naming only form fields is refused here, as is an empty text, for which the loop
    // never runs.
    if (!anyGrid) {
        Show(QStringLiteral("CGrid.%1 : ERROR - Setting Grid SQL that has no Grid fields!").arg(op));
        return false;
    }
    return true;
}

bool CGrid::SetSelect(const QString& strIn)
{
    // Works on a copy so that the caller's text keeps its case; the other constant overloads do
    // the same.
    QString copy = strIn;
    return SetSelect(copy);
}

bool CGrid::SetSelect(QString& strIn)
{
    // Upper-casing makes the keyword searches independent of case, but it also changes quoted
    // values inside the template: 'abc' becomes 'ABC'.
    strIn = strIn.toUpper();
    if (!strIn.contains(QLatin1String(" FROM "))) {
        Show(Improper(QStringLiteral("SetSelect")) + CR + QStringLiteral("No FROM clause in the select statement"));
        return false;
    }
    const QString head = NextToken(strIn, QStringLiteral(" WHERE "));
    // Takes the remainder of the scan begun on the line above, so it has to run before CutSegments
    // starts a new one.
    selectWhere_ = NextToken(QString(), QString());
    return CutSegments(QStringLiteral("SetSelect"), head, selectSegments_, false, false, true);
}

void CGrid::SetSelectWhere(const QString& strIn)
{
    // Accepts the condition with or without the keyword: "WHERE ID = 5" and "ID = 5" both store
    // "ID = 5". The text is not upper-cased, so quoted values keep their case and only a capital
    // WHERE is cut off.
    const qsizetype at = strIn.indexOf(QLatin1String("WHERE "));
    selectWhere_ = at < 0 ? strIn : strIn.mid(at + 6);
}

void CGrid::SetSelectOrderBy(const QString& strIn)
{
    const QString up = strIn.toUpper();
    const qsizetype at = up.indexOf(QLatin1String("ORDER BY "));
    // Nine is the length of "ORDER BY ", so "order by name desc" is stored as "NAME DESC".
    // SelectStatement adds the keyword again.
    orderBy_ = at < 0 ? up : up.mid(at + 9).trimmed();
}

QString CGrid::SelectStatement() const
{
    QString sql;
    for (const CSQL& p : selectSegments_)
        sql += p.SQL();
    if (TextLength(selectWhere_) > 0)
        sql += QStringLiteral(" WHERE ") + selectWhere_;
    if (TextLength(orderBy_) > 0)
        sql += QStringLiteral(" ORDER BY ") + orderBy_;
    return sql;
}

bool CGrid::ExecuteSelect()
{
    if (selectSegments_.empty())
        return false;
    const QString sql = SelectStatement();
    if (open_) {
        gDatabase().CloseRecordSet(rs_);
        // Cleared at once so that, if the new open fails, the destructor does not close the old
        // record set a second time.
        open_ = false;
    }
    if (!gDatabase().OpenRecordSet(rs_, sql)) {
        rs_.reset();
        return false;
    }
    open_ = true;
    if (rs_->RecordCount() < 1) {
        numRecs_ = 0;
    } else {
        // The count is taken again after visiting the last row, as a record set may count only the
        // rows reached so far. MoveFirst then returns to the start for the load.
        rs_->MoveLast();
        numRecs_ = rs_->RecordCount();
        rs_->MoveFirst();
    }
    return true;
}

bool CGrid::LoadToGrid(int nRow)
{
    SpreadGrid& grid = RequireGrid();
    // Sizing comes before the early returns, so an empty result also shrinks the grid to no rows.
    grid.SetMaxRows(static_cast<int>(numRecs_));
    if (!rs_ || rs_->RecordCount() < 1)
        return false;
    // Only -1 loads data; with any other row number the call just sizes the grid.
    if (nRow != -1)
        return true;
    rs_->MoveFirst();
    int row = 1;
    while (!rs_->Eof()) {
        // Columns and segments count from 1 but record set fields from 0, so c = 1 pairs Fields(0)
        // with the first segment. The SELECT must therefore have one placeholder per column, in
        // column order.
        for (int c = 1; c <= loadedCols_; ++c) {
            const QString text = CellText(rs_->Fields(c - 1));
            const CSQL& segment = selectSegments_.item(c);
            PutDataToGrid(segment.FName(), text, row);
            // The prior values are taken from the first row, the one the record set is returned to
            // at the end.
            if (row == 1)
                if (CGridFld* fld = fields_->find(segment.FName()))
                    fld->SetPriorValue(text);
        }
        rs_->MoveNext();
        ++row;
    }
    rs_->MoveFirst();
    return true;
}

bool CGrid::SetUpdate(const QString& strIn)
{
    QString copy = strIn;
    return SetUpdate(copy);
}

bool CGrid::SetUpdate(QString& strIn)
{
    const QString op = QStringLiteral("SetUpdate");
    strIn = strIn.toUpper();
    const qsizetype set = strIn.indexOf(QLatin1String(" SET "));
    const QString head = set < 0 ? strIn : strIn.left(set);
    if (TextLength(head) == 0) {
        Show(Improper(op));
        return false;
    }
    updateHead_ = head + QStringLiteral(" SET ");
    QString assignments;
    QString condition;
    if (set >= 0) {
        const qsizetype start = set + 5;
        // The search starts one character back so that the blank closing " SET " can also open "
        // WHERE ". In "UPDATE T SET WHERE ID = 1" start is 13 and where is 12; the length of -1 is
        // raised to 0, and the template is refused for having no assignments.
        const qsizetype where = strIn.indexOf(QLatin1String(" WHERE "), start - 1);
        assignments = where < 0 ? strIn.mid(start) : strIn.mid(start, std::max<qsizetype>(0, where - start));
        if (where >= 0)
            condition = strIn.mid(where + 7).trimmed();
    }
    if (TextLength(assignments) == 0) {
        Show(Improper(op));
        return false;
    }
    // The condition is stored as plain text and sent as it stands; only the assignments are cut
    // into fields.
    updateWhere_ = condition;
    return CutSegments(op, assignments, updateSegments_, false, true, false);
}

bool CGrid::SetCriteria(const QString& strIn)
{
    QString copy = strIn;
    return SetCriteria(copy);
}

bool CGrid::SetCriteria(QString& strIn)
{
    strIn = strIn.toUpper();
    return CutSegments(QStringLiteral("SetCriteria"), strIn, criteriaSegments_, false, false, false);
}

bool CGrid::SetInsert(const QString& strIn)
{
    QString copy = strIn;
    return SetInsert(copy);
}

bool CGrid::SetInsert(QString& strIn)
{
    strIn = strIn.toUpper();
    // Insert mode is needed because a value list has no equals signs: in "VALUES (<<G.QTY>>)" the
    // field name alone marks the place of a value.
    return CutSegments(QStringLiteral("SetInsert"), strIn, insertSegments_, true, false, false);
}

bool CGrid::ExecuteUpdate(int nRow)
{
    // The grid fields are read from the current row, so it must be nRow before any value is
    // fetched. It stays there afterwards.
    RequireGrid().SetRow(nRow);
    if (updateSegments_.empty())
        return false;
    QString list;
    for (const CSQL& segment : updateSegments_) {
        QString value;
        if (segment.Insert()) {
            bool got = false, key = false;
            value = FieldValue(segment, got, key);
            if (!got) {
                Show(QStringLiteral("CGrid.ExecuteUpdate: Got a field in the select clause and there is no field "
                                    "information for that field.") +
                     CR + QStringLiteral("Field name is ") + segment.FName());
                return false;
            }
            // A form field without a value drops its whole assignment and leaves the column
            // unchanged. For a key field the update stops instead, with the reason kept in
            // updateFailure_ and no message shown. Grid fields are written even when empty.
            if (!segment.Grid() && TextLength(value) == 0) {
                if (key) {
                    updateFailure_ = QStringLiteral("CGrid.ExecuteUpdate: Got a Key field in the WHERE clause and "
                                                    "there is no data for that field.");
                    return false;
                }
                continue;
            }
        }
        list += QStringLiteral(", ") + segment.SQL() + value;
    }
    // Every assignment was dropped, so there is nothing to send and the call counts as a success.
    if (list.isEmpty())
        return true;
    bool comma = false;
    // Takes off the separator before the first assignment: ", QTY = 5, NAME = 'X'" becomes "QTY =
    // 5, NAME = 'X'". WHERE is always added below, so updateWhere_ must hold a condition by then.
    list = StripLeadingBlanks(list, comma);
    const QString sql = updateHead_ + QLatin1Char(' ') + list + QStringLiteral(" WHERE ") + updateWhere_;
    return gDatabase().Execute(sql, QStringLiteral("CGrid.ExecuteUpdate")) == 0;
}

bool CGrid::ExecuteInsert(int nRow)
{
    RequireGrid().SetRow(nRow);
    if (insertSegments_.empty())
        return false;
    QString sql;
    for (const CSQL& segment : insertSegments_) {
        sql += segment.SQL();
        if (!segment.Insert())
            continue;
        bool got = false, key = false;
        const QString value = FieldValue(segment, got, key);
        if (!got) {
            Show(QStringLiteral("CGrid.ExecuteInsert: Got a field in the select clause and there is no field "
                                "information for that field.") +
                 CR + QStringLiteral("Field name is ") + segment.FName());
            return false;
        }
        // Unlike in ExecuteUpdate, an empty value is not skipped, because the column list is
        // already fixed in the template and each column needs its place.
        sql += value;
    }
    return gDatabase().Execute(sql, QStringLiteral("CGrid.ExecuteInsert")) == 0;
}

bool CGrid::SaveCurrentRow(int nRow)
{
    if (state_ == 1)
        return ExecuteUpdate(nRow);
    if (state_ == 2) {
        state_ = 1;
        const bool inserted = ExecuteInsert(nRow);
        // Reopens the record set so that a later SetNewRow can find the inserted row. The result
        // returned is the insert's alone, and the grid cells are not reloaded.
        ExecuteSelect();
        return inserted;
    }
    Show(QStringLiteral("CGrid.SaveCurrentRow: m_State has an invalid value!"));
    return false;
}

bool CGrid::SetNewRow(int nNewRow, int nNewCol)
{
    // Row numbers below 1 are no data rows; the call succeeds and changes nothing.
    if (nNewRow < 1)
        return true;
    SpreadGrid& grid = RequireGrid();
    // Must come before the condition is built, as its values are read from this row. With the
    // criteria "ID = <<G.ID>>" and 7 in the cell, the search is for "ID = 7".
    grid.SetRow(nNewRow);
    QString condition;
    for (const CSQL& segment : criteriaSegments_) {
        condition += segment.SQL();
        if (segment.Insert() && !segment.FName().isEmpty()) {
            bool got = false, key = false;
            condition += FieldValue(segment, got, key);
        }
    }
    // Without criteria there is no search, and state_ and the prior values stay as they were.
    if (TextLength(condition) > 0) {
        if (!rs_)
            throw BinderError(BinderError::errObjectNotSet,
                              QStringLiteral("Object variable or With block variable not set (no record set open)"));
        rs_->FindFirst(condition);
        // No match means the row is not in the record set yet, so it has no prior values and the
        // next save inserts it. On a match the prior values are read afresh from the grid and the
        // next save updates.
        if (rs_->NoMatch()) {
            for (const auto& f : fields_->items())
                f->ClearPriorValue();
            state_ = 2;
        } else {
            for (const auto& f : fields_->items())
                f->ResetPriorValue(&grid);
            state_ = 1;
        }
    }
    // Reading the fields may have moved the grid's position, so the row is set again before the
    // action.
    grid.SetRow(nNewRow);
    grid.SetCol(nNewCol);
    grid.SetAction(0);
    return true;
}

void CGrid::ClearGrid()
{
    SpreadGrid& grid = RequireGrid();
    if (grid.MaxRows() < 1)
        return; // no data rows; the headings stay
    // Block mode applies each setting to rows 1 through MaxRows at once, so one pass per column is
    // enough. It must be switched off at the end, or later cell writes would still hit the whole
    // block. The record set and the prior values are not touched.
    grid.SetRow(1);
    grid.SetRow2(grid.MaxRows());
    grid.SetBlockMode(true);
    for (int c = 1; c <= grid.MaxCols(); ++c) {
        grid.SetCol(c);
        grid.SetCol2(c);
        if (grid.CellType() == SpreadGrid::CellTypeButton)
            grid.SetTypeButtonText(QString());
        else
            grid.SetText(QString());
    }
    grid.SetBlockMode(false);
}

// Refuses the change and leaves numRecs_ alone: ExecuteSelect sets it, and LoadToGrid sizes the
// grid by it.
void CGrid::SetNumRecs(long)
{
    Show(QStringLiteral("Whoa there!  You ain't allowed to set this!  BAD, BAD Programmer!"));
}
