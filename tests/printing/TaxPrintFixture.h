// The print work under test: a program folder with the delivered database, two companies with
// their employees and forms, printers of our own whose jobs are recorded (and which can be told
// to refuse a job), and a settings folder of the test's own.
#pragma once
#include "data/DBObj.h"
#include "printing/TaxFormPrinter.h"
#include "printing/modTaxPrint.h"
#include "platform/os/Settings.h"
#include "app/RunState.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportError.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include "platform/report/Renderer.h"
#include <QFileInfo>
#include <gtest/gtest.h>

// Printers of the report engine: a fixed list; each job is recorded, or refused with a number.
class RecordingPrinters : public report::PrinterProvider {
public:
    RecordingPrinters() { previous_ = report::SetPrinters(this); }
    ~RecordingPrinters() override { report::SetPrinters(previous_); }
    QList<report::PrinterInfo> Installed() override
    {
        QList<report::PrinterInfo> out;
        for (const QString& n : names)
            out.push_back({n, QStringLiteral("Generic"), QStringLiteral("lpd://") + n, n == names.value(0)});
        return out;
    }
    QString DefaultPrinterName() override { return names.value(0); }
    int Print(const report::Layout& layout, const QString& printerName, int, const QString& jobName) override
    {
        if (refuseWith)
            throw report::ReportError(refuseWith, QStringLiteral("The printer refused the job."));
        jobs << printerName + QLatin1Char(':') + QFileInfo(layout.tmpl().path).fileName();
        titles << jobName;
        return 0;
    }

    QStringList names{QStringLiteral("Office Laser"), QStringLiteral("Front Desk")};
    QStringList jobs;                      // printer:template file name
    QStringList titles;                    // the jobs' titles in the queue
    int refuseWith = 0;

private:
    report::PrinterProvider* previous_ = nullptr;
};

class TaxPrintTest : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        os::SetSettingsFolder(folder.path());
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder.file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        gTaxFormPrinter = PrinterInfo{QStringLiteral("Office Laser"), QStringLiteral("Generic"), QStringLiteral("lpd://Office Laser")};
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
        gTaxFormPrinter.reset();
        os::SetSettingsFolder(QString());
    }

    // The saved queries the 1095 templates read, over the print tables.
    static void MakeTemplateQueries()
    {
        for (const char* t : {"Print1095B", "Print1095B2", "Print1095C", "Print1095C2"})
            Exec(QStringLiteral("CREATE VIEW Temp%1 AS SELECT * FROM %1").arg(QLatin1String(t)));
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
        return Db().Scalar(sql, params).toString().toLongLong();
    }

    static void AddCompany(int id, const db::Value& name2 = QString(), const db::Value& address2 = QString())
    {
        Exec(QStringLiteral("INSERT INTO COMPANY (COMPANYID, COMP_ID, NAME, NAME2, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, "
                            "PROVINCE, POSTALCODE, COUNTRYNAME, CONTACTNAME, TELEPHONE) VALUES (?, '20-1234567', 'Acme', ?, "
                            "'1 Main St', ?, 'Albany', 'NY', '12207', 'ON', 'K1A', 'CANADA', 'Pat Lee', '5185550100')"),
             {id, name2, address2});
    }
    static void AddPerson(int persId, int companyId)
    {
        Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME) VALUES (?, ?, '234-56-7890', 'Ann', 'Lee')"),
             {persId, companyId});
    }
    // A stored form of the kind ("1095B" or "1095C") with its continuation page.
    static void AddForm(const QString& table, int companyId, int persId, const QString& idClient, const QString& ssn,
                        const QString& corrected = QString(), int finished = -1, const QString& covered = QStringLiteral("345-67-8901"))
    {
        const bool b = table == QLatin1String("1095B");
        // The employer's values as the company's save puts them into its forms, and the employee's
        // address the form needs.
        Exec(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, CORRECTED, FINISHED, "
                            "PRINTED, YEAR, FEDERALID, P_STATE, P_POSTALCODE, R_ADDR, R_CITY, R_STATE, R_POSTALCODE, %2) "
                            "VALUES (?, ?, ?, ?, 'Ann', 'Lee', ?, ?, 0, 'OLD', '20-1234567', 'NY', '12207', '1 Elm St', 'Troy', "
                            "'NY', '12180', ?)")
                 .arg(table, b ? QStringLiteral("PART4_23B") : QStringLiteral("PART3_17B")),
             {companyId, persId, idClient, ssn, corrected, finished, covered});
        Exec(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT, %2) VALUES (?, ?, ?, '456-78-9012')")
                 .arg(table + QLatin1Char('2'), b ? QStringLiteral("PART4_29B") : QStringLiteral("PART3_23B")),
             {companyId, persId, idClient});
    }

    static taxprint::FormKey Key(int persId, const QString& idClient = QStringLiteral("1"), const QString& company = QStringLiteral("1"))
    {
        return {QString::number(persId), idClient, company};
    }

    testing_support::ProgramFolder folder;
    RecordingPrinters printers;
};
