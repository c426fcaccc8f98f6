// Run-wide state, the show-once notices, the e-file gates and the one-time address update.
#include "shell/Globals.h"
#include "shell/frmProgress.h"
#include "printing/frmTaxPrint.h"
#include "efile/frmEfilePassMsg.h"
#include "app/Screens.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The windows of the e-file notices belong to the e-file screens; until those screens are built
// those notices show nothing, and a flag that says a window is open is left alone.
// The how-to opens beside the print screen, or at the main window's left edge without one.
void ShowTestPrintWindow()
{
    if (!entryScreens().showTestPrintHowTo)
        return;
    frmTaxPrint* screen = ui::Forms::Find<frmTaxPrint>();
    entryScreens().showTestPrintHowTo(screen ? screen->Left() + screen->Width() : 0);
}
void ShowEfilePromoteWindow() {}
void ShowEfilePasswordWindow(const QString& password) { ShowEfilePassMsg(password); }

} // namespace


void ShowTestPrintHowTo()
{
    try {
        if (ReadLogFileSwitch(QStringLiteral("TestPrint")) == QLatin1String("-1"))
            ShowTestPrintWindow();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("ShowTestPrintHowTo"), e);
    }
}

void ShowEfilePromoteIfEnabled()
{
    try {
        if (ReadLogFileSwitch(QStringLiteral("EfilePromote")) == QLatin1String("-1"))
            ShowEfilePromoteWindow();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("ShowEfilePromoteIfEnabled"), e);
    }
}

void RunZipCodeUpdateOnce()
{
    // A missing row or column reads as not done: the update runs, and records itself done only
    // when every statement, the switch's included, succeeded.
    if (ReadLogFileSwitch(QStringLiteral("UpdateZipCode")) != QLatin1String("-1") && !AddressUpdateRunning())
        frmProgressForm()->Show(ui::vbModal);
    ui::DoEvents();
}

bool IsStrongEfilePassword(const QString& password)
{
    static const QRegularExpression rule(QStringLiteral("^(?=.*[!@#$%^&*()-+\\/_?])(?=.*[a-z])(?=.*[0-9]).{8,}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return rule.match(password).hasMatch();
}

void CheckEfilePasswordStrength()
{
    DBObj& d = gDatabase();
    QString password;
    RecordsetPtr snap;
    if (d.OpenSnap(snap, QStringLiteral("SELECT Efile_PASSWORD FROM EfileAccount;"))) {
        if (snap->Eof()) {
            d.CloseSnap(snap);
            return;
        }
        password = QString() + snap->Fields(0).toString();
        d.CloseSnap(snap);
    }
    ui::DoEvents();
    if (password.isEmpty())
        return;
    if (!IsStrongEfilePassword(password))
        ShowEfilePasswordWindow(password);
    d.Execute(QStringLiteral("Update EfileAccount SET Efile_PASSWORD = '';"), QStringLiteral("Efile_PASSWORD"));
}

// The one-time address update.

namespace {

bool gAddressUpdateRunning = false;

// The columns of a form's address that the layout of an address decides: abroad, the province in
// the state column and the country's name before the postal code; in a territory of the United
// States, its state and its ZIP code.
struct Address {
    bool laidOut = false;   // the forms take the columns below
    QString state, postal;
};

// The layout of an address abroad or in a territory of the United States, as every copy into a
// form lays it out (FormAddressOf). Any other address in the United States has the same columns in
// either layout: its forms keep what they store (an address typed on the form, say), and the city
// is never the layout's business.
Address AddressOf(db::Recordset& rs)
{
    auto text = [&](const char* col) { return QString() + rs.Fields(QString::fromLatin1(col)).toString(); };
    Address a;
    const CountryReading country = ReadCountry(text("COUNTRYCODE"), QuoteToApostrophe(text("COUNTRYNAME")));
    a.laidOut = country.abroad() || !country.territoryState.isEmpty();
    if (!a.laidOut)
        return a;
    // Abroad without a province, the state column keeps what the record holds there.
    const QString province = text("PROVINCE");
    const FormStateAndPostal at =
        FormAddressOf(country, text("STATE"), text("ZIP"), province.isEmpty() ? text("STATE") : province, text("POSTALCODE"));
    a.state = at.state;
    a.postal = ApostropheToQuote(at.postal);
    return a;
}

// A form already e-filed or printed went out as it stands: the update leaves it whole, so that what
// the service or the paper holds and what the database holds stay the same. A table of an older
// shape without a mark's column has no form with that mark.
QString NotSentOut(db::Database& h, const QString& form)
{
    static const std::pair<const char*, const char*> marks[] = {
        {"PRINTED", "IFNULL(PRINTED, 0) = 0"}, {"YEAR", "IFNULL(YEAR, '') = ''"}, {"EFILE", "IFNULL(EFILE, 'N') IN ('N', '')"}};
    QString clause;
    try {
        const db::TableDef td = h.GetTableDef(form);
        for (const auto& [column, unmarked] : marks)
            if (std::any_of(td.fields.begin(), td.fields.end(),
                            [&](const db::FieldDef& f) { return f.name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0; }))
                clause += QStringLiteral(" AND ") + QLatin1String(unmarked);
    } catch (const db::Error&) {
        // A missing table: its statements fail and are counted there.
    }
    return clause;
}

// Sets one column of the forms the where clause picks (its values in whereParams) to value. A
// form's ZIP+4 is kept where the address's ZIP code is its first five digits: a layout never cuts
// what a form holds.
bool SetFormColumn(db::Database& h, const QString& form, const QString& column, const QString& value, const QString& where,
                   const std::vector<db::Value>& whereParams, const QString& notSentOut)
{
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    std::vector<db::Value> params;
    QString set = QStringLiteral("?");
    if (column.endsWith(QLatin1String("POSTALCODE")) && fiveDigits.match(value).hasMatch()) {
        set = QStringLiteral("CASE WHEN %1 GLOB ? THEN %1 ELSE ? END").arg(column);
        params.emplace_back(value + QStringLiteral("-[0-9][0-9][0-9][0-9]"));
    }
    params.emplace_back(value);
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    try {
        h.Execute(QStringLiteral("UPDATE [%1] SET %2 = %3 WHERE %4%5").arg(form, column, set, where, notSentOut), params);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

long CountRows(const QString& table)
{
    DBObj& d = gDatabase();
    RecordsetPtr snap;
    long n = 0;
    if (d.OpenSnap(snap, QStringLiteral("SELECT COUNT(*) AS TotRecs FROM %1;").arg(table))) {
        if (!snap->Eof())
            n = static_cast<long>(snap->Fields(QStringLiteral("TotRecs")).toLongLong());
        d.CloseSnap(snap);
    }
    return n;
}

} // namespace

bool AddressUpdateRunning() { return gAddressUpdateRunning; }

bool RunAddressUpdate(const AddressUpdateProgress& progress, int pauseMs)
{
    if (gAddressUpdateRunning)
        return false;
    gAddressUpdateRunning = true;
    struct Reset {
        ~Reset() { gAddressUpdateRunning = false; }
    } reset;
    auto tell = [&](int value, int maximum, const QString& message) {
        if (progress)
            progress(value, maximum, message);
    };

    DBObj& d = gDatabase();
    db::Database* h = d.GetDBHandle();
    if (!h)
        return false;
    const long companies = CountRows(QStringLiteral("COMPANY"));
    const long employees = CountRows(QStringLiteral("PERSON"));
    ui::DoEvents();

    bool allDone = true;
    // One statement of the update; a failure is remembered and the run goes on.
    QHash<QString, QString> notSentOut;
    auto set = [&](const char* form, const QString& column, const QString& value, const QString& where,
                   const std::vector<db::Value>& params) {
        const QString f = QLatin1String(form);
        if (!notSentOut.contains(f))
            notSentOut.insert(f, NotSentOut(*h, f));
        allDone = SetFormColumn(*h, f, column, value, where, params, notSentOut.value(f)) && allDone;
    };
    const char* const forms[] = {"1095B", "1095C"};
    const char* const columns[] = {"STATE", "POSTALCODE"};

    try {
        if (companies > 0) {
            int value = 0;
            tell(value, int(companies), QStringLiteral("Update Company file ..."));
            auto rs = h->OpenRecordset(QStringLiteral("SELECT COMPANYID, CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME "
                                                      "FROM COMPANY;"),
                                       db::dbOpenSnapshot);
            while (!rs->Eof()) {
                const Address a = AddressOf(*rs);
                const db::Value id = rs->Fields(QStringLiteral("COMPANYID")).value();
                const QString values[] = {a.state, a.postal};
                for (const char* f : forms)
                    for (int i = 0; a.laidOut && i < 2; ++i)
                        set(f, QStringLiteral("P_") + QLatin1String(columns[i]), values[i], QStringLiteral("COMPFEDID = ?"), {id});
                tell(++value, int(companies), QStringLiteral("Update Company file ..."));
                rs->MoveNext();
                Pause(pauseMs);
            }
            rs->Close();
            ui::DoEvents();

            value = 0;
            if (employees > 0) {
                tell(value, int(employees), QStringLiteral("Update Employee file ..."));
                auto ps = h->OpenRecordset(QStringLiteral("SELECT PERSID, COMPANYID, CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME "
                                                          "FROM PERSON;"),
                                           db::dbOpenSnapshot);
                while (!ps->Eof()) {
                    const Address a = AddressOf(*ps);
                    const db::Value company = ps->Fields(QStringLiteral("COMPANYID")).value();
                    const db::Value person = ps->Fields(QStringLiteral("PERSID")).value();
                    const QString values[] = {a.state, a.postal};
                    for (const char* f : forms)
                        for (int i = 0; a.laidOut && i < 2; ++i)
                            set(f, QStringLiteral("R_") + QLatin1String(columns[i]), values[i], QStringLiteral("COMPFEDID = ? AND PERSID = ?"),
                                {company, person});
                    tell(++value, int(employees), QStringLiteral("Update Employee file ..."));
                    ps->MoveNext();
                    Pause(pauseMs);
                }
                ps->Close();
            }
        }
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("RunAddressUpdate"), e);
        return false; // a record set that cannot be read: the update runs again at the next start
    }
    if (!allDone)
        return false;
    return d.Execute(QStringLiteral("UPDATE LOGFILE SET UpdateZipCode = '-1';"), QStringLiteral("InsertRec")) == 0;
}
