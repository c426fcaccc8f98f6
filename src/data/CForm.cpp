/*
 * Builds and runs select, update, insert and delete statements in which a <<NAME>> mark stands for
 * the value of a screen field or, as <<GRID.NAME>>, of an attached grid. Fields are added first; a
 * Set method then cuts the statement into segments and checks the marked names, and the matching
 * Execute method joins the segments with the values held at that moment. ExecuteSelect leaves one
 * record set open, which LoadToForm, the Move methods, RepositionRecordset and ExecuteDelete
 * share. A malformed statement is told to the user and answered with false, while moving without a
 * record set raises BinderError.
 */
#include "data/CForm.h"
#include "data/CGrid.h"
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
    return QStringLiteral("CForm.%1 : ERROR - Improperly formatted SQL statement passed in.").arg(op);
}

// A column of the current row as the text its control shows.
QString ColumnText(const db::Field& f)
{
    const db::Value v = f.value();
    switch (f.Type()) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return v.isNull() ? QString() : v.toString();
    case db::FieldType::Integer:
    case db::FieldType::Long:
    case db::FieldType::Counter:
    case db::FieldType::Byte:
    case db::FieldType::Single:
        return v.isNull() ? QString() : v.toString();
    case db::FieldType::Double:
        // A null Double shows as "0.00", unlike the other number types, which show an empty
        // control.
        return v.isNull() ? QStringLiteral("0.00") : v.toString();
    case db::FieldType::Boolean:
        if (v.isNull())
            return QString();
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::FieldType::Date: {
        if (v.isNull())
            return QString();
        const QDateTime dt = v.toDateTime();
        // A value that can't be read as a date is shown as its raw text rather than as an empty
        // control.
        if (!dt.isValid())
            return v.toString();
        // The time is added only when it isn't midnight: March 5, 2024 at 00:00 shows as
        // "03/05/2024", at 14:30 as "03/05/2024 14:30:00".
        QString s = dt.date().toString(QStringLiteral("MM/dd/yyyy"));
        if (dt.time() != QTime(0, 0))
            s += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        return s;
    }
    case db::FieldType::Currency:
        return v.isNull() ? QString() : SqlHelp::FormatCurrency(v.toDouble());
    }
    return v.isNull() ? QString() : v.toString();
}

} // namespace

CForm::CForm() = default;

// Closes the record set only while open_ says it is open; ExecuteSelect keeps that flag in step
// with rs_.
CForm::~CForm()
{
    if (open_ && rs_)
        gDatabase().CloseRecordSet(rs_);
}

// Names are keyed in upper case, so the lookup ignores letter case. An unknown name gives nullptr,
// which callers must test.
CFormFld* CForm::Field(const QString& name) const
{
    return byName_.value(name.toUpper(), nullptr);
}

// Changes the caller's string to upper case as well as registering the field. vFalse counts only
// when vTrue is given too.
void CForm::AddField(QString& strFName, double nFType, bool bKey, double nDisplayType, ui::Control* pControl,
                     const std::optional<QString>& vTrue, const std::optional<QString>& vFalse)
{
    strFName = strFName.toUpper();
    auto fld = std::make_unique<CFormFld>();
    if (vTrue)
        fld->SetField(strFName, nFType, bKey, nDisplayType, pControl, vTrue, vFalse);
    else
        fld->SetField(strFName, nFType, bKey, nDisplayType, pControl);
    // Tested before either collection changes, so a duplicate name raises and leaves the
    // registered fields as they were.
    if (byName_.contains(strFName))
        throw BinderError(BinderError::errKeyInUse,
                          QStringLiteral("This key is already associated with an element of this collection"));
    // The map holds a plain pointer to an object that fields_ owns. Moving the unique_ptr into the
    // vector doesn't move the object, so the pointer stays valid as long as the entry stays in
    // fields_.
    byName_.insert(strFName, fld.get());
    fields_.push_back(std::move(fld));
}

void CForm::AddField(const QString& strFName, double nFType, bool bKey, double nDisplayType, ui::Control* pControl,
                     const std::optional<QString>& vTrue, const std::optional<QString>& vFalse)
{
    // The named, non-const copy selects the other overload; passing strFName itself would call
    // this one again without end.
    QString name = strFName;
    AddField(name, nFType, bKey, nDisplayType, pControl, vTrue, vFalse);
}

void CForm::AddFields(std::span<const FieldRow> rows)
{
    for (const FieldRow& r : rows)
        AddField(r.name, r.fType, r.key, r.displayType, r.control);
}

// Gives every column a mark of the same name: rows CITY and ZIP from table T yield "SELECT CITY
// <<CITY>>, ZIP <<ZIP>> FROM T ". The blank at the end lets a caller append "WHERE ..." directly
// and still have SetSelect find " WHERE ".
QString CForm::SelectTemplate(std::span<const FieldRow> rows, const QString& fromTable)
{
    QString sql = QStringLiteral("SELECT ");
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += rows[i].name + QStringLiteral(" <<") + rows[i].name + QStringLiteral(">>");
    }
    return sql + QStringLiteral(" FROM ") + fromTable + QLatin1Char(' ');
}

// Tells the user itself when the name is unknown; CheckName and SetInsert then add a second
// message naming the operation.
bool CForm::CheckFieldExists(const QString& strField)
{
    if (byName_.contains(strField.toUpper()))
        return true;
    Show(QStringLiteral("CForm.CheckFieldExists : ERROR - Found field called ") + strField +
         QStringLiteral(" in the SQL statement but the field does not exist in the Grid Fields collection."));
    return false;
}

// Splits a marked name into its grid and field parts and checks that the field is defined. "CITY"
// gives an empty gridName and is looked up in the form; "G.CITY" gives "G" and "CITY". With
// lookInGrid the dotted field is looked up in the attached grid, otherwise in the form's own
// fields.
bool CForm::CheckName(const QString& op, const QString& name, bool lookInGrid, QString& gridName, QString& fieldName)
{
    gridName.clear();
    fieldName = name;
    if (name.contains(QLatin1Char(' '))) {
        Show(Improper(op) + CR + QStringLiteral("Space character in Field Name"));
        return false;
    }
    if (name.contains(QLatin1Char(','))) {
        Show(Improper(op) + CR + QStringLiteral("Found ',' in Field Name"));
        return false;
    }
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        // An empty name passes: it belongs to the text after the last mark, such as the FROM
        // clause, which has no field.
        if (TextLength(name) > 0 && !CheckFieldExists(name)) {
            Show(QStringLiteral("CForm.%1 : ERROR - Got a form field in the SQL that is not defined for the form object.")
                     .arg(op) + CR + QStringLiteral("Found ") + name + QStringLiteral(" in Field Name."));
            return false;
        }
        return true;
    }
    gridName = name.left(dot);
    fieldName = name.mid(dot + 1);
    bool found;
    if (lookInGrid) {
        // The grid must be attached by SetGridObj before a statement with dotted names is set, or
        // this raises.
        if (!gridFlag_ || !grid_)
            throw BinderError(BinderError::errObjectNotSet,
                              QStringLiteral("Object variable or With block variable not set (no grid attached for %1)").arg(name));
        found = grid_->CheckFieldExists(fieldName);
    } else {
        found = CheckFieldExists(fieldName);
    }
    if (!found) {
        Show(QStringLiteral("CForm.%1 : ERROR - Got a field in the SQL that is not defined for the form object.").arg(op) +
             CR + QStringLiteral("Found ") + fieldName + QStringLiteral(" in Field Name."));
        return false;
    }
    return true;
}

// Cuts a text into pairs of plain SQL and the marked name that follows it, one CSQL for each,
// numbered from 1. "SELECT A <<A>>, B <<B>> FROM T" becomes "SELECT A " with A, ", B " with B, and
// " FROM T" with no name. The tokenizer keeps its place between calls, so nothing inside the loop
// may start another sequence.
bool CForm::CutSegments(const QString& op, const QString& text, CSQLList& list, bool equalsFlag, bool stripLeading,
                      bool lookInGrid, bool countFrom)
{
    if (text.isEmpty())
        return true; // an empty text would continue another tokenizer sequence
    int n = 1;
    QString segment = NextToken(text, QStringLiteral("<<"));
    while (TextLength(segment) >= 1) {
        // The segment holding FROM comes after the last selected column, so the columns number one
        // less: in the example above FROM is in segment 3 and selCols_ becomes 2. LoadToForm
        // relies on this count.
        if (countFrom && segment.contains(QLatin1String("FROM ")))
            selCols_ = static_cast<short>(n - 1);
        const QString name = NextToken(QString(), QStringLiteral(">>"));
        QString gridName, fieldName;
        if (!CheckName(op, name, lookInGrid, gridName, fieldName))
            return false;
        // A segment asks for a value only when its text ends with an equals sign and the caller
        // set equalsFlag. Select segments never do, since their marks name the control that
        // receives the column.
        const bool flag = equalsFlag && SqlHelp::EndsWithEquals(segment);
        QString segmentText = segment;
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
    return true;
}

bool CForm::SetSelect(const QString& strIn)
{
    QString copy = strIn;
    return SetSelect(copy);
}

// Puts the caller's whole statement in upper case, quoted values in the condition included,
// because the keywords are searched for in upper case. A condition whose letter case matters can
// be given through SetSelectWhere afterwards.
bool CForm::SetSelect(QString& strIn)
{
    strIn = strIn.toUpper();
    if (!strIn.contains(QLatin1String(" FROM "))) {
        Show(Improper(QStringLiteral("SetSelect")) + CR + QStringLiteral("No FROM clause in the select statement"));
        return false;
    }
    // The text after the first " WHERE " is the condition, up to a second one.
    const QString head = NextToken(strIn, QStringLiteral(" WHERE "));
    // An empty delimiter carries on with the previous one, here " WHERE ". This must come before
    // CutSegments, which starts a new token sequence.
    selectWhere_ = NextToken(QString(), QString());
    return CutSegments(QStringLiteral("SetSelect"), head, selectSegments_, false, false, true, true);
}

// Replaces the condition of the select already set and keeps its letter case. The text may come
// with or without the WHERE keyword.
void CForm::SetSelectWhere(const QString& strIn)
{
    if (strIn.contains(QLatin1String("WHERE "))) {
        NextToken(strIn, QStringLiteral("WHERE "));
        selectWhere_ = NextToken(QString(), QString());
    } else {
        selectWhere_ = strIn;
    }
}

// Joins only the plain text of the segments, so the marks are gone from the statement sent to the
// database. WHERE is added only when there is a condition.
QString CForm::SelectStatement() const
{
    QString sql;
    for (const CSQL& p : selectSegments_)
        sql += p.SQL();
    if (TextLength(selectWhere_) > 0)
        sql += QStringLiteral(" WHERE ") + selectWhere_;
    return sql;
}

// Runs the select and leaves the first row current, without filling the controls; LoadToForm does
// that. A select that finds no rows still returns true, with numRecs_ at 0.
bool CForm::ExecuteSelect()
{
    if (selectSegments_.empty())
        return false;
    const QString sql = SelectStatement();
    // The previous record set is closed before rs_ is reused for the new one.
    if (open_) {
        gDatabase().CloseRecordSet(rs_);
        open_ = false;
    }
    if (!gDatabase().OpenRecordSet(rs_, sql)) {
        open_ = false;
        rs_.reset();
        return false;
    }
    open_ = true;
    if (rs_->RecordCount() < 1) {
        numRecs_ = 0;
    } else {
        // The count is taken again once the last row has been visited, then the position returns
        // to the first row for LoadToForm.
        rs_->MoveLast();
        numRecs_ = rs_->RecordCount();
        rs_->MoveFirst();
    }
    return true;
}

// Copies the current row into the controls by position: column n of the select goes to the field
// named in segment n. Returns false and leaves the controls alone when there is no current row.
bool CForm::LoadToForm()
{
    if (!open_ || !rs_ || rs_->RecordCount() < 1 || rs_->Bof() || rs_->Eof())
        return false;
    for (int n = 1; n <= selCols_; ++n) {
        if (n > rs_->FieldCount())
            throw BinderError(BinderError::errSubscript, QStringLiteral("Subscript out of range"));
        // Record set fields count from 0 and segments from 1, hence n - 1 here and n for the
        // segment.
        const QString text = ColumnText(rs_->Fields(n - 1));
        const CSQL& segment = selectSegments_.item(n);
        CFormFld* fld = Field(segment.FName());
        if (!fld)
            throw BinderError(BinderError::errInvalidCall,
                              QStringLiteral("Invalid procedure call or argument (no field %1)").arg(segment.FName()));
        fld->PutData(text);
        // The prior value is set to the loaded text as well, so it stands for what the database
        // held.
        fld->SetPriorValue(text);
    }
    return true;
}

// Returns the control's value as it goes into a statement; GetFormDataNonSQL returns the plain
// one. For an unknown name bGotIt becomes false and bKey keeps what the caller had in it.
QString CForm::GetFormData(const QString& strFName, bool& bGotIt, bool& bKey)
{
    CFormFld* fld = Field(strFName);
    if (!fld) {
        bGotIt = false;
        return QString();
    }
    const QString v = fld->GetDataSql();
    bKey = fld->KEY();
    bGotIt = true;
    return v;
}

QString CForm::GetFormDataNonSQL(const QString& strFName, bool& bGotIt, bool& bKey)
{
    CFormFld* fld = Field(strFName);
    if (!fld) {
        bGotIt = false;
        return QString();
    }
    const QString v = fld->GetData();
    bKey = fld->KEY();
    bGotIt = true;
    return v;
}

// An unknown name is passed over without a message.
void CForm::PutDataToForm(const QString& strFName, const QString& strData)
{
    if (CFormFld* fld = Field(strFName))
        fld->PutData(strData);
}

void CForm::SetImageName(const QString& strFName, const QString& strImageName)
{
    if (CFormFld* fld = Field(strFName))
        fld->SetImageName(strImageName);
}

// Empties the controls but leaves the prior values as they are.
void CForm::ClearFields()
{
    for (const auto& f : fields_)
        f->PutData(QString());
}

// Ignores its argument and only shows a message; the count comes from ExecuteSelect alone.
void CForm::SetNumRecs(long)
{
    Show(QStringLiteral("Whoa there!  You ain't allowed to set this!  BAD, BAD Programmer!"));
}

// ---- writes ----

QString CForm::ConditionText(const QString& afterWhere)
{
    qsizetype b = 0;
    while (b < afterWhere.size() && afterWhere.at(b) == QLatin1Char(' '))
        ++b;
    QString rest = afterWhere.mid(b);
    // A second " WHERE " ends the condition, as it does in SetSelect. Only when there is none are
    // the blanks at the end dropped: "  ID = 5  " gives "ID = 5".
    const qsizetype next = rest.indexOf(QLatin1String(" WHERE "));
    if (next >= 0)
        return rest.left(next);
    qsizetype e = rest.size();
    while (e > 0 && rest.at(e - 1) == QLatin1Char(' '))
        --e;
    return rest.left(e);
}

// Text without the keyword counts as a bare condition and is returned unchanged. The search is
// case sensitive; the 6 below is the length of "WHERE ".
QString CForm::ConditionAfterWhere(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1String("WHERE "));
    if (at < 0)
        return text;
    QString rest = text.mid(at + 6);
    qsizetype b = 0;
    while (b < rest.size() && rest.at(b) == QLatin1Char(' '))
        ++b;
    return rest.mid(b);
}

bool CForm::SetUpdate(const QString& strIn)
{
    QString copy = strIn;
    return SetUpdate(copy);
}

// Splits "UPDATE T SET A = <<A>>, B = <<B>> WHERE ID = 5" into the head "UPDATE T SET ", the
// assignments and the condition "ID = 5". Only the assignments are cut into segments; the
// condition is kept as text. The caller's string is left in upper case.
bool CForm::SetUpdate(QString& strIn)
{
    const QString op = QStringLiteral("SetUpdate");
    strIn = strIn.toUpper();
    // Searched directly rather than token by token, so that nothing between " SET " and
    // " WHERE " is seen as an empty assignment list whatever the blanks around it.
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
        // The search starts one character back so that the blank ending " SET " can also begin "
        // WHERE ". For "SET WHERE" with nothing between, where is start - 1, the length is held at
        // 0 and the empty list is refused below.
        const qsizetype where = strIn.indexOf(QLatin1String(" WHERE "), start - 1);
        assignments = where < 0 ? strIn.mid(start) : strIn.mid(start, std::max<qsizetype>(0, where - start));
        if (where >= 0)
            condition = ConditionText(strIn.mid(where + 7));
    }
    if (TextLength(assignments) == 0) {
        Show(Improper(op));
        return false;
    }
    updateWhere_ = condition;
    return CutSegments(op, assignments, updateSegments_, true, true, true, false);
}

void CForm::SetUpdateWhere(const QString& strIn)
{
    QString copy = strIn;
    SetUpdateWhere(copy);
}

// Puts the caller's string in upper case, as SetUpdate does; the const overload works on a copy.
void CForm::SetUpdateWhere(QString& strIn)
{
    strIn = strIn.toUpper();
    updateWhere_ = ConditionAfterWhere(strIn);
}

// Unlike SetUpdateWhere, keeps the condition in the letter case given.
void CForm::SetDeleteWhere(const QString& strIn)
{
    deleteWhere_ = ConditionAfterWhere(strIn);
}

// Puts the current values behind the assignments and runs the update. With A holding 12 and B
// blank, the template "A = <<A>>, B = <<B>>" sends only "A = 12". SetUpdate must have succeeded
// before, as the segments come from it.
bool CForm::ExecuteUpdate()
{
    if (updateSegments_.empty())
        return false;
    QString list;
    for (const CSQL& segment : updateSegments_) {
        QString value;
        if (segment.Insert()) {
            bool got = false, key = false;
            if (!segment.Grid()) {
                value = GetFormData(segment.FName(), got, key);
                if (!got) {
                    Show(QStringLiteral("CForm.ExecuteUpdate: Got a field in the select clause and there is no field "
                                        "information for that field.") +
                         CR + QStringLiteral("Field name is ") + segment.FName());
                    return false;
                }
                if (TextLength(value) == 0) {
                    // A blank key field stops the whole update, with the reason kept in errorText_
                    // and shown.
                    if (key) {
                        errorText_ = QStringLiteral("ExecuteUpdate: Got a Key field in the UPDATE Statement and there "
                                                    "is no data for that field.");
                        errorCode_ = 1;
                        Show(errorText_);
                        return false;
                    }
                    continue; // a blank field keeps its stored value
                }
            } else {
                value = GetGridData(segment.FName(), got, key);
                if (!got) {
                    Show(QStringLiteral("ExecuteUpdate: Got a field in the select clause and there is no field "
                                        "information for that field.") +
                         CR + QStringLiteral("Field name is ") + segment.FName());
                    return false;
                }
            }
        }
        list += QStringLiteral(", ") + segment.SQL() + value;
    }
    // With every field blank there is nothing to write, which counts as success without touching
    // the database.
    if (list.isEmpty())
        return true;
    bool comma = false;
    // Each assignment was added with ", " in front, so the first one's separator has to go before
    // the list can follow SET.
    list = StripLeadingBlanks(list, comma);
    const QString sql = updateHead_ + QLatin1Char(' ') + list + QStringLiteral(" WHERE ") + updateWhere_;
    // Execute answers 0 when the database took the statement.
    return gDatabase().Execute(sql, QStringLiteral("CForm.ExecuteUpdate")) == 0;
}

// The row number is ignored: this and SaveCurrentRecord both run the update as it is set, and its
// condition decides which row is written.
bool CForm::SaveCurrentRow(int)
{
    return ExecuteUpdate();
}

bool CForm::SaveCurrentRecord()
{
    return ExecuteUpdate();
}

bool CForm::SetInsert(const QString& strIn)
{
    QString copy = strIn;
    return SetInsert(copy);
}

// Takes "INSERT INTO T (A, B) VALUES (<<A>>, 5)" apart into a column list and a value list that
// ExecuteInsert pairs by position. The caller's string is left in upper case.
bool CForm::SetInsert(QString& strIn)
{
    const QString first = Improper(QStringLiteral("SetInsert"));
    strIn = strIn.toUpper();
    if (!strIn.contains(QLatin1String(" VALUES "))) {
        if (strIn.contains(QLatin1String(" SELECT "))) {
            insertKind_ = 2;
            Show(QStringLiteral("CForm.SetInsert : ERROR - Sorry - We don't support select based inserts yet!"));
            return false;
        }
        Show(first);
        return false;
    }
    insertKind_ = 1;
    // These calls form one token sequence: up to "(", the columns up to ")", a skip to the next
    // "(", and the values up to ")". Neither list may therefore contain parentheses of its own.
    const QString head = NextToken(strIn, QStringLiteral("("));
    if (TextLength(head) == 0) {
        Show(first);
        return false;
    }
    insertHead_ = head + QLatin1Char('(');
    const QString columns = NextToken(QString(), QStringLiteral(")"));
    if (TextLength(columns) == 0) {
        Show(first);
        return false;
    }
    insertMiddle_ = QStringLiteral(") VALUES (");
    NextToken(QString(), QStringLiteral("("));
    const QString values = NextToken(QString(), QStringLiteral(")"));

    // Column names, in order, up to the first empty item.
    int n = 1;
    // Starting on the columns ends the sequence over the whole statement, so the values had to be
    // taken out first.
    QString item = NextToken(columns, QStringLiteral(","));
    while (TextLength(item) >= 1) {
        CSQL col;
        col.AddData(item.trimmed(), false, QString(), QString(), QString::number(n++));
        insertColumns_.add(col);
        item = NextToken(QString(), QString());
    }
    std::vector<CString> valueItems;
    // An empty text would make NextToken carry on with the column list instead of starting on the
    // values.
    if (!values.isEmpty()) {
        item = NextToken(values, QStringLiteral(","));
        while (TextLength(item) >= 1) {
            CString s;
            s.Setstr(item.trimmed());
            valueItems.push_back(s);
            item = NextToken(QString(), QString());
        }
    }
    if (valueItems.empty()) {
        Show(first + QStringLiteral(" No values list."));
        return false;
    }
    n = 1;
    for (const CString& v : valueItems) {
        const QString text = v.str();
        CSQL segment;
        const qsizetype open = text.indexOf(QLatin1String("<<"));
        if (open < 0) {
            segment.AddData(text, false, QString(), QString(), QString::number(n++));
        } else {
            const qsizetype close = text.indexOf(QLatin1String(">>"), open + 2);
            // A mark without its closing ">>" takes the rest of the item as its name.
            const QString name = (close < 0 ? text.mid(open + 2) : text.mid(open + 2, close - open - 2)).trimmed();
            const qsizetype dot = name.indexOf(QLatin1Char('.'));
            const QString gridName = dot < 0 ? QString() : name.left(dot);
            const QString fieldName = dot < 0 ? name : name.mid(dot + 1);
            if (!CheckFieldExists(fieldName)) {
                Show(QStringLiteral("CForm.SetInsert : ERROR - Got a %1 in the SQL that is not defined for the form object.")
                         .arg(dot < 0 ? QStringLiteral("form field") : QStringLiteral("field")) +
                     CR + QStringLiteral("Found ") + fieldName + QStringLiteral(" in Field Name."));
                return false;
            }
            // The text before the mark is kept and goes in front of the value; the true flag makes
            // ExecuteInsert fetch that value.
            segment.AddData(text.left(open), true, gridName, fieldName, QString::number(n++));
        }
        insertValues_.add(segment);
    }
    return true;
}

// Builds both lists side by side and leaves out each column whose field is blank. With A holding
// 12 and B blank, "(A, B) VALUES (<<A>>, <<B>>)" is sent as "( A ) VALUES ( 12)".
bool CForm::ExecuteInsert()
{
    if (insertColumns_.empty())
        return false;
    if (insertKind_ != 1) {
        Show(QStringLiteral("CForm.ExecuteInsert: Not supporting Select based inserts yet - try it later amigo!"));
        return false;
    }
    QString columns, values;
    for (int i = 1; i <= insertColumns_.count(); ++i) {
        const CSQL& col = insertColumns_.item(i);
        const CSQL& val = insertValues_.item(i); // raises when the values list is short
        QString value;
        if (val.Insert()) {
            bool got = false, key = false;
            value = val.Grid() ? GetGridData(val.FName(), got, key) : GetFormData(val.FName(), got, key);
            if (!got) {
                Show(QStringLiteral("CForm.ExecuteInsert: Got a field in the insert statement and there is no field "
                                    "information for that field.") +
                     CR + QStringLiteral("Field name is ") + val.FName());
                return false;
            }
            if (key) {
                // A blank key refuses the insert without a message; the reason is only in
                // errorText_, whereas ExecuteUpdate also shows it.
                if (TextLength(value) == 0) {
                    errorText_ = QStringLiteral("CForm.ExecuteInsert: Got a Key field in the insert statement and "
                                                "there is no data for that field.");
                    return false;
                }
            } else if (value.isEmpty()) {
                // Skipped before either list grows, so columns and values stay paired.
                continue;
            }
            value = val.SQL() + value;
        } else {
            // An item without a mark is a constant and goes in as written.
            value = val.SQL();
        }
        columns += QStringLiteral(", ") + col.SQL();
        values += QStringLiteral(", ") + value;
    }
    if (TextLength(columns) == 0)
        return false;
    bool comma = false;
    columns = StripLeadingBlanks(columns, comma);
    values = StripLeadingBlanks(values, comma);
    const QString sql = insertHead_ + QLatin1Char(' ') + columns + QLatin1Char(' ') + insertMiddle_ +
                        QLatin1Char(' ') + values + QLatin1Char(')');
    return gDatabase().Execute(sql, QStringLiteral("CForm.ExecuteInsert")) == 0;
}

bool CForm::SetDelete(const QString& strIn)
{
    QString copy = strIn;
    return SetDelete(copy);
}

// Splits "DELETE FROM T WHERE ID = 5" into the segment "DELETE FROM T" and the condition "ID = 5",
// which SetDeleteWhere can replace before the delete runs.
bool CForm::SetDelete(QString& strIn)
{
    const QString op = QStringLiteral("SetDelete");
    strIn = strIn.toUpper();
    if (!strIn.contains(QLatin1String(" FROM "))) {
        Show(Improper(op) + CR + QStringLiteral("No FROM clause in the delete statement"));
        return false;
    }
    const QString head = NextToken(strIn, QStringLiteral(" WHERE "));
    deleteWhere_ = NextToken(QString(), QString());
    return CutSegments(op, head, deleteSegments_, true, false, true, false);
}

// Needs both SetDelete and a record set opened by ExecuteSelect, since that record set is read
// again after the statement.
bool CForm::ExecuteDelete()
{
    if (deleteSegments_.empty())
        return false;
    QString text;
    for (const CSQL& segment : deleteSegments_) {
        if (segment.Insert()) {
            // A form-level delete takes values from the form's own fields only.
            if (segment.Grid()) {
                Show(QStringLiteral("CForm.ExecuteDelete: ERROR - Form level Delete cannot have grid fields in it."));
                return false;
            }
            bool got = false, key = false;
            const QString value = GetFormData(segment.FName(), got, key);
            if (!got) {
                Show(QStringLiteral("ExecuteConditionalSelect: Got a field in the select clause and there is no field "
                                    "information for that field.") +
                     CR + QStringLiteral("Field name is ") + segment.FName());
                return false;
            }
            if (text.contains(QLatin1String("WHERE ")) && key && TextLength(value) == 0) {
                errorText_ = QStringLiteral("CForm.ExecuteDelete: Got a Key field in the WHERE clause and there is no "
                                            "data for that field.");
                return false;
            }
            text += segment.SQL() + value;
        } else {
            text += segment.SQL();
        }
    }
    const QString sql = text + QStringLiteral(" WHERE ") + deleteWhere_;
    const short rc = gDatabase().Execute(sql, QStringLiteral("CForm.ExecuteDelete"));
    RequireRecordset();
    // Queries again so that the open record set no longer holds the deleted rows. The result still
    // reports the delete, not the requery.
    rs_->Requery();
    return rc == 0;
}

bool CForm::SetCriteria(const QString& strIn)
{
    QString copy = strIn;
    return SetCriteria(copy);
}

// Sets the search that RepositionRecordset runs, such as "ID = <<ID>>". Dotted names are checked
// against the form's fields, never a grid.
bool CForm::SetCriteria(QString& strIn)
{
    strIn = strIn.toUpper();
    return CutSegments(QStringLiteral("SetCriteria"), strIn, criteriaSegments_, true, false, false, false);
}

void CForm::RequireRecordset() const
{
    if (!rs_)
        throw BinderError(BinderError::errObjectNotSet,
                          QStringLiteral("Object variable or With block variable not set (no record set open)"));
}

// Finds the first row matching the values now in the controls and makes it current, without
// loading it. Returns false when no criteria are set or no row matches.
bool CForm::RepositionRecordset()
{
    if (criteriaSegments_.empty())
        return false;
    QString criterion;
    for (const CSQL& segment : criteriaSegments_) {
        CFormFld* fld = Field(segment.FName());
        // Every criteria segment needs a field, so text after the last mark raises here.
        if (!fld)
            throw BinderError(BinderError::errInvalidCall,
                              QStringLiteral("Invalid procedure call or argument (criteria segment without a field)"));
        criterion += QLatin1Char(' ') + segment.SQL() + QLatin1Char(' ') + fld->GetDataSql();
    }
    RequireRecordset();
    rs_->FindFirst(criterion);
    if (rs_->NoMatch())
        return false;
    // Reached only on a match; the prior values belonged to the row left behind.
    for (const auto& f : fields_)
        f->ResetPriorValue();
    return true;
}

// ---- navigation ----

short CForm::MoveToNext()
{
    RequireRecordset();
    if (rs_->Eof())
        return 0;
    // Stepping off the last row also returns 2; the record set is then at its end and LoadToForm
    // returns false.
    rs_->MoveNext();
    return 2;
}

short CForm::MoveToSearch(const QString& strSearch)
{
    RequireRecordset();
    if (rs_->Eof())
        return 0;
    rs_->FindFirst(strSearch);
    // 2 says that the search ran, not that a row matched.
    return 2;
}

bool CForm::MoveToLast()
{
    RequireRecordset();
    // Past the end it refuses to move, even back to the last row; MoveToFirst does the same before
    // the beginning.
    if (rs_->Eof())
        return false;
    rs_->MoveLast();
    return true;
}

bool CForm::MoveToFirst()
{
    RequireRecordset();
    if (rs_->Bof())
        return false;
    rs_->MoveFirst();
    return true;
}

bool CForm::MoveToPrevious()
{
    RequireRecordset();
    if (rs_->Bof())
        return false;
    rs_->MovePrevious();
    return true;
}

// Gives the current row's number counted from 1, as AbsolutePosition counts from 0, or -1 when
// there are no rows.
short CForm::GetRecordNum()
{
    RequireRecordset();
    if (rs_->RecordCount() < 1)
        return -1;
    return static_cast<short>(rs_->AbsolutePosition() + 1);
}

// ---- grid attachment ----

void CForm::SetGridObj(CGrid* pGridObj)
{
    // Only the pointer is kept and the form never deletes the grid, so it must outlive its use
    // here or be detached with ClearGridObj.
    grid_ = pGridObj;
    gridFlag_ = true;
}

void CForm::ClearGridObj()
{
    if (gridFlag_) {
        grid_ = nullptr;
        gridFlag_ = false;
    }
}

QString CForm::GetGridData(const QString& strFName, bool& bGotIt, bool& bKey)
{
    // Without a grid bGotIt is left untouched, so callers must set it to false first;
    // ExecuteUpdate and ExecuteInsert do, and then report the field as unknown.
    if (!gridFlag_ || !grid_)
        return QString();
    return grid_->GetGridData(strFName, bGotIt, bKey);
}
