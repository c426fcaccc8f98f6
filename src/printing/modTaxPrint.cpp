#include "printing/modTaxPrint.h"
#include "app/FormJudge.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "data/AddressRoutines.h"
#include "data/DBObj.h"
#include "printing/PrintRecords.h"
#include "printing/PrintRun.h"
#include "printing/PrintingTables.h"
#include "printing/TaxFormPrinter.h"
#include <set>
#include "platform/report/PreviewWindow.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include "platform/report/Template.h"
#include "platform/report/ReportControl.h"
#include "platform/report/Spooler.h"
#include "platform/report/JobWatch.h"
#include "platform/report/SpoolerThread.h"
#include "platform/db/Transaction.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "forms/1095b/mod1095B.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Label.h"
#include "platform/ui/WaitWindow.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace taxprint {

namespace {

// While a printed mark is being saved, its failure is caught here for the run's account.
QStringList* gCaught = nullptr;

// A failure of a print step: caught for a mark, held for the open run, or shown.
void Say(const QString& text)
{
    if (gCaught) {
        *gCaught << text;
        return;
    }
    if (PrintRun::Hold(text))
        return;
    ui::MsgBox(text, ui::vbOKOnly, QString::fromLatin1(kAppTitle));
}

// A job may end after its database was closed or another opened: its mark belongs to the file
// it was printed from.
bool SameDatabase(const QString& file, QString* error)
{
    if (gDatabase().IsOpen() && gDatabase().GetDBHandle() && gDatabase().GetDBName() == file)
        return true;
    if (error)
        *error = QStringLiteral("the database %1 is no longer open.").arg(file);
    return false;
}

// Runs a mark, its failure in *error instead of a box.
bool Caught(const std::function<bool()>& mark, QString* error)
{
    QStringList caught;
    QStringList* outer = gCaught;
    gCaught = &caught;
    const bool ok = mark();
    gCaught = outer;
    if (error)
        *error = caught.join(QStringLiteral(" "));
    return ok;
}

// The names of one form kind's tables and covered lines.
struct Kind {
    QString stored, stored2, print, print2;   // 1095B, 1095B2, Print1095B, Print1095B2
    QString part;                             // PART4_ / PART3_
    int firstLine, lastPageLine, lastLine;    // covered lines on the form page and the continuation
};

const Kind& KindOf(TaxForm form)
{
    static const Kind b{QStringLiteral("1095B"), QStringLiteral("1095B2"), QStringLiteral("Print1095B"),
                       QStringLiteral("Print1095B2"), QStringLiteral("PART4_"), 23, 28, 40};
    static const Kind c{QStringLiteral("1095C"), QStringLiteral("1095C2"), QStringLiteral("Print1095C"),
                       QStringLiteral("Print1095C2"), QStringLiteral("PART3_"), 17, 22, 34};
    return form == TaxForm::F1095B ? b : c;
}

struct Key {
    long long persId = 0;
    QString idClient;
    long long companyId = 0;
};

bool CompanyId(const QString& text, long long* id)
{
    if (ParseId(text, id))
        return true;
    Say(QStringLiteral("\"%1\" is not a company id. Please choose a company.").arg(text));
    return false;
}

// The key checked before any statement: the ids must be numbers.
bool Checked(const FormKey& k, Key* key)
{
    if (!CompanyId(k.companyId, &key->companyId))
        return false;
    if (!ParseId(k.persId, &key->persId)) {
        Say(QStringLiteral("\"%1\" is not an employee id; the form cannot be printed.").arg(k.persId));
        return false;
    }
    key->idClient = k.idClient.trimmed();
    return true;
}

std::vector<db::Value> Params(const Key& k) { return {k.persId, k.idClient, k.companyId}; }

QString KeyWhere(const QString& table)
{
    return QStringLiteral(" WHERE [%1].PERSID = ? AND [%1].ID_CLIENT = ? AND [%1].COMPFEDID = ?").arg(table);
}

// Runs a statement of a unit of work; a refusal is logged by the database object, shown here,
// and the unit is left uncommitted.
bool Step(const QString& sql, const std::vector<db::Value>& params, const QString& label)
{
    QString error;
    if (gDatabase().Run(sql, params, label, &error))
        return true;
    Say(QStringLiteral("The print step \"%1\" failed:\r\n%2").arg(label, error));
    return false;
}

bool Commit(db::Transaction& work, const QString& what)
{
    if (work.Commit())
        return true;
    Say(QStringLiteral("%1 could not be saved:\r\n%2").arg(what, work.Error()));
    return false;
}

// Rewrites one column of every row of a print table through a rule on another column's value
// (Null read as empty).
bool Pass(const QString& table, const QString& from, const QString& to, QString (*rule)(const QString&))
{
    db::Database* database = gDatabase().GetDBHandle();
    if (!database) {
        Say(QStringLiteral("The database is not open."));
        return false;
    }
    std::vector<std::pair<long long, QString>> rows;
    try {
        auto rs = database->OpenRecordset(QStringLiteral("SELECT rowid, [%1] FROM [%2]").arg(from, table), db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows.emplace_back(rs->Fields(0).value().toString().toLongLong(), rs->Fields(1).value().toString());
    } catch (const db::Error& e) {
        Say(QStringLiteral("The print table %1 could not be read:\r\n%2").arg(table, e.text()));
        return false;
    }
    for (const auto& [rowid, value] : rows)
        if (!Step(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE rowid = ?").arg(table, to), {rule(value), rowid},
                  QStringLiteral("Update ") + table))
            return false;
    return true;
}

QString Masked(const QString& value) { return QStringLiteral("***-**-") + value.right(4); }

QString CorrectedMark(bool corrected) { return corrected ? QStringLiteral("X") : QString(); }

// The values of the form of the key in its print table as the form's judge read them, as the
// e-file sends them ("2134" prints "02134", "oh" prints "OH", "applied for" prints "APPLIED FOR").
// A form the judge refuses keeps its stored values: it is named and not printed (NotPrintable).
bool PrintLaidOut(TaxForm form, const Key& key, bool continuation)
{
    const Kind& k = KindOf(form);
    const QString table = continuation ? k.print2 : k.print;
    const app::Verdict v = app::JudgeStored(continuation ? (form == TaxForm::F1095B ? app::JudgedForm::F1095B2 : app::JudgedForm::F1095C2)
                                                         : (form == TaxForm::F1095B ? app::JudgedForm::F1095B : app::JudgedForm::F1095C),
                                            key.companyId, key.persId, key.idClient);
    if (!v.taken())
        return true;
    // The company's own values (its telephone) are not columns of the form.
    static const QStringList notForm{QStringLiteral("TELEPHONE"), QStringLiteral("COUNTRYCODE")};
    for (const auto& [column, value] : v.laidOut.paper)
        if (!notForm.contains(column)
            && !Step(QStringLiteral("UPDATE [%1] SET [%2] = ?").arg(table, column) + KeyWhere(table), {value, key.persId, key.idClient, key.companyId},
                     QStringLiteral("Update ") + table))
            return false;
    return true;
}

bool CopyPage(TaxForm form, const Key& key, bool corrected)
{
    const Kind& k = KindOf(form);
    std::vector<db::Value> p = Params(key);
    p.emplace_back(CorrectedMark(corrected));
    return Step(QStringLiteral("INSERT INTO %1 SELECT [%2].* FROM [%2]").arg(k.print, k.stored) + KeyWhere(k.stored) +
                    QStringLiteral(" AND IFNULL([%1].CORRECTED, '') = ?").arg(k.stored),
                p, QStringLiteral("Create ") + k.print)
           && PrintLaidOut(form, key, false);
}

// The phone numbers of a print work table as the form prints them.
bool PrintPhones(const QString& table, const QStringList& columns)
{
    for (const QString& column : columns)
        if (!Pass(table, column, column, &PrintedPhone))
            return false;
    return true;
}

bool CopyMasked(TaxForm form, const FormKey& formKey, bool corrected)
{
    Key key;
    if (!Checked(formKey, &key))
        return false;
    const Kind& k = KindOf(form);
    db::Transaction work(gDatabase().GetDBHandle());
    const QString update = QStringLiteral("Update ") + k.print;
    if (!CopyPage(form, key, corrected)
        || !Step(QStringLiteral("UPDATE %1 SET YEAR = ''").arg(k.print), {}, update)
        || !PrintPhones(k.print, {QStringLiteral("P_PHONE")})
        || !Pass(k.print, QStringLiteral("R_SSN"), QStringLiteral("R_FULLNAME"), &MaskRecipientTin)
        || !Step(QStringLiteral("INSERT INTO %1 SELECT [%2].* FROM [%2]").arg(k.print2, k.stored2) + KeyWhere(k.stored2),
                 Params(key), QStringLiteral("Create ") + k.print2)
        || !PrintLaidOut(form, key, true))
        return false;
    return Commit(work, QStringLiteral("The print copy of the form"));
}

bool MaskCovered(TaxForm form, bool maskSsn, bool continuation)
{
    if (!maskSsn) {
        ui::DoEvents();
        return true;
    }
    const Kind& k = KindOf(form);
    db::Transaction work(gDatabase().GetDBHandle());
    const int last = continuation ? k.lastLine : k.lastPageLine;
    for (int line = k.firstLine; line <= last; ++line) {
        const QString column = k.part + QString::number(line) + QLatin1Char('B');
        if (!Pass(line <= k.lastPageLine ? k.print : k.print2, column, column, &MaskCoveredSsn))
            return false;
    }
    if (!Commit(work, QStringLiteral("The masked SSNs")))
        return false;
    ui::DoEvents();
    return true;
}

bool CopyPlain(TaxForm form, const FormKey& formKey, bool corrected)
{
    Key key;
    return Checked(formKey, &key) && CopyPage(form, key, corrected);
}

// One statement on the stored form row of the key.
bool Mark(const QString& table, const QString& set, const FormKey& formKey, const QString& label)
{
    Key key;
    return Checked(formKey, &key) &&
           Step(QStringLiteral("UPDATE [%1] SET %2").arg(table, set) + KeyWhere(table), Params(key), label);
}

// Whether the stored form of the key holds the mark `condition` tests ("PRINTED <> 0"). Throws
// db::Error.
bool HasMark(const QString& table, const QString& condition, const FormKey& formKey)
{
    Key key;
    return Checked(formKey, &key)
           && gDatabase().GetDBHandle()->Scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table) + KeyWhere(table)
                                                    + QStringLiteral(" AND ") + condition,
                                                Params(key))
                      .toLongLong()
                  > 0;
}

} // namespace

bool ParseId(const QString& text, long long* id)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return false;
    *id = t.toLongLong();
    return true;
}

QString PrintedPhone(const QString& value) { return PhoneLaidOut(value); }

QString MaskRecipientTin(const QString& value)
{
    // As the entry step reads it: marks of the writing direction alone are no number.
    const QString v = EnteredText(value, ValueKind::Ssn);
    if (IsAppliedFor(v))
        return v;
    if ((v.size() == 10 && v.startsWith(QLatin1String("00"))) || (v.size() == 11 && v.startsWith(QLatin1String("000")))
        || v.startsWith(QLatin1String("QMB")))
        return QStringLiteral(" ");
    return v.size() == 11 ? Masked(v) : QString();
}

QString MaskCoveredSsn(const QString& value)
{
    const QString v = EnteredText(value, ValueKind::Ssn);
    if (v.isEmpty())
        return QStringLiteral(" ");
    if (IsAppliedFor(v))
        return v;
    return v.size() == 11 && !v.startsWith(QLatin1String("000")) ? Masked(v) : QString();
}

bool CopyPrint1095BMasked(const FormKey& key, bool corrected) { return CopyMasked(TaxForm::F1095B, key, corrected); }
bool CopyPrint1095CMasked(const FormKey& key, bool corrected) { return CopyMasked(TaxForm::F1095C, key, corrected); }
bool MaskCovered1095B(bool maskSsn, bool continuation) { return MaskCovered(TaxForm::F1095B, maskSsn, continuation); }
bool MaskCovered1095C(bool maskSsn, bool continuation) { return MaskCovered(TaxForm::F1095C, maskSsn, continuation); }
bool CopyPrint1095B(const FormKey& key, bool corrected) { return CopyPlain(TaxForm::F1095B, key, corrected); }
bool CopyPrint1095BCorrected(const FormKey& key) { return CopyPlain(TaxForm::F1095B, key, true); }
bool CopyPrint1095C(const FormKey& key, bool corrected) { return CopyPlain(TaxForm::F1095C, key, corrected); }
bool CopyPrint1095CCorrected(const FormKey& key) { return CopyPlain(TaxForm::F1095C, key, true); }

bool SetPrinted1095B(const FormKey& key)
{
    return Mark(QStringLiteral("1095B"), QStringLiteral("PRINTED = -1, YEAR = '94'"), key, QStringLiteral("SetPrinted 1095B"));
}

namespace {

QString FormCode(TaxForm form) { return form == TaxForm::F1095B ? QStringLiteral("1095B") : QStringLiteral("1095C"); }

// The first page goes back for a reprint; the continuation page keeps its own mark, which the
// reset of PRINTED would otherwise take with it.
bool ResetFirstPage(TaxForm form, const FormKey& key, const QString& set)
{
    Key checked;
    if (!Checked(key, &checked))
        return false;
    db::Transaction work(gDatabase().GetDBHandle());
    const bool continuation = ContinuationPrinted(form, key);
    const QString table = FormCode(form);
    if (!Mark(table, set, key, QStringLiteral("ResetPrinted ") + table) || (continuation && !SetContinuationPrinted(form, key)))
        return false;
    return Commit(work, QStringLiteral("The printed mark of the form"));
}

} // namespace

bool SetContinuationPrinted(TaxForm form, const FormKey& key)
{
    Key k;
    if (!Checked(key, &k))
        return false;
    std::vector<db::Value> p{FormCode(form), k.companyId, k.persId, k.idClient};
    db::Transaction work(gDatabase().GetDBHandle());
    if (!Step(QStringLiteral("DELETE FROM PrintedContinuation WHERE FORM = ? AND COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?"), p,
              QStringLiteral("SetPrinted continuation"))
        || !Step(QStringLiteral("INSERT INTO PrintedContinuation (FORM, COMPFEDID, PERSID, ID_CLIENT) VALUES (?, ?, ?, ?)"), p,
                 QStringLiteral("SetPrinted continuation")))
        return false;
    return Commit(work, QStringLiteral("The printed mark of the continuation page"));
}

bool ResetContinuationPrinted(TaxForm form, const FormKey& key)
{
    Key k;
    return Checked(key, &k)
           && Step(QStringLiteral("DELETE FROM PrintedContinuation WHERE FORM = ? AND COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?"),
                   {FormCode(form), k.companyId, k.persId, k.idClient}, QStringLiteral("ResetPrinted continuation"));
}

bool ContinuationPrinted(TaxForm form, const FormKey& key)
{
    Key k;
    if (!ParseId(key.companyId, &k.companyId) || !ParseId(key.persId, &k.persId))
        return false;
    try {
        return gDatabase().GetDBHandle()->Scalar(QStringLiteral("SELECT COUNT(*) FROM PrintedContinuation WHERE FORM = ? AND "
                                                                "COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?"),
                                                 {FormCode(form), k.companyId, k.persId, key.idClient.trimmed()})
                   .toLongLong()
               > 0;
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("ContinuationPrinted: ") + e.text());
        return false;
    }
}

bool EnsureContinuationMarks()
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return false;
    try {
        const db::TableLayout layout = data::PrintedContinuationLayout();
        const bool present = d->Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                       {layout.name})
                                 .toLongLong()
                             > 0;
        if (gDatabase().IsReadOnly()) {
            // Nothing can be marked in a file that can only be read; an empty table of the
            // connection's own lets the lists be read.
            if (!present)
                d->Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS PrintedContinuation (FORM TEXT, COMPFEDID INTEGER, "
                                          "PERSID INTEGER, ID_CLIENT TEXT)"));
            return true;
        }
        db::Transaction work(d);
        if (!present)
            d->CreateTable(layout);
        for (const QString& sql : data::PrintedContinuationTriggers())
            d->Execute(sql);
        MakePrintRecordsReady(*d);
        if (work.Commit())
            return true;
        WriteErrorLog(false, QStringLiteral("EnsureContinuationMarks: ") + work.Error());
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("EnsureContinuationMarks: ") + e.text());
    }
    return false;
}

bool ResetPrinted1095B(const FormKey& key)
{
    return ResetFirstPage(TaxForm::F1095B, key, QStringLiteral("PRINTED = 0"));
}

bool SetPrinted1095C(const FormKey& key, bool irsCopy)
{
    return Mark(QStringLiteral("1095C"), irsCopy ? QStringLiteral("PRINTED = -1, YEAR = '94'") : QStringLiteral("PRINTED = -1"),
                key, QStringLiteral("SetPrinted 1095C"));
}

bool ResetPrinted1095C(const FormKey& key, bool irsCopy)
{
    return ResetFirstPage(TaxForm::F1095C, key, irsCopy ? QStringLiteral("PRINTED = 0") : QStringLiteral("PRINTED = 0, YEAR = ''"));
}

bool SetPrinted1094B(const FormKey& key)
{
    return Mark(QStringLiteral("1095B"), QStringLiteral("YEAR = 'B94'"), key, QStringLiteral("SetPrinted 1094B"));
}

bool ResetPrinted1094B(const FormKey& key)
{
    return Mark(QStringLiteral("1095B"), QStringLiteral("YEAR = '94'"), key, QStringLiteral("ResetPrinted 1094B"));
}

bool SetPrinted1094C(const FormKey& key)
{
    return Mark(QStringLiteral("1095C"), QStringLiteral("YEAR = 'C94'"), key, QStringLiteral("SetPrinted 1094C"));
}

bool ResetPrinted1094C(const FormKey& key)
{
    return Mark(QStringLiteral("1095C"), QStringLiteral("YEAR = '94'"), key, QStringLiteral("ResetPrinted 1094C"));
}

bool ClearPrintTables()
{
    db::Transaction work(gDatabase().GetDBHandle());
    if (!Step(QStringLiteral("DELETE FROM Print1095B"), {}, QStringLiteral("1095B.Delete"))
        || !Step(QStringLiteral("DELETE FROM Print1095C"), {}, QStringLiteral("1095C.Delete"))
        || !Step(QStringLiteral("DELETE FROM Print1095B2"), {}, QStringLiteral("1095B2.Delete"))
        || !Step(QStringLiteral("DELETE FROM Print1095C2"), {}, QStringLiteral("1095C2.Delete")))
        return false;
    return Commit(work, QStringLiteral("The emptied print tables"));
}

// --- Transmittal print tables ---------------------------------------------------------------

bool BuildTempPrint1094B(const QString& companyId)
{
    long long id = 0;
    if (!CompanyId(companyId, &id))
        return false;
    db::Transaction work(gDatabase().GetDBHandle());
    // One row for the company, counting every form copied for it. The Title, the contact and the
    // telephone are the ones saved on the company's 1094-B (the company's own contact and telephone
    // where it holds none).
    const auto stored = [](const char* column) {
        return QStringLiteral("(SELECT [1094B].%1 FROM [1094B] WHERE [1094B].COMPFEDID = COMPANY.COMPANYID ORDER BY rowid LIMIT 1)")
            .arg(QLatin1String(column));
    };
    if (!Step(QStringLiteral("DELETE FROM TempPrint1094B"), {}, QStringLiteral("Clear off TempPrint1094B"))
        || !Step(QStringLiteral("INSERT INTO TempPrint1094B (COMPFEDID, FEDERALID, P_NAME, P_NAME2, P_ADDRLN1, P_ADDRLN2, "
                                "P_CITY, P_STATE, P_POSTALCODE, P_CONTACT, P_PHONE, TITLE, totCount) "
                                "SELECT COMPANY.COMPANYID, COMPANY.COMP_ID, COMPANY.NAME, COMPANY.NAME2, COMPANY.ADDRESS1, "
                                "COMPANY.ADDRESS2, COMPANY.CITY, COMPANY.STATE, COMPANY.ZIP, "
                                "COALESCE(NULLIF(TRIM(%1), ''), COMPANY.CONTACTNAME), "
                                "COALESCE(NULLIF(TRIM(%2), ''), COMPANY.TELEPHONE), %3, COUNT(Print1095B.COMPFEDID) "
                                "FROM COMPANY INNER JOIN Print1095B ON COMPANY.COMPANYID = Print1095B.COMPFEDID "
                                "WHERE COMPANY.COMPANYID = ? GROUP BY COMPANY.COMPANYID")
                     .arg(stored("P_CONTACT"), stored("P_PHONE"), stored("TITLE")),
                 {id}, QStringLiteral("Insert TempPrint1094B"))
        || !PrintPhones(QStringLiteral("TempPrint1094B"), {QStringLiteral("P_PHONE")}))
        return false;
    if (!Commit(work, QStringLiteral("The 1094-B print row")))
        return false;
    ui::DoEvents();
    return true;
}

namespace {

QStringList Columns1094C()
{
    QStringList c = {"FEDERALID", "P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_STATE", "P_POSTALCODE",
                     "P_CONTACT", "P_PHONE", "GOV_TIN", "GOV_NAME", "GOV_ADDR", "GOV_CITY", "GOV_STATE",
                     "GOV_POSTALCODE", "GOV_CONTACT", "BOX19", "BOX20", "BOX21_YES", "BOX21_NO", "BOX22_A",
                     "BOX22_B", "BOX22_C", "BOX22_D", "TITLE", "GOV_PHONE"};
    for (int n = 23; n <= 35; ++n)
        for (const char* s : {"_YES", "_NO", "_B", "_C", "_D", "_E"})
            c << QStringLiteral("BOX%1%2").arg(n).arg(QLatin1String(s));
    for (int n = 36; n <= 65; ++n)
        c << QStringLiteral("BOX%1_NAME").arg(n) << QStringLiteral("BOX%1_EIN").arg(n);
    return c;
}

// The boxes of the company's stored transmittal of the kind ('' or 'X') over the print row.
bool CopyStored1094C(const QString& kind)
{
    const QString stored = QStringLiteral("(SELECT [1094C].%1 FROM [1094C] WHERE [1094C].COMPFEDID = TempPrint1094C.COMPFEDID "
                                          "AND IFNULL([1094C].CORRECTED, '') = ? ORDER BY rowid LIMIT 1)");
    QStringList sets;
    std::vector<db::Value> params;
    for (const QString& column : Columns1094C()) {
        sets << QStringLiteral("%1 = ").arg(column) + stored.arg(column);
        params.emplace_back(kind);
    }
    params.emplace_back(kind);
    return Step(QStringLiteral("UPDATE TempPrint1094C SET ") + sets.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE EXISTS (SELECT 1 FROM [1094C] WHERE [1094C].COMPFEDID = TempPrint1094C.COMPFEDID "
                                   "AND IFNULL([1094C].CORRECTED, '') = ?)"),
                params, QStringLiteral("Update TempPrint1094C"));
}

// The filer's and the government entity's contact telephone numbers (lines 8 and 16).
QStringList Phones1094C() { return {QStringLiteral("P_PHONE"), QStringLiteral("GOV_PHONE")}; }

// The count of the company's finished forms of form number 1 and the kind.
const char* kCounted = "FROM COMPANY INNER JOIN Print1095C ON COMPANY.COMPANYID = Print1095C.COMPFEDID "
                       "WHERE COMPANY.COMPANYID = ? AND Print1095C.FINISHED <> 0 AND Print1095C.ID_CLIENT = '1' "
                       "AND IFNULL(Print1095C.CORRECTED, '') = ? GROUP BY COMPANY.COMPANYID";

} // namespace

bool BuildTempPrint1094C(const QString& companyId)
{
    long long id = 0;
    if (!CompanyId(companyId, &id))
        return false;
    db::Transaction work(gDatabase().GetDBHandle());
    if (!Step(QStringLiteral("DELETE FROM TempPrint1094C"), {}, QStringLiteral("Clear off TempPrint1094C"))
        || !Step(QStringLiteral("INSERT INTO TempPrint1094C (COMPFEDID, TOTAL1095C) "
                                "SELECT COMPANY.COMPANYID, COUNT(Print1095C.COMPFEDID) ") + QLatin1String(kCounted),
                 {id, QString()}, QStringLiteral("Insert TempPrint1094c"))
        || !CopyStored1094C(QString()) || !PrintPhones(QStringLiteral("TempPrint1094C"), Phones1094C()))
        return false;
    if (!Commit(work, QStringLiteral("The 1094-C print row")))
        return false;
    ui::DoEvents();
    return true;
}

bool BuildTempPrint1094CCorrected(const QString& companyId)
{
    long long id = 0;
    if (!CompanyId(companyId, &id))
        return false;
    db::Transaction work(gDatabase().GetDBHandle());
    // A missing second name or address line leaves the first as it is.
    if (!Step(QStringLiteral("DELETE FROM TempPrint1094C"), {}, QStringLiteral("Delete TempPrint1094C"))
        || !Step(QStringLiteral("INSERT INTO TempPrint1094C (COMPFEDID, FEDERALID, P_NAME, P_NAME2, P_ADDRLN1, P_ADDRLN2, "
                                "P_CITY, P_STATE, P_POSTALCODE, P_CONTACT, P_PHONE, GOV_CITY, GOV_STATE, GOV_POSTALCODE, "
                                "TOTAL1095C, CORRECTED) "
                                "SELECT COMPANY.COMPANYID, COMPANY.COMP_ID, "
                                "TRIM(IFNULL(COMPANY.NAME, '') || ' ' || IFNULL(COMPANY.NAME2, '')), '', "
                                "TRIM(IFNULL(COMPANY.ADDRESS1, '') || ' ' || IFNULL(COMPANY.ADDRESS2, '')), '', "
                                "COMPANY.CITY, COMPANY.STATE, COMPANY.ZIP, COMPANY.CONTACTNAME, COMPANY.TELEPHONE, "
                                "COMPANY.PROVINCE, COMPANY.COUNTRYNAME, COMPANY.POSTALCODE, "
                                "COUNT(Print1095C.COMPFEDID), 'X' ") + QLatin1String(kCounted),
                 {id, QStringLiteral("X")}, QStringLiteral("Insert TempPrint1094C"))
        || !CopyStored1094C(QStringLiteral("X")) || !PrintPhones(QStringLiteral("TempPrint1094C"), Phones1094C()))
        return false;
    if (!Commit(work, QStringLiteral("The corrected 1094-C print row")))
        return false;
    ui::DoEvents();
    if (app::MainWindowParts* main = app::MainWindow(); main && main->pnlUpdate)
        main->pnlUpdate->SetCaption(QString());
    return true;
}

std::optional<Part4Content> Part4Of1094C(const QString& companyId, bool corrected)
{
    long long id = 0;
    db::Database* database = gDatabase().GetDBHandle();
    if (!ParseId(companyId, &id) || !database)
        return std::nullopt;
    QStringList columns = {QStringLiteral("BOX21_YES"), QStringLiteral("BOX21_NO")};
    for (int line = 36; line <= 65; ++line)
        columns << QStringLiteral("BOX%1_NAME").arg(line) << QStringLiteral("BOX%1_EIN").arg(line);
    Part4Content out;
    try {
        // The row the transmittal print table copies.
        auto rs = database->OpenRecordset(QStringLiteral("SELECT %1 FROM [1094C] WHERE COMPFEDID = ? AND IFNULL(CORRECTED, '') = ? "
                                                         "ORDER BY rowid LIMIT 1")
                                              .arg(columns.join(QStringLiteral(", "))),
                                          {db::Value(id), CorrectedMark(corrected)}, db::dbOpenSnapshot);
        if (rs->Eof())
            return out;
        out.stored = true;
        const auto text = [&](int column) { return rs->Fields(column).value().toString().trimmed(); };
        out.line21No = !text(1).isEmpty() && text(0).isEmpty();
        for (int line = 0; line < 30; ++line)
            if (!text(2 + 2 * line).isEmpty() || !text(3 + 2 * line).isEmpty())
                ++out.members;
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("Part IV of the 1094-C"), e);
        return std::nullopt;
    }
    return out;
}

// --- Totals and copy options ----------------------------------------------------------------

QString PrintTotalsText(const QString& companyId, int toPrint, int printed)
{
    long long total = 0, filed = 0, done = 0;
    long long id = 0;
    RecordsetPtr snap;
    if (ParseId(companyId, &id)
        && gDatabase().OpenSnap(snap, QStringLiteral("SELECT COUNT(*) FROM PERSON INNER JOIN COMPANY ON "
                                                     "PERSON.COMPANYID = COMPANY.COMPANYID WHERE COMPANY.COMPANYID = ?"),
                                {id})) {
        if (!snap->Eof() && snap->Fields(0).value().toString().toLongLong() > 0) {
            total = snap->Fields(0).value().toString().toLongLong();
            filed = toPrint + printed;
            done = printed;
        }
        gDatabase().CloseSnap(snap);
    }
    return QStringLiteral("Total employees: %1     Filed: %2     Printed: %3").arg(total).arg(filed).arg(done);
}

void ShowPrintTotals(const QString& companyId, int toPrint, int printed, const TotalsControls& c)
{
    const QString text = PrintTotalsText(companyId, toPrint, printed);
    if (c.lblCount)
        c.lblCount->SetVisible(false);
    if (c.chkTotal)
        c.chkTotal->SetVisible(false);
    if (c.lblAnalysis) {
        c.lblAnalysis->SetVisible(true);
        c.lblAnalysis->SetCaption(text);
    }
}

void EnableCopyOptions(ui::OptionButton* optA, ui::OptionButton* optB, ui::OptionButton* optC)
{
    for (ui::OptionButton* o : {optA, optB, optC})
        if (o)
            o->SetEnabled(true);
}

void ClearCopyOptions(ui::OptionButton* optA, ui::OptionButton* optB, ui::OptionButton* optC)
{
    for (ui::OptionButton* o : {optA, optB, optC})
        if (o)
            o->SetValue(false);
}

// --- Print runs -----------------------------------------------------------------------------

namespace {

bool EmptyFormTables(TaxForm form)
{
    const Kind& k = KindOf(form);
    db::Transaction work(gDatabase().GetDBHandle());
    if (!Step(QStringLiteral("DELETE FROM %1").arg(k.print), {}, QStringLiteral("Clear off"))
        || !Step(QStringLiteral("DELETE FROM %1").arg(k.print2), {}, QStringLiteral("Clear off")))
        return false;
    return Commit(work, QStringLiteral("The emptied print tables"));
}

// The masked copy of one employee, ready for its template.
bool Prepare1095(TaxForm form, const FormKey& key, const Print1095Options& o, const RunnerChoices& choices)
{
    if (!EmptyFormTables(form) || !CopyMasked(form, key, o.corrected))
        return false;
    return !(o.employeeCopy && choices.maskSsn) || MaskCovered(form, true, o.continuation);
}

} // namespace

namespace {

// The sends of this run of the program whose jobs are followed now (not to be taken up again).
// A send is known by its stamp (a record of an earlier build by its row, "#rowid").
std::set<QString>& InFlight()
{
    static std::set<QString> sends;
    return sends;
}

// The job and the form as they go, recorded before the job goes.
struct Intent {
    QString formCode;          // "1095B", "1095C", "1094B", "1094C"
    FormKey key;
    int page = 1;              // 3 for the continuation page; a transmittal's template, from 1
    bool irsCopy = false;
    QString queue;
    QString title;
    QString send;
    QString fingerprint;
};

QString TransmittalCode(TaxForm form) { return form == TaxForm::F1095B ? QStringLiteral("1094B") : QStringLiteral("1094C"); }

// The record of a job before it goes: the row's id, or 0 with the cause in *error. Not a unit of
// work of its own: a transmittal's rows go in one.
long long RecordIntent(const Intent& i, QString* error)
{
    db::Database* d = gDatabase().GetDBHandle();
    long long persId = 0, companyId = 0;
    if (!d || !ParseId(i.key.persId, &persId) || !ParseId(i.key.companyId, &companyId)) {
        *error = QStringLiteral("The database is not open.");
        return 0;
    }
    try {
        MakePrintRecordsReady(*d);
        // The subscription that tells the job's end is made for this database.
        report::SetEndsOwner(gDatabase().GetDBName());
        d->Execute(QStringLiteral("INSERT INTO PrintJobs (FORM, COMPFEDID, PERSID, ID_CLIENT, PAGE, IRSCOPY, QUEUE, JOB, SENT, TITLE, "
                                  "SEND, FINGERPRINT, DONE) VALUES (?, ?, ?, ?, ?, ?, ?, 0, datetime('now', 'localtime'), ?, ?, ?, 0)"),
                   {i.formCode, companyId, persId, i.key.idClient.trimmed(), i.page, i.irsCopy ? -1 : 0, i.queue, i.title, i.send,
                    i.fingerprint});
        InFlight().insert(i.send);
        return d->Scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    } catch (const db::Error& e) {
        *error = e.text();
        return 0;
    }
}

// The job as the printing system took it (its number, and the queue and title it went under),
// for the records written under `title`. Returns the job as it is followed.
report::WatchedJob JobOfTitle(const QString& title, report::WatchedJob job)
{
    if (job.title.isEmpty())
        job.title = title;
    // Where the printing system tells the job's end: a later start reads it there, should the
    // job end while the program is closed.
    if (job.id > 0 && job.ends.subscription <= 0)
        job.ends = report::spooler().FollowedEnds(job.queue);
    try {
        gDatabase().GetDBHandle()->Execute(QStringLiteral("UPDATE PrintJobs SET JOB = ?, QUEUE = IFNULL(NULLIF(?, ''), QUEUE), TITLE = ?, "
                                                          "SUBSCRIPTION = ?, EVENTS = ?, ENDSMARK = ? WHERE TITLE = ?"),
                                           {job.id, job.queue, job.title, job.ends.subscription, job.ends.next,
                                            QString::fromLatin1(job.ends.mark), title});
    } catch (const db::Error& e) {
        // The record stands without its number: the next look names the form as not known.
        WriteErrorLog(false, QStringLiteral("The job number of a print: ") + e.text());
    }
    return job;
}

// The statement's condition on the rows of a send.
QString SendWhere(const QString& send)
{
    return send.startsWith(QLatin1Char('#')) ? QStringLiteral("rowid = ?") : QStringLiteral("SEND = ?");
}
db::Value SendValue(const QString& send)
{
    return send.startsWith(QLatin1Char('#')) ? db::Value(send.mid(1).toLongLong()) : db::Value(send);
}

void ForgetSend(const QString& send)
{
    InFlight().erase(send);
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return;
    try {
        d->Execute(QStringLiteral("DELETE FROM PrintJobs WHERE ") + SendWhere(send), {SendValue(send)});
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("The end of a print: ") + e.text());
    }
}

// A send that ended without printing lets its records go when nothing more can come of it (a job
// will not print, or the printing system no longer knows it); one the printing system still has,
// or that could not be asked about, stays to be looked at again. Jobs of it that completed are
// noted, so that a later look waits only for the others.
void Unprinted(const QString& send, report::JobEnd end, const std::vector<report::JobResult>& results)
{
    InFlight().erase(send);
    bool answered = true;
    for (const report::JobResult& r : results)
        if (r.end == end && !r.state.answered)
            answered = false;
    if (end == report::JobEnd::NotPrinted || (end == report::JobEnd::NotKnown && answered)) {
        ForgetSend(send);
        return;
    }
    for (const report::JobResult& r : results)
        if (r.end == report::JobEnd::Printed && !send.startsWith(QLatin1Char('#'))) {
            try {
                gDatabase().GetDBHandle()->Execute(QStringLiteral("UPDATE PrintJobs SET DONE = -1 WHERE SEND = ? AND TITLE = ?"),
                                                   {send, r.job.title});
            } catch (const db::Error& e) {
                WriteErrorLog(false, QStringLiteral("The end of a print: ") + e.text());
            }
        }
}

EndedFn Ended(const QString& send)
{
    return [send](report::JobEnd end, const std::vector<report::JobResult>& results) {
        if (end != report::JobEnd::Printed)
            Unprinted(send, end, results);
    };
}

// The rows of a send as they stand now: the keys they name and the fingerprint they went with
// (empty for a record of an earlier build). Throws db::Error.
struct SendRows {
    std::vector<FormKey> keys;
    QString fingerprint;
};
SendRows RowsOf(const QString& send)
{
    SendRows rows;
    auto rs = gDatabase().GetDBHandle()->OpenRecordset(QStringLiteral("SELECT DISTINCT COMPFEDID, PERSID, ID_CLIENT, IFNULL(FINGERPRINT, '') "
                                                                      "FROM PrintJobs WHERE ") + SendWhere(send),
                                                       {SendValue(send)}, db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        rows.keys.push_back({rs->Fields(1).value().toString(), rs->Fields(2).value().toString(), rs->Fields(0).value().toString()});
        rows.fingerprint = rs->Fields(3).value().toString();
    }
    return rows;
}

// Marks what a send printed once all its jobs completed, and lets its records go, in one unit of
// work; the cause in *error. Its records go with their rows: a form, employee or company deleted
// meanwhile has nothing to mark (a new one under the freed number is not the one sent), and a
// form or transmittal changed since it went is not what the paper holds. A record of an earlier
// build has no fingerprint: it is taken as it is (its job was matched by the title it went under).
// A changed form that another print has marked meanwhile (the one made after the change) is not
// to be printed again: its record is let go, and the earlier copy named as holding earlier values.
// `mark` sets the mark of one key; `marked` tells whether a key holds it now (throws db::Error).
MarkFn MarkSend(const QString& send, const QString& formCode, std::function<bool(const FormKey&)> mark,
                std::function<bool(const FormKey&)> marked)
{
    return [=, file = gDatabase().GetDBName()](QString* error) {
        InFlight().erase(send);
        if (!SameDatabase(file, error))
            return MarkOutcome::Failed;
        MarkOutcome outcome = MarkOutcome::Failed;
        const bool ok = Caught([&] {
            db::Transaction work(gDatabase().GetDBHandle());
            SendRows rows;
            try {
                rows = RowsOf(send);
            } catch (const db::Error& e) {
                Say(QStringLiteral("The record of the print could not be read:\r\n") + e.text());
                return false;
            }
            if (rows.keys.empty()) {
                outcome = MarkOutcome::Gone;
                return true;
            }
            outcome = rows.fingerprint.isEmpty() || rows.fingerprint == FormFingerprint(formCode, rows.keys.front())
                          ? MarkOutcome::Marked
                          : MarkOutcome::Changed;
            if (outcome == MarkOutcome::Marked)
                for (const FormKey& key : rows.keys)
                    if (!mark(key))
                        return false;
            if (outcome == MarkOutcome::Changed) {
                try {
                    if (std::all_of(rows.keys.begin(), rows.keys.end(), marked))
                        outcome = MarkOutcome::MarkedBy;
                } catch (const db::Error& e) {
                    LogSkippedFailure(QStringLiteral("The printed mark of a changed form"), e);
                }
            }
            return Step(QStringLiteral("DELETE FROM PrintJobs WHERE ") + SendWhere(send), {SendValue(send)}, QStringLiteral("Printed job"))
                   && Commit(work, QStringLiteral("The printed mark of the form"));
        }, error);
        return ok ? outcome : MarkOutcome::Failed;
    };
}

MarkFn MarkPage(const QString& send, TaxForm form, bool continuation, bool irsCopy)
{
    return MarkSend(
        send, FormCode(form),
        [=](const FormKey& key) {
            return continuation ? SetContinuationPrinted(form, key) : form == TaxForm::F1095B ? SetPrinted1095B(key) : SetPrinted1095C(key, irsCopy);
        },
        [=](const FormKey& key) {
            return continuation ? ContinuationPrinted(form, key) : HasMark(FormCode(form), QStringLiteral("PRINTED <> 0"), key);
        });
}

MarkFn MarkTransmittal(const QString& send, TaxForm form)
{
    const QString table = FormCode(form), mark = form == TaxForm::F1095B ? QStringLiteral("B94") : QStringLiteral("C94");
    return MarkSend(
        send, TransmittalCode(form),
        [form](const FormKey& key) { return form == TaxForm::F1095B ? SetPrinted1094B(key) : SetPrinted1094C(key); },
        [=](const FormKey& key) { return HasMark(table, QStringLiteral("YEAR = '%1'").arg(mark), key); });
}

} // namespace

namespace {

QString PrintAgain() { return QStringLiteral("print the form again"); }

app::JudgedForm JudgedPage(TaxForm form, bool continuation)
{
    if (form == TaxForm::F1095B)
        return continuation ? app::JudgedForm::F1095B2 : app::JudgedForm::F1095B;
    return continuation ? app::JudgedForm::F1095C2 : app::JudgedForm::F1095C;
}

// Why the stored form of the key is not printed: the first value its judge refuses (the same
// verdict and words as its save and the e-file copy), on page 1 or the continuation page. Empty
// when it prints; a form no longer stored is left to the copy, which says so.
QString NotPrintable(TaxForm form, const Key& key)
{
    for (const bool continuation : {false, true}) {
        const app::JudgedForm judged = JudgedPage(form, continuation);
        const app::Verdict v = app::JudgeStored(judged, key.companyId, key.persId, key.idClient);
        if (!v.error.isEmpty())
            return QStringLiteral("The form could not be read:\r\n") + v.error;
        if (!v.found) {
            if (!continuation)
                return QString();
            continue;
        }
        if (v.refused)
            return app::RefusalText(judged, *v.refused, PrintAgain());
    }
    return QString();
}

// Whose value a printed column is, in the judge's words ("the employee's last name", "the name
// of covered individual 3 (line 19)"), and the screen it is mended on (none said for a column of
// a report, whose rows come from many screens).
struct PrintedValue {
    QString words;
    std::optional<app::Owner> owner = app::Owner::Form;
};

// A column whose box has no words of its own: named by the box's label.
PrintedValue BoxValue(const QString& column, const QString& label, std::optional<app::Owner> owner)
{
    return {label.isEmpty() ? QStringLiteral("the value of %1").arg(column) : QStringLiteral("the value of \"%1\"").arg(label), owner};
}

// The filer's (company's) values as the forms and transmittals print them.
std::optional<PrintedValue> CompanyValueOf(const QString& column, const QString& filer)
{
    static const QHash<QString, QString> company{
        {QStringLiteral("P_NAME"), QStringLiteral("name")},            {QStringLiteral("P_NAME2"), QStringLiteral("name")},
        {QStringLiteral("P_ADDRLN1"), QStringLiteral("street address")}, {QStringLiteral("P_ADDRLN2"), QStringLiteral("street address")},
        {QStringLiteral("P_CITY"), QStringLiteral("city")},            {QStringLiteral("P_STATE"), QStringLiteral("state")},
        {QStringLiteral("P_POSTALCODE"), QStringLiteral("ZIP code")}};
    if (const auto c = company.constFind(column); c != company.constEnd())
        return PrintedValue{QStringLiteral("the %1's %2").arg(filer, *c), app::Owner::Company};
    return std::nullopt;
}

PrintedValue PrintedValueOf(TaxForm form, const QString& column, const QString& label)
{
    const Kind& k = KindOf(form);
    const QString who = form == TaxForm::F1095B ? QStringLiteral("policy holder") : QStringLiteral("employee");
    const QString filer = form == TaxForm::F1095B ? QStringLiteral("issuer") : QStringLiteral("employer");
    static const QHash<QString, QString> recipient{
        {QStringLiteral("R_FNAME"), QStringLiteral("first name")},     {QStringLiteral("R_MNAME"), QStringLiteral("middle initial")},
        {QStringLiteral("R_LNAME"), QStringLiteral("last name")},      {QStringLiteral("R_SUFFIX"), QStringLiteral("suffix")},
        {QStringLiteral("R_ADDR"), QStringLiteral("street address")},  {QStringLiteral("R_CITY"), QStringLiteral("city")},
        {QStringLiteral("R_STATE"), QStringLiteral("state")},          {QStringLiteral("R_POSTALCODE"), QStringLiteral("ZIP code")}};
    if (const auto r = recipient.constFind(column); r != recipient.constEnd())
        return {QStringLiteral("the %1's %2").arg(who, *r), app::Owner::Employee};
    if (auto c = CompanyValueOf(column, filer))
        return *c;
    if (column == QLatin1String("EMPLOYERNAME"))
        return {QStringLiteral("the employer's name"), app::Owner::Form};
    static const QRegularExpression covered(QStringLiteral("^PART[34]_(\\d+)A$"));
    if (const auto m = covered.match(column); m.hasMatch() && column.startsWith(k.part)) {
        const int line = m.captured(1).toInt();
        return {QStringLiteral("the name of covered individual %1 (line %2)").arg(line - k.firstLine + 1).arg(line), app::Owner::Form};
    }
    return BoxValue(column, label, app::Owner::Form);
}

// A transmittal's values: the filer's name and address come from the company; the contact person
// of a 1094-C too (the company's save hands it to the 1094-C), that of a 1094-B is the one saved
// on the 1094-B; the rest is the transmittal's own.
PrintedValue TransmittalValueOf(TaxForm form, const QString& column, const QString& label)
{
    if (auto c = CompanyValueOf(column, QStringLiteral("filer")))
        return *c;
    if (column == QLatin1String("P_CONTACT"))
        return {QStringLiteral("the filer's contact person"), form == TaxForm::F1095B ? app::Owner::Form : app::Owner::Company};
    return BoxValue(column, label, app::Owner::Form);
}

// A value that would print as empty boxes, named: whose value it is, the value, the letters (each
// with its code) and where to mend it, then `then`. The one message of every path that prints or
// shows a template (the form print run, previews, transmittals, reports).
QString UndrawnText(const PrintedValue& v, const QString& value, const QString& letters, const QString& then)
{
    QStringList named;
    for (const uint letter : letters.toUcs4())
        named << QStringLiteral("%1 (U+%2)")
                     .arg(QString::fromUcs4(reinterpret_cast<const char32_t*>(&letter), 1),
                          QString::number(letter, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    QString text = v.words + QStringLiteral(" \"%1\" holds letters no installed font can print: %2. Please correct it")
                                 .arg(QuoteToApostrophe(value), named.join(QStringLiteral(", ")));
    text[0] = text[0].toUpper();
    if (v.owner) {
        switch (*v.owner) {
        case app::Owner::Company: text += QStringLiteral(" on the company screen (Edit Company)"); break;
        case app::Owner::Employee: text += QStringLiteral(" on the employee screen (Edit Employee)"); break;
        case app::Owner::Form: text += QStringLiteral(" on the form"); break;
        }
    }
    return text + QStringLiteral(" or install a font that has them, then ") + then + QLatin1Char('.');
}

// A template's letter check, made ready once for the many forms of a run: the template read once,
// the columns it prints, the select list of those a table holds, and the letters already found
// drawn (the forms of a company share nearly all their letters), so that a form is asked of the
// fonts only for letters no form before it had.
class LetterCheck {
public:
    // The check of the template at path, made ready on first use and kept while the file and the
    // open database stay the same; null when the template cannot be read (its run says so).
    static std::shared_ptr<LetterCheck> Of(const QString& path)
    {
        static QHash<QString, std::shared_ptr<LetterCheck>> checks;
        // A font the user installed after a value was named prints it (a cheap look when nothing
        // changed).
        report::SeeNewFonts();
        const QFileInfo file(path);
        const QString stamp = file.lastModified().toString(Qt::ISODateWithMs) + QLatin1Char('/') + QString::number(file.size())
                              + QLatin1Char('/') + gDatabase().GetDBName() + QLatin1Char('/') + QString::number(report::FontsReadCount());
        std::shared_ptr<LetterCheck>& check = checks[path];
        if (check && check->stamp_ == stamp)
            return check;
        check.reset();
        try {
            auto made = std::make_shared<LetterCheck>();
            made->tmpl_ = report::LoadTemplate(path);
            made->printed_ = report::PrintedColumns(made->tmpl_);
            made->stamp_ = stamp;
            check = std::move(made);
        } catch (const report::ReportError&) {
        }
        return check;
    }

    const report::Template& Tmpl() const { return tmpl_; }

    // The printed columns the table holds, as a select list ("[P_NAME], [P_CITY]"); empty when it
    // holds none. Throws db::Error.
    QString SelectedOf(const QString& table)
    {
        if (const auto known = selected_.constFind(table); known != selected_.constEnd())
            return *known;
        QSet<QString> held;
        for (const db::FieldDef& f : gDatabase().GetDBHandle()->GetTableDef(table).fields)
            held.insert(f.name.toUpper());
        QStringList columns;
        for (const auto& printedColumn : printed_)
            if (held.contains(printedColumn.first))
                columns << QLatin1Char('[') + printedColumn.first + QLatin1Char(']');
        return *selected_.insert(table, columns.join(QStringLiteral(", ")));
    }

    // The first printed value (by the template's order) with letters the template's fonts do not
    // draw: its column, the label of its box, the value and those letters.
    struct Undrawn {
        QString column, label, value, letters;
    };
    std::optional<Undrawn> FirstUndrawn(const QHash<QString, QString>& values)
    {
        // All the printed values with a letter not yet found drawn, at once, as nearly every form
        // holds no letter the fonts lack.
        QString unknown;
        for (const auto& printedColumn : printed_) {
            const QString value = values.value(printedColumn.first);
            if (!value.isEmpty() && !AllDrawn(value))
                unknown += value;
        }
        if (unknown.isEmpty())
            return std::nullopt;
        if (report::LettersNotDrawn(tmpl_, unknown).isEmpty()) {
            for (const uint letter : unknown.toUcs4())
                drawn_.insert(letter);
            return std::nullopt;
        }
        for (const auto& [column, label] : printed_) {
            const QString value = values.value(column);
            if (const QString letters = value.isEmpty() ? QString() : report::LettersNotDrawn(tmpl_, value); !letters.isEmpty())
                return Undrawn{column, label, value, letters};
        }
        return std::nullopt;
    }

private:
    bool AllDrawn(const QString& text) const
    {
        for (const QChar c : text)
            if (c.unicode() >= 0x80 || !drawn_.contains(c.unicode())) {
                // Beyond plain ASCII, letter by letter (a letter above the first plane is two).
                for (const uint letter : text.toUcs4())
                    if (!drawn_.contains(letter))
                        return false;
                return true;
            }
        return true;
    }

    QString stamp_;
    report::Template tmpl_;
    std::vector<std::pair<QString, QString>> printed_;
    QHash<QString, QString> selected_;
    QSet<uint> drawn_;
};

// The printed columns of rows of a table picked by a condition, each column's values of the rows
// joined. Throws db::Error.
QHash<QString, QString> PrintedValues(LetterCheck& check, const QStringList& tables, const QString& where, const std::vector<db::Value>& params)
{
    QHash<QString, QString> values;
    for (const QString& table : tables) {
        const QString selected = check.SelectedOf(table);
        if (selected.isEmpty())
            continue;
        auto rs = gDatabase().GetDBHandle()->OpenRecordset(QStringLiteral("SELECT %1 FROM [%2]").arg(selected, table) + where, params,
                                                           db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QString text = rs->Fields(i).value().toString();
                if (!text.isEmpty())
                    values[rs->Fields(i).Name().toUpper()] += text;
            }
    }
    return values;
}

// Why the stored form of the key cannot print on the template: the first value it prints with
// letters no installed font draws (the page would show empty boxes in their place), named with
// those letters and where to mend it. Empty when every letter prints, or when the template cannot
// be read (its run says so).
QString LettersNotPrinted(TaxForm form, const Key& key, const QString& templatePath)
{
    const std::shared_ptr<LetterCheck> check = LetterCheck::Of(templatePath);
    if (!check)
        return QString();
    const Kind& k = KindOf(form);
    std::optional<LetterCheck::Undrawn> undrawn;
    try {
        QHash<QString, QString> values;
        for (const QString& table : {k.stored, k.stored2}) {
            const QHash<QString, QString> of = PrintedValues(*check, {table}, KeyWhere(table), Params(key));
            for (auto v = of.constBegin(); v != of.constEnd(); ++v)
                values[v.key()] += v.value();
        }
        undrawn = check->FirstUndrawn(values);
    } catch (const db::Error& e) {
        return QStringLiteral("The form could not be read:\r\n") + e.text();
    }
    if (!undrawn)
        return QString();
    return UndrawnText(PrintedValueOf(form, undrawn->column, undrawn->label), undrawn->value, undrawn->letters, PrintAgain());
}

// The same for the transmittal built in its print table, on each of its templates.
QString TransmittalLettersNotPrinted(TaxForm form, long long companyId, const QStringList& templatePaths)
{
    const QString table = form == TaxForm::F1095B ? QStringLiteral("TempPrint1094B") : QStringLiteral("TempPrint1094C");
    for (const QString& path : templatePaths) {
        const std::shared_ptr<LetterCheck> check = LetterCheck::Of(path);
        if (!check)
            continue;
        std::optional<LetterCheck::Undrawn> undrawn;
        try {
            undrawn = check->FirstUndrawn(PrintedValues(*check, {table}, QStringLiteral(" WHERE COMPFEDID = ?"), {db::Value(companyId)}));
        } catch (const db::Error& e) {
            return QStringLiteral("The transmittal could not be read:\r\n") + e.text();
        }
        if (undrawn)
            return UndrawnText(TransmittalValueOf(form, undrawn->column, undrawn->label), undrawn->value, undrawn->letters, PrintAgain());
    }
    return QString();
}

// A preview shows what would print: a value that would print as empty boxes is named first, as
// the print of that one form names it.
void TellUndrawnBeforePreview(const QString& why)
{
    if (!why.isEmpty())
        Say(why);
}

// Why the transmittal built in its print table is not printed: a value of the filer the form
// requires, as the print row holds it, that is not given or not taken. Empty when it prints (or
// when the table holds no row: nothing of the filer prints then). A 1094-C takes the filer's values
// from the company's saved 1094-C (a correction without one, from the company): without one
// there is nothing to print them from, and the company screen cannot mend that.
QString TransmittalNotPrintable(TaxForm form, long long companyId, bool corrected)
{
    const QString table = form == TaxForm::F1095B ? QStringLiteral("TempPrint1094B") : QStringLiteral("TempPrint1094C");
    const app::JudgedForm judged = form == TaxForm::F1095B ? app::JudgedForm::F1094B : app::JudgedForm::F1094C;
    const app::Verdict v = app::JudgeTransmittal(judged, table, companyId);
    if (!v.error.isEmpty())
        return QStringLiteral("The transmittal could not be read:\r\n") + v.error;
    if (!v.found || !v.refused)
        return QString();
    if (form == TaxForm::F1095C && !corrected) {
        try {
            if (gDatabase().GetDBHandle()->Scalar(QStringLiteral("SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = ? AND IFNULL(CORRECTED, '') = ''"),
                                                  {db::Value(companyId)})
                    .toLongLong()
                == 0)
                return QStringLiteral("No 1094-C is saved for this company: the filer's EIN (line 2) would print empty. Please "
                                      "save the company's 1094-C, then ") + PrintAgain() + QLatin1Char('.');
        } catch (const db::Error& e) {
            LogSkippedFailure(QStringLiteral("The saved 1094-C of a printed transmittal"), e);
        }
    }
    return app::RefusalText(judged, *v.refused, PrintAgain());
}

} // namespace

namespace {

// A list report names a column by the heading printed over its box (a caption of a header band
// over the middle of the box: "Contact"), else as the template labels the box.
QString ReportHeading(const report::Template& t, const QString& column, const QString& label)
{
    const QRegularExpression shows(QStringLiteral("\\{\\s*%1\\s*[:}]").arg(QRegularExpression::escape(column)),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const report::Section& band : t.sections)
        for (const report::Item& box : band.items) {
            if (box.kind != report::ItemKind::Text || !shows.match(box.text).hasMatch())
                continue;
            const int middle = box.x + box.w / 2;
            const report::Item* heading = nullptr;
            for (const report::Section& header : t.sections) {
                if (header.name != QLatin1String("pageHeader") && !header.name.startsWith(QLatin1String("GH")))
                    continue;
                for (const report::Item& c : header.items)
                    if (c.kind == report::ItemKind::Text && !c.text.contains(QLatin1Char('{')) && !c.text.trimmed().isEmpty()
                        && c.x <= middle && middle <= c.x + c.w && (!heading || c.y > heading->y))
                        heading = &c;
            }
            if (heading)
                return heading->text.simplified();
        }
    return label;
}

} // namespace

QString ReportLettersNotPrinted(const QString& templatePath)
{
    const std::shared_ptr<LetterCheck> check = LetterCheck::Of(templatePath);
    db::Database* database = gDatabase().GetDBHandle();
    if (!check || !database)
        return QString();
    try {
        // The rows as the report reads them (its query and lookup), each checked as a form is.
        const report::DataSet data = report::ReadData(*database, check->Tmpl());
        for (size_t r = 0; r < data.rows.size(); ++r) {
            QHash<QString, QString> values;
            for (qsizetype c = 0; c < data.columns.size() && c < static_cast<qsizetype>(data.rows[r].size()); ++c)
                values.insert(data.columns[c], data.rows[r][c].toString());
            if (const int lookup = r < data.lookupRow.size() ? data.lookupRow[r] : -1; lookup >= 0)
                for (qsizetype c = 0; c < data.lookupColumns.size() && c < static_cast<qsizetype>(data.lookupRows[lookup].size()); ++c)
                    values.insert(data.lookupColumns[c], data.lookupRows[lookup][c].toString());
            if (const auto undrawn = check->FirstUndrawn(values))
                return UndrawnText(BoxValue(undrawn->column, ReportHeading(check->Tmpl(), undrawn->column, undrawn->label), std::nullopt),
                                   undrawn->value, undrawn->letters, PrintAgain());
        }
    } catch (const report::ReportError&) {
        // A query the report cannot read: its run says so.
    }
    return QString();
}

QString WhyNotPrintable(TaxForm form, const FormKey& key)
{
    long long persId = 0, companyId = 0;
    if (!ParseId(key.persId, &persId) || !ParseId(key.companyId, &companyId))
        return QString();
    return NotPrintable(form, Key{persId, key.idClient.trimmed(), companyId});
}

QString FormLabel(TaxForm form, const FormKey& key, bool continuation)
{
    const Kind& k = KindOf(form);
    QString name;
    long long persId = 0, companyId = 0;
    if (ParseId(key.persId, &persId) && ParseId(key.companyId, &companyId)) {
        try {
            auto rs = gDatabase().GetDBHandle()->OpenRecordset(
                QStringLiteral("SELECT R_FNAME, R_LNAME FROM [%1]").arg(k.stored) + KeyWhere(k.stored),
                {db::Value(persId), key.idClient.trimmed(), db::Value(companyId)}, db::dbOpenSnapshot);
            if (!rs->Eof())
                name = QuoteToApostrophe(QStringLiteral("%1 %2").arg(rs->Fields(0).value().toString().trimmed(),
                                                                      rs->Fields(1).value().toString().trimmed())
                                             .trimmed());
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("The name of a printed form"), e);
        }
    }
    if (name.isEmpty())
        name = QStringLiteral("employee %1").arg(key.persId.trimmed());
    const QString code = form == TaxForm::F1095B ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
    return QStringLiteral("Form %1%2, %3").arg(code, continuation ? QStringLiteral(" page 3") : QString(), name);
}

int PrintForm1095(TaxForm form, const FormKey& key, const Print1095Options& options, const RunnerChoices& choices,
                  const QString& templateName, const BeforeRun& beforeRun)
{
    PrintRun run;
    run.SetHeldAside();
    // A printing system holding as many jobs as it takes: the form waits for room, or the user stops.
    if (!run.RoomForNext())
        return report::errCancelled;
    const QString label = FormLabel(form, key, options.continuation);
    // The form as it goes: taken before its copy is made, so that a change made meanwhile cannot
    // pass for what the paper holds.
    const QString fingerprint = FormFingerprint(FormCode(form), key);
    Key checked;
    const bool keyed = Checked(key, &checked);
    // A form without the values it cannot go without, or with a value that would print as empty
    // boxes, is named, and neither recorded nor sent.
    QString why;
    if (keyed) {
        why = NotPrintable(form, checked);
        if (why.isEmpty())
            why = LettersNotPrinted(form, checked, TemplatePath(templateName, choices.maskSsn));
    }
    if (!why.isEmpty()) {
        run.TakeHeld();
        run.NotPrinted(label, why);
        return -1;
    }
    if (!keyed || !Prepare1095(form, key, options, choices) || (beforeRun && !beforeRun())) {
        const QString held = run.TakeHeld();
        run.NotPrinted(label, held.isEmpty() ? QStringLiteral("The form could not be made ready for printing.") : held);
        return -1;
    }
    // The page is recorded as going before its job goes; no room to record it, nothing goes. A
    // database that can only be read keeps no record and no mark (the run said so before it began).
    const QString title = PrintJobTitle(label, FormCode(form), key, NewSendStamp());
    const QString queue = gTaxFormPrinter ? gTaxFormPrinter->DeviceName : QString();
    const bool recorded = !gDatabase().IsReadOnly();
    if (recorded) {
        QString error;
        if (RecordIntent({FormCode(form), key, options.continuation ? 3 : 1, options.irsCopy, queue, title, title, fingerprint}, &error) == 0) {
            EmptyFormTables(form);
            run.TakeHeld();
            run.NotPrinted(label, QStringLiteral("The print could not be recorded before it went, so nothing was sent: ") + error);
            return -1;
        }
    }
    QString path = templateName;
    RunnerChoices titled = choices;
    titled.jobTitle = title;
    const int waitsCancelled = ui::CancelledWaits();
    int failure = choices.laser ? RunLaserReport(path, titled) : RunPreprintedReport(path, titled);
    // A job refused as one too many goes again once the printing system has room for it.
    while (run.AgainWhenRoom(&failure)) {
        path = templateName;
        failure = choices.laser ? RunLaserReport(path, titled) : RunPreprintedReport(path, titled);
    }
    if (failure == 0) {
        // Marked printed once the job has printed.
        report::WatchedJob sent = (choices.laser ? rptPrintLaser() : rptPrint()).LastJob();
        if (recorded) {
            sent = JobOfTitle(title, sent);
            run.Sent(label, {sent}, MarkPage(title, form, options.continuation, options.irsCopy), Ended(title));
        } else {
            run.Sent(label, {sent}, nullptr);
        }
    } else if (recorded && failure == report::errJobInDoubt) {
        // The printing system may have taken the job without its number reaching us: the record
        // stays, and the job is followed by its title, so that a print that comes out is marked
        // and one that does not is said as not known.
        run.TakeHeld();
        run.Sent(label, {JobOfTitle(title, {report::kJobNumberNotKnown, queue, title})},
                 MarkPage(title, form, options.continuation, options.irsCopy), Ended(title));
    } else if (recorded) {
        ForgetSend(title);   // nothing went
    }
    if (failure != 0 && !(recorded && failure == report::errJobInDoubt)) {
        // Without a record a job in doubt cannot be followed: it is counted as not known. A print
        // the user stopped needs no word.
        if (const QString held = run.TakeHeld(); failure == report::errJobInDoubt)
            run.NotKnown(label, held.isEmpty() ? QStringLiteral("Error # %1").arg(failure) : held);
        else if (!held.isEmpty() || failure != report::errCancelled)
            run.NotPrinted(label, held.isEmpty() ? QStringLiteral("Error # %1").arg(failure) : held);
    }
    EmptyFormTables(form);
    // A job whose answer came late went all the same: it is followed as above, and the run goes
    // on with the next form (a printing system that has fallen silent stops it at that form's
    // first request). A wait the user gave up stops the run.
    if (failure == report::errJobInDoubt && ui::CancelledWaits() == waitsCancelled)
        return 0;
    return failure;
}

int PreviewForm1095(TaxForm form, const FormKey& key, const Print1095Options& options, const RunnerChoices& choices,
                    const QString& templateName, const BeforeRun& beforeRun)
{
    Key checked;
    if (!Checked(key, &checked))
        return -1;
    TellUndrawnBeforePreview(LettersNotPrinted(form, checked, TemplatePath(templateName, choices.maskSsn)));
    if (!Prepare1095(form, key, options, choices) || (beforeRun && !beforeRun()))
        return -1;
    QString path = templateName;
    return PreviewTaxFormReport(path, choices);
}

namespace {

bool PrepareTransmittal(TaxForm form, const QString& companyId, const std::vector<FormKey>& keys, bool corrected)
{
    long long id = 0;
    if (!CompanyId(companyId, &id))
        return false;
    const Kind& k = KindOf(form);
    db::Transaction work(gDatabase().GetDBHandle());
    if (!Step(QStringLiteral("DELETE FROM %1").arg(k.print), {}, QStringLiteral("Clear off")))
        return false;
    for (const FormKey& key : keys) {
        Key checked;
        if (!Checked(key, &checked) || !CopyPage(form, checked, corrected))
            return false;
    }
    // The copied forms count for the company the transmittal is printed for.
    if (!Step(QStringLiteral("UPDATE %1 SET COMPFEDID = ?").arg(k.print), {id}, QStringLiteral("Update ") + k.print))
        return false;
    const bool built = form == TaxForm::F1095B ? BuildTempPrint1094B(companyId)
                       : corrected             ? BuildTempPrint1094CCorrected(companyId)
                                               : BuildTempPrint1094C(companyId);
    return built && Commit(work, QStringLiteral("The transmittal print tables"));
}

} // namespace

QString TransmittalLabel(TaxForm form, const QString& companyId)
{
    QString label = form == TaxForm::F1095B ? QStringLiteral("Form 1094-B") : QStringLiteral("Form 1094-C");
    long long id = 0;
    if (ParseId(companyId, &id)) {
        try {
            const QString name = gDatabase().GetDBHandle()->Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE COMPANYID = ?"), {id}).toString();
            if (!name.trimmed().isEmpty())
                label += QStringLiteral(", ") + QuoteToApostrophe(name.trimmed());
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("The name of a printed transmittal"), e);
        }
    }
    return label;
}

int PrintTransmittal(TaxForm form, const QString& companyId, const std::vector<FormKey>& keys, bool corrected,
                     const RunnerChoices& choices, const QStringList& templateNames, const BeforeRun& beforeRun)
{
    PrintRun run;
    const QString label = TransmittalLabel(form, companyId);
    const auto notPrinted = [&](const QString& otherwise) {
        const QString held = run.TakeHeld();
        run.NotPrinted(label, held.isEmpty() ? otherwise : held);
    };
    const QString code = TransmittalCode(form);
    // The transmittal as it goes: taken before its print rows are made.
    const QString fingerprint = FormFingerprint(code, FormKey{QString(), QString(), companyId});
    if (!PrepareTransmittal(form, companyId, keys, corrected)) {
        notPrinted(QStringLiteral("The transmittal could not be made ready for printing."));
        return -1;
    }
    // A transmittal without the filer's values it cannot go without, or with a value that would
    // print as empty boxes, is named, and neither recorded nor sent.
    long long id = 0;
    QString why;
    if (ParseId(companyId, &id)) {
        why = TransmittalNotPrintable(form, id, corrected);
        if (why.isEmpty()) {
            QStringList paths;
            for (const QString& name : templateNames)
                paths << TemplatePath(name, choices.maskSsn);
            why = TransmittalLettersNotPrinted(form, id, paths);
        }
    }
    if (!why.isEmpty()) {
        run.TakeHeld();
        run.NotPrinted(label, why);
        return -1;
    }
    if (beforeRun && !beforeRun()) {
        notPrinted(QStringLiteral("The transmittal could not be made ready for printing."));
        return -1;
    }
    Pause(300);
    // Each template's job is recorded before it goes, with a row for every form it covers (a form
    // deleted meanwhile takes its row along); the send is marked once all its jobs completed. A
    // database that can only be read keeps no record and no mark (the run said so before it began).
    const bool recorded = !gDatabase().IsReadOnly();
    const QString send = NewSendStamp();
    const QString queue = gTaxFormPrinter ? gTaxFormPrinter->DeviceName : QString();
    const FormKey companyKey{QStringLiteral("0"), QString(), companyId};
    std::vector<report::WatchedJob> jobs;
    int part = 0;
    for (const QString& name : templateNames) {
        const QString title = PrintJobTitle(label, code, companyKey, send, ++part);
        if (recorded) {
            QString error;
            db::Transaction work(gDatabase().GetDBHandle());
            bool ok = true;
            for (const FormKey& key : keys)
                if (ok && RecordIntent({code, {key.persId, key.idClient, companyId}, part, false, queue, title, send, fingerprint}, &error) == 0)
                    ok = false;
            if (ok && !work.Commit()) {
                error = work.Error();
                ok = false;
            }
            if (!ok) {
                // A transmittal in part is no transmittal: the jobs that went mark nothing.
                ForgetSend(send);
                run.TakeHeld();
                run.NotPrinted(label, QStringLiteral("The print could not be recorded before it went, so nothing was sent: ") + error);
                return -1;
            }
        }
        QString path = name;
        RunnerChoices titled = choices;
        titled.jobTitle = title;
        if (const int failure = RunPreprintedReport(path, titled)) {
            // The last part may have been taken without its number reaching us: the transmittal may
            // then be whole, and is followed as a print (its part by title). A part before the
            // last leaves it in part whatever became of that part: it marks nothing.
            if (recorded && failure == report::errJobInDoubt && part == static_cast<int>(templateNames.size())) {
                run.TakeHeld();
                jobs.push_back(JobOfTitle(title, {report::kJobNumberNotKnown, queue, title}));
                run.Sent(label, jobs, MarkTransmittal(send, form), Ended(send));
                return failure;
            }
            if (recorded)
                ForgetSend(send);
            if (const QString held = run.TakeHeld(); !held.isEmpty() || failure != report::errCancelled)
                run.NotPrinted(label, held.isEmpty() ? QStringLiteral("Error # %1").arg(failure) : held);
            return failure;
        }
        report::WatchedJob job = rptPrint().LastJob();
        if (recorded)
            job = JobOfTitle(title, job);
        jobs.push_back(job);
    }
    if (recorded)
        run.Sent(label, jobs, MarkTransmittal(send, form), Ended(send));
    else
        run.Sent(label, jobs, nullptr);
    return 0;
}

int PreviewTransmittal(TaxForm form, const QString& companyId, const std::vector<FormKey>& keys, bool corrected,
                       const RunnerChoices& choices, const QString& templateName, const BeforeRun& beforeRun)
{
    if (!PrepareTransmittal(form, companyId, keys, corrected))
        return -1;
    if (long long id = 0; ParseId(companyId, &id))
        TellUndrawnBeforePreview(TransmittalLettersNotPrinted(form, id, {TemplatePath(templateName, choices.maskSsn)}));
    if (beforeRun && !beforeRun())
        return -1;
    Pause(corrected ? 100 : 300);
    QString path = templateName;
    return PreviewTaxFormReport(path, choices);
}

namespace {

// A send an earlier watch or an earlier run of the program left without an outcome.
struct LeftSend {
    QString send;
    QString formCode;
    TaxForm form = TaxForm::F1095C;
    bool transmittal = false;
    FormKey key;                               // the form's, or for a transmittal the first covered
    bool continuation = false, irsCopy = false;
    bool unnumbered = false;                   // a job went (or was going) without its number kept
    std::vector<report::WatchedJob> jobs;      // those not yet completed
    // Jobs that were going when the program ended, before their numbers were kept: looked for by
    // the titles they went under (unnumbered until one is found).
    std::vector<report::WatchedJob> going;
    bool cancelled = false;                    // one of them was left half sent, and is cancelled now
};

QString LabelOf(const LeftSend& l)
{
    return l.transmittal ? TransmittalLabel(l.form, l.key.companyId) : FormLabel(l.form, l.key, l.continuation);
}

// The sends left in the records, not followed now. A record of an earlier build has no title: its
// job is matched by the one it went under (the form's label), so that a key that now names
// another person is not taken for it. Records whose form went before they could go with it (a
// database of an earlier build) are dropped first.
std::vector<LeftSend> LeftSends()
{
    std::vector<LeftSend> left;
    db::Database* d = gDatabase().GetDBHandle();
    if (!d || gDatabase().IsReadOnly())
        return left;
    try {
        if (!d->TableExists(QStringLiteral("PrintJobs")))
            return left;
        {
            db::Transaction work(d);
            MakePrintRecordsReady(*d);
            for (const char* form : {"1095B", "1095C"})
                d->Execute(QStringLiteral("DELETE FROM PrintJobs WHERE FORM IN ('%1', '%2') AND NOT EXISTS (SELECT 1 FROM [%1] "
                                          "WHERE [%1].COMPFEDID = PrintJobs.COMPFEDID AND [%1].PERSID = PrintJobs.PERSID AND "
                                          "[%1].ID_CLIENT = PrintJobs.ID_CLIENT)")
                               .arg(QLatin1String(form), QString::fromLatin1(form).replace(QLatin1String("1095"), QLatin1String("1094"))));
            if (!work.Commit()) {
                WriteErrorLog(false, QStringLiteral("The print records: ") + work.Error());
                return left;
            }
        }
        auto rs = d->OpenRecordset(QStringLiteral("SELECT rowid, FORM, COMPFEDID, PERSID, ID_CLIENT, PAGE, IRSCOPY, QUEUE, JOB, "
                                                  "IFNULL(TITLE, ''), IFNULL(SEND, ''), IFNULL(DONE, 0), IFNULL(SUBSCRIPTION, 0), "
                                                  "IFNULL(EVENTS, 0), IFNULL(ENDSMARK, '') FROM PrintJobs ORDER BY rowid"),
                                   std::vector<db::Value>{}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto text = [&](int i) { return rs->Fields(i).value().toString().trimmed(); };
            const QString send = text(10).isEmpty() ? QStringLiteral("#") + text(0) : text(10);
            if (InFlight().count(send))
                continue;   // followed now
            auto at = std::find_if(left.begin(), left.end(), [&](const LeftSend& l) { return l.send == send; });
            if (at == left.end()) {
                LeftSend l;
                l.send = send;
                l.formCode = text(1);
                l.transmittal = l.formCode.startsWith(QLatin1String("1094"));
                l.form = l.formCode.endsWith(QLatin1Char('B')) ? TaxForm::F1095B : TaxForm::F1095C;
                l.key = FormKey{text(3), text(4), text(2)};
                l.continuation = !l.transmittal && text(5) == QLatin1String("3");
                l.irsCopy = text(6).toLongLong() != 0;
                left.push_back(l);
                at = left.end() - 1;
            }
            if (rs->Fields(11).value().toLongLong() != 0)
                continue;   // this job completed; the send waits for its others
            const int job = text(8).toInt();
            QString title = rs->Fields(9).value().toString();
            if (title.isEmpty())
                title = LabelOf(*at);
            if (job == 0 || job < report::kJobNumberNotKnown) {
                at->unnumbered = true;
                // A title of its own (this build's) finds the job, if the printing system made one.
                if (job == 0 && !rs->Fields(9).value().toString().isEmpty() && !text(10).isEmpty())
                    at->going.push_back({report::kJobNumberNotKnown, text(7), title});
            }
            else if (std::none_of(at->jobs.begin(), at->jobs.end(), [&](const report::WatchedJob& j) { return j.title == title; }))
                at->jobs.push_back({job, text(7), title,
                                    {static_cast<int>(rs->Fields(12).value().toLongLong()), rs->Fields(13).value().toLongLong(),
                                     rs->Fields(14).value().toString().toLatin1()}});
        }
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("The print records: ") + e.text());
        left.clear();
    }
    return left;
}

MarkFn MarkOf(const LeftSend& l)
{
    return l.transmittal ? MarkTransmittal(l.send, l.form) : MarkPage(l.send, l.form, l.continuation, l.irsCopy);
}

// The jobs that were going when the program ended, looked for by their titles: one the printing
// system holds half sent (waiting for the rest of its document for good) is cancelled, and its form
// said as not printed; one sent whole is followed as any job; one not found stays not known.
void SettleGoing(std::vector<LeftSend>& left)
{
    std::vector<report::WatchedJob> going;
    for (const LeftSend& l : left)
        going.insert(going.end(), l.going.begin(), l.going.end());
    if (going.empty())
        return;
    const std::vector<report::JobResult> results = report::LookAtJobs(going);
    size_t at = 0;
    for (LeftSend& l : left) {
        bool found = !l.going.empty();
        for (size_t n = 0; n < l.going.size(); ++n, ++at) {
            const report::JobState* state = at < results.size() ? &results[at].state : nullptr;
            if (!state || !state->answered || !state->found || state->id <= 0) {
                found = false;
            } else if (report::HalfSent(*state)) {
                if (report::CancelHalfSent(*state))
                    l.cancelled = true;
                else
                    found = false;
            } else {
                l.jobs.push_back({state->id, l.going[n].queue, l.going[n].title});
            }
        }
        // Every job of the send found, each sent whole: they are followed by their numbers.
        if (found && !l.cancelled)
            l.unnumbered = false;
    }
}

// A follow-up of the records that waits on the printing system is under way (its look lets the
// screen answer meanwhile): nothing else settles the records until it has.
int& FollowingUp()
{
    static int depth = 0;
    return depth;
}
struct FollowUpGuard {
    FollowUpGuard() { ++FollowingUp(); }
    ~FollowUpGuard() { --FollowingUp(); }
    FollowUpGuard(const FollowUpGuard&) = delete;
    FollowUpGuard& operator=(const FollowUpGuard&) = delete;
};

QString UnnumberedText()
{
    return QStringLiteral("These forms were being sent to the printer when the program last ended, and whether they printed is "
                          "not known. They are not marked printed; look at the printer's output before printing them again:");
}

} // namespace

void ResumePrintJobs()
{
    std::vector<LeftSend> left = LeftSends();
    if (left.empty())
        return;
    const FollowUpGuard guard;
    SettleGoing(left);
    PrintRun run;
    for (const LeftSend& l : left) {
        if (l.cancelled) {
            ForgetSend(l.send);
            run.NotPrinted(LabelOf(l), HalfSentText());
        } else if (l.unnumbered) {
            ForgetSend(l.send);
            run.NotKnown(LabelOf(l), UnnumberedText());
        } else {
            InFlight().insert(l.send);
            run.TakenUp(LabelOf(l), l.jobs, MarkOf(l), Ended(l.send));
        }
    }
}

void LookAgainAtPrintJobs()
{
    // The look lets the screen answer while it asks: an activation meanwhile does not look again.
    static bool looking = false;
    if (looking || PrintRun::Open())
        return;
    const std::vector<LeftSend> left = LeftSends();
    if (left.empty())
        return;
    looking = true;
    struct Done {
        ~Done() { looking = false; }
    } done;
    const FollowUpGuard guard;
    std::vector<report::WatchedJob> jobs;
    for (const LeftSend& l : left)
        jobs.insert(jobs.end(), l.jobs.begin(), l.jobs.end());
    const std::vector<report::JobResult> results = jobs.empty() ? std::vector<report::JobResult>{} : report::LookAtJobs(jobs);
    PrintRun run;
    size_t at = 0;
    for (const LeftSend& l : left) {
        std::vector<report::JobResult> own;
        for (size_t n = 0; n < l.jobs.size(); ++n, ++at)
            own.push_back(at < results.size() ? results[at] : report::JobResult{l.jobs[n], report::JobEnd::NotKnown, {}});
        if (l.unnumbered) {
            ForgetSend(l.send);
            run.NotKnown(LabelOf(l), UnnumberedText());
            continue;
        }
        // A job the printing system still has was said so when its watch stopped: it is looked at
        // again later, without a word meanwhile.
        if (EndOfJobs(own) == report::JobEnd::StillQueued) {
            Ended(l.send)(report::JobEnd::StillQueued, own);
            continue;
        }
        run.Looked(LabelOf(l), own, MarkOf(l), Ended(l.send));
    }
}

namespace {

// The jobs left followed in the records (not followed now), the newest first, with the
// subscriptions that tell their ends.
std::vector<report::WatchedJob> LeftJobsOfRecords()
{
    std::vector<report::WatchedJob> jobs;
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return jobs;
    // The subscriptions made from here are this database's, and those the records name are taken
    // up where their marks name it.
    report::SetEndsOwner(gDatabase().GetDBName());
    try {
        if (!d->TableExists(QStringLiteral("PrintJobs")))
            return jobs;
        if (!gDatabase().IsReadOnly())
            MakePrintRecordsReady(*d);
        const db::TableDef def = d->GetTableDef(QStringLiteral("PrintJobs"));
        if (std::none_of(def.fields.begin(), def.fields.end(), [](const db::FieldDef& f) {
                return f.name.compare(QLatin1String("ENDSMARK"), Qt::CaseInsensitive) == 0;
            }))
            return jobs;   // records of an earlier build: no mark to take a subscription up by
        auto rs = d->OpenRecordset(QStringLiteral("SELECT QUEUE, JOB, IFNULL(TITLE, ''), IFNULL(SUBSCRIPTION, 0), IFNULL(EVENTS, 0), "
                                                  "IFNULL(SEND, ''), IFNULL(ENDSMARK, '') FROM PrintJobs WHERE JOB > 0 AND IFNULL(DONE, 0) = 0 AND "
                                                  "IFNULL(SUBSCRIPTION, 0) > 0 ORDER BY rowid DESC"),
                                   std::vector<db::Value>{}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (InFlight().count(rs->Fields(5).value().toString()))
                continue;
            jobs.push_back({static_cast<int>(rs->Fields(1).value().toLongLong()), rs->Fields(0).value().toString(),
                            rs->Fields(2).value().toString(),
                            {static_cast<int>(rs->Fields(3).value().toLongLong()), rs->Fields(4).value().toLongLong(),
                             rs->Fields(6).value().toString().toLatin1()}});
        }
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("The print records: ") + e.text());
    }
    return jobs;
}

// One subscription a queue for the database: the records of jobs still followed name the one in
// use for their queue, so that the next start reads that one (from its first event kept, the
// titles keeping other jobs' ends apart).
void KeepRecordsOnOneSubscription(const std::vector<LeftSend>& left)
{
    std::set<QString> queues;
    for (const LeftSend& l : left)
        for (const report::WatchedJob& j : l.jobs)
            if (!j.queue.isEmpty())
                queues.insert(j.queue);
    for (const QString& queue : queues) {
        const report::EndsFollowed ends = report::spooler().FollowedEnds(queue);
        if (ends.subscription <= 0)
            continue;
        try {
            const QString mark = QString::fromLatin1(ends.mark);
            gDatabase().GetDBHandle()->Execute(QStringLiteral("UPDATE PrintJobs SET SUBSCRIPTION = ?, EVENTS = 1, ENDSMARK = ? WHERE QUEUE = ? "
                                                              "AND JOB > 0 AND IFNULL(DONE, 0) = 0 AND (IFNULL(SUBSCRIPTION, 0) <> ? OR "
                                                              "IFNULL(ENDSMARK, '') <> ?)"),
                                               {ends.subscription, mark, queue, ends.subscription, mark});
        } catch (const db::Error& e) {
            WriteErrorLog(false, QStringLiteral("The print records: ") + e.text());
        }
    }
}

// The forms whose jobs the printing system told ended after their watch stopped (a held job
// released later), marked (or said as not printed) when the ends come, whichever screen is open
// or none; asks the printing system nothing. Left for later while a print runs or a unit of work
// is open.
bool SettleToldPrintJobs()
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d || gDatabase().IsReadOnly())
        return true;
    if (PrintRun::Open() || FollowingUp() > 0 || db::Transaction::IsOpen(*d))
        return false;
    const std::vector<LeftSend> left = LeftSends();
    KeepRecordsOnOneSubscription(left);
    std::vector<std::pair<const LeftSend*, std::vector<report::JobResult>>> ended;
    for (const LeftSend& l : left) {
        if (l.unnumbered || l.jobs.empty())
            continue;
        std::vector<report::JobResult> results;
        for (const report::WatchedJob& j : l.jobs) {
            const std::optional<report::JobState> told = report::spooler().ToldEnd(j.queue, j.id, j.title);
            if (!told || !report::Ended(told->phase))
                break;
            results.push_back({j, told->phase == report::JobPhase::Completed ? report::JobEnd::Printed : report::JobEnd::NotPrinted, *told});
        }
        if (results.size() == l.jobs.size())
            ended.emplace_back(&l, std::move(results));
    }
    if (ended.empty())
        return true;
    PrintRun run{PrintRun::FollowUp{}};
    for (const auto& [l, results] : ended)
        run.Looked(LabelOf(*l), results, MarkOf(*l), Ended(l->send));
    return true;
}

// The program closes, its watches ended and the printing system let go: the forms whose jobs all
// completed, as a look or the events read before the close told them, are marked without a word;
// nothing else is said or let go.
void SettleEndsAtClose()
{
    // What the watches followed is no longer followed: their records are settled here or at the
    // next start.
    InFlight().clear();
    db::Database* d = gDatabase().GetDBHandle();
    if (!d || gDatabase().IsReadOnly() || db::Transaction::IsOpen(*d))
        return;
    for (const LeftSend& l : LeftSends()) {
        if (l.unnumbered || l.jobs.empty())
            continue;
        const bool printed = std::all_of(l.jobs.begin(), l.jobs.end(), [](const report::WatchedJob& j) {
            const std::optional<report::JobState> told = report::spooler().ToldEnd(j.queue, j.id, j.title);
            return told && told->phase == report::JobPhase::Completed;
        });
        if (!printed)
            continue;
        QString error;
        if (MarkOf(l)(&error) == MarkOutcome::Failed)
            WriteErrorLog(false, QStringLiteral("The printed mark of a form at the close: ") + error);
    }
}

const bool kEndsFollowedForTheProgram = [] {
    report::SetLeftJobs(&LeftJobsOfRecords);
    report::OnEndsTold(&SettleToldPrintJobs);
    return true;
}();

} // namespace

void ClosePrinting()
{
    report::AbandonJobWatch();
    report::ClosePrintingSystem();
    SettleEndsAtClose();
}

bool StillWithThePrinter(TaxForm form, bool transmittal, bool continuation, const FormKey& key)
{
    long long persId = 0, companyId = 0;
    db::Database* d = gDatabase().GetDBHandle();
    if (!d || !ParseId(key.persId, &persId) || !ParseId(key.companyId, &companyId))
        return false;
    try {
        return d->TableExists(QStringLiteral("PrintJobs"))
               && d->Scalar(QStringLiteral("SELECT COUNT(*) FROM PrintJobs WHERE FORM = ? AND COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ? "
                                           "AND (? OR PAGE = ?)"),
                            {transmittal ? TransmittalCode(form) : FormCode(form), companyId, persId, key.idClient.trimmed(),
                             transmittal ? 1 : 0, continuation ? 3 : 1})
                          .toLongLong()
                      > 0;
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("The print records: ") + e.text());
        return false;
    }
}

} // namespace taxprint
