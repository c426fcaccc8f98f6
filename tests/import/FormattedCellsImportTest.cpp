// What a cell shows is what the workbook routes store: a ZIP code and a phone number kept as
// numbers under the conditional formats spreadsheets offer for them, in workbooks four programs
// saved, reach the employee and the 1095-C as shown; and white space around a name (a
// non-breaking space a copied cell brings) is trimmed alike by the employee list and the 1095-C
// workbook.
#include "ImportScreenFixture.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include <QDir>
#include <gtest/gtest.h>

using testing_support::Click;
using testing_support::Type;

using namespace import_screen_test;

namespace {

// The workbooks of tests/platform/workbook/fixtures/make_section_fixtures.py: the same cells saved
// by the spreadsheet program, gnumeric, openpyxl and xlsxwriter. Their employee list and their
// 1095-C sheet hold Ann (ZIP 21341234, phone 6145550100) and Bob (ZIP 2134, phone 6175550100).
const char* const kSavedBy[] = {"lo_sections.xlsx", "lo_sections.xls", "gn_sections.xlsx",
                                "gn_sections.xls",  "op_sections.xlsx", "xw_sections.xlsx"};

QString Saved(const char* name)
{
    return QDir::cleanPath(QStringLiteral(FILARION_SOURCE_RESOURCES) + QStringLiteral("/../tests/platform/workbook/fixtures/") +
                           QLatin1String(name));
}

TEST_F(ImportScreen, AZipAndPhoneKeptAsNumbersReachTheEmployeeListAsShown)
{
    Choose(CompanyEntry(0), "Employees List", "2");
    for (const char* file : kSavedBy) {
        SCOPED_TRACE(file);
        if (screen->txtExcelRecord->Text().isEmpty())
            Type(screen->txtExcelRecord, "2");
        dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 1, "Import Data");
        dialogs.ExpectOpenFile(Saved(file));
        Click(screen->cmdImport);
        EXPECT_EQ(screen->SSPanel->Caption(), "Employee List Imported.  Original: 2   //   Errors: 0   //   Imported: 2");
        EXPECT_EQ(Rows("SELECT SSN, FNAME, ZIP, PHONE FROM PERSON WHERE COMPANYID = 7 ORDER BY SSN"),
                  "301-22-3333|Ann|02134-1234|(614) 555-0100;302-22-3333|Bob|02134|(617) 555-0100");
    }
}

TEST_F(ImportScreen, AZipKeptAsANumberReachesTheEmployeeAndThe1095CAsShown)
{
    Choose(CompanyEntry(0), "1095-C", "2");
    for (const char* file : kSavedBy) {
        SCOPED_TRACE(file);
        if (screen->txtExcelRecord->Text().isEmpty())
            Type(screen->txtExcelRecord, "2");
        dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1, "Import Data");
        dialogs.ExpectOpenFile(Saved(file));
        Click(screen->cmdImport);
        ASSERT_EQ(screen->SSPanel->Caption(), " 1095-C tax file is imported.") << Rows("SELECT SSN, NOTES FROM TempPayeeErr").toStdString();
        EXPECT_EQ(Rows("SELECT SSN, ZIP FROM PERSON WHERE COMPANYID = 7 AND SSN LIKE '30%' ORDER BY SSN"),
                  "301-22-3333|02134-1234;302-22-3333|02134");
        EXPECT_EQ(Rows("SELECT R_SSN, R_POSTALCODE FROM [1095C] WHERE COMPFEDID = 7 ORDER BY R_SSN"),
                  "301-22-3333|02134-1234;302-22-3333|02134");
    }
}

// The employee list first, then a 1095-C workbook of the same employee: both store the trimmed
// values, so the form finds its employee and no second one is made.
TEST_F(ImportScreen, WhiteSpaceAroundNamesIsTrimmedAlikeByTheEmployeeListAndThe1095C)
{
    const QString nbsp(QChar(0x00A0));
    const QString jose = QString::fromUtf8("Jos\u00e9");
    const QString list = folder->file(QStringLiteral("employees.xlsx"));
    {
        wb::WorkbookWriter out(list);
        const int sheet = out.AddSheet(QStringLiteral("RecipientList"));
        const QStringList row = {"301-22-3333" + nbsp, jose + nbsp, nbsp + "Q", nbsp + "Lee ", "", "", "1 Oak Rd" + nbsp, "",
                                 "Springfield" + nbsp, "IL", "2134" + nbsp};
        for (int c = 0; c < row.size(); ++c)
            out.WriteString(sheet, 2, c + 1, row[c]);
        ASSERT_TRUE(out.Close());
    }
    Choose(CompanyEntry(0), "Employees List", "1");
    dialogs.ExpectMessageBoxEx(testing_support::Containing("import a list of employees"), 1, "Import Data");
    dialogs.ExpectOpenFile(list);
    Click(screen->cmdImport);
    ASSERT_EQ(screen->SSPanel->Caption(), "Employee List Imported.  Original: 1   //   Errors: 0   //   Imported: 1") << Rows("SELECT SSN, NOTES FROM TempPayeeErr").toStdString();
    const QString stored = "301-22-3333|" + jose + "|Q|Lee|1 Oak Rd|Springfield|02134";
    EXPECT_EQ(Rows("SELECT SSN, FNAME, MNAME, LNAME, ADDRESS1, CITY, ZIP FROM PERSON WHERE COMPANYID = 7"), stored);
    EXPECT_EQ(Rows("SELECT NAMELIST FROM PERSON WHERE COMPANYID = 7"), "301-22-3333   Lee, " + jose + " Q");

    const QString forms = Workbook1095C({WithAddress({{"R_FNAME", jose + nbsp}, {"R_MNAME", "Q"}, {"R_LNAME", nbsp + "Lee "},
                                                      {"R_SSN", "301-22-3333"}, {"R_ADDR", "1 Oak Rd" + nbsp},
                                                      {"R_CITY", "Springfield" + nbsp}, {"R_POSTALCODE", "2134" + nbsp},
                                                      {"CODE_14_ALL", "1A"}})});
    Choose(CompanyEntry(0), "1095-C", "1");
    dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1, "Import Data");
    dialogs.ExpectOpenFile(forms);
    Click(screen->cmdImport);
    ASSERT_EQ(screen->SSPanel->Caption(), " 1095-C tax file is imported.") << Rows("SELECT SSN, NOTES FROM TempPayeeErr").toStdString();
    EXPECT_EQ(Rows("SELECT SSN, FNAME, MNAME, LNAME, ADDRESS1, CITY, ZIP FROM PERSON WHERE COMPANYID = 7"), stored);
    EXPECT_EQ(Rows("SELECT R_SSN, R_FNAME, R_LNAME, R_ADDR, R_CITY, R_POSTALCODE FROM [1095C] WHERE COMPFEDID = 7"),
              "301-22-3333|" + jose + "|Lee|1 Oak Rd|Springfield|02134");
}

} // namespace
