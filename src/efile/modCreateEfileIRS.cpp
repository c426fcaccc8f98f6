// The e-file copy's dispatch by form code, each call one unit of work.
#include "efile/modCreateEfileIRS.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "efile/TransferSql.h"
#include "efile/modCreateEfile1095B.h"
#include "efile/modCreateEfile1095C.h"
#include <QHash>
#include <QRegularExpression>

namespace {

// Takes refused and too-long values as well as database failures. The caller's text goes before
// the reason, so an entry starts with the operation and form code, and for a copy the company id.
void Log(const QString& what, const QString& error)
{
    WriteErrorLog(false, what + QStringLiteral(": ") + error);
}

} // namespace

// Runs in a fixed order: list the eligible keys, copy page 1, copy the continuation pages, commit,
// and only then hand the keys to the caller. A form code other than the two returns at once with
// the default NoForms status, before a transaction is opened.
IRSRecordResult CreateIRSRecord(const IRSRecordInput& in)
{
    IRSRecordResult result;
    const bool c = in.formLink == QLatin1String("1095C");
    const bool b = in.formLink == QLatin1String("1095B");
    if (!c && !b)
        return result;
    const QString formTable = c ? QStringLiteral("1095C") : QStringLiteral("1095B");

    // Shared by the key reading, both copies and the commit; what it holds afterwards decides
    // between Refused, TooLong and Failed.
    efile::CopyStop stop;
    try {
        db::Transaction work(gDatabase().GetDBHandle());
        // The forms this call copies, read inside the same unit as the copy.
        std::vector<FormKey> keys;
        // The page-1 copy builds its rows from the same PageOneSelection, so the keys reported and
        // the forms copied answer to one condition. Changing the selection here alone would make
        // the caller mark the wrong forms as e-filed.
        for (const RecipientKey* one : efile::CallKeys(in)) {
            const efile::FormSelection s = efile::PageOneSelection(in, one);
            if (!efile::SelectFormKeys(formTable, s.where, s.params, keys, stop.error))
                break;
        }
        // The short circuit matters: a failed key read starts no copy, and a stopped page-1 copy
        // never reaches the continuation pages.
        const bool copied = stop.error.isEmpty()
                            && (c ? CreateIRS1095CRecord(in, stop) && CreateIRS1095C2Record(in, stop)
                                  : CreateIRS1095BRecord(in, stop) && CreateIRS1095B2Record(in, stop));
        if (copied && !work.Commit())
            stop.error = work.Error();
        // The keys are released only after a successful commit, because the caller marks exactly
        // these forms as e-filed. The emptiness test reads result.copied, since keys has already
        // been moved from.
        if (copied && stop.error.isEmpty()) {
            result.copied = std::move(keys);
            result.status = result.copied.empty() ? IRSRecordStatus::NoForms : IRSRecordStatus::Copied;
            return result;
        }
    } catch (const std::exception& e) {
        // The first reason is kept; the exception's text is used only when nothing was recorded
        // before it.
        if (stop.error.isEmpty())
            stop.error = QString::fromUtf8(e.what());
    }
    // An error text outranks both value findings, so a database failure is reported as Failed even
    // if a value was also found. The transaction object is already gone here, so the lookups made
    // for the messages run outside it.
    if (stop.refused && stop.error.isEmpty()) {
        result.status = IRSRecordStatus::Refused;
        result.refused = stop.refused;
        result.error = RefusedMessage(in.formLink, *stop.refused);
    } else if (stop.tooLong && stop.error.isEmpty()) {
        result.status = IRSRecordStatus::TooLong;
        result.tooLong = stop.tooLong;
        result.error = TooLongMessage(in.formLink, *stop.tooLong);
    } else {
        result.status = IRSRecordStatus::Failed;
        result.error = stop.error;
    }
    Log(QStringLiteral("CreateIRSRecord %1, company %2").arg(in.formLink).arg(in.companyId), result.error);
    return result;
}

namespace {

// Null and blank-only values both come out empty, which is what makes WhoseForm fall back to
// numbers.
QString Text(const db::Value& v) { return v.isNull() ? QString() : QuoteToApostrophe(v.toString().trimmed()); }

// What a transfer column holds, in the words of the form ("the first line of the employer's
// street address"); the column's own name for one without words.
QString FieldWords(const QString& column)
{
    // Serves both forms: ifin, rdob and PolicyOrigin occur only in the 1095-B column map, pphone
    // and planStartMonth only in the 1095-C one. Keys must match the transfer column's exact case.
    static const QHash<QString, QString> words = {
        {"pfin", "the employer's EIN"},
        {"pname", "the employer's name"},
        {"paddress1", "the first line of the employer's street address"},
        {"paddress2", "the second line of the employer's street address"},
        {"pcity", "the employer's city"},
        {"pstate", "the employer's state"},
        {"pzip", "the employer's ZIP or postal code"},
        {"pphone", "the employer's telephone number"},
        {"ifin", "the issuer's EIN"},
        {"iname1", "the issuer's name"},
        {"iaddress1", "the first line of the issuer's street address"},
        {"iaddress2", "the second line of the issuer's street address"},
        {"icity", "the issuer's city"},
        {"istate", "the issuer's state"},
        {"izip", "the issuer's ZIP or postal code"},
        {"iphone", "the issuer's telephone number"},
        {"rfin", "the employee's SSN"},
        {"rname1", "the employee's first and middle name"},
        {"rname2", "the employee's last name and suffix"},
        {"rdob", "the employee's date of birth"},
        {"raddress1", "the first line of the employee's street address"},
        {"raddress2", "the second line of the employee's street address"},
        {"rcity", "the employee's city"},
        {"rstate", "the employee's state or province"},
        {"rzip", "the employee's ZIP or postal code"},
        {"planStartMonth", "the plan start month"},
        {"PolicyOrigin", "the origin of the policy"},
    };
    const auto found = words.constFind(column);
    if (found != words.constEnd())
        return found.value();
    // Covered individuals are worded from the column name itself: "cTIN3" gives "the SSN or TIN of
    // covered individual 3".
    static const QRegularExpression covered(QStringLiteral("^c(Name|TIN|DOB)(\\d+)$"));
    const QRegularExpressionMatch m = covered.match(column);
    if (m.hasMatch()) {
        // The last branch needs no test, since the pattern admits only Name, TIN and DOB.
        const QString what = m.captured(1) == QLatin1String("Name")  ? QStringLiteral("name")
                             : m.captured(1) == QLatin1String("TIN") ? QStringLiteral("SSN or TIN")
                                                                     : QStringLiteral("date of birth");
        return QStringLiteral("the %1 of covered individual %2").arg(what, m.captured(2));
    }
    return QStringLiteral("the field %1").arg(column);
}

} // namespace

namespace {

// Whose form: the employee's name as the form holds it, and the company's name.
void WhoseForm(const QString& formLink, const FormKey& form, QString& employee, QString& company)
{
    // The table name cannot be a bound parameter, so it is picked from two fixed names and
    // formLink's own text never enters the SQL. The brackets are needed because the name starts
    // with a digit.
    RecordsetPtr rs;
    if (gDatabase().OpenSnap(rs,
                             QStringLiteral("SELECT R_FNAME, R_LNAME, (SELECT NAME FROM COMPANY WHERE COMPANYID = f.COMPFEDID) "
                                            "FROM [%1] AS f WHERE f.COMPFEDID = ? AND f.PERSID = ? AND f.ID_CLIENT = ?")
                                 .arg(formLink == QLatin1String("1095B") ? QStringLiteral("1095B") : QStringLiteral("1095C")),
                             {db::Value(form.companyId), db::Value(form.persId), form.idClient})) {
        // The query can succeed without finding a row; the names then stay empty for the fallbacks
        // below.
        if (!rs->Eof()) {
            // The outer trim drops the joining space when one name is missing, and leaves an empty
            // text when both are.
            employee = (Text(rs->Fields(0).value()) + QLatin1Char(' ') + Text(rs->Fields(1).value())).trimmed();
            company = Text(rs->Fields(2).value());
        }
        gDatabase().CloseSnap(rs);
    }
    // Also covers a failed lookup, so the message still identifies the form: persId 41 gives
    // "employee 41".
    if (employee.isEmpty())
        employee = QStringLiteral("employee %1").arg(form.persId);
    if (company.isEmpty())
        company = QStringLiteral("company %1").arg(form.companyId);
}

// Any code but "1095B" is named 1095-C, matching the table choice in WhoseForm.
QString FormName(const QString& formLink)
{
    return formLink == QLatin1String("1095B") ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
}

} // namespace

QString TooLongMessage(const QString& formLink, const TooLongValue& v)
{
    QString employee, company;
    WhoseForm(formLink, v.form, employee, company);
    // One arg call with all the texts replaces every marker in a single pass, so a stored value
    // containing "%5" is shown as it is. Chained calls would substitute inside it.
    return QStringLiteral("The %1 of %2 (%3) cannot be e-filed: %4 is %5 characters long, and the e-file takes at most "
                          "%6:\r\n\r\n\"%7\"\r\n\r\nPlease shorten it and e-file again. Nothing was sent.")
        .arg(FormName(formLink), employee, company, FieldWords(v.column), QString::number(v.length), QString::number(v.limit),
             QuoteToApostrophe(v.value));
}

QString RefusedMessage(const QString& formLink, const RefusedValue& v)
{
    QString employee, company;
    WhoseForm(formLink, v.form, employee, company);
    // Supplies the punctuation that ends the reason: a full stop when there is no value to show or
    // the reason already quotes it, otherwise a colon and the quoted value.
    const QString value = v.value.isEmpty() || v.valueNamed ? QStringLiteral(".")
                                            : QStringLiteral(":\r\n\r\n\"") + QuoteToApostrophe(v.value) + QLatin1Char('"');
    return QStringLiteral("The %1 of %2 (%3) cannot be e-filed: %4%5\r\n\r\nPlease correct it and e-file again. Nothing was sent.")
        .arg(FormName(formLink), employee, company, v.reason, value);
}

// An unknown form code counts as success: no transaction is opened and true is returned.
bool FinishIRSRecords(const QString& formLink, const std::function<void(const QString&)>& showMessage,
                      QString* error)
{
    const bool c = formLink == QLatin1String("1095C");
    const bool b = formLink == QLatin1String("1095B");
    QString why;
    bool ok = true;
    if (c || b) {
        try {
            db::Transaction work(gDatabase().GetDBHandle());
            ok = c ? PrepareIRS1095CData(why, showMessage) : PrepareIRS1095BData(why, showMessage);
            // Commits only if every step of the pass succeeded; otherwise the transaction ends
            // uncommitted and none of its updates stay.
            if (ok && !work.Commit()) {
                ok = false;
                why = work.Error();
            }
        } catch (const std::exception& e) {
            ok = false;
            why = QString::fromUtf8(e.what());
        }
        // The caller's error text is written only on failure; after a success it keeps whatever it
        // held.
        if (!ok) {
            Log(QStringLiteral("FinishIRSRecords ") + formLink, why);
            if (error)
                *error = why;
        }
    }
    // An empty caption clears the progress label after success, failure or an unknown form code
    // alike.
    if (showMessage)
        showMessage(QString());
    return ok;
}
