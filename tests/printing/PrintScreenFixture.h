// The print screen under test: two companies with employees and forms, the screen opened through
// its installed opener, printers whose jobs are recorded (the print engine's output) and hooks
// that run while a job prints, so a test can look at the work tables the template reads and at
// the pages themselves.
#pragma once
#include "TaxPrintFixture.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportTestSupport.h"
#include "app/Screens.h"
#include "employees/modDataList.h"
#include "printing/frmTaxPrint.h"
#include "printing/modReportRunners.h"
#include "platform/ui/Forms.h"
#include "platform/report/JobWatch.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QXmlStreamReader>
#include <functional>

class HookedPrinters : public RecordingPrinters {
public:
    int Print(const report::Layout& layout, const QString& printerName, int copies, const QString& jobName) override
    {
        if (whilePrinting)
            whilePrinting(jobName);
        if (pages)
            pages(layout);
        return RecordingPrinters::Print(layout, printerName, copies, jobName);
    }
    std::function<void(const QString& jobName)> whilePrinting;
    std::function<void(const report::Layout& layout)> pages;
};

class PrintScreen : public TaxPrintTest {
protected:
    void SetUp() override
    {
        TaxPrintTest::SetUp();
        saved_ = entryScreens();
        InstallTaxPrintScreen();
        gSelectedFormLink.clear();
        gSelectedForm.clear();
        gSelectedCompany.clear();
        AddCompany(1);
        AddCompany(2);
        Exec("UPDATE COMPANY SET NAME = 'Beta Works' WHERE COMPANYID = 2");
        // The stored company name keeps a double quote for its apostrophe.
        Exec("UPDATE COMPANY SET NAME = 'Acme\"s Bakery' WHERE COMPANYID = 1");
        Exec("UPDATE COMPANY SET OFFICECODE = 'P' || COMPANYID");
    }
    void TearDown() override
    {
        hooked.whilePrinting = nullptr;
        hooked.pages = nullptr;
        entryScreens() = saved_;
        TaxPrintTest::TearDown();
    }

    static void AddEmployee(long long persId, int companyId, const QString& first, const QString& last, const QString& ssn)
    {
        Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAMELIST, [1095B], [1095C]) "
                            "VALUES (?, ?, ?, ?, ?, ?, -1, -1)"),
             {persId, companyId, ssn, first, last, last + QStringLiteral(", ") + first});
    }
    // The company's 1095-C (or 1095-B) of the employee, finished and not printed, with the employer's
    // values the company's save puts into its forms and the employee's address the form needs.
    static void AddFinished(const QString& table, int companyId, long long persId, const QString& idClient,
                            const QString& corrected = QString())
    {
        Exec(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, CORRECTED, FINISHED, PRINTED, YEAR, "
                            "FEDERALID, P_STATE, P_POSTALCODE, R_ADDR, R_CITY, R_STATE, R_POSTALCODE) "
                            "VALUES (?, ?, ?, '234-56-7890', 'Ann', 'O\"Neil', ?, -1, 0, '', '20-1234567', 'NY', '12207', "
                            "'1 Elm St', 'Troy', 'NY', '12180')")
                 .arg(table),
             {companyId, persId, idClient, corrected});
        Exec(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT) VALUES (?, ?, ?)").arg(table + QLatin1Char('2')),
             {companyId, persId, idClient});
    }
    // Employees 5 and 6 of company 1, each with a printed 1095-C bearing the YEAR mark given.
    static void AddTwoPrinted1095C(const QString& year)
    {
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
        AddFinished("1095C", 1, 5, "1");
        AddFinished("1095C", 1, 6, "1");
        Exec("UPDATE [1095C] SET PRINTED = -1, YEAR = ?", {year});
    }
    static long long Printed(const QString& table, long long persId, const QString& idClient, int companyId = 1)
    {
        return Count(QStringLiteral("SELECT PRINTED FROM [%1] WHERE PERSID = ? AND ID_CLIENT = ? AND COMPFEDID = ?").arg(table),
                     {persId, idClient, companyId});
    }

    frmTaxPrint* Open()
    {
        entryScreens().showTaxPrint();
        testing_support::Settle();
        return ui::Forms::Find<frmTaxPrint>();
    }
    // Opens the screen and picks the company (by its list entry) and the form.
    frmTaxPrint* OpenWith(const QString& companyStart, const QString& form)
    {
        frmTaxPrint* f = Open();
        for (int i = 0; i < f->cboPayer->ListCount(); ++i)
            if (f->cboPayer->List(i).contains("   " + companyStart))
                testing_support::Pick(f->cboPayer, i);
        testing_support::Pick(f->cboTaxForm, form);
        return f;
    }
    // Blank paper, employee copy, landscape: the reminder box is answered.
    void ChooseLaserEmployeeLandscape(frmTaxPrint* f)
    {
        testing_support::Click(f->optLaser);
        testing_support::Click(f->optB);
        dialogs.ExpectMsgBox(testing_support::Containing("You selected to print in landscape orientation."), ui::vbOK,
                             "Printer Settings Reminder");
        testing_support::Click(f->optLandscape);
    }
    // The words of the printed pages, read back from their PDF.
    std::vector<report_testing::PdfWord> PrintedWords(const report::Layout& layout)
    {
        const QString pdf = folder.file(QStringLiteral("printed.pdf"));
        report::WritePdf(layout, pdf);
        return report_testing::PdfWords(pdf);
    }
    QString PrintedText(const report::Layout& layout)
    {
        QStringList words;
        for (const report_testing::PdfWord& w : PrintedWords(layout))
            words << w.text;
        return words.join(QLatin1Char(' '));
    }
    // The size of the first sheet of the printed pages, in points, as their PDF gives it.
    QSizeF PrintedSheet(const report::Layout& layout)
    {
        const QString pdf = folder.file(QStringLiteral("sheet.pdf"));
        report::WritePdf(layout, pdf);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        QXmlStreamReader xml(p.readAllStandardOutput());
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("page"))
                return QSizeF(xml.attributes().value(QLatin1String("width")).toDouble(),
                              xml.attributes().value(QLatin1String("height")).toDouble());
        ADD_FAILURE() << "no page in " << pdf.toStdString();
        return QSizeF();
    }
    // Lets the print jobs' watch run until every job it follows has ended or been given up (a
    // real server prints in its own time), then lets the screen settle.
    static void AwaitJobs()
    {
        const QDeadlineTimer deadline(60000);
        while (report::FollowedJobSets() > 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        testing_support::Settle();
    }
    // The screen looks again at the jobs it follows: opened anew on the company and form (the next
    // opening), or activated (a later look). Returns the screen as it then stands.
    frmTaxPrint* LookAgain(frmTaxPrint* f, bool reopen, const QString& company, const QString& form)
    {
        if (!reopen) {
            f->OnActivate();
            testing_support::Settle();
            return f;
        }
        f->Unload();
        f = OpenWith(company, form);
        AwaitJobs();
        return f;
    }
    static int EntryOf(ui::ListBox* list, long long persId, const QString& idClient)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (auto k = taxprint::RecipientKeyAt(list, i); k && k->persId == persId && k->idClient == idClient)
                return i;
        return -1;
    }

    HookedPrinters hooked;
    EntryScreens saved_;
};
