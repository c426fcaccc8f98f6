// "Import Data" shown over a program folder with the delivered database and two companies, each
// with a stored 1095-C, its continuation page, transmittal and ControlID row; helpers that write
// form workbooks and choose a company, template and record count as the user does.
#pragma once
#include "ImportFixture.h"
#include "data/DBObj.h"
#include "import/FrmImportTextFile.h"
#include "import/StagingCopy.h"
#include "import/frmDataImportPrep.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/Drivers.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <gtest/gtest.h>

namespace import_screen_test {

using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

using import_fixture::Count;
using import_fixture::Db;
using import_fixture::Rows;
using import_fixture::StoredTables;

inline const QString kOverwrite = QStringLiteral("You are about to import a list of tax data of 1095-C for this company?");

// One line of a text file in the staging columns' order, every value in double quotes; without its
// line end.
inline QString QuotedLine(const std::vector<import_staging::StagingColumn>& columns, const std::map<QString, QString>& values)
{
    QStringList out;
    for (const auto& c : columns) {
        const auto found = values.find(c.name);
        QString v = found == values.end() ? QString() : found->second;
        out << QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    return out.join(QLatin1Char(','));
}

// A recipient's row with the address the screens require, where the row gives none of its own.
inline std::map<QString, QString> WithAddress(std::map<QString, QString> row)
{
    for (const auto& [column, value] : std::map<QString, QString>{
             {"R_ADDR", "1 Oak Rd"}, {"R_CITY", "Springfield"}, {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"}})
        row.emplace(column, value);
    return row;
}

class ImportScreen : public import_fixture::ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME, NAME2, COMP_ID, ADDRESS1, CITY, STATE, ZIP) "
                     "VALUES (7, 'Acme Tools', '', '12-3456789', '1 Main St', 'Springfield', 'IL', '62701')");
        Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME, NAME2, COMP_ID) VALUES (123456, 'Zeta \"s Shop', '', '98-7654321')");
        // A stored form of each company, with its page and transmittal.
        for (const char* id : {"7", "123456"}) {
            Db().Execute(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME) VALUES (1, %1, '999-00-0001', 'Old', 'Timer')").arg(id));
            Db().Execute(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_SSN) VALUES (%1, 1, '1', '999-00-0001')").arg(id));
            Db().Execute(QStringLiteral("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (%1, 1, '1')").arg(id));
            Db().Execute(QStringLiteral("INSERT INTO [1094C] (COMPFEDID, CORRECTED) VALUES (%1, '')").arg(id));
            Db().Execute(QStringLiteral("INSERT INTO ControlID (COMPANYID, PERSID, TaxForm) VALUES (%1, 1, '1095C')").arg(id));
        }
        screen = frmDataImportPrepForm();
        testing_support::ShowForm(screen);
    }

    // A "y151095C" (or "y151095B") workbook: one form per row from row 10, by the staging columns' places.
    QString Workbook1095C(const std::vector<std::map<QString, QString>>& rows, bool formB = false)
    {
        const QString path = folder->file(QStringLiteral("forms.xlsx"));
        wb::WorkbookWriter out(path);
        const int sheet = out.AddSheet(formB ? QStringLiteral("y151095B") : QStringLiteral("y151095C"));
        std::map<QString, int> place;
        for (const auto& c : formB ? import_staging::Columns1095B() : import_staging::Columns1095C())
            if (c.sheetColumn > 0) {
                place[c.name] = c.sheetColumn;
                out.WriteString(sheet, 1, c.sheetColumn, c.name);
            }
        int row = 10;
        for (const auto& values : rows) {
            for (const auto& [column, text] : values)
                out.WriteString(sheet, row, place.at(column), text);
            ++row;
        }
        EXPECT_TRUE(out.Close());
        return path;
    }

    // Company and template chosen, the record count typed.
    void Choose(const QString& company, const QString& form, const QString& records)
    {
        Pick(screen->cboCompany, company);
        if (form != QLatin1String("Employees List"))
            dialogs.ExpectMsgBox(testing_support::Containing("a maximum of 6 covered individuals"), ui::vbOK, form + " Import Notice");
        Pick(screen->cboTaxForm, form);
        Type(screen->txtExcelRecord, records);
    }

    QString CompanyEntry(int index) { return screen->cboCompany->List(index); }

    QString WriteText(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder->file(name);
        testing_support::WriteFile(path, bytes);
        return path;
    }

    // Next from the wizard's welcome to the field page, which previews the file split by tabs.
    static void ToFieldPage(FrmImportTextFile* w)
    {
        Click(w->cmdNext);
        ASSERT_EQ(w->CurrentPage(), 1);
        Click(w->cmdNext);
        ASSERT_EQ(w->CurrentPage(), 2);
    }

    // The text route from the import screen over the first company's forms: Overwrite, the
    // file, the wizard split by commas with the double-quote qualifier, Process.
    // answer: 1 Overwrite, 2 Add.
    void ImportText(const QString& path, const std::function<void()>& beforeProcess = {}, const QString& form = QStringLiteral("1095-C"),
                    const QString& records = QStringLiteral("1"), int answer = 1)
    {
        Choose(CompanyEntry(0), form, records);
        Click(screen->optASCII);
        dialogs.ExpectMessageBoxEx(testing_support::Containing(QStringLiteral("You are about to import a list of tax data of ") + form), answer);
        dialogs.ExpectOpenFile(path);
        dialogs.ExpectModal("FrmImportTextFile", [beforeProcess](ui::Form& form) {
            auto* w = static_cast<FrmImportTextFile*>(&form);
            ToFieldPage(w);
            Click(w->optDelimiter[2]);
            testing_support::Pick(w->cboQualifier, "\"");
            if (beforeProcess)
                beforeProcess();
            Click(w->cmdFinish);
        });
        Click(screen->cmdImport);
    }

    // A one-row 1095-C workbook imported over the first company with Overwrite, stopped with a
    // message containing why: the staging table is empty again and the panel says so.
    void ImportRefused(const QString& path, const QString& why)
    {
        Choose(CompanyEntry(0), "1095-C", "1");
        dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1);
        dialogs.ExpectOpenFile(path);
        dialogs.ExpectMsgBox(testing_support::Containing(why), ui::vbOK, "Import Data");
        Click(screen->cmdImport);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 0);
        EXPECT_EQ(screen->SSPanel->Caption(), " 1095-C tax file is not imported.");
    }

    frmDataImportPrep* screen = nullptr;
};

} // namespace import_screen_test
