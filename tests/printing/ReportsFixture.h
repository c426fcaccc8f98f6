// The reports under test: a program folder with the delivered database, a small set of companies,
// employees, payees and forms whose texts hold stored double quotes (apostrophes as the user
// typed them), and helpers to read rows back and to close the preview windows a run opened.
#pragma once
#include "data/DBObj.h"
#include "app/RunState.h"
#include "printing/ReportPreview.h"
#include "printing/modReportQueries.h"
#include "platform/report/PreviewWindow.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QStringList>
#include <gtest/gtest.h>

// Base of the report tests. Each test works on its own copy of the delivered database inside the
// program folder; the static helpers reach it through the global database object, so they are
// usable only between SetUp and the end of TearDown. Rows are added by the tests themselves,
// mostly through AddStandardRows.
class ReportsTest : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        // The copy has to be in place before the database is opened. Both steps are fatal on
        // failure, since no helper works without an open database.
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        // These globals outlive a test within the same process, so each test has to start from the
        // same values.
        gSelectedCompany.clear();
        gOutsideDataList = -1;
        gOutsideMasterPayers = -1;
    }

    void TearDown() override
    {
        // Previews are closed first, while the database they were made from is still open; the
        // database itself is closed last.
        ClosePreviews();
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
    }

    static db::Database& Db() { return *gDatabase().GetDBHandle(); }
    static void Exec(const QString& sql, const std::vector<db::Value>& params = {}) { Db().Execute(sql, params); }
    static QString Text(const QString& sql, const std::vector<db::Value>& params = {}) { return Db().Scalar(sql, params).toString(); }
    static long long Count(const QString& sql, const std::vector<db::Value>& params = {})
    {
        return Db().Scalar(sql, params).toLongLong();
    }
    // Binds an SQL NULL, which the fixture keeps apart from an empty text: Bob's state is NULL and
    // Young's is empty, and both must lead to a foreign address.
    static db::Value Null() { return db::Value(); }

    // A company is given either an EIN or an SSN, the other staying empty; reports then show
    // whichever is there, "20-1234567" for company 1 and "123-45-6789" for company 2. State and
    // ZIP are fixed to NY 12207.
    static void AddCompany(int id, const QString& ein, const QString& ssn, const QString& name, const QString& address2 = QString(),
                           const QString& city = QStringLiteral("Albany"))
    {
        Exec(QStringLiteral("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, TELEPHONE, "
                            "FAX, CITY, STATE, ZIP, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME, CONTACTNAME, EMAIL, TYPE, KIND, "
                            "SELCOMP) VALUES (?, ?, ?, ?, '', '0001', '1 Main St', ?, '(518) 555-0100', '', ?, 'NY', '12207', '', '', "
                            "'US', 'UNITED STATES', 'Pat Lee', 'pat@example.com', '', '', 0)"),
             {id, ein, ssn, name, address2, city});
    }

    // An employee; state Null or empty gives a foreign address.
    static void AddPerson(int persId, int companyId, const QString& ssn, const db::Value& first, const db::Value& middle,
                          const QString& last, const db::Value& state, const QString& address1 = QStringLiteral("2 Elm St"),
                          const db::Value& province = db::Value(), const db::Value& postal = db::Value(),
                          const db::Value& country = db::Value())
    {
        // City, ZIP and phone are the same for everyone, even for a foreign address. The expected
        // "ON K1A 0B1 CANADA" and "06600 MEXICO" thus come from the province, postal code and
        // country, not from the ZIP 12180.
        Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, MNAME, LNAME, ADDRESS1, CITY, STATE, ZIP, PHONE, "
                            "PROVINCE, POSTALCODE, COUNTRYNAME) VALUES (?, ?, ?, ?, ?, ?, ?, 'Troy', ?, '12180', '555-0101', ?, ?, ?)"),
             {persId, companyId, ssn, first, middle, last, address1, state, province, postal, country});
    }

    // Pass -1 for a finished form and 0 for an unfinished one, and "X" for a void one. The first
    // name is fixed to Ann on every form, so "Bob Q Smith" in a report can only come from the
    // PERSON row.
    static void Add1095C(int companyId, int persId, const QString& ssn, const QString& last, int finished, const QString& isVoid)
    {
        // The brackets are needed because the table name begins with a digit. The code for all
        // months is 1E and the one for March 1H, so a report has to print both.
        Exec(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, R_ADDR, R_CITY, R_STATE, "
                            "R_POSTALCODE, CODE_14_ALL, AMT_15_ALL, CODE_16_ALL, CODE_14_MAR, FINISHED, VOID, FEDERALID, P_STATE, P_POSTALCODE) "
                            "VALUES (?, ?, '1', ?, 'Ann', ?, '1 King\"s Rd', 'Troy', 'NY', '12180', '1E', '95.50', '2C', '1H', ?, ?, "
                            "'20-1234567', 'NY', '12207')"),
             {companyId, persId, ssn, last, finished, isVoid});
    }

    static void Add1095B(int companyId, int persId, const QString& ssn, const QString& last, int finished)
    {
        // VOID is stored empty, so these forms can differ only in being finished or not. The
        // double quotes in the employer and covered person check that those columns are decoded as
        // well.
        Exec(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, R_ADDR, R_CITY, R_STATE, "
                            "R_POSTALCODE, POLICY_ORIGIN, EMPLOYERNAME, PART4_23A, FINISHED, VOID, FEDERALID, P_STATE, P_POSTALCODE) "
                            "VALUES (?, ?, '1', ?, 'Ann', ?, '1 King\"s Rd', 'Troy', 'NY', '12180', 'B', 'Smith\"s Mill', "
                            "'Ann D\"Arcy', ?, '', '20-1234567', 'NY', '12207')"),
             {companyId, persId, ssn, last, finished});
    }

    // Two companies (one without an EIN), three employees (one without a state, one with an empty
    // state), two payees (one of them an employee), Forms 1095-C and 1095-B with continuation rows
    // and the transmittal rows; the texts hold stored double quotes.
    void AddStandardRows()
    {
        // Stored double quotes in name, second name and city, so each of these columns is tested
        // for decoding.
        AddCompany(1, QStringLiteral("20-1234567"), QString(), QStringLiteral("O\"Brien Tools"), QStringLiteral("Smith\"s Yard"),
                   QStringLiteral("Coeur d\"Alene"));
        AddCompany(2, QString(), QStringLiteral("123-45-6789"), QStringLiteral("Acme Farms"));
        AddPerson(10, 1, QStringLiteral("234-56-7890"), QStringLiteral("Ann"), Null(), QStringLiteral("D\"Arcy"), QStringLiteral("NY"),
                  QStringLiteral("1 King\"s Rd"));
        AddPerson(11, 1, QStringLiteral("345-67-8901"), QStringLiteral("Bob"), QStringLiteral("Q"), QStringLiteral("Smith"), Null(),
                  QStringLiteral("9 Bank St"), QStringLiteral("ON"), QStringLiteral("K1A 0B1"), QStringLiteral("CANADA"));
        AddPerson(12, 2, QStringLiteral("456-78-9012"), Null(), Null(), QStringLiteral("Young"), QString(), QStringLiteral("4 Calle"),
                  Null(), QStringLiteral("06600"), QStringLiteral("MEXICO"));
        // The first recipient has Ann's SSN but the last name Dup: the payee list must show this
        // person once, as Ann D'Arcy, and so count 4 people, not 5.
        Exec(QStringLiteral("INSERT INTO Recipient (TempID, SSN, FirstName, LastName, City, State, Zip) VALUES "
                            "(1, '234-56-7890', 'Ann', 'Dup', 'Troy', 'NY', '12180'), "
                            "(2, '567-89-0123', 'Dee', 'O\"Hara', 'Utica', 'NY', '13501')"));
        // Of the three forms added here only this one is both finished and not void, hence "Forms
        // 1095-C listed: 1".
        Add1095C(1, 10, QStringLiteral("234-56-7890"), QStringLiteral("D\"Arcy"), -1, QString());
        Add1095C(1, 11, QStringLiteral("345-67-8901"), QStringLiteral("Smith"), 0, QString());          // not finished
        Add1095C(2, 12, QStringLiteral("456-78-9012"), QStringLiteral("Young"), -1, QStringLiteral("X")); // void
        // Two sheets name a person; the third, Bob's second, is blank and must not be counted.
        Exec(QStringLiteral("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT, PART3_23A, PART3_23B, PART3_23D) VALUES "
                            "(1, 10, '1', 'Kid D\"Arcy', '111-22-3333', 'X'), (1, 11, '1', 'Tom Smith', '', ''), "
                            "(1, 11, '2', '', '', '')"));
        Add1095B(1, 10, QStringLiteral("234-56-7890"), QStringLiteral("D\"Arcy"), -1);
        Exec(QStringLiteral("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT, PART4_29A, PART4_29_JAN) VALUES "
                            "(1, 10, '1', 'Sam D\"Arcy', 'X')"));
        Exec(QStringLiteral("INSERT INTO [1094C] (COMPFEDID, CORRECTED, P_NAME, GOV_NAME, TITLE) VALUES "
                            "(1, '', 'O\"Brien Tools', 'Gov\"t Office', 'Owner\"s Agent')"));
        Exec(QStringLiteral("INSERT INTO [1094B] (COMPFEDID, P_NAME, P_CONTACT, TITLE) VALUES (1, 'O\"Brien Tools', 'Pat O\"Neil', 'Chief')"));
    }

    // Every row of a table as text, in stored order: a report must leave it byte for byte.
    static QString Dump(const QString& table)
    {
        QStringList rows;
        // The fixed rowid order makes two dumps of an unchanged table equal, so they can be
        // compared as plain strings.
        auto rs = Db().OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table), db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const db::Value v = rs->Fields(i).value();
                // NULL gets a text of its own, so a report that turned a NULL into an empty string
                // would be noticed.
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            // A control character separates the cells, so that "ab" next to "c" does not read the
            // same as "a" next to "bc".
            rows << cells.join(QChar(0x1f));
        }
        return rows.join(QLatin1Char('\n'));
    }

    static QStringList StoredTables()
    {
        // Work tables such as TempPayer and RecipientTemp are left out on purpose, because
        // preparing a report fills them.
        return {QStringLiteral("COMPANY"), QStringLiteral("PERSON"), QStringLiteral("1095B"), QStringLiteral("1095B2"),
                QStringLiteral("1095C"), QStringLiteral("1095C2"), QStringLiteral("1094B"), QStringLiteral("1094C"),
                QStringLiteral("Recipient")};
    }
    static QStringList DumpStored()
    {
        // One entry per table, in the order of StoredTables. A test takes this before a run and
        // compares it afterwards.
        QStringList out;
        for (const QString& t : StoredTables())
            out << Dump(t);
        return out;
    }

    static QStringList PreviewNames()
    {
        // Titles keep the order of the open previews, which tests compare too: the company list
        // comes before the payee list.
        QStringList names;
        for (report::PreviewWindow* w : reports::OpenReportPreviews())
            names << w->windowTitle();
        return names;
    }

    static void ClosePreviews()
    {
        for (report::PreviewWindow* w : reports::OpenReportPreviews())
            w->close();
        // Lets the closing finish before the caller goes on. Tests also call this between two
        // runs, so that PreviewNames then reports the second run alone.
        testing_support::Settle();
    }

    // Built with the fixture and destroyed after TearDown, so the folder exists before the
    // database is copied into it and until after the database is closed.
    testing_support::ProgramFolder folder;
};
