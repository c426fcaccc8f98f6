// The upload workbook, written whole with the workbook writer.
#include "efile/modEfileExport.h"
#include "efile/modUploadFiles.h"
#include "app/MainWindowParts.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"
#include "platform/os/System.h"
#include "platform/workbook/WorkbookWriter.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringEncoder>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <stdexcept>

namespace {

// Must stay below row 11, where WriteHeader puts the column names. The header also states this
// number.
constexpr int kFirstRecordRow = 12;

struct FormSheet {
    QString table;          // page 1
    QString continuation;
    int continuationColumn; // first workbook column of the continuation page
};

// Takes the hyphenated form text, "1095-C", not the code "1095C" used for the e-filed marks. On
// false, out is left unchanged.
bool SheetOf(const QString& formText, FormSheet& out)
{
    if (formText == QLatin1String("1095-C"))
        out = {QStringLiteral("IRS_1095C"), QStringLiteral("IRS_1095C2"), 158};
    else if (formText == QLatin1String("1095-B"))
        out = {QStringLiteral("IRS_1095B"), QStringLiteral("IRS_1095B2"), 128};
    else
        return false;
    return true;
}

// The columns the workbook takes: every column but the Long ones (the keys), in table order.
QStringList TextColumns(db::Database& d, const QString& table)
{
    // These names drive the SELECT, the header row and the cell positions alike, so a text column
    // inserted into the table shifts every later column of its page in the workbook.
    QStringList names;
    for (const db::FieldDef& f : d.GetTableDef(table).fields)
        if (f.type != db::FieldType::Long && f.type != db::FieldType::Counter)
            names << f.name;
    return names;
}

// A form's keys: its company, its employee and its form number.
struct PairKey {
    // The fields share one type and are filled by position, so a swapped pair would compile and
    // simply match no page, or the wrong one.
    long long company;
    long long pers;
    long long form;
    bool operator==(const PairKey& o) const { return company == o.company && pers == o.pers && form == o.form; }
};

// Has to cover the same fields as operator==, because QHash expects equal keys to have equal
// hashes.
size_t qHash(const PairKey& k, size_t seed = 0) { return qHashMulti(seed, k.company, k.pers, k.form); }

// The rows of a transfer table in stored order: its text columns, then the three keys.
std::unique_ptr<db::Recordset> OpenRows(db::Database& d, const QString& table, const QStringList& columns)
{
    // The keys follow the text columns, so their index depends on the count: with 150 columns
    // PersID is field 150, COMPFEDID 151 and IDClient 152. This order differs from PairKey's,
    // which starts with the company.
    return d.OpenRecordset(QStringLiteral("SELECT %1, PersID, COMPFEDID, IDClient FROM %2 ORDER BY rowid")
                               .arg(columns.join(QStringLiteral(", ")), table),
                           std::vector<db::Value>{}, db::dbOpenSnapshot);
}

// A cell's text in UTF-8, empty for Null.
QByteArray CellText(db::Recordset& rs, int i)
{
    return rs.Fields(i).toString().toUtf8();
}

// Texts in UTF-8, ended by a zero byte, in one buffer that each text reuses: a sheet of many
// forms writes millions of cells.
class Utf8Buffer {
public:
    // Valid until the next call.
    const char* Of(const QString& text)
    {
        // One UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair takes four for
        // its two units. A text of 10 units thus gets room for 31 bytes, the last for the zero.
        // The buffer only ever grows.
        const qsizetype most = text.size() * 3 + 1;
        if (buffer_.size() < most)
            buffer_.resize(most);
        // The encoder returns the position after its last byte, which is where the ending zero
        // belongs; bytes of a longer earlier text may still follow it.
        char* end = encoder_.appendToBuffer(buffer_.data(), text);
        *end = '\0';
        return buffer_.constData();
    }

private:
    // Stateless, so half a surrogate pair at the end of one cell is not carried over into the
    // next.
    QStringEncoder encoder_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray buffer_;
};

void WriteHeader(wb::WorkbookWriter& out, int sheet, const QString& formText, const FormSheet& form, int records,
                 const QStringList& pageOne, const QStringList& continuation)
{
    // Eight lines fill rows 1 to 8, leaving 9 and 10 blank above the column names. The ranges
    // include both ends: a continuation page of 40 columns from 158 reads "158-197".
    const QStringList lines[] = {
        {QStringLiteral("2015 Filarion by Quorvane upload workbook")},
        {QStringLiteral("Form"), formText},
        {QStringLiteral("Tax year"), QStringLiteral("2015")},
        {QStringLiteral("Records"), QString::number(records)},
        {QStringLiteral("Created"), QDateTime::currentDateTime().toString(Qt::ISODate)},
        {QStringLiteral("First record row"), QString::number(kFirstRecordRow)},
        {QStringLiteral("Page 1 columns"), QStringLiteral("1-%1").arg(pageOne.size())},
        {QStringLiteral("Continuation columns"),
         QStringLiteral("%1-%2").arg(form.continuationColumn).arg(form.continuationColumn + continuation.size() - 1)},
    };
    int row = 1;
    for (const QStringList& line : lines) {
        for (int c = 0; c < line.size(); ++c)
            out.WriteString(sheet, row, c + 1, line[c]);
        ++row;
    }
    // Row 11: the column names.
    for (int c = 0; c < pageOne.size(); ++c)
        out.WriteString(sheet, 11, c + 1, pageOne[c]);
    // Workbook columns count from 1. Page 1 therefore adds one to the index, while
    // continuationColumn is already such a number.
    for (int c = 0; c < continuation.size(); ++c)
        out.WriteString(sheet, 11, form.continuationColumn + c, continuation[c]);
}

// Gives the reason and the false result in one step, so each failing path can return it directly;
// error may be null.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

void SayWriteFailure(const QString& what, const QString& why)
{
    ui::MsgBox(what + QStringLiteral(" could not be written:\n") + why, ui::vbOKOnly + ui::vbCritical,
               QStringLiteral("E-file My Forms"));
}

QString UploadWorkbookPath(const QString& formText)
{
    // An empty folder gives an empty path, since joining it anyway would name a file in the root
    // folder.
    const QString folder = UploadRunFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + formText + QStringLiteral(".xlsx");
}

// Reads the continuation pages into memory first, then goes through the page-1 rows once and looks
// up each row's page by its key. That saves a query per form, at the cost of holding all
// continuation texts at once.
bool SaveAsExcel(const QString& formText, QString* error, int* rows)
{
    FormSheet form;
    if (!SheetOf(formText, form))
        return Fail(error, QStringLiteral("There is no upload workbook for the form \"%1\".").arg(formText));
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return Fail(error, QStringLiteral("The database is not open."));

    const QString efileFolder = AppPath() + QStringLiteral("E-file");
    // mkpath also succeeds when the folder exists, but tells no cause when it fails. The plain
    // mkdir is tried to obtain errno, and if it succeeds the run simply goes on.
    if (!QDir().mkpath(efileFolder)) {
        // The system's answer names the cause (a read-only or full disk).
        const int cause = ::mkdir(QFile::encodeName(efileFolder).constData(), 0777) == 0 ? 0 : errno;
        if (cause != 0)
            return Fail(error, QStringLiteral("The folder %1 could not be created. ").arg(efileFolder)
                                   + os::FileWriteErrorText(cause, efileFolder));
    }
    // In the folder of this run's own: another copy's run never meets this workbook.
    QString noFolder;
    // Tested before the path is built, because UploadWorkbookPath would only return an empty text
    // and the reason would be lost.
    if (UploadRunFolder(&noFolder).isEmpty())
        return Fail(error, noFolder);
    const QString target = UploadWorkbookPath(formText);
    // Kept beside the target so the final rename stays within one folder. A leftover from an
    // earlier attempt is removed first.
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);

    try {
        const QStringList pageOne = TextColumns(*d, form.table);
        const QStringList contColumns = TextColumns(*d, form.continuation);

        // The first continuation page of each form; later ones with the same key are never sent.
        std::vector<std::vector<QByteArray>> pages;
        // Holds positions in pages, not pointers, because the vector moves its elements as it
        // grows.
        QHash<PairKey, size_t> pageOf;
        {
            auto rs = OpenRows(*d, form.continuation, contColumns);
            const int n = static_cast<int>(contColumns.size());
            for (; !rs->Eof(); rs->MoveNext()) {
                // Reorders the row's keys: the company is field n + 1, the person field n, the
                // form number field n + 2.
                const PairKey key{rs->Fields(n + 1).toLongLong(), rs->Fields(n).toLongLong(), rs->Fields(n + 2).toLongLong()};
                if (pageOf.contains(key))
                    continue;
                std::vector<QByteArray> cells;
                cells.reserve(size_t(n));
                for (int i = 0; i < n; ++i)
                    cells.push_back(CellText(*rs, i));
                pageOf.insert(key, pages.size());
                pages.push_back(std::move(cells));
            }
        }

        auto rs = OpenRows(*d, form.table, pageOne);
        // The header states the record count, so it is needed before any row is written. Counting
        // leaves the cursor on the last row, and without MoveFirst the loop would write that row
        // alone; an empty table has no first row to return to.
        rs->MoveLast();
        const long records = rs->RecordCount();
        if (records > 0)
            rs->MoveFirst();

        wb::WorkbookWriter out(partial, true);
        const int sheet = out.AddSheet(formText);
        WriteHeader(out, sheet, formText, form, static_cast<int>(records), pageOne, contColumns);
        const int n = static_cast<int>(pageOne.size());
        Utf8Buffer utf8;
        int row = kFirstRecordRow;
        // The row number advances in the loop's own step, so the continue statements below cannot
        // make two forms share a row: the third record is in row 14 whether or not the first two
        // had a continuation page.
        for (; !rs->Eof(); rs->MoveNext(), ++row) {
            for (int i = 0; i < n; ++i) {
                const QString text = rs->Fields(i).toString();
                if (!text.isEmpty())
                    out.WriteUtf8(sheet, row, i + 1, utf8.Of(text));
            }
            const long long pers = rs->Fields(n).toLongLong();
            const long long company = rs->Fields(n + 1).toLongLong();
            // Without a positive person and company number the row keeps its page-1 cells but
            // takes no continuation page, so rows lacking these keys are not matched with one
            // another.
            if (pers <= 0 || company <= 0)
                continue;
            const auto found = pageOf.constFind(PairKey{company, pers, rs->Fields(n + 2).toLongLong()});
            if (found == pageOf.constEnd())
                continue;
            const std::vector<QByteArray>& cells = pages[*found];
            // Empty texts write no cell but still hold their place: cells[2] of a 1095-C goes to
            // column 160 even if the two before it are empty.
            for (size_t i = 0; i < cells.size(); ++i)
                if (!cells[i].isEmpty())
                    out.WriteUtf8(sheet, row, form.continuationColumn + int(i), cells[i].constData());
        }
        rs.reset();
        QString why;
        // The file counts as written only once Close succeeds, so the rename has to wait for it.
        if (!out.Close(&why)) {
            QFile::remove(partial);
            return Fail(error, why);
        }
        // std::rename replaces an existing workbook on POSIX systems, where QFile::rename would
        // refuse to overwrite it.
        if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(partial);
            return Fail(error, QStringLiteral("The workbook could not be saved as %1.").arg(target));
        }
        // Set on success only. An empty table gives 0 and a workbook with just its header.
        if (rows)
            *rows = static_cast<int>(records);
        return true;
    } catch (const std::exception& e) {
        // The writer has already been destroyed by the time the handler runs, so the partial file
        // is no longer in use when it is removed.
        QFile::remove(partial);
        const db::Error* de = dynamic_cast<const db::Error*>(&e);
        return Fail(error, de ? de->text() : QString::fromUtf8(e.what()));
    }
}

namespace {

// All texts of one type, filled by position in the two calls at the end, so a new field must be
// added in the same place there.
struct ExportTexts {
    QString formText;
    QString table;
    QString start;
    QString selecting;
    QString saved;
    QString none;
};

// 1095-C reports its steps in the main window's status panel; 1095-B partly in the screen's label.
ExportStatus CreateExcel(const ExportTexts& t, bool labelSteps, const std::function<void(const QString&)>& showMessage)
{
    // 1095-C steps go to the status panel. 1095-B steps go to showMessage, and are dropped when no
    // callback was given.
    auto label = [&](const QString& text) {
        if (labelSteps && showMessage)
            showMessage(text);
        else if (!labelSteps)
            app::SetStatus(text);
    };
    app::SetMainPointer(ui::vbArrowHourglass);
    label(t.start);
    app::SetStatus(QStringLiteral("Opening the database..."));
    label(t.selecting);

    ExportStatus status = ExportStatus::Saved;
    QString why;
    long long count = 0;
    // Counted before any file work, because SaveAsExcel would write a header-only workbook for an
    // empty table. A closed database is thrown as db::Error so that it joins the one failure path
    // below.
    try {
        db::Database* d = gDatabase().GetDBHandle();
        if (!d)
            throw db::Error(91, QStringLiteral("The database is not open."));
        count = d->Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t.table).toLongLong();
    } catch (const db::Error& e) {
        why = e.text();
    }
    // A failed count also leaves count at 0, so the test of why keeps a database error from being
    // reported as "no records".
    if (why.isEmpty() && count == 0) {
        app::SetMainPointer(ui::vbDefault);
        ui::MsgBox(t.none, ui::vbOKOnly);
        return ExportStatus::NoRecords;
    }
    if (why.isEmpty()) {
        if (!labelSteps)
            app::SetStatus(QStringLiteral("Adding field names"));
        if (showMessage)
            showMessage(QStringLiteral("Saving ") + t.formText + QStringLiteral(" Information..."));
        // Only why carries a failure onward; the returned value merely decides on the "saved"
        // message. Every failure of SaveAsExcel must therefore give a reason, or the run would end
        // as Saved.
        if (SaveAsExcel(t.formText, &why) && showMessage)
            showMessage(t.formText + QStringLiteral(" saved."));
    }
    if (!why.isEmpty()) {
        status = ExportStatus::Failed;
        WriteErrorLog(false, QStringLiteral("Upload workbook ") + t.formText + QStringLiteral(": ") + why);
        app::SetStatus(QString());
        // The pointer is restored before the message box, which would otherwise wait for the user
        // under an hourglass.
        app::SetMainPointer(ui::vbDefault);
        if (showMessage)
            showMessage(QStringLiteral(" "));
        SayWriteFailure(QStringLiteral("The upload workbook of Form ") + t.formText, why);
        return status;
    }
    // Wipes the progress text from the label. For 1095-B the closing text then takes its place,
    // while 1095-C leaves the label blank.
    if (showMessage)
        showMessage(QStringLiteral(" "));
    app::SetMainPointer(ui::vbDefault);
    label(t.saved);
    if (!labelSteps)
        app::SetStatus(QString());
    return status;
}

} // namespace

// The table named here is only counted; SaveAsExcel finds its own through SheetOf, so the two
// names have to agree.
ExportStatus CreateExcel1095C(const std::function<void(const QString&)>& showMessage)
{
    return CreateExcel({QStringLiteral("1095-C"), QStringLiteral("IRS_1095C"),
                        QStringLiteral("Creating Excel file for 1095-C ..."), QStringLiteral("Selecting 1095-C Information..."),
                        QStringLiteral("1095-C data saved."), QStringLiteral("No 1095-C Record Found.")},
                       false, showMessage);
}

ExportStatus CreateExcel1095B(const std::function<void(const QString&)>& showMessage)
{
    return CreateExcel({QStringLiteral("1095-B"), QStringLiteral("IRS_1095B"),
                        QStringLiteral("Creating Excel file for 1095-B ..."), QStringLiteral("Selecting 1095-B Information..."),
                        QStringLiteral("1095-B data saved."), QStringLiteral("No 1095-B Record Found.")},
                       true, showMessage);
}
