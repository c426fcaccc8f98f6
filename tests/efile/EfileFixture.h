// The e-file data under test: a program folder with the delivered database open, and helpers to
// store companies, employees and forms (page 1 and continuation page) and to read rows back.
#pragma once
#include "data/DBObj.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <ostream>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace efile_test {

class EfileTest : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
    }

    static db::Database& Db() { return *gDatabase().GetDBHandle(); }
    static void Exec(const QString& sql, const std::vector<db::Value>& params = {}) { Db().Execute(sql, params); }
    static QString Text(const QString& sql, const std::vector<db::Value>& params = {})
    {
        const db::Value v = Db().Scalar(sql, params);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    static long long Count(const QString& sql, const std::vector<db::Value>& params = {})
    {
        return Db().Scalar(sql, params).toLongLong();
    }
    // The rows of a query, each as its columns joined by '|' (Null as "<null>").
    static QStringList Rows(const QString& sql, const std::vector<db::Value>& params = {})
    {
        QStringList out;
        auto rs = Db().OpenRecordset(sql, params, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const db::Value v = rs->Fields(i).value();
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    static void AddCompany(int id, const QString& telephone = QStringLiteral("(518) 555-0100"),
                           const QString& country = QStringLiteral("US"))
    {
        Exec(QStringLiteral("INSERT INTO COMPANY (COMPANYID, COMP_ID, NAME, TELEPHONE, COUNTRYCODE) "
                            "VALUES (?, '20-1234567', 'Acme', ?, ?)"),
             {id, telephone, country});
    }
    static void AddPerson(int persId, int companyId, const QString& country = QStringLiteral("US"))
    {
        Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, COUNTRYCODE) "
                            "VALUES (?, ?, '234-56-7890', 'Ann', 'Lee', ?)"),
             {persId, companyId, country});
    }

    // A stored 1095-C: its first covered individual is named after the form (company, employee,
    // form number) and ticked for January; the continuation page names individual 7 the same way.
    // The employee's address is one the employee screen stores.
    static void Add1095C(int companyId, int persId, const QString& idClient, int finished = -1,
                         const QString& corrected = QStringLiteral(""), const QString& efile = QStringLiteral("N"),
                         bool continuation = true)
    {
        const QString tag = QStringLiteral("%1-%2-%3").arg(companyId).arg(persId).arg(idClient);
        Exec(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED, EFILE, FEDERALID, "
                            "P_NAME, P_PHONE, R_SSN, R_FNAME, R_MNAME, R_LNAME, R_SUFFIX, MONTH_START, CODE_14_SEPT, "
                            "CODE_14_JUNE, AMT_15_SEPT, CODE_16_DEC, PART3_COVERAGE, PART3_17A, PART3_17_JAN, PART3_22D, R_ADDR, R_CITY, "
                            "R_STATE, R_POSTALCODE, P_STATE, P_POSTALCODE) "
                            "VALUES (?, ?, ?, ?, ?, ?, '20-1234567', 'Acme', '(999) 999-9999', '234-56-7890', 'Ann', "
                            "'B', 'Lee', 'Jr', '01', '1E', '1A', '99.50', '2C', 'X', ?, 'X', 'X', '1 Elm St', 'Albany', 'NY', "
                            "'12207', 'NY', '12207')"),
             {companyId, persId, idClient, finished, corrected, efile, QStringLiteral("Page1 ") + tag});
        if (continuation)
            Exec(QStringLiteral("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT, PART3_23A, PART3_23D, "
                                "PART3_34_DEC) VALUES (?, ?, ?, ?, 'X', 'X')"),
                 {companyId, persId, idClient, QStringLiteral("Page2 ") + tag});
    }

    testing_support::ProgramFolder folder;
};

} // namespace efile_test
