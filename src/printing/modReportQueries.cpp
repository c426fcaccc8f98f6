/*
 * Builds the SQL behind the reports and keeps the saved queries and work tables they read. The
 * *Sql functions only compose text, with the ids written into it, while ReplaceQuery saves such a
 * text under a name, HasRows tests it and DropQuery removes it. The master lists read work tables
 * instead, so FillTempPayer or FillRecipientTempAll has to run before MasterPayerSql or
 * MasterPayeeSql is of use. Stored double quotes are turned to apostrophes on the way, through
 * Decoded in a column or an UPDATE on a work table.
 */
#include "printing/modReportQueries.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/db/Transaction.h"
#include <QStringList>

namespace reports {

namespace {

// Throws db::Error instead of returning null. Whatever reaches it, ColumnsOf and DecodeTextColumns
// included, must run where that error is caught; InfoSql and ContinuationInfoSql pass it on to
// their caller.
db::Database& Db()
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        throw db::Error(db::errObjectInvalid, QStringLiteral("The program database is not open."));
    return *d;
}

bool IsText(const db::FieldDef& f)
{
    return f.type == db::FieldType::Text || f.type == db::FieldType::Memo;
}

QString Bracketed(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// Every column of a table, text shown with apostrophes, under its own name.
QStringList ColumnsOf(const QString& table)
{
    // A text column R_FNAME of 1095B becomes replace([1095B].[R_FNAME], '"', '''') AS [R_FNAME].
    // The qualifier is needed because the tables joined later share column names, and the alias
    // keeps the name the report asks for.
    QStringList out;
    const QString qualifier = Bracketed(table) + QLatin1Char('.');
    for (const db::FieldDef& f : Db().GetTableDef(table).fields) {
        const QString col = qualifier + Bracketed(f.name);
        out << (IsText(f) ? Decoded(col) : col) + QStringLiteral(" AS ") + Bracketed(f.name);
    }
    return out;
}

QString Shown(const QString& column, const QString& as) { return Decoded(column) + QStringLiteral(" AS ") + as; }

// In SQL, joining Null to a text gives Null, so one missing part would otherwise wipe out the
// whole line.
QString Nz(const QString& column) { return QStringLiteral("coalesce(%1, '')").arg(column); }

// Parts joined by single blanks, a missing (Null) or empty part left out.
QString JoinedByBlanks(const QStringList& columns)
{
    QStringList nz;
    for (const QString& c : columns)
        nz << Nz(c);
    // For first, middle, last and suffix with the middle two missing, the join leaves "A", three
    // blanks, "B". The first pass makes two blanks of them and the second makes one; trim takes
    // off what a missing first or last part leaves at the ends. The replace also closes double
    // blanks inside a part.
    QString joined = nz.join(QStringLiteral(" || ' ' || "));
    // Two missing parts in a row leave three blanks; two passes close every gap of this size.
    for (int i = 0; i < columns.size() - 1; ++i)
        joined = QStringLiteral("replace(%1, '  ', ' ')").arg(joined);
    return QStringLiteral("trim(%1)").arg(joined);
}

// Gives the SQL expression for an employee's name in the style of the sort. "Last Name" puts the
// last name first with a comma, as in "HARA, ANN B"; another sort gives "ANN B HARA".
QString FullName(const QString& sort)
{
    if (sort == QLatin1String("Last Name")) {
        const QString last = QStringLiteral("trim(coalesce(PERSON.LNAME, ''))");
        const QString rest = JoinedByBlanks({QStringLiteral("PERSON.FNAME"), QStringLiteral("PERSON.MNAME"), QStringLiteral("PERSON.SUFFIX")});
        // The comma is written only between two non-empty halves, so a person with just one of
        // them is shown without a stray ", ".
        return QStringLiteral("CASE WHEN %1 = '' THEN %2 WHEN %2 = '' THEN %1 ELSE %1 || ', ' || %2 END").arg(last, rest);
    }
    return JoinedByBlanks({QStringLiteral("PERSON.FNAME"), QStringLiteral("PERSON.MNAME"), QStringLiteral("PERSON.LNAME"),
                           QStringLiteral("PERSON.SUFFIX")});
}

// A letter other than 'B' means the 1095C tables.
QString FormTable(char form) { return form == 'B' ? QStringLiteral("1095B") : QStringLiteral("1095C"); }

bool RunAll(const QStringList& statements, const QString& label, QString* error)
{
    // The statements count as one piece of work: the first failure returns before Commit, so the
    // work table is not left emptied or half filled.
    db::Transaction work(gDatabase().GetDBHandle());
    for (const QString& sql : statements)
        if (!gDatabase().Run(sql, {}, label, error))
            return false;
    // A failed commit is logged here under the label, in addition to being handed back.
    if (!work.Commit()) {
        if (error)
            *error = work.Error();
        WriteErrorLog(false, label + QStringLiteral(": ") + work.Error());
        return false;
    }
    return true;
}

// Shows the apostrophes of every text column of a work table in place.
QString DecodeTextColumns(const QString& table)
{
    // Only returns the statement; the caller places it in its list. The table name goes in without
    // brackets, which suits the plain names TempPayer and RecipientTemp.
    QStringList sets;
    for (const db::FieldDef& f : Db().GetTableDef(table).fields)
        if (IsText(f))
            sets << Bracketed(f.name) + QStringLiteral(" = ") + Decoded(Bracketed(f.name));
    return QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", ")));
}

} // namespace

// Works on an SQL expression, not on a value: the text handed in is wrapped in replace(), so a
// column, a CASE or a joined name will do. Null stays Null.
QString Decoded(const QString& expr) { return QStringLiteral("replace(%1, '\"', '''')").arg(expr); }

QString InfoQueryName(char form) { return FormTable(form) + QStringLiteral("_Info"); }
QString ContinuationInfoQueryName(char form) { return FormTable(form) + QStringLiteral("2_Info"); }

QString SysInfoSql(const ReportChoice& choice)
{
    QStringList cols;
    // COMPANYID exists in both joined tables, so it is qualified here and the company's one is
    // taken.
    cols << QStringLiteral("COMPANY.COMPANYID AS COMPANYID");
    for (const char* c : {"COMP_ID", "E_SSN", "NAME", "NAME2", "ADDRESS1", "ADDRESS2", "CITY", "STATE", "ZIP", "PROVINCE",
                          "POSTALCODE", "COUNTRYNAME", "TYPE", "KIND", "CONTACTNAME", "TELEPHONE", "FAX", "EMAIL"})
        cols << Shown(QStringLiteral("COMPANY.") + QLatin1String(c), QLatin1String(c));
    // The name follows the sort, so a list ordered by last name also shows the last name first.
    cols << Shown(QStringLiteral("PERSON.SSN"), QStringLiteral("SSN"))
         << Shown(FullName(choice.sort), QStringLiteral("FullName"))
         << Shown(QStringLiteral("PERSON.ControlID"), QStringLiteral("ControlID"));
    // The employee's address columns share their names with the company's.
    for (const char* c : {"NAME2", "ADDRESS1", "ADDRESS2", "CITY", "STATE", "ZIP", "PHONE", "PROVINCE", "POSTALCODE", "COUNTRYNAME"})
        cols << Shown(QStringLiteral("PERSON.") + QLatin1String(c), QStringLiteral("EE_") + QLatin1String(c));
    // Lines the report prints whole: the company's TIN, and each foreign address line.
    cols << Shown(QStringLiteral("CASE WHEN coalesce(COMPANY.COMP_ID, '') = '' THEN COMPANY.E_SSN ELSE COMPANY.COMP_ID END"),
                  QStringLiteral("TIN"))
         << Shown(JoinedByBlanks({QStringLiteral("COMPANY.PROVINCE"), QStringLiteral("COMPANY.POSTALCODE"), QStringLiteral("COMPANY.COUNTRYNAME")}),
                  QStringLiteral("FOREIGN_LINE"))
         << Shown(JoinedByBlanks({QStringLiteral("PERSON.PROVINCE"), QStringLiteral("PERSON.POSTALCODE"), QStringLiteral("PERSON.COUNTRYNAME")}),
                  QStringLiteral("EE_FOREIGN_LINE"));
    // The inner join leaves out a company without employees.
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "))
        + QStringLiteral(" FROM COMPANY INNER JOIN PERSON ON COMPANY.COMPANYID = PERSON.COMPANYID");
    // The id becomes part of the text, so the statement is complete as it stands and can be saved
    // as a query.
    if (!choice.allCompanies)
        sql += QStringLiteral(" WHERE COMPANY.COMPANYID = %1").arg(choice.companyId);
    // Each company's employees stay together under their company, in the chosen order.
    sql += QStringLiteral(" ORDER BY COMPANY.NAME, COMPANY.COMPANYID");
    // A sort other than these three leaves the order inside a company open.
    if (choice.sort == QLatin1String("TIN"))
        sql += QStringLiteral(", PERSON.SSN");
    else if (choice.sort == QLatin1String("First Name"))
        sql += QStringLiteral(", PERSON.FNAME, PERSON.LNAME");
    else if (choice.sort == QLatin1String("Last Name"))
        sql += QStringLiteral(", PERSON.LNAME, PERSON.FNAME");
    return sql;
}

QString MasterPayerSql(const QString& sort)
{
    // Sorting by TIN uses Comp_ID alone, which also works for companies known by an SSN, because
    // FillTempPayer has copied that number into it. Another sort, whatever its text, goes by name.
    return QStringLiteral("SELECT * FROM TempPayer ORDER BY ")
        + (sort == QLatin1String("TIN") ? QStringLiteral("Comp_ID") : QStringLiteral("Name"));
}

QString MasterPayeeSql(const QString& sort)
{
    // The whole name besides the stored columns, its missing parts left out.
    QString sql = QStringLiteral("SELECT RecipientTemp.*, %1 AS FullName FROM RecipientTemp")
                      .arg(JoinedByBlanks({QStringLiteral("FirstName"), QStringLiteral("Initial"), QStringLiteral("LastName"),
                                           QStringLiteral("Suffix")}));
    // An unknown sort adds no ORDER BY here, unlike the payer list, which falls back to the name.
    if (sort == QLatin1String("TIN"))
        sql += QStringLiteral(" ORDER BY SSN");
    else if (sort == QLatin1String("First Name"))
        sql += QStringLiteral(" ORDER BY FirstName, LastName");
    else if (sort == QLatin1String("Last Name"))
        sql += QStringLiteral(" ORDER BY LastName, FirstName");
    return sql;
}

// Builds the list of finished forms that are not void, with the company's name and two counts of
// the void forms left out. It reads the form table's definition, so the database must be open, or
// db::Error leaves the function.
QString InfoSql(char form, const ReportChoice& choice)
{
    const QString t = Bracketed(FormTable(form));
    QStringList cols = ColumnsOf(FormTable(form));
    cols << Shown(QStringLiteral("COMPANY.NAME"), QStringLiteral("NAME")) << Shown(QStringLiteral("COMPANY.NAME2"), QStringLiteral("NAME2"))
         << Shown(QStringLiteral("COMPANY.COMP_ID"), QStringLiteral("COMP_ID"))
         << Shown(JoinedByBlanks({t + QStringLiteral(".R_FNAME"), t + QStringLiteral(".R_MNAME"), t + QStringLiteral(".R_LNAME"),
                                  t + QStringLiteral(".R_SUFFIX")}),
                  QStringLiteral("FullName"));
    // The VOID forms the report leaves out, counted for the row's company and for the whole
    // selection, so that the report can say how many it did not list.
    const QString employee = choice.allEmployees ? QString() : QStringLiteral(" AND v.PERSID = %1").arg(choice.persId);
    // The employee condition already contains its id, so it goes in as a whole for %2. For
    // employee 12 the inner count ends in "AND v.PERSID = 12". VOID_FORMS is tied to the row's own
    // company through COMPFEDID, while VOID_TOTAL repeats one number on each row.
    cols << QStringLiteral("(SELECT COUNT(*) FROM %1 AS v WHERE v.COMPFEDID = %1.COMPFEDID AND coalesce(v.VOID, '') <> ''%2) AS VOID_FORMS")
                .arg(t, employee)
         << QStringLiteral("(%1) AS VOID_TOTAL").arg(VoidFormsSql(form, choice));
    // Null and an empty text both mean "not void". Both arguments are set in one arg call, so a
    // percent sign inside the column list is not taken for a placeholder.
    QString sql = QStringLiteral("SELECT %1 FROM %2 INNER JOIN COMPANY ON %2.COMPFEDID = COMPANY.COMPANYID "
                                 "WHERE coalesce(%2.VOID, '') = '' AND %2.FINISHED <> 0")
                      .arg(cols.join(QStringLiteral(", ")), t);
    if (!choice.allCompanies)
        sql += QStringLiteral(" AND %1.COMPFEDID = %2").arg(t).arg(choice.companyId);
    if (!choice.allEmployees)
        sql += QStringLiteral(" AND %1.PERSID = %2").arg(t).arg(choice.persId);
    // The form's SSN is the order unless a name sort is chosen, so an unknown sort still gives a
    // fixed sequence.
    QString order = QStringLiteral("%1.R_SSN").arg(t);
    if (choice.sort == QLatin1String("First Name"))
        order = QStringLiteral("%1.R_FNAME, %1.R_LNAME").arg(t);
    else if (choice.sort == QLatin1String("Last Name"))
        order = QStringLiteral("%1.R_LNAME, %1.R_FNAME").arg(t);
    // Company comes first, whatever the sort, so that a report can group by it; ID_CLIENT settles
    // the order of several forms of one employee.
    return sql + QStringLiteral(" ORDER BY COMPANY.NAME, COMPANY.COMPANYID, %1, %2.ID_CLIENT").arg(order, t);
}

QString VoidFormsSql(char form, const ReportChoice& choice)
{
    // A non-empty VOID of whatever content counts. The company and employee limits are the same as
    // in InfoSql, so the number matches the forms its report leaves out; InfoSql uses this very
    // text for VOID_TOTAL.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 AS v WHERE coalesce(v.VOID, '') <> ''").arg(Bracketed(FormTable(form)));
    if (!choice.allCompanies)
        sql += QStringLiteral(" AND v.COMPFEDID = %1").arg(choice.companyId);
    if (!choice.allEmployees)
        sql += QStringLiteral(" AND v.PERSID = %1").arg(choice.persId);
    return sql;
}

// A return of 0 can mean no void forms, a closed database or a failed count; the last is told
// apart only by the log.
long long VoidFormsLeftOut(char form, const ReportChoice& choice)
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return 0;
    try {
        return d->Scalar(VoidFormsSql(form, choice)).toLongLong();
    } catch (const db::Error& e) {
        WriteErrorLog(false, QStringLiteral("Count VOID forms: ") + e.text());
        return 0;
    }
}

QString ContinuationInfoSql(char form, const ReportChoice& choice)
{
    const QString t = Bracketed(FormTable(form) + QStringLiteral("2"));
    // The first covered line of the continuation page differs by form, and the page is listed only
    // if that line is filled.
    const QString firstLine = form == 'B' ? QStringLiteral("PART4_29A") : QStringLiteral("PART3_23A");
    QStringList cols = ColumnsOf(FormTable(form) + QStringLiteral("2"));
    for (const char* c : {"NAME", "NAME2", "COMP_ID"})
        cols << Shown(QStringLiteral("COMPANY.") + QLatin1String(c), QLatin1String(c));
    for (const char* c : {"SSN", "LNAME", "MNAME", "FNAME"})
        cols << Shown(QStringLiteral("PERSON.") + QLatin1String(c), QLatin1String(c));
    cols << Shown(JoinedByBlanks({QStringLiteral("PERSON.FNAME"), QStringLiteral("PERSON.MNAME"), QStringLiteral("PERSON.LNAME"),
                                  QStringLiteral("PERSON.SUFFIX")}),
                  QStringLiteral("FullName"));
    // A Null first line fails the <> '' test just like an empty one. PERSON is joined on both the
    // employee and the company id, so a row is matched within its own company.
    QString sql = QStringLiteral("SELECT %1 FROM (%2 INNER JOIN COMPANY ON %2.COMPFEDID = COMPANY.COMPANYID) "
                                 "INNER JOIN PERSON ON (%2.PERSID = PERSON.PERSID) AND (%2.COMPFEDID = PERSON.COMPANYID) "
                                 "WHERE %2.%3 <> ''")
                      .arg(cols.join(QStringLiteral(", ")), t, firstLine);
    if (!choice.allCompanies)
        sql += QStringLiteral(" AND %1.COMPFEDID = %2").arg(t).arg(choice.companyId);
    if (!choice.allEmployees)
        sql += QStringLiteral(" AND %1.PERSID = %2").arg(t).arg(choice.persId);
    // The chosen sort is not read here: continuation pages come by company, PERSID and ID_CLIENT.
    return sql + QStringLiteral(" ORDER BY COMPANY.NAME, COMPANY.COMPANYID, %1.PERSID, %1.ID_CLIENT").arg(t);
}

// Saves a statement under a name and takes the place of a query that already bears it. On failure
// the log gets the cause together with the whole SQL, and error gets the cause alone.
bool ReplaceQuery(const QString& name, const QString& sql, QString* error)
{
    QString cause;
    try {
        db::Database& d = Db();
        if (gDatabase().IsReadOnly()) {
            // A file that can only be read takes no query: one of the connection's own serves the
            // run, and goes before a query of the file of that name.
            QString body = sql.trimmed();
            // The text is set behind CREATE VIEW ... AS, so its closing semicolons are cut off
            // first.
            while (body.endsWith(QLatin1Char(';')))
                body.chop(1);
            // Only the connection's temporary view is dropped; a query of the same name in the
            // file is not touched.
            d.Execute(QStringLiteral("DROP VIEW IF EXISTS temp.") + Bracketed(name));
            d.Execute(QStringLiteral("CREATE TEMP VIEW ") + Bracketed(name) + QStringLiteral(" AS ") + body);
            return true;
        }
        // Deleting and creating share one transaction, so a statement that cannot be saved does
        // not cost the old query. The name is compared without regard to case, as a query
        // differing only in case is the same one.
        db::Transaction work(d);
        if (d.QueryDefNames().contains(name, Qt::CaseInsensitive))
            d.DeleteQueryDef(name);
        d.CreateQueryDef(name, sql);
        if (work.Commit())
            return true;
        cause = work.Error();
    } catch (const db::Error& e) {
        cause = e.text();
    }
    WriteErrorLog(false, QStringLiteral("Create Query %1: %2 | %3").arg(name, cause, sql));
    if (error)
        *error = cause;
    return false;
}

void DropQuery(const QString& name)
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return;
    try {
        // Mirrors ReplaceQuery: on a read-only file the view lives in the connection, otherwise it
        // is a query of the file. A name that does not exist is passed over quietly in both cases.
        if (gDatabase().IsReadOnly())
            d->Execute(QStringLiteral("DROP VIEW IF EXISTS temp.") + Bracketed(name));
        else if (d->QueryDefNames().contains(name, Qt::CaseInsensitive))
            d->DeleteQueryDef(name);
    } catch (const db::Error& e) {
        // A query left behind is replaced by the next run; the log keeps the cause.
        WriteErrorLog(false, QStringLiteral("Delete Query %1: %2").arg(name, e.text()));
    }
}

bool HasRows(const QString& name)
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return false;
    try {
        // One row is enough to know, hence LIMIT 1. The selected constant 1 is never Null, so Null
        // can only stand for "no row".
        return !d->Scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Bracketed(name))).isNull();
    } catch (const db::Error&) {
        return false;   // no such query: nothing to report
    }
}

// Rebuilds the TempPayer work table from the companies. The statements are composed first and run
// afterwards as one transaction.
bool FillTempPayer(QString* error)
{
    QStringList sql;
    try {
        // The order counts. Null must become '' before the test Comp_ID = '', which a Null would
        // not meet, and the apostrophes are turned last, once the rows are in. S1ID to S4ID carry
        // province, postal code, country name and office code, by position in the two column
        // lists.
        sql << QStringLiteral("DELETE FROM TempPayer")
            << QStringLiteral("INSERT INTO TempPayer (Comp_ID, E_SSN, Name, NAME2, Address1, Address2, City, State, Zip, "
                              "CONTACTNAME, Telephone, EMAIL, S1ID, S2ID, S3ID, S4ID, IDType) "
                              "SELECT COMPANY.COMP_ID, COMPANY.E_SSN, COMPANY.NAME, COMPANY.NAME2, COMPANY.ADDRESS1, "
                              "COMPANY.ADDRESS2, COMPANY.CITY, COMPANY.STATE, COMPANY.ZIP, COMPANY.CONTACTNAME, "
                              "COMPANY.TELEPHONE, COMPANY.Email, COMPANY.PROVINCE, COMPANY.POSTALCODE, "
                              "COMPANY.COUNTRYNAME, COMPANY.OFFICECODE, COMPANY.TYPE FROM COMPANY")
            // A company without an EIN is listed under its SSN.
            << QStringLiteral("UPDATE TempPayer SET Comp_ID = '' WHERE Comp_ID IS NULL")
            << QStringLiteral("UPDATE TempPayer SET Comp_ID = E_SSN WHERE Comp_ID = ''")
            << DecodeTextColumns(QStringLiteral("TempPayer"));
    } catch (const db::Error& e) {
        // Composing can fail because the table's definition is read for the last statement;
        // nothing has been run by then, so the old rows remain.
        if (error)
            *error = e.text();
        WriteErrorLog(false, QStringLiteral("Create TempPayer table: ") + e.text());
        return false;
    }
    return RunAll(sql, QStringLiteral("Create TempPayer table"), error);
}

// Rebuilds RecipientTemp from the payees and the employees of all companies, with an employee
// listed in place of a payee of the same SSN.
bool FillRecipientTempAll(QString* error)
{
    QStringList sql;
    try {
        // Payees must be matched against PERSON before the employees are inserted, since the
        // DELETE would otherwise remove the employees by their own SSN. ControlID carries the
        // employee's phone, and Email the joined foreign address line. The two PERSON inserts
        // split on STATE being filled or not, so an employee goes in exactly once. Payees get
        // PersID 0. The UPDATEs come last because they must reach the rows of all three inserts.
        sql << QStringLiteral("DELETE FROM RecipientTemp")
            << QStringLiteral("INSERT INTO RecipientTemp (FirstName, Initial, LastName, Suffix, SSN, FormType, PersID, "
                              "NameLine2, Address1, Address2, City, State, Zip, TempID) "
                              "SELECT FirstName, Initial, LastName, Suffix, SSN, 0, 0, NameLine2, Address1, Address2, "
                              "City, State, Zip, TempID FROM Recipient")
            // A payee who is an employee of any company is listed as the employee: the same SSN by its
            // digits in any layout; a payee without one (empty, blanks, "APPLIED FOR") is no employee.
            << QStringLiteral("DELETE FROM RecipientTemp WHERE SsnKey(SSN) <> '' AND SsnKey(SSN) IN "
                              "(SELECT SsnKey(SSN) FROM PERSON WHERE SSN IS NOT NULL)")
            << QStringLiteral("INSERT INTO RecipientTemp (FirstName, Initial, LastName, Suffix, SSN, PersID, ControlID, "
                              "COMPANYID, NameLine2, Address1, Address2, City, State, Zip) "
                              "SELECT FNAME, MNAME, LNAME, SUFFIX, SSN, PERSID, PHONE, COMPANYID, NAME2, ADDRESS1, "
                              "ADDRESS2, CITY, STATE, ZIP FROM PERSON WHERE coalesce(STATE, '') <> ''")
            // Without a state the address is foreign: province, postal code and country on one line.
            << QStringLiteral("INSERT INTO RecipientTemp (FirstName, Initial, LastName, Suffix, SSN, PersID, ControlID, "
                              "COMPANYID, NameLine2, Address1, Address2, City, Email) "
                              "SELECT FNAME, MNAME, LNAME, SUFFIX, SSN, PERSID, PHONE, COMPANYID, NAME2, ADDRESS1, "
                              "ADDRESS2, CITY, %1 FROM PERSON WHERE coalesce(STATE, '') = ''")
                   .arg(JoinedByBlanks({QStringLiteral("PROVINCE"), QStringLiteral("POSTALCODE"), QStringLiteral("COUNTRYNAME")}))
            << QStringLiteral("UPDATE RecipientTemp SET Email = '' WHERE Email IS NULL")
            << QStringLiteral("UPDATE RecipientTemp SET ControlID = '' WHERE ControlID IS NULL")
            << DecodeTextColumns(QStringLiteral("RecipientTemp"));
    } catch (const db::Error& e) {
        if (error)
            *error = e.text();
        WriteErrorLog(false, QStringLiteral("Create RecipientTemp table: ") + e.text());
        return false;
    }
    // Run as one transaction, so a failing insert also takes back the DELETE that emptied the
    // table.
    return RunAll(sql, QStringLiteral("Create RecipientTemp table"), error);
}

} // namespace reports
