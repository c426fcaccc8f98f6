#include "import/ImportCommit.h"
#include "app/FormCopy.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "forms/1095c/Form1095CTables.h"
#include "import/ImportRules.h"
#include "import/StagingPasses.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Ui.h"
#include <QHash>
#include <QStringList>
#include <map>

namespace import_commit {

namespace {

// What tells one form's commit from the other's.
struct FormTables {
    QString staging;      // y151095C
    QString forms;        // [1095C]
    QString pages;        // [1095C2]
    QString code;         // 1095C: the EfileLog form and the PERSON switch column
    QString lineStem;     // PART3_ / PART4_
    int firstLine;
    int lastLine;
};

const FormTables& Tables(TaxForm form)
{
    static const FormTables c{QStringLiteral("y151095C"), QStringLiteral("[1095C]"), QStringLiteral("[1095C2]"),
                              QStringLiteral("1095C"), QStringLiteral("PART3_"), 17, 22};
    static const FormTables b{QStringLiteral("y151095B"), QStringLiteral("[1095B]"), QStringLiteral("[1095B2]"),
                              QStringLiteral("1095B"), QStringLiteral("PART4_"), 23, 28};
    return form == TaxForm::Form1095C ? c : b;
}

// One column of the form insert: the form column and the expression it takes from the staged row.
struct Mapping {
    QString column;
    QString source;
};

QString upper(const QString& column) { return QStringLiteral("UPPER(") + column + QLatin1Char(')'); }

// Whom an SSN names in the commit's look-ups: an SSN by the one rule (SsnKey: its digits in every
// layout); a text that names nobody by it ("APPLIED FOR") is kept apart as written, for the names
// beside it to tell.
QString ssnOf(const QString& ssn)
{
    const QString key = SsnKey(ssn);
    return key.isEmpty() ? QChar(0x1e) + TrimWhiteSpace(ssn).toUpper() : key;
}

void addLines(std::vector<Mapping>& m, const FormTables& t)
{
    for (int line = t.firstLine; line <= t.lastLine; ++line) {
        const QString p = t.lineStem + QString::number(line);
        for (const char* part : {"A", "B", "C"})
            m.push_back({p + QLatin1String(part), p + QLatin1String(part)});
        m.push_back({p + QStringLiteral("D"), upper(p + QStringLiteral("D"))});
        for (const QString& month : data::FormMonthParts())
            m.push_back({p + QLatin1Char('_') + month, upper(p + QLatin1Char('_') + month)});
    }
}

void addMonths(std::vector<Mapping>& m, const QString& stem, bool upperCase)
{
    QStringList parts{QStringLiteral("ALL")};
    parts += data::FormMonthParts();
    for (const QString& month : parts) {
        const QString column = stem + QLatin1Char('_') + month;
        m.push_back({column, upperCase ? upper(column) : column});
    }
}

std::vector<Mapping> FormColumns(TaxForm form)
{
    const FormTables& t = Tables(form);
    std::vector<Mapping> m;
    auto same = [&m](std::initializer_list<const char*> names) {
        for (const char* n : names)
            m.push_back({QLatin1String(n), QLatin1String(n)});
    };
    if (form == TaxForm::Form1095C) {
        same({"R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX", "R_SSN", "R_ADDR", "R_CITY", "R_STATE", "R_POSTALCODE"});
        m.push_back({QStringLiteral("FULL_TIME"), upper(QStringLiteral("FULL_TIME"))});
        same({"MONTH_START"});
        addMonths(m, QStringLiteral("CODE_14"), true);
        addMonths(m, QStringLiteral("AMT_15"), false);
        addMonths(m, QStringLiteral("CODE_16"), true);
        m.push_back({QStringLiteral("PART3_COVERAGE"), upper(QStringLiteral("PART3_COVERAGE"))});
    } else {
        same({"EMPLOYERNAME", "EMPLOYER_EIN"});
        m.push_back({QStringLiteral("EMPLOYER_ADDRESS"), QStringLiteral("EMPLOYER_ADDR")});
        same({"EMPLOYER_CITY", "EMPLOYER_STATE", "EMPLOYER_POSTAL", "FEDERALID", "P_NAME"});
        m.push_back({QStringLiteral("P_NAME2"), QStringLiteral("''")});
        m.push_back({QStringLiteral("P_ADDRLN1"), QStringLiteral("P_ADDR")});
        m.push_back({QStringLiteral("P_ADDRLN2"), QStringLiteral("''")});
        same({"P_CITY", "P_STATE", "P_POSTALCODE", "P_PHONE", "R_SSN", "R_DOB"});
        m.push_back({QStringLiteral("R_FULLNAME"), QStringLiteral("''")});
        same({"R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX", "R_ADDR", "R_CITY", "R_STATE", "R_POSTALCODE"});
        m.push_back({QStringLiteral("POLICY_ORIGIN"), upper(QStringLiteral("POLICY_ORIGIN"))});
        same({"SHOP_ID"});
    }
    addLines(m, t);
    return m;
}

// The filer part of a 1095-C, as the company row fills it.
const char* const kFilerColumns[] = {"P_NAME", "P_NAME2", "FEDERALID", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_STATE", "P_POSTALCODE", "P_PHONE"};

// A step that failed: its label and the engine's words. The commit stops and undoes everything.
struct StepFailed {
    QString label;
    QString text;
};

class Committer {
public:
    Committer(const CommitInput& in, CaptionSink caption, void* context)
        : in_(in), t_(Tables(in.form)), caption_(caption), context_(context), db_(*gDatabase().GetDBHandle())
    {
    }

    CommitOutcome Run();

private:
    void run(const QString& sql, const std::vector<db::Value>& params, const QString& label)
    {
        QString error;
        if (!gDatabase().Run(sql, params, label, &error))
            throw StepFailed{label, error};
    }

    std::unique_ptr<db::Recordset> read(const QString& sql, const std::vector<db::Value>& params, const QString& label)
    {
        try {
            return db_.OpenRecordset(sql, params, db::dbOpenSnapshot);
        } catch (const db::Error& e) {
            throw StepFailed{label, e.text()};
        }
    }

    db::Value scalar(const QString& sql, const std::vector<db::Value>& params, const QString& label)
    {
        try {
            return db_.Scalar(sql, params);
        } catch (const db::Error& e) {
            throw StepFailed{label, e.text()};
        }
    }

    // One column of many rows of a table, by rowid, in one statement.
    void setColumn(const QString& table, const QString& column, const import_staging::ColumnValues& values, const QString& label)
    {
        const ImportStepResult r = import_staging::UpdateColumn(table, column, values, label);
        if (!r.ok)
            throw StepFailed{label, r.message};
    }

    void show(const QString& text)
    {
        if (caption_)
            caption_(context_, text);
    }

    db::Value company() const { return db::Value(static_cast<long long>(in_.companyId)); }

    void checkNamed();
    void holdSendings();
    void removeStoredForms();
    void carrySendings();
    void cleanStagedRows();
    void insertEmployees();
    void copyAddresses();
    void numberEmployees();
    void buildNameLists();
    void removeDuplicateEmployees();
    void assignForms();
    void readFiler();
    void insertForms();
    void refreshFiler();
    void addPages();
    void setSwitches();
    void replaceEfileLog();

    const CommitInput& in_;
    const FormTables& t_;
    CaptionSink caption_;
    void* context_;
    db::Database& db_;
    CommitOutcome out_;
    long long highestPersIdBefore_ = 0;
    long long lastFormRowBefore_ = 0;
    bool sendingsHeld_ = false;
    std::vector<db::Value> filer_;   // the 1095-C filer columns' values, in kFilerColumns' order; empty without a company row
};

// Overwrite: the company's stored forms of this type and their continuation pages go, together.
void Committer::removeStoredForms()
{
    const QString label = QStringLiteral("Reset ") + t_.code + QStringLiteral(" record");
    run(QStringLiteral("DELETE FROM ") + t_.forms + QStringLiteral(" WHERE COMPFEDID = ?"), {company()}, label);
    run(QStringLiteral("DELETE FROM ") + t_.pages + QStringLiteral(" WHERE COMPFEDID = ?"), {company()}, label);
}

// Overwrite: the company's forms of this type go only while they are those the question named,
// each with its print and e-file states: a form stored, printed, e-filed or put in an e-file run
// since (by another copy of the program on this database) stops the import, and nothing is stored.
void Committer::checkNamed()
{
    if (!in_.named)
        return;
    const unsigned kind = in_.form == TaxForm::Form1095C ? app::k1095C : app::k1095B;
    const std::optional<app::CompanyTaxForms> now = app::ReadCompanyTaxForms(in_.companyId, kind);
    if (!now)
        throw StepFailed{QString(), QStringLiteral("the company's tax forms could not be read")};
    if (!(*now == *in_.named))
        throw StepFailed{QString(), QStringLiteral("the company's %1 forms are no longer those named when Overwrite was chosen; the company "
                                                   "now has %2. Please import again to be asked anew")
                                        .arg(in_.form == TaxForm::Form1095C ? QStringLiteral("1095-C") : QStringLiteral("1095-B"),
                                             now->Any() ? app::CompanyTaxFormsText(*now) : QStringLiteral("none"))};
}

// Overwrite replaces the company's forms with the workbook's, but what the e-file did with the old
// ones stays true: a form marked e-filed is filed at the service, and one sent without learning the
// outcome may be. Their records would go with the old forms (the mark in the row, the sending
// record by a trigger), and the employee's new form, stored as never sent, would go out as a
// second original. So both are held across the replacement and given back to the employees' new
// forms (an employee keeps his number through an import): a form marked e-filed is not sent again
// as an original, and the next e-file names a form of unknown outcome and sends it only on the
// user's word, passing over a record whose form is now about someone else. A form that does not
// come back takes its records with it.
void Committer::holdSendings()
{
    const QString label = QStringLiteral("Hold e-file records");
    const QString table = t_.code;
    run(QStringLiteral("DROP TABLE IF EXISTS temp.ImportHeldEfiled"), {}, label);
    run(QStringLiteral("CREATE TEMP TABLE ImportHeldEfiled AS SELECT f.COMPFEDID AS COMPANYID, f.PERSID AS PERSID, f.ID_CLIENT AS ID_CLIENT, "
                       "f.EFILE AS EFILE FROM [%1] AS f WHERE f.COMPFEDID = ? AND %2 ORDER BY f.rowid")
            .arg(table, app::FormEfileMarked(table, QStringLiteral("f"))),
        {company()}, label);
    sendingsHeld_ = db_.TableExists(QStringLiteral("EfileSending"));
    if (!sendingsHeld_)
        return;
    run(QStringLiteral("DROP TABLE IF EXISTS temp.ImportHeldSending"), {}, label);
    run(QStringLiteral("CREATE TEMP TABLE ImportHeldSending AS SELECT * FROM EfileSending WHERE FormLink = ? AND COMPANYID = ?"),
        {t_.code, company()}, label);
}

void Committer::carrySendings()
{
    const QString label = QStringLiteral("Carry e-file records");
    // A form whose numbers did not come back: the employee's first new form takes the record.
    const auto renumber = [&](const QString& held) {
        run(QStringLiteral("UPDATE temp.%2 SET ID_CLIENT = (SELECT f.ID_CLIENT FROM %1 AS f WHERE f.COMPFEDID = %2.COMPANYID "
                           "AND f.PERSID = %2.PERSID ORDER BY CAST(f.ID_CLIENT AS INTEGER) LIMIT 1) "
                           "WHERE NOT EXISTS (SELECT 1 FROM %1 AS f WHERE f.COMPFEDID = %2.COMPANYID AND f.PERSID = %2.PERSID "
                           "AND f.ID_CLIENT = %2.ID_CLIENT) AND EXISTS (SELECT 1 FROM %1 AS f WHERE f.COMPFEDID = %2.COMPANYID "
                           "AND f.PERSID = %2.PERSID)")
                .arg(t_.forms, held),
            {}, label);
    };
    renumber(QStringLiteral("ImportHeldEfiled"));
    // The new form takes the mark the old one held (the first, where two meet on one form).
    run(QStringLiteral("UPDATE %1 SET EFILE = (SELECT h.EFILE FROM temp.ImportHeldEfiled AS h WHERE h.COMPANYID = %1.COMPFEDID "
                       "AND h.PERSID = %1.PERSID AND h.ID_CLIENT = %1.ID_CLIENT ORDER BY h.rowid LIMIT 1) WHERE COMPFEDID = ? "
                       "AND EXISTS (SELECT 1 FROM temp.ImportHeldEfiled AS h WHERE h.COMPANYID = %1.COMPFEDID AND h.PERSID = %1.PERSID "
                       "AND h.ID_CLIENT = %1.ID_CLIENT)")
            .arg(t_.forms),
        {company()}, label);
    run(QStringLiteral("DROP TABLE temp.ImportHeldEfiled"), {}, label);
    if (!sendingsHeld_)
        return;
    renumber(QStringLiteral("ImportHeldSending"));
    // Two records may meet on one form: one is kept.
    run(QStringLiteral("INSERT OR IGNORE INTO EfileSending SELECT * FROM temp.ImportHeldSending AS h WHERE EXISTS (SELECT 1 FROM %1 AS f "
                       "WHERE f.COMPFEDID = h.COMPANYID AND f.PERSID = h.PERSID AND f.ID_CLIENT = h.ID_CLIENT) ORDER BY h.rowid")
            .arg(t_.forms),
        {}, label);
    run(QStringLiteral("DROP TABLE temp.ImportHeldSending"), {}, label);
}

// The recipient columns as they are stored on the employee and the form: the symbols an import
// drops out of names, names and streets with the stored-text quote (a street or city otherwise as
// written), an empty SSN "APPLIED FOR", the state and ZIP code as their readers lay them out.
void Committer::cleanStagedRows()
{
    const QString label = QStringLiteral("Clean staged recipients");
    auto rs = read(QStringLiteral("SELECT rowid, R_SSN, R_FNAME, R_LNAME, R_SUFFIX, R_ADDR, R_CITY, R_STATE, R_POSTALCODE FROM ") +
                       t_.staging + QStringLiteral(" WHERE COMPFEDID = ?"),
                   {company()}, label);
    const QString sql = QStringLiteral("UPDATE ") + t_.staging +
                        QStringLiteral(" SET R_SSN = ?, R_FNAME = ?, R_LNAME = ?, R_SUFFIX = ?, R_ADDR = ?, R_CITY = ?, "
                                       "R_STATE = ?, R_POSTALCODE = ? WHERE rowid = ?");
    const auto nameLike = &import_rules::StoredName;
    for (; !rs->Eof(); rs->MoveNext()) {
        QString ssn = TrimWhiteSpace(StripSymbols(rs->Fields(1).toString()));
        if (ssn.isEmpty())
            ssn = QStringLiteral("APPLIED FOR");
        const QString zip = import_rules::PaddedZip(TrimWhiteSpace(rs->Fields(8).toString()));
        const std::vector<db::Value> cleaned = {ssn,
                                                nameLike(rs->Fields(2).toString()),
                                                nameLike(rs->Fields(3).toString()),
                                                TrimWhiteSpace(StripSymbols(rs->Fields(4).toString())),
                                                import_rules::StoredAddressLine(rs->Fields(5).toString()),
                                                import_rules::StoredAddressLine(rs->Fields(6).toString()),
                                                import_rules::LaidOut(::ValueKind::State, rs->Fields(7).toString()),
                                                zip};
        // A row already as it is stored (a missing value counts as changed) is not written again.
        bool same = true;
        for (int i = 0; i < 8 && same; ++i)
            same = !rs->Fields(i + 1).isNull() && rs->Fields(i + 1).toString() == cleaned[i].toString();
        if (same)
            continue;
        std::vector<db::Value> params = cleaned;
        params.push_back(rs->Fields(0).value());
        run(sql, params, label);
    }
}

// One employee row for every distinct recipient the company does not have yet: an SSN the company
// holds, in whatever layout it is stored, is that employee (the checks have listed a record that gives it another name), never a
// second one. Recipients who applied for an SSN are told apart by name; their repeats go below.
void Committer::insertEmployees()
{
    highestPersIdBefore_ =
        scalar(QStringLiteral("SELECT MAX(PERSID) FROM PERSON WHERE COMPANYID = ?"), {company()}, QStringLiteral("Save to PERSON table"))
            .toLongLong();
    run(QStringLiteral("INSERT INTO PERSON (PERSID, FNAME, MNAME, LNAME, SUFFIX, NAME2, SSN, CITY, STATE, ZIP, PROVINCE, "
                       "POSTALCODE, COUNTRYCODE, PHONE, ControlID, COMPANYID, COMP_ID) "
                       "SELECT DISTINCT 0, R_FNAME, R_MNAME, R_LNAME, R_SUFFIX, '', R_SSN, R_CITY, R_STATE, R_POSTALCODE, "
                       "'', '', '', '', '', ?, ? FROM ") +
            t_.staging +
            QStringLiteral(" WHERE COMPFEDID = ? AND (SsnKey(R_SSN) = '' OR SsnKey(R_SSN) NOT IN "
                           "(SELECT SsnKey(SSN) FROM PERSON WHERE COMPANYID = ? AND SSN IS NOT NULL))"),
        {company(), in_.payerTin, company(), company()}, QStringLiteral("Save to PERSON table"));
    // The flag of each row's own TIN ("APPLIED FOR" in any letter case holds no SSN): no two people
    // are compared.
    if (in_.form == TaxForm::Form1095B)
        run(QStringLiteral("UPDATE PERSON SET CHKSSN = 0 WHERE SSN = 'APPLIED FOR' AND COMPANYID = ?"), {company()},
            QStringLiteral("UPDATE CHKSSN OF PERSON"));
}

// Every employee of the company whose SSN is staged takes the staged address whole: street, city,
// state, ZIP code and country together, never one part over another address's other parts. "APPLIED
// FOR" names nobody, so those employees match on their first and last name too; where several
// staged rows match, the last one in the file gives the address. A row that gives no address at all
// leaves the employee's as it is. A form's address is one in the United States (a territory's
// being one with the territory as its state): the employee's country stays where it agrees with
// that, and is otherwise the United States; a province or postal code kept for an address abroad
// goes with that address.
void Committer::copyAddresses()
{
    const QString label = QStringLiteral("Update Address field in PERSON table");
    struct Address {
        QString street, city, state, zip;
    };
    QHash<QString, Address> address;
    auto key = [](const QString& ssn, const QString& first, const QString& last) {
        const QString s = ssnOf(ssn);
        if (!SsnKey(ssn).isEmpty())
            return s;
        return s + QChar(0x1f) + first.toUpper() + QChar(0x1f) + last.toUpper();
    };
    auto staged = read(QStringLiteral("SELECT R_SSN, R_FNAME, R_LNAME, R_ADDR, R_CITY, R_STATE, R_POSTALCODE FROM ") + t_.staging +
                           QStringLiteral(" WHERE COMPFEDID = ? ORDER BY rowid"),
                       {company()}, label);
    for (; !staged->Eof(); staged->MoveNext()) {
        const Address a{staged->Fields(3).toString().trimmed(), staged->Fields(4).toString(), staged->Fields(5).toString(),
                        staged->Fields(6).toString()};
        if (a.street.isEmpty() && TrimWhiteSpace(a.city).isEmpty() && TrimWhiteSpace(a.state).isEmpty() && TrimWhiteSpace(a.zip).isEmpty())
            continue;
        address.insert(key(staged->Fields(0).toString(), staged->Fields(1).toString(), staged->Fields(2).toString()), a);
    }
    auto people = read(QStringLiteral("SELECT rowid, SSN, FNAME, LNAME, COUNTRYCODE, COUNTRYNAME FROM PERSON WHERE COMPANYID = ?"),
                       {company()}, label);
    import_staging::ColumnValues streets, seconds, cities, states, zips, provinces, postalCodes, countryCodes, countryNames;
    for (; !people->Eof(); people->MoveNext()) {
        const auto found = address.constFind(
            key(people->Fields(1).toString(), people->Fields(2).toString(), people->Fields(3).toString()));
        if (found == address.constEnd())
            continue;
        const long long rowid = people->Fields(0).toLongLong();
        const Address& a = found.value();
        const CountryReading country =
            ReadCountry(people->Fields(4).toString(), QuoteToApostrophe(people->Fields(5).toString()));
        const bool keepCountry = country.taken && !country.abroad()
                                 && (country.territoryState.isEmpty() ? !IsTerritoryCode(a.state)
                                                                      : country.territoryState == TrimWhiteSpace(a.state).toUpper());
        streets.emplace_back(rowid, a.street);
        seconds.emplace_back(rowid, QString());
        cities.emplace_back(rowid, a.city);
        states.emplace_back(rowid, a.state);
        zips.emplace_back(rowid, a.zip);
        provinces.emplace_back(rowid, QString());
        postalCodes.emplace_back(rowid, QString());
        countryCodes.emplace_back(rowid, keepCountry ? people->Fields(4).toString() : QString());
        countryNames.emplace_back(rowid, keepCountry ? people->Fields(5).toString() : QString());
    }
    setColumn(QStringLiteral("PERSON"), QStringLiteral("ADDRESS1"), streets, label);
    setColumn(QStringLiteral("PERSON"), QStringLiteral("ADDRESS2"), seconds, label);
    setColumn(QStringLiteral("PERSON"), QStringLiteral("CITY"), cities, label);
    setColumn(QStringLiteral("PERSON"), QStringLiteral("STATE"), states, label);
    setColumn(QStringLiteral("PERSON"), QStringLiteral("ZIP"), zips, label);
    setColumn(QStringLiteral("PERSON"), QStringLiteral("PROVINCE"), provinces, label);
    setColumn(QStringLiteral("PERSON"), QStringLiteral("POSTALCODE"), postalCodes, label);
    setColumn(QStringLiteral("PERSON"), QStringLiteral("COUNTRYCODE"), countryCodes, label);
    setColumn(QStringLiteral("PERSON"), QStringLiteral("COUNTRYNAME"), countryNames, label);
}

// New employees follow the company's highest PERSID, in the order of their SSNs.
void Committer::numberEmployees()
{
    show(QStringLiteral(" Create ID..."));
    const QString label = QStringLiteral("Create ID");
    auto rs = read(QStringLiteral("SELECT rowid FROM PERSON WHERE PERSID = 0 AND COMPANYID = ? ORDER BY SSN, rowid"), {company()}, label);
    long long next = GetNextPersID(in_.companyId).toLongLong();
    import_staging::ColumnValues numbers;
    for (; !rs->Eof(); rs->MoveNext()) {
        numbers.emplace_back(rs->Fields(0).toLongLong(), QString::number(next++));
        ++out_.employeesAdded;
    }
    setColumn(QStringLiteral("PERSON"), QStringLiteral("PERSID"), numbers, label);
}

void Committer::buildNameLists()
{
    const QString label = QStringLiteral("UPDATE NameList OF PERSON");
    run(QStringLiteral("UPDATE PERSON SET NAMELIST = '' WHERE NAMELIST IS NULL AND COMPANYID = ?"), {company()},
        QStringLiteral("Reset NameList OF PERSON"));
    auto rs = read(QStringLiteral("SELECT rowid, SSN, FNAME, MNAME, LNAME, NAME2 FROM PERSON WHERE COMPANYID = ? AND NAMELIST = ''"),
                   {company()}, label);
    import_staging::ColumnValues lists;
    for (; !rs->Eof(); rs->MoveNext()) {
        QString list = BuildNameList(rs->Fields(1).toString(), rs->Fields(2).toString(), rs->Fields(3).toString(),
                                     rs->Fields(4).toString(), rs->Fields(5).toString());
        if (!list.isEmpty())
            lists.emplace_back(rs->Fields(0).toLongLong(), std::move(list));
    }
    setColumn(QStringLiteral("PERSON"), QStringLiteral("NAMELIST"), lists, label);
}

// An employee this import added twice, or who was stored already under the same SSN and name list,
// is kept once: the first of each run of equal rows, in the order of SSN, name list and PERSID, so
// that a stored employee (the lower number) keeps its forms. Only rows this import added are
// removed; employees stored before it are never deleted here.
void Committer::removeDuplicateEmployees()
{
    run(QStringLiteral("DELETE FROM PayeeCntErr"), {}, QStringLiteral("Clear off PayeeCntErr table"));
    auto rs = read(QStringLiteral("SELECT rowid, SSN, PERSID, NAMELIST FROM PERSON WHERE COMPANYID = ? ORDER BY SSN, NAMELIST, PERSID"),
                   {company()}, QStringLiteral("Record Duplicate SSN"));
    QString anchorSsn, anchorList;
    bool first = true;
    std::vector<db::Value> doomed;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString ssn = rs->Fields(1).toString();
        const QString list = rs->Fields(3).toString();
        const long long persId = rs->Fields(2).toLongLong();
        // No SSN is no duplicate: employees kept without one are each their own. The others are
        // compared as stored, with their name list: only rows this import made are removed, and
        // those carry the SSN as the import's reader laid it out (one staged person in one text);
        // the import has matched stored employees by the one SSN rule before it made any.
        if (ssn.trimmed().isEmpty())
            continue;
        if (!first && ssn == anchorSsn && list == anchorList) {
            if (persId > highestPersIdBefore_) {
                run(QStringLiteral("INSERT INTO PayeeCntErr (Comp_ID, EE_SSN, CompName) VALUES (?, ?, ?)"),
                    {QString::number(in_.companyId), ssn, QString::number(persId)}, QStringLiteral("Record Duplicate SSN"));
                doomed.push_back(rs->Fields(0).value());
            }
            continue;
        }
        first = false;
        anchorSsn = ssn;
        anchorList = list;
    }
    for (const db::Value& rowid : doomed) {
        run(QStringLiteral("DELETE FROM PERSON WHERE rowid = ?"), {rowid}, QStringLiteral("Delete extra SSN in PERSON table"));
        --out_.employeesAdded;
    }
}

// Each staged form belongs to the company's employee with its SSN, first and last name (the
// lowest PERSID where several agree), and takes the number after that employee's highest, counted
// over the stored forms and their pages alike, so that no new number meets a stored one; several
// forms of one employee follow each other in the order of the workbook. Both are worked out before
// the forms are stored, so that each form is written once, whole; stored forms keep their employee
// and number, so that they stay paired with their continuation pages.
void Committer::assignForms()
{
    show(QStringLiteral(" Finalizing tax file..."));
    const QString label = QStringLiteral("Update PERSID field in ") + t_.code + QStringLiteral(" table");
    std::map<QString, long long> owner;
    auto key = [](const QString& ssn, const QString& first, const QString& last) {
        return ssnOf(ssn) + QChar(0x1f) + first.toUpper() + QChar(0x1f) + last.toUpper();
    };
    auto people = read(QStringLiteral("SELECT SSN, FNAME, LNAME, PERSID FROM PERSON WHERE COMPANYID = ? ORDER BY PERSID DESC"),
                       {company()}, label);
    for (; !people->Eof(); people->MoveNext())
        owner[key(people->Fields(0).toString(), people->Fields(1).toString(), people->Fields(2).toString())] =
            people->Fields(3).toLongLong();

    const QString counting = QStringLiteral("Counting tax transactions");
    std::map<long long, long long> highest;
    auto stored = read(QStringLiteral("SELECT PERSID, MAX(CAST(ID_CLIENT AS INTEGER)) FROM (SELECT PERSID, ID_CLIENT FROM ") + t_.forms +
                           QStringLiteral(" WHERE COMPFEDID = ? UNION ALL SELECT PERSID, ID_CLIENT FROM ") + t_.pages +
                           QStringLiteral(" WHERE COMPFEDID = ?) GROUP BY PERSID"),
                       {company(), company()}, counting);
    for (; !stored->Eof(); stored->MoveNext())
        highest[stored->Fields(0).toLongLong()] = stored->Fields(1).toLongLong();

    run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ImportFormOwners (FormRow INTEGER PRIMARY KEY, FormPersID INTEGER, FormNumber TEXT)"),
        {}, counting);
    run(QStringLiteral("DELETE FROM temp.ImportFormOwners"), {}, counting);
    auto staged = read(QStringLiteral("SELECT rowid, R_SSN, R_FNAME, R_LNAME FROM ") + t_.staging +
                           QStringLiteral(" WHERE COMPFEDID = ? ORDER BY rowid"),
                       {company()}, label);
    constexpr int kChunk = 300;   // three bound values a row, within the engine's limit
    QString sql;
    std::vector<db::Value> params;
    int inChunk = 0;
    auto flush = [&] {
        if (inChunk == 0)
            return;
        run(QStringLiteral("INSERT INTO temp.ImportFormOwners (FormRow, FormPersID, FormNumber) VALUES ") + sql, params, counting);
        sql.clear();
        params.clear();
        inChunk = 0;
    };
    for (; !staged->Eof(); staged->MoveNext()) {
        const QString ssn = staged->Fields(1).toString();
        const auto found = owner.find(key(ssn, staged->Fields(2).toString(), staged->Fields(3).toString()));
        if (found == owner.end())
            throw StepFailed{label, QStringLiteral("no employee matches the form of %1 %2 (%3)")
                                        .arg(QuoteToApostrophe(staged->Fields(2).toString()),
                                             QuoteToApostrophe(staged->Fields(3).toString()), ssn)};
        const long long persId = found->second;
        const long long number = ++highest[persId];
        sql += inChunk == 0 ? QStringLiteral("(?, ?, ?)") : QStringLiteral(", (?, ?, ?)");
        params.emplace_back(staged->Fields(0).toLongLong());
        params.emplace_back(persId);
        params.emplace_back(QString::number(number));
        out_.lastPersId = std::max(out_.lastPersId, static_cast<qint32>(persId));
        if (++inChunk == kChunk)
            flush();
    }
    flush();
}

// The filer part of every 1095-C of the company comes from its company row; an empty second name
// or street line leaves a blank, a missing one counts as empty.
void Committer::readFiler()
{
    filer_.clear();
    auto rs = read(QStringLiteral("SELECT NAME, NAME2, COMP_ID, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, TELEPHONE FROM COMPANY WHERE COMPANYID = ?"),
                   {company()}, QStringLiteral("Update Employer field in 1095C table"));
    if (rs->Eof())
        return;
    filer_ = {rs->Fields(0).toString() + QLatin1Char(' ') + rs->Fields(1).toString(), QString(), rs->Fields(2).value(),
              rs->Fields(3).toString() + QLatin1Char(' ') + rs->Fields(4).toString(), QString(), rs->Fields(5).value(),
              rs->Fields(6).value(), rs->Fields(7).value(), rs->Fields(8).value()};
}

// The new forms are written once, whole: employee, number and (for a 1095-C) filer included.
void Committer::insertForms()
{
    lastFormRowBefore_ = scalar(QStringLiteral("SELECT MAX(rowid) FROM ") + t_.forms, {}, QStringLiteral("Recording ") + t_.code + QStringLiteral(" record"))
                             .toLongLong();
    QStringList columns{QStringLiteral("COMPFEDID"), QStringLiteral("PERSID")};
    QStringList values{QStringLiteral("?"), QStringLiteral("o.FormPersID")};
    std::vector<db::Value> params{company()};
    for (size_t i = 0; i < filer_.size(); ++i) {
        columns << QLatin1String(kFilerColumns[i]);
        values << QStringLiteral("?");
        params.push_back(filer_[i]);
    }
    for (const Mapping& m : FormColumns(in_.form)) {
        columns << m.column;
        values << m.source;
    }
    columns << QStringLiteral("FINISHED") << QStringLiteral("ID_CLIENT") << QStringLiteral("VOID") << QStringLiteral("CORRECTED")
            << QStringLiteral("YEAR");
    values << QStringLiteral("-1") << QStringLiteral("o.FormNumber") << QStringLiteral("''") << QStringLiteral("''") << QStringLiteral("''");
    params.push_back(company());
    run(QStringLiteral("INSERT INTO ") + t_.forms + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
            QStringLiteral(") SELECT ") + values.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t_.staging +
            QStringLiteral(" INNER JOIN temp.ImportFormOwners AS o ON o.FormRow = ") + t_.staging +
            QStringLiteral(".rowid WHERE COMPFEDID = ? ORDER BY ") + t_.staging + QStringLiteral(".rowid"),
        params, QStringLiteral("Recording ") + t_.code + QStringLiteral(" record"));
    out_.formsStored = static_cast<int>(db_.RowsAffected());
}

// The company's stored 1095-Cs take the filer part the new ones were written with.
void Committer::refreshFiler()
{
    if (filer_.empty())
        return;
    QStringList set;
    for (const char* column : kFilerColumns)
        set << QLatin1String(column) + QStringLiteral(" = ?");
    std::vector<db::Value> params = filer_;
    params.push_back(company());
    params.push_back(lastFormRowBefore_);
    run(QStringLiteral("UPDATE [1095C] SET ") + set.join(QStringLiteral(", ")) + QStringLiteral(" WHERE COMPFEDID = ? AND rowid <= ?"), params,
        QStringLiteral("Update Employer field in 1095C table"));
}

// Each new form gets its continuation page under the same employee and number.
void Committer::addPages()
{
    show(QStringLiteral(" Counting tax transactions..."));
    run(QStringLiteral("INSERT INTO ") + t_.pages +
            QStringLiteral(" (COMPFEDID, PERSID, ID_CLIENT) SELECT ?, FormPersID, FormNumber FROM temp.ImportFormOwners ORDER BY FormRow"),
        {company()}, QStringLiteral("Recording ") + t_.code + QStringLiteral("2 record"));
}

// The switch of each employee of the company tells whether the employee has a form of this type,
// from the rows that are there now. A form is the employee's by its key, whatever SSN text the
// form holds beside the employee's.
void Committer::setSwitches()
{
    run(QStringLiteral("UPDATE PERSON SET [") + t_.code + QStringLiteral("] = CASE WHEN EXISTS (SELECT 1 FROM ") + t_.forms +
            QStringLiteral(" f WHERE f.COMPFEDID = PERSON.COMPANYID AND f.PERSID = PERSON.PERSID) "
                           "THEN -1 ELSE 0 END WHERE COMPANYID = ?"),
        {company()}, QStringLiteral("Update ") + t_.code + QStringLiteral(" field in PERSON table"));
}

void Committer::replaceEfileLog()
{
    run(QStringLiteral("DELETE FROM EFileLog WHERE CompanyID = ? AND TaxForm = ?"), {company(), t_.code}, QStringLiteral("Reset EFileLog"));
    run(QStringLiteral("INSERT INTO EFileLog (CompanyID, PayerName, TaxForm, Pay_Year, FileIndicator, Agency) "
                       "VALUES (?, ?, ?, '2015', 'OO', 'IRS')"),
        {company(), ApostropheToQuote(in_.payerName).trimmed().left(50), t_.code}, QStringLiteral("Create EFileLog Record"));
}

CommitOutcome Committer::Run()
{
    db::Transaction work(db_);
    try {
        const long long staged = scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t_.staging + QStringLiteral(" WHERE COMPFEDID = ?"),
                                        {company()}, QStringLiteral("Count staged rows"))
                                     .toLongLong();
        if (staged == 0)
            return out_;   // nothing to store: Overwrite deletes nothing either
        if (!in_.append) {
            checkNamed();
            holdSendings();
            removeStoredForms();
        }
        cleanStagedRows();
        insertEmployees();
        copyAddresses();
        numberEmployees();
        buildNameLists();
        removeDuplicateEmployees();
        assignForms();
        if (in_.form == TaxForm::Form1095C)
            readFiler();
        insertForms();
        if (in_.form == TaxForm::Form1095C)
            refreshFiler();
        addPages();
        if (!in_.append)
            carrySendings();
        setSwitches();
        replaceEfileLog();
    } catch (const StepFailed& failed) {
        work.Rollback();
        CommitOutcome failedOutcome;
        failedOutcome.ok = false;
        failedOutcome.message = QStringLiteral("The imported forms could not be saved (%1). Nothing of this import was stored.")
                                    .arg(failed.label.isEmpty() ? failed.text : failed.label + QStringLiteral(": ") + failed.text);
        return failedOutcome;
    }
    if (!work.Commit()) {
        CommitOutcome failedOutcome;
        failedOutcome.ok = false;
        failedOutcome.message =
            QStringLiteral("The imported forms could not be saved (%1). Nothing of this import was stored.").arg(work.Error());
        return failedOutcome;
    }
    return out_;
}

void showOnPanel(void* context, const QString& caption)
{
    auto* panel = static_cast<ui::Panel*>(context);
    panel->SetCaption(caption);
    panel->Refresh();
}

QString nextNumber(const QString& sql, const std::vector<db::Value>& params)
{
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, sql, params))
        return QStringLiteral("1");
    QString result = QStringLiteral("1");
    if (!snap->Eof() && !snap->Fields(0).isNull())
        result = IncrementId(QString::number(snap->Fields(0).toLongLong()));
    gDatabase().CloseSnap(snap);
    return result;
}

} // namespace

CommitOutcome Commit(const CommitInput& input, CaptionSink caption, void* context)
{
    Committer committer(input, caption, context);
    return committer.Run();
}

ImportStepResult SaveStaging(ImportHandOver& screen, TaxForm form)
{
    CommitInput input;
    input.form = form;
    if (!screen.txtCompID || !IdFromText(screen.txtCompID->Text(), input.companyId))
        return ImportStepResult::Failed(QStringLiteral("Please select a company first."));
    input.payerTin = screen.txtPayerTIN ? screen.txtPayerTIN->Text() : QString();
    input.payerName = screen.txtPayerName1 ? screen.txtPayerName1->Text() : QString();
    input.append = screen.chkAppend && screen.chkAppend->Value() != 0;
    if (!input.append)
        input.named = screen.formsToOverwrite.value_or(app::CompanyTaxForms{});
    const CommitOutcome outcome = Commit(input, screen.SSPanel ? showOnPanel : nullptr, screen.SSPanel);
    if (!outcome.ok)
        return ImportStepResult::Failed(outcome.message);
    if (screen.txtTIN && outcome.lastPersId != 0)
        screen.txtTIN->SetText(QString::number(outcome.lastPersId));
    return ImportStepResult::Done();
}

QString GetNextPersID(qint32 companyId)
{
    return nextNumber(QStringLiteral("SELECT MAX(PERSID) FROM PERSON WHERE COMPANYID = ?"), {static_cast<long long>(companyId)});
}

QString GetNextClientID(TaxForm form, qint32 companyId, qint32 persId)
{
    return nextNumber(QStringLiteral("SELECT MAX(CAST(ID_CLIENT AS INTEGER)) FROM ") + Tables(form).forms +
                          QStringLiteral(" WHERE PERSID = ? AND COMPFEDID = ?"),
                      {static_cast<long long>(persId), static_cast<long long>(companyId)});
}

QString GetNextClientID2(TaxForm form, qint32 companyId, qint32 persId)
{
    return nextNumber(QStringLiteral("SELECT MAX(CAST(ID_CLIENT AS INTEGER)) FROM ") + Tables(form).pages +
                          QStringLiteral(" WHERE PERSID = ? AND COMPFEDID = ?"),
                      {static_cast<long long>(persId), static_cast<long long>(companyId)});
}

QString BuildNameList(const QString& ssn, const QString& fname, const QString& mname, const QString& lname,
                      const QString& name2)
{
    const QString f = fname.trimmed();
    const QString l = lname.trimmed();
    const QString n2 = name2.trimmed();
    QString list;
    if (ssn.size() == 10) {
        list = ssn + QStringLiteral("    ");
        list += name2.isEmpty() ? l + QStringLiteral(", ") + f + QLatin1Char(' ') + mname : n2;
    } else if (ssn.size() == 11) {
        list = ssn + QStringLiteral("   ");
        if (l.isEmpty() && !f.isEmpty())
            list += f + QLatin1Char(' ') + mname + QLatin1Char(' ') + n2;
        else if (!l.isEmpty() && f.isEmpty())
            list += l + QLatin1Char(' ') + n2;
        else if (l.isEmpty())
            list += n2;
        else
            list += l + QStringLiteral(", ") + f + QLatin1Char(' ') + mname + QLatin1Char(' ') + n2;
    }
    return ApostropheToQuote(list.trimmed());
}

} // namespace import_commit
