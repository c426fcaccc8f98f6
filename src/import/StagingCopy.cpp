/*
 * Takes a worksheet of tax forms through a screen grid into a database staging table and keeps a
 * list of what is wrong with its cells. ReadWorksheet fills the grid, CopyGrid puts the cells
 * through StageCell and inserts the rows, and CheckStagingFaults later turns the noted faults into
 * findings with readable messages. The column tables steer this: they give a value's sheet column,
 * width and reading rule. Two stores are shared between the steps: the grid with its map of long
 * cells, and a temporary fault table tied to staged rows by rowid. The faults must therefore be
 * checked while those staged rows still exist, and before another copy clears them.
 */
#include "import/StagingCopy.h"
#include "data/Conversions.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "forms/1095c/Form1095CTables.h"
#include "import/ErrorList.h"
#include "import/ImportRules.h"
#include "import/StagingPasses.h"
#include "platform/ui/Ui.h"
#include "platform/workbook/Workbook.h"
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace import_staging {

namespace {

// Adds the columns of one covered person: A to D, then one per month. With twelve months that is
// 16 sheet columns, the stride the callers use to place the next line, so a column added here
// shifts the lines that follow.
void Line(std::vector<StagingColumn>& cols, const QString& part, int line, int firstSheetColumn)
{
    const QString p = part + QString::number(line);
    int sheet = firstSheetColumn;
    cols.push_back({p + "A", sheet++, 50, true});
    cols.push_back({p + "B", sheet++, 11, false});
    cols.push_back({p + "C", sheet++, 10, false, CellRule::Trim, ValueKind::Date});
    cols.push_back({p + "D", sheet++, 1, false, CellRule::Trim, ValueKind::Mark});
    for (const QString& m : data::FormMonthParts())
        cols.push_back({p + "_" + m, sheet++, 1, false, CellRule::Trim, ValueKind::Mark});
}

// Adds the "_ALL" column and then the months, 13 adjacent sheet columns with twelve months. The
// order matters, because a cell is found by its position in the sheet and not by its heading.
void Months(std::vector<StagingColumn>& cols, const QString& stem, int firstSheetColumn, int width,
            ValueKind kind = ValueKind::Text)
{
    int sheet = firstSheetColumn;
    cols.push_back({stem + "_ALL", sheet++, width, false, CellRule::Trim, kind});
    for (const QString& m : data::FormMonthParts())
        cols.push_back({stem + "_" + m, sheet++, width, false, CellRule::Trim, kind});
}

// Blanks (spaces only) off both ends, as the staging rules trim.
QString TrimSpaces(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    // The test against from ends the loop on a text of blanks alone, which comes out empty.
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

// The first n characters, never half a character.
QString Cut(const QString& s, int n)
{
    if (s.size() <= n)
        return s;
    // Characters outside the basic range take two QString units. If the cut falls between them,
    // the first half is dropped too, so the result may be n - 1 units long.
    QString out = s.left(n);
    if (!out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1);
    return out;
}

void ShowStatus(ImportHandOver& screen, const QString& caption)
{
    // The panel is optional: without one the import runs on and shows no caption.
    if (!screen.SSPanel)
        return;
    screen.SSPanel->SetCaption(caption);
    screen.SSPanel->Refresh();
}

// Every value staged is one line of a form: a line break in it (a spreadsheet cell of two lines)
// would not show on the form.
bool HasLineBreak(const QString& value)
{
    for (const QChar c : value)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f') || c == QChar(0x85) ||
            c == QChar(QChar::LineSeparator) || c == QChar(QChar::ParagraphSeparator))
            return true;
    return false;
}

// The faults of the rows being staged live on the connection until the clean-up lists them.
ImportStepResult CreateFaultTable()
{
    // Clearing, recording and checking each call this first, so none of them depends on another
    // having made the table.
    return RunStep(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ImportStagingFaults (Row INTEGER, Fault TEXT)"), {},
                   QStringLiteral("Create ImportStagingFaults"));
}

// The busy pointer for as long as the reader runs.
struct BusyPointer {
    // The destructor puts the pointer back on every way out of the reader, early returns included.
    BusyPointer() { ui::SetScreenMousePointer(ui::vbHourglass); }
    ~BusyPointer() { ui::SetScreenMousePointer(ui::vbDefault); }
};

} // namespace

// Reads the digits at the start of the text and ignores what follows: "12 rows" gives 12, while an
// empty text or "-5" gives 0. A count over the limit comes back as the limit plus one, so callers
// can tell too many from a count that just fits.
int RecordCount(const QString& text)
{
    const QString t = TrimSpaces(text);
    qsizetype i = 0;
    long long n = 0;
    // The loop stops once n passes the limit, so a very long run of digits cannot overflow n.
    while (i < t.size() && t[i].isDigit() && n <= kMaxImportRecords)
        n = n * 10 + t[i++].digitValue();
    return int(std::min<long long>(n, kMaxImportRecords + 1));
}

QString TooManyRecordsMessage()
{
    return QStringLiteral("An import reads at most 32,759 records. Please split the worksheet into smaller workbooks.");
}

const std::vector<StagingColumn>& Columns1095C()
{
    static const std::vector<StagingColumn> cols = [] {
        std::vector<StagingColumn> c = {
            {"R_FNAME", 1, 40, true},
            {"R_MNAME", 2, 1, false, CellRule::FirstCharacterUpper},
            {"R_LNAME", 3, 40, true},
            {"R_SUFFIX", 4, 3, false},
            {"R_SSN", 5, 11, false},
            {"R_ADDR", 6, 50, true},
            {"R_CITY", 7, 50, true},
            {"R_STATE", 8, 50, true},
            {"R_POSTALCODE", 9, 50, true},
            {"FULL_TIME", 10, 1, false},
            {"MONTH_START", 11, 2, false},
        };
        Months(c, "CODE_14", 12, 2);
        Months(c, "AMT_15", 25, 7, ValueKind::Amount);
        Months(c, "CODE_16", 38, 2);
        c.push_back({"PART3_COVERAGE", 51, 1, false, CellRule::Trim, ValueKind::Mark});
        for (int line = 17; line <= 22; ++line)
            Line(c, "PART3_", line, 52 + 16 * (line - 17));
        return c;
    }();
    return cols;
}

// A sheet column of 0 means the worksheet has no such column: CopyGrid stages an empty value for
// it and TemplateColumnNames leaves it out.
const std::vector<StagingColumn>& Columns1095B()
{
    static const std::vector<StagingColumn> cols = [] {
        std::vector<StagingColumn> c = {
            {"R_FNAME", 1, 40, true},
            {"R_MNAME", 2, 1, false, CellRule::UpperFirstTrimmed},
            {"R_LNAME", 3, 40, true},
            {"R_SUFFIX", 4, 3, false},
            {"R_SSN", 5, 11, false},
            {"R_DOB", 6, 10, false, CellRule::Trim, ValueKind::Date},
            {"R_ADDR", 7, 50, true},
            {"R_CITY", 8, 50, true},
            {"R_STATE", 9, 50, true},
            {"R_POSTALCODE", 10, 50, true},
            {"POLICY_ORIGIN", 11, 1, false},
            // Columns no worksheet column fills take a text file's values at their table's size.
            {"SHOP_ID", 0, 50, true},
            {"EMPLOYERNAME", 12, 75, true},
            {"EMPLOYER_EIN", 13, 11, false},
            {"EMPLOYER_ADDR", 14, 75, true},
            {"EMPLOYER_CITY", 15, 50, true},
            {"EMPLOYER_STATE", 16, 50, true},
            {"EMPLOYER_POSTAL", 17, 75, true},
            // The issuer: filled from the company after the clean-up, never from the worksheet. A text
            // file of the table's columns may name it; it must then be the company's.
            {"P_NAME", 0, 120, true},
            {"FEDERALID", 0, 11, false},
            {"P_PHONE", 0, 25, false},
            {"P_ADDR", 0, 120, true},
            {"P_CITY", 0, 50, true},
            {"P_STATE", 0, 50, true},
            {"P_POSTALCODE", 0, 120, true},
        };
        for (int line = 23; line <= 28; ++line)
            Line(c, "PART4_", line, 18 + 16 * (line - 23));
        return c;
    }();
    return cols;
}

QString TemplateNote()
{
    return QStringLiteral("Rows 2 to 9 are not imported: enter one form per row from row 10.");
}

// Gives the names in worksheet order, which need not be the order of the table. The pointers point
// into the caller's vector and are used only within this call.
QStringList TemplateColumnNames(const std::vector<StagingColumn>& columns)
{
    std::vector<const StagingColumn*> placed;
    for (const StagingColumn& c : columns)
        if (c.sheetColumn > 0)
            placed.push_back(&c);
    std::stable_sort(placed.begin(), placed.end(), [](const StagingColumn* a, const StagingColumn* b) { return a->sheetColumn < b->sheetColumn; });
    QStringList names;
    for (const StagingColumn* c : placed)
        names << c->name;
    return names;
}

QString StagedValue(const StagingColumn& column, const QString& cell) { return StageCell(column, cell).value; }

// Gives the value to store together with at most one fault. A fault does not stop the reading: the
// value is still trimmed and cut to fit, so the row can be staged and listed later. The fault is a
// code of a kind, a blank, the column name and sometimes a detail, which StagingFaultMessage takes
// apart again.
StagedCell StageCell(const StagingColumn& column, const QString& given)
{
    // The cell as the user saw it, by the entry step every route reads a text through: blanks, line
    // breaks and zero-width characters at its ends, look-alike apostrophes, full-width digits and a
    // word processor's dashes in a number are no fault of the row.
    const QString cell = EnteredText(given);
    // The first fault found is kept, and the later checks set one only while it is empty. The
    // order of the checks thus decides which reason the user reads.
    StagedCell out;
    // A formula that failed leaves its error in the cell; it stands for no value of the column.
    if (wb::IsErrorValue(cell))
        out.fault = QStringLiteral("Error ") + column.name + QLatin1Char(' ') + cell.trimmed().toUpper();
    else if (HasLineBreak(cell))
        out.fault = QStringLiteral("Break ") + column.name;
    else if (std::any_of(cell.cbegin(), cell.cend(), IsDirectionMark))
        out.fault = QStringLiteral("Direction ") + column.name;
    else if (import_rules::HasBrokenCharacter(cell))
        out.fault = QStringLiteral("Broken ") + column.name;
    else if (import_rules::HasControlCharacter(cell))
        out.fault = QStringLiteral("Control ") + column.name;
    // The three first-character rules return here, before the width is measured. A middle name
    // "maria" is staged as "M" and earns no "Long" fault.
    switch (column.rule) {
    case CellRule::FirstCharacterUpper:
        out.value = Cut(cell, 1).toUpper();
        return out;
    case CellRule::UpperFirstTrimmed:
        out.value = TrimSpaces(Cut(cell.toUpper(), 1));
        return out;
    case CellRule::TrimmedFirstCharacter:
        out.value = Cut(TrimWhiteSpace(cell), 1);
        return out;
    case CellRule::Trim:
        break;
    }
    // The white space every route trims from a stored value (a non-breaking space included) is
    // trimmed before the value is measured against its column.
    QString value = TrimWhiteSpace(cell);
    // A refused mark still goes on to be cut to the column's width. Its "Mark" fault is set by
    // then, so a longer text is not called too long instead.
    if (column.kind == ValueKind::Mark && !import_rules::IsTemplateMark(cell) && out.fault.isEmpty())
        out.fault = MarkFault(column.name);
    // The reader's plain form replaces the cell's text before the width check, so the column width
    // applies to the amount as stored and not to how it was typed.
    if (column.kind == ValueKind::Amount && !value.isEmpty()) {
        QString plain;
        if (import_rules::ReadUsAmount(value, &plain))
            value = plain;
        else if (out.fault.isEmpty())
            // An amount with a minus sign is said as such, by the rule of the amount box.
            out.fault = (ReadLine15Amount(value).negative ? QStringLiteral("Negative ") : QStringLiteral("Amount ")) + column.name;
    }
    if (column.kind == ValueKind::Date && out.fault.isEmpty()) {
        // A date-and-time cell is no date of birth: the time is named, not the length it gives.
        static const QRegularExpression withTime(
            QStringLiteral("^\\S+\\s+(\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?(\\s*[AaPp]\\.?[Mm]\\.?)?)$"));
        // For "1/5/1980 12:00 AM" the captured time is "12:00 AM" and the fault "Time R_DOB 12:00
        // AM". The text has 17 characters and is later cut to 10, but the fault already set keeps
        // it from being reported as too long.
        const QRegularExpressionMatch m = withTime.match(value);
        if (m.hasMatch())
            out.fault = QStringLiteral("Time ") + column.name + QLatin1Char(' ') + m.captured(1);
    }
    // A country is read whole, before its column's length is measured: "United Kingdom" is GB.
    if (column.kind == ValueKind::Country && !value.isEmpty() && out.fault.isEmpty()) {
        if (const CountryReading country = ReadCountryText(value); country.taken)
            value = country.code;
        else
            out.fault = CountryFault(column.name, value);
    }
    // The width counts QString units. The cut value is kept beside its fault, so what is staged
    // fits its column even in a row that will be listed.
    if (value.size() > column.width) {
        if (out.fault.isEmpty())
            out.fault = TooLongFault(column.name);
        value = Cut(value, column.width);
    }
    out.value = column.apostrophes ? ApostropheToQuote(value) : value;
    return out;
}

QString TooLongFault(const QString& column) { return QStringLiteral("Long ") + column; }

QString UnclosedFault(const QString& column) { return QStringLiteral("Unclosed ") + column; }

QString MarkFault(const QString& column) { return QStringLiteral("Mark ") + column; }

// Carries the refused text inside the code, so that the message can be made from the code alone.
QString CountryFault(const QString& column, const QString& value)
{
    // A finding's code is kept in a column of 50 characters.
    const QString head = QStringLiteral("Country ") + column + QLatin1Char(' ');
    // "Country COUNTRYCODE " takes 20 characters and leaves 30 for the value. The floor of 0
    // matters with a long column name, because QString::left returns the whole string for a
    // negative length.
    return head + value.left(std::max<qsizetype>(0, 50 - head.size()));
}

// Compares the second word of the code, so "Time R_DOB 12:00 AM" belongs to R_DOB. A code without
// a blank has no second word and matches no named column.
bool IsFaultOf(const QString& fault, const QString& column)
{
    return fault.section(QLatin1Char(' '), 1, 1).compare(column, Qt::CaseInsensitive) == 0;
}

// Splits the code at its first blank into kind and rest; for the kinds with a detail, the rest is
// split again at its next blank. A new kind of fault needs a branch here, or the user is shown the
// bare code.
QString StagingFaultMessage(const std::vector<StagingColumn>& columns, const QString& fault)
{
    if (fault == kExtraValues)
        return QStringLiteral("The line has more values than the template has columns");
    // Without a blank the index is -1, and both kind and name become the whole code, which
    // normally falls through to the last return.
    const qsizetype blank = fault.indexOf(QLatin1Char(' '));
    const QString kind = fault.left(blank);
    const QString name = fault.mid(blank + 1);
    if (kind == QLatin1String("Error")) {
        const qsizetype value = name.indexOf(QLatin1Char(' '));
        return QStringLiteral("The ") + name.left(value) + QStringLiteral(" holds the spreadsheet error ") + name.mid(value + 1);
    }
    if (kind == QLatin1String("Time")) {
        const qsizetype time = name.indexOf(QLatin1Char(' '));
        return QStringLiteral("The ") + name.left(time) + QStringLiteral(" holds the time ") + name.mid(time + 1) +
               QStringLiteral(" after its date");
    }
    if (kind == QLatin1String("Direction"))
        return QStringLiteral("The ") + name + QStringLiteral(" holds a writing-direction mark (not printed or e-filed)");
    if (kind == QLatin1String("Control"))
        return QStringLiteral("The ") + name + QStringLiteral(" holds a control character");
    if (kind == QLatin1String("Broken"))
        return QStringLiteral("The ") + name + QStringLiteral(" holds a broken character that cannot be stored");
    if (kind == QLatin1String("Break"))
        return QStringLiteral("The ") + name + QStringLiteral(" holds a line break");
    if (kind == QLatin1String("Unclosed"))
        return QStringLiteral("The ") + name + QStringLiteral(" has no closing quote");
    if (kind == QLatin1String("Country")) {
        const qsizetype value = name.indexOf(QLatin1Char(' '));
        // The country is read a second time to get its reason. The code may hold only the start of
        // the text, so the reason is that of the shortened value.
        return ReadCountryText(value < 0 ? QString() : name.mid(value + 1)).reason;
    }
    if (kind == QLatin1String("Mark"))
        return QStringLiteral("The ") + name + QStringLiteral(" holds a mark other than T");
    if (kind == QLatin1String("Amount") || kind == QLatin1String("Negative")) {
        // The part after the last underscore tells the month. AMT_15_ALL leaves "ALL", which is no
        // month part, so the index is -1 and the message speaks of all 12 months.
        const QString part = name.mid(name.lastIndexOf(QLatin1Char('_')) + 1);
        const qsizetype month = MonthParts().indexOf(part);
        return QStringLiteral("Amount in Part II, Box 15 for ") + (month < 0 ? QStringLiteral("All 12 Month") : MonthNames()[month])
               + (kind == QLatin1String("Negative") ? QStringLiteral(" is less than zero") : QStringLiteral(" is not a number"));
    }
    if (kind == QLatin1String("Long")) {
        // The table is searched for the width to quote; a column it does not hold gets the message
        // without a number.
        for (const StagingColumn& c : columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("The ") + c.name + QStringLiteral(" is longer than %1 characters").arg(c.width);
        return QStringLiteral("The ") + name + QStringLiteral(" is too long");
    }
    return fault;
}

// The table outlives a single import on the same connection, so faults of an earlier file would
// otherwise be matched to new rows with the same rowids.
ImportStepResult ForgetStagingFaults()
{
    ImportStepResult r = CreateFaultTable();
    if (r.ok)
        r = RunStep(QStringLiteral("DELETE FROM temp.ImportStagingFaults"), {}, QStringLiteral("Clear ImportStagingFaults"));
    return r;
}

// Stops at the first insert that fails and returns that failure. With no faults it still makes
// sure the table exists.
ImportStepResult KeepStagingFaults(const std::vector<std::pair<long long, QString>>& faults)
{
    ImportStepResult r = CreateFaultTable();
    for (const auto& [row, fault] : faults) {
        if (!r.ok)
            break;
        r = RunStep(QStringLiteral("INSERT INTO temp.ImportStagingFaults (Row, Fault) VALUES (?, ?)"), {row, fault},
                    QStringLiteral("Record staging fault"));
    }
    return r;
}

// Moves the noted faults into the error list and empties the fault table only after the list has
// been written. A failure before that leaves the faults where they are.
ImportStepResult CheckStagingFaults(ErrorList& list, const std::vector<StagingColumn>& columns, FaultTakes takes)
{
    ImportStepResult r = list.StartPass();
    if (r.ok)
        r = CreateFaultTable();
    if (!r.ok)
        return r;
    db::Database* handle = gDatabase().GetDBHandle();
    if (!handle)
        return ImportStepResult::Failed(QStringLiteral("The database is not open."));
    // The faults are read into memory first, so the recordset is closed before Record is called
    // for them.
    std::vector<std::pair<long long, std::pair<QString, QString>>> found;
    try {
        // A finding without an SSN takes its own row alone.
        const QString ssn = takes == FaultTakes::RowsOfItsSsn ? QStringLiteral("s.R_SSN") : QStringLiteral("''");
        // The inner join drops faults whose staged row no longer exists. Sorting by the fault's
        // own rowid keeps the order in which the faults were noted.
        auto rs = handle->OpenRecordset(QStringLiteral("SELECT f.Row, ") + ssn
                                            + QStringLiteral(", f.Fault FROM temp.ImportStagingFaults AS f INNER JOIN [")
                                            + list.StagingTable() + QStringLiteral("] AS s ON s.rowid = f.Row ORDER BY f.rowid"),
                                        {}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found.push_back({rs->Fields(0).toLongLong(), {rs->Fields(1).toString(), rs->Fields(2).toString()}});
    } catch (const db::Error& e) {
        return ImportStepResult::Failed(QStringLiteral("The values of the file could not be checked: ") + e.text());
    }
    for (const auto& [row, what] : found)
        if (r = list.Record(row, what.first, what.second, QStringLiteral("Record Invalid Value")); !r.ok)
            return r;
    if (r = list.List(ErrorList::Notes::InListing, [&columns](const QString& fault) { return StagingFaultMessage(columns, fault); });
        !r.ok)
        return r;
    return RunStep(QStringLiteral("DELETE FROM temp.ImportStagingFaults"), {}, QStringLiteral("Clear ImportStagingFaults"));
}

QString ShownCellText(const QString& cell)
{
    if (cell.size() <= kShownCellChars)
        return cell;
    return Cut(cell, kShownCellChars) + QStringLiteral("...");
}

// The grid shows a shortened text while longCells keeps the whole one. Cells that are staged later
// must be written here, or GridCell cannot give back what was cut.
void PutGridCell(ImportHandOver& screen, int row, int col, const QString& text)
{
    if (text.size() > kShownCellChars)
        screen.longCells[{row, col}] = text;
    else if (!screen.longCells.empty())
        screen.longCells.erase({row, col});
    screen.gridExcel->SetTextMatrix(row, col, ShownCellText(text));
}

// Looks in longCells first, since the grid holds only the shortened text of a long cell. Reading
// the grid directly would stage the text with its three dots.
QString GridCell(const ImportHandOver& screen, int row, int col)
{
    const auto whole = screen.longCells.find({row, col});
    return whole != screen.longCells.end() ? whole->second : screen.gridExcel->TextMatrix(row, col);
}

void ClearGrid(ImportHandOver& screen)
{
    screen.gridExcel->SetRows(2);
    screen.gridExcel->SetCols(2);
    screen.gridExcel->Clear();
    // An entry left behind would win over the new grid text in GridCell.
    screen.longCells.clear();
}

// Returns nothing when the whole sheet was read, and also when no sheet was read, as sheetRecords
// is then -1. With 1,200 records in the sheet and 1,000 asked for, the note names both numbers and
// how many were imported. The count comes from the text box again, so it must still hold what
// ReadWorksheet used.
QString UnreadRecordsNote(const ImportHandOver& screen, long long imported)
{
    const int read = RecordCount(screen.txtExcelRecord->Text());
    if (screen.sheetRecords <= read)
        return QString();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral(" The worksheet holds %1 records; the first %2 were read and %3 of them imported.")
        .arg(us.toString(screen.sheetRecords), us.toString(read), us.toString(imported));
}

ImportStepResult ReadWorksheet(ImportHandOver& screen, const SheetLayout& layout)
{
    // Set before any return, so a failed or empty reading cannot leave the count of an earlier
    // sheet for UnreadRecordsNote.
    screen.sheetRecords = -1;
    const int n = RecordCount(screen.txtExcelRecord->Text());
    // A count of zero is no failure: the grid and its long cells stay as they were.
    if (n == 0)
        return ImportStepResult::Done();
    if (n > kMaxImportRecords)
        return ImportStepResult::Failed(TooManyRecordsMessage());

    ui::Grid* grid = screen.gridExcel;
    screen.longCells.clear();
    grid->SetRows(1);
    grid->Refresh();
    grid->SetColWidth(0, 475);
    grid->SetCols(layout.headerColumns);
    grid->SetRows(n + 2);
    for (int r = 1; r <= n + 1; ++r)
        grid->SetTextMatrix(r, 0, QString::number(r));
    for (int c = 1; c < layout.headerColumns; ++c)
        grid->SetTextMatrix(0, c, ColumnLetters(short(c)));

    // A workbook or sheet that cannot be read leaves the pointer null and its reason in status.
    // The failure is returned further down, after the grid has been sized.
    wb::Status status;
    std::unique_ptr<wb::Sheet> sheet;
    if (auto book = wb::Workbook::Open(screen.lblDirectory->Caption(), &status))
        sheet = book->ReadSheet(layout.sheetName, &status);
    ui::DoEvents();
    BusyPointer busy;

    // The grid gets its whole layout, read or not: the row copy relies on it.
    grid->SetCols(layout.gridColumns);
    grid->SetRows(n + 9);
    if (!sheet)
        return ImportStepResult::Failed(status.message);
    screen.sheetRecords = sheet->RowsWithText(10);
    for (int c = 1; c < layout.gridColumns; ++c)
        PutGridCell(screen, 1, c, sheet->Cell(1, c));
    // The count of rows read is painted now and then, and once more at the end.
    ImportStatus progress(screen.SSPanel);
    // Sheet row 10 goes to grid row 2, below the headings in row 1. For three records w runs from
    // 10 to 12 and fills grid rows 2 to 4.
    for (int w = 10; w <= n + 9; ++w) {
        for (int c = 1; c < layout.gridColumns; ++c)
            PutGridCell(screen, w - 8, c, sheet->Cell(w, c));
        progress.ShowRow(QStringLiteral("Reading: ") + QString::number(w - 9) + QStringLiteral(" records"));
    }
    progress.Show(progress.Caption());
    return ImportStepResult::Done();
}

ImportStepResult CopyGrid(ImportHandOver& screen, const QString& table, const std::vector<StagingColumn>& columns,
                          const QString& caption)
{
    return CopyGrid(screen, StagingTarget{table}, columns, caption);
}

// Checks the company, builds one insert statement and runs it for the grid rows from 2 on, with
// the company number as the last value. The rows and their faults are written in one transaction,
// and the commit is reached only if all of them succeeded.
ImportStepResult CopyGrid(ImportHandOver& screen, const StagingTarget& target, const std::vector<StagingColumn>& columns,
                          const QString& caption)
{
    const QString& table = target.table;
    const QString companyText = screen.txtCompID->Text();
    bool isNumber = !companyText.isEmpty();
    // The second test is needed because isDigit also accepts the digits of other scripts.
    for (QChar ch : companyText)
        isNumber = isNumber && ch.isDigit() && ch.unicode() < 128;
    // The conversion writes isNumber again, so a run of digits too large for a long long is
    // refused by the same message.
    const long long companyId = isNumber ? companyText.toLongLong(&isNumber) : 0;
    if (!isNumber)
        return ImportStepResult::Failed(QStringLiteral("Please choose the company whose forms you import."));

    ShowStatus(screen, caption);

    // Column names come from the column table and go into the text of the statement, while cell
    // values are bound to the marks. The values must therefore be added in the order of this loop.
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (");
    QString marks;
    for (const StagingColumn& col : columns) {
        sql += col.name + QStringLiteral(", ");
        marks += QStringLiteral("?, ");
    }
    sql += target.companyColumn + QStringLiteral(") VALUES (") + marks + QStringLiteral("?)");

    db::Database* handle = gDatabase().GetDBHandle();
    if (!handle)
        return ImportStepResult::Failed(QStringLiteral("The database is not open."));
    const ui::Grid* grid = screen.gridExcel;
    // The last row of the grid is left out. ReadWorksheet sizes the grid to n + 9 rows, so for
    // three records the copy runs from row 2 to row 10, and rows without text among them are
    // staged with empty values.
    const int last = grid->Rows() - 2;
    db::Transaction work(handle);
    if (const ImportStepResult r = ForgetStagingFaults(); !r.ok)
        return r;
    std::vector<db::Value> params;
    params.reserve(columns.size() + 1);
    std::vector<std::pair<long long, QString>> faults;
    QStringList rowFaults;
    for (int r = 2; r <= last; ++r) {
        params.clear();
        rowFaults.clear();
        for (const StagingColumn& col : columns) {
            // A column without a place in the sheet, or one beyond the width of the grid, is
            // staged as empty.
            const bool fromSheet = col.sheetColumn > 0 && col.sheetColumn < grid->Cols();
            const QString cell = fromSheet ? GridCell(screen, r, col.sheetColumn) : QString();
            // Most cells of a form row are empty; they need no rule.
            if (cell.isEmpty()) {
                // The empty value still has to be added, or the values after it would move to the
                // wrong columns.
                params.emplace_back(cell);
                continue;
            }
            StagedCell staged = StageCell(col, cell);
            if (!staged.fault.isEmpty())
                rowFaults << staged.fault;
            params.emplace_back(std::move(staged.value));
        }
        params.emplace_back(companyId);
        QString error;
        // Grid row 2 stands for the target's first sheet row, so the message names the row the
        // user sees: with a first row of 10, grid row 5 is row 13.
        if (!gDatabase().Run(sql, params, QStringLiteral("Copy to ") + table, &error))
            return ImportStepResult::Failed(
                QStringLiteral("Row %1 of the worksheet could not be staged: %2").arg(r + target.firstSheetRow - 2).arg(error));
        // The id must be taken right after the row's own insert. The faults are collected and
        // written after the loop, since an insert into the fault table in between would change the
        // last id.
        for (const QString& fault : rowFaults)
            faults.emplace_back(handle->LastInsertId(), fault);
    }
    if (const ImportStepResult r = KeepStagingFaults(faults); !r.ok)
        return r;
    if (!work.Commit())
        return ImportStepResult::Failed(QStringLiteral("The worksheet's rows could not be staged: ") + work.Error());
    return ImportStepResult::Done();
}

} // namespace import_staging
