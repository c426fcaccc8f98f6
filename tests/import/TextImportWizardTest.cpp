// The "Text Import Wizard" page by page: the delimiters, the qualifier, a first row of field
// names and their fixes, Cancel, a 1095-C text file taken through the import screen to the same
// stored forms as its workbook, and a seeded, bounded run over damaged files.
#include "ImportScreenFixture.h"
#include "import/FrmImportTextFile.h"
#include "import/modImportDataFile.h"
#include "support/EngineCrashFile.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <random>

using namespace import_screen_test;
using testing_support::ClickCell;

namespace {

// The preview grid, row by row, cells joined by '|'.
QString Preview(const FrmImportTextFile* w)
{
    QStringList rows;
    for (int r = 0; r < w->flxPreview->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < w->flxPreview->Cols(); ++c)
            cells << w->flxPreview->TextMatrix(r, c);
        rows << cells.join('|');
    }
    return rows.join(';');
}

class TextWizard : public ImportScreen {
protected:
    // The wizard as the text route opens it, over the file and table given.
    FrmImportTextFile* Open(const QString& path, const QString& table = QStringLiteral("y151095C"))
    {
        gImportFilePath = path;
        gImportTableName = table;
        if (auto* old = ui::Forms::Find<FrmImportTextFile>())
            old->Unload();
        testing_support::Settle();
        FrmImportTextFile* w = FrmImportTextFileForm();
        testing_support::ShowForm(w);
        return w;
    }

    void Scratch()
    {
        db::TableLayout t;
        t.name = "Scratch";
        for (const char* f : {"F1", "F2", "F3", "F4", "F5", "F6"})
            t.text(QLatin1String(f), 20);
        Db().CreateTable(t);
    }
};

TEST_F(TextWizard, EachDelimiterSplitsThePreview)
{
    const struct {
        int option;
        const char* other;
        QByteArray bytes;
        const char* preview;
    } cases[] = {
        {0, "", "a\tb\tc\r\nd\t e \tf\r\n", "Field1|Field2|Field3;a|b|c;d|e|f"},
        {1, "", "a;b;c\r\nd;e\r\n", "Field1|Field2|Field3;a|b|c;d|e|"},
        {2, "", "a,\"b,c\",d\r\n1,2,3,4\r\n", "Field1|Field2|Field3|Field4;a|\"b|c\"|d;1|2|3|4"},
        {3, "", "a b  c\r\n", "Field1|Field2|Field3|Field4;a|b|c|"},   // the heading keeps the empty value
        {4, "|", "a|b\rc|d\r", "Field1|Field2;a|b;c|d"},
        {4, "::", "a::b::c\r\n", "Field1|Field2|Field3;a|b|c"},
        // Each line in its own encoding; UTF-16 behind its byte-order mark.
        {2, "", "Jos\xC3\xA9,x\r\nJos\xE9,y\r\n", "Field1|Field2;José|x;José|y"},
        {0, "", QByteArray("\xFF\xFE" "a\0\t\0\x8B\x73\r\0\n\0", 12), "Field1|Field2;a|王"},
        {0, "", QByteArray("\xFE\xFF" "\0a\0\t\x73\x8B\0\r\0\n", 12), "Field1|Field2;a|王"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        FrmImportTextFile* w = Open(WriteText("d.txt", c.bytes));
        ToFieldPage(w);
        Click(w->optDelimiter[static_cast<size_t>(c.option)]);
        if (c.option == 4)
            Type(w->txtOther, QString::fromLatin1(c.other));
        EXPECT_EQ(Preview(w), QString::fromUtf8(c.preview));
        EXPECT_TRUE(w->cmdFinish->Enabled());
    }
}

TEST_F(TextWizard, ThePreviewShowsAtMost27ColumnsAnd24Lines)
{
    QByteArray bytes;
    for (int line = 1; line <= 100; ++line) {
        QStringList values;
        for (int c = 1; c <= 30; ++c)
            values << QStringLiteral("v%1_%2").arg(line).arg(c);
        bytes += values.join(',').toLatin1() + "\r\n";
    }
    FrmImportTextFile* w = Open(WriteText("wide.txt", bytes));
    ToFieldPage(w);
    Click(w->optDelimiter[2]);
    EXPECT_EQ(w->flxPreview->Cols(), 27);
    EXPECT_EQ(w->flxPreview->Rows(), 1 + 24);
    EXPECT_EQ(w->flxPreview->TextMatrix(24, 26), "v24_27");
    Click(w->chkFirstRow);
    EXPECT_EQ(w->flxPreview->Rows(), 1 + 23);
    EXPECT_EQ(w->flxPreview->TextMatrix(0, 0), "v1_1");
    EXPECT_EQ(w->flxPreview->TextMatrix(1, 0), "v2_1");
}

// A value of a megabyte shows in the preview cut, as a short one would cost.
TEST_F(TextWizard, ALongValueIsPreviewedCut)
{
    FrmImportTextFile* w = Open(WriteText("long.txt", "a," + QByteArray(1 << 20, 'z') + "\r\n"));
    ToFieldPage(w);
    Click(w->optDelimiter[2]);
    EXPECT_EQ(w->flxPreview->TextMatrix(1, 0), "a");
    EXPECT_EQ(w->flxPreview->TextMatrix(1, 1), QString(import_staging::kShownCellChars, QLatin1Char('z')) + "...");
}

TEST_F(TextWizard, FirstRowNamesAreCheckedAndFixedOnProcess)
{
    Scratch();
    FrmImportTextFile* w = Open(WriteText("names.txt", "SSN,Name,SSN,E-mail,1st,First Name\r\n1,2,3,4,5,6\r\n"), "Scratch");
    ToFieldPage(w);
    Click(w->optDelimiter[2]);
    Click(w->chkFirstRow);
    EXPECT_EQ(Preview(w), "SSN|Name|SSN|E-mail|1st|First Name;1|2|3|4|5|6");
    Click(w->cmdNext);
    EXPECT_EQ(w->CurrentPage(), 3);
    EXPECT_EQ(w->lblHeader->Caption(), "Finished!");
    EXPECT_FALSE(w->cmdNext->Enabled());

    dialogs.ExpectMsgBox("Duplicate field name 'SSN'", ui::vbOK, "Text Import Wizard");
    Click(w->cmdFinish);
    EXPECT_EQ(w->CurrentPage(), 2);
    EXPECT_TRUE(w->cmdFinish->Enabled());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Scratch"), 0);

    // A name edited in the field box goes into the heading; it is checked as it stands.
    // Clicking a cell chooses its whole column.
    ClickCell(w->flxPreview, 1, 2);
    EXPECT_EQ(w->txtField->Text(), "SSN");
    EXPECT_EQ(w->flxPreview->Row(), 1);
    EXPECT_EQ(w->flxPreview->RowSel(), w->flxPreview->Rows() - 1);
    EXPECT_EQ(w->flxPreview->ColSel(), 2);
    w->txtField->SetText(QString());
    Type(w->txtField, "SSN2");
    EXPECT_EQ(w->flxPreview->TextMatrix(0, 2), "SSN2");
    dialogs.ExpectMsgBox("Invalid field name 'E-mail'", ui::vbOK, "Text Import Wizard");
    Click(w->cmdFinish);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Scratch"), 0);

    // A change of delimiter rebuilds the names; with the fix ticked Process mends them and loads.
    Click(w->optDelimiter[2]);
    Click(w->cmdNext);
    Click(w->chkFix);
    Click(w->cmdFinish);
    const QStringList names = w->ColumnNames();
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names[0], "SSN");
    EXPECT_TRUE(names[2].startsWith("SSN") && names[2].size() > 3) << names[2].toStdString();
    bool numeric = false;
    const double suffix = names[2].mid(3).toDouble(&numeric);
    EXPECT_TRUE(numeric && suffix >= 0 && suffix < 100) << names[2].toStdString();
    EXPECT_EQ(names.mid(3), QStringList({"Email", "Field5", "FirstName"}));
    EXPECT_EQ(Rows("SELECT F1, F2, F3, F4, F5, F6 FROM Scratch"), "1|2|3|4|5|6");
    EXPECT_EQ(w->lblPercent->Caption(), "100% Complete");
    EXPECT_FALSE(w->Visible());
}

// The column names that head the import templates (letters, digits and underscores) are field
// names of their staging tables; any other name with an underscore, or a template's name for
// another table, is refused by the rule as it stands.
TEST_F(TextWizard, TheTemplatesColumnNamesAreFieldNamesOfTheStagingTables)
{
    Scratch();
    const struct {
        const char* table;
        QByteArray bytes;
        const char* refused;   // the name refused; null: loaded
        const char* stored;
    } cases[] = {
        {"y151095C", "R_FNAME,R_MNAME,R_LNAME,R_SUFFIX\r\nAnn,q,Lee,Jr\r\n", nullptr, "Ann|Q|Lee|Jr"},
        {"y151095B", "r_fname,r_mname,r_lname,r_suffix,R_SSN,R_DOB\r\nAnn,q,Lee,Jr,301-22-3333,04/05/1970\r\n", nullptr,
         "Ann|Q|Lee|Jr|301-22-3333|04/05/1970"},
        {"y151095C", "R_FNAME,My_Name\r\nAnn,Lee\r\n", "My_Name", ""},
        {"y151095C", "R_FNAME,R_DOB\r\nAnn,04/05/1970\r\n", "R_DOB", ""},   // a 1095-B column
        {"Scratch", "R_FNAME,F2\r\nAnn,Lee\r\n", "R_FNAME", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        Db().Execute("DELETE FROM y151095C");
        Db().Execute("DELETE FROM y151095B");
        FrmImportTextFile* w = Open(WriteText("names.csv", c.bytes), QString::fromLatin1(c.table));
        ToFieldPage(w);
        Click(w->optDelimiter[2]);
        Click(w->chkFirstRow);
        if (c.refused)
            dialogs.ExpectMsgBox(QStringLiteral("Invalid field name '%1'").arg(QLatin1String(c.refused)), ui::vbOK, "Text Import Wizard");
        Click(w->cmdFinish);
        dialogs.VerifyAndClear();
        EXPECT_EQ(w->CurrentPage(), 2);
        EXPECT_EQ(w->Visible(), c.refused != nullptr);
        const bool formB = QLatin1String(c.table) == QLatin1String("y151095B");
        EXPECT_EQ(Rows(formB ? "SELECT R_FNAME, R_MNAME, R_LNAME, R_SUFFIX, R_SSN, R_DOB FROM y151095B"
                             : "SELECT R_FNAME, R_MNAME, R_LNAME, R_SUFFIX FROM y151095C"),
                  QString::fromLatin1(c.stored));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Scratch"), 0);
}

TEST_F(TextWizard, PagesButtonsCancelAndAMissingFile)
{
    const QString path = WriteText("p.txt", "a\tb\r\n");
    FrmImportTextFile* w = Open(path);
    EXPECT_EQ(w->CurrentPage(), 0);
    EXPECT_TRUE(w->cmdNext->Enabled());
    EXPECT_FALSE(w->cmdPrevious->Enabled());
    EXPECT_FALSE(w->cmdFinish->Enabled());
    EXPECT_EQ(w->txtName->Text(), "y151095C");
    EXPECT_EQ(w->DatabasePath(), gDatabase().GetDBName());
    Click(w->cmdNext);
    EXPECT_EQ(w->lblHeader->Caption(), "Choose a Data Source and Destination");
    EXPECT_EQ(w->txtFrom->Text(), ShortPathText(path));
    Click(w->cmdPrevious);
    EXPECT_EQ(w->CurrentPage(), 0);
    EXPECT_FALSE(w->picHeader->Visible());
    EXPECT_FALSE(w->cmdPrevious->Enabled());
    ToFieldPage(w);
    EXPECT_EQ(w->lblHeader->Caption(), "Specify Field Information");
    EXPECT_EQ(Preview(w), "Field1|Field2;a|b");

    // A file chosen on page 1 that is gone by the preview: the message, page 1, the path emptied.
    Click(w->cmdPrevious);
    dialogs.ExpectOpenFile(folder->file("vanished.txt"));
    Click(w->cmdFrom);
    EXPECT_FALSE(w->cmdNext->Enabled());
    w->cmdNext->SetEnabled(true);   // as the box left it before the change
    dialogs.ExpectMsgBox("Bad file name!", ui::vbOK, "Error:");
    Click(w->cmdNext);
    EXPECT_EQ(w->CurrentPage(), 1);
    EXPECT_EQ(w->txtFrom->Text(), "");

    dialogs.ExpectMsgBox("Would you like to cancel the Text Import Wizard?", ui::vbNo, "Text Import Wizard");
    Click(w->cmdCancel);
    EXPECT_TRUE(ui::Forms::IsLoaded<FrmImportTextFile>());
    dialogs.ExpectMsgBox("Would you like to cancel the Text Import Wizard?", ui::vbYes, "Text Import Wizard");
    Click(w->cmdCancel);
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<FrmImportTextFile>());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 0);
}

// Another database chosen as the destination whose schema crashes the database engine: read
// first by the program's checker in a process of its own, it is refused by name, nothing is
// imported and the wizard stays open for another choice.
TEST_F(TextWizard, ADestinationThatCrashesTheEngineIsRefusedByName)
{
    const QString path = WriteText("p.txt", "a\tb\r\n");
    const QString crafted = folder->file("other.mdb");
    ASSERT_TRUE(testing_support::CopyDeliveredDatabase(crafted));
    testing_support::AddCreateAsSelectRow(crafted, QString::fromLatin1(kDatabasePassword));
    FrmImportTextFile* w = Open(path);
    Click(w->cmdNext);
    ASSERT_EQ(w->CurrentPage(), 1);
    dialogs.ExpectOpenFile(crafted);
    Click(w->cmdTo);
    EXPECT_EQ(w->DatabasePath(), crafted);
    Click(w->cmdNext);
    ASSERT_EQ(w->CurrentPage(), 2);
    dialogs.ExpectMsgBox(testing_support::Containing("The file " + crafted + " could not be read: the database engine "), ui::vbOK, "Error:");
    Click(w->cmdFinish);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(dialogs.Shown().back().text.endsWith("\r\nNothing was imported.")) << dialogs.Shown().back().text.toStdString();
    EXPECT_TRUE(ui::Forms::IsLoaded<FrmImportTextFile>());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 0);
}

// The values of one form row in the staging table's order, each in double quotes.
QByteArray Line(const std::vector<import_staging::StagingColumn>& columns, const std::map<QString, QString>& values)
{
    return QuotedLine(columns, values).toLatin1() + "\r\n";
}

QByteArray Line1095C(const std::map<QString, QString>& values) { return Line(import_staging::Columns1095C(), values); }

TEST_F(TextWizard, A1095CTextFileEndsWithTheSameStoredFormsAsItsWorkbook)
{
    const std::vector<std::map<QString, QString>> rows = {
        {{"R_FNAME", "Ann"}, {"R_LNAME", "O'Neil"}, {"R_SSN", "301-22-3333"}, {"R_ADDR", "12 Oak Rd, Unit 4"}, {"R_CITY", "Springfield"},
         {"R_STATE", "IL"}, {"R_POSTALCODE", "2134"}, {"CODE_14_ALL", "1E"}, {"AMT_15_ALL", "95.5"}},
        {{"R_FNAME", "Bob"}, {"R_MNAME", "q"}, {"R_LNAME", "Ray"}, {"R_SSN", "102-33-4444"}, {"R_ADDR", "9 Elm St"}, {"R_CITY", "Chicago"},
         {"R_STATE", "IL"}, {"R_POSTALCODE", "60601"}, {"CODE_14_ALL", "1A"},
         {"PART3_COVERAGE", "T"}, {"PART3_17A", "Kid O'Ray"}, {"PART3_17B", "102-33-5555"}, {"PART3_17D", "T"}},
        // Code 1E needs the employee's share: listed and left out on both roads.
        {{"R_FNAME", "Cy"}, {"R_LNAME", "Doe"}, {"R_SSN", "203-44-5555"}, {"CODE_14_ALL", "1E"}},
    };
    QByteArray text;
    for (const auto& r : rows)
        text += Line1095C(r);
    const QString textPath = WriteText("forms.txt", text);
    const QString stored = QStringLiteral(
        "SELECT PERSID, ID_CLIENT, R_FNAME, R_MNAME, R_LNAME, R_SSN, R_ADDR, R_CITY, R_STATE, R_POSTALCODE, CODE_14_ALL, AMT_15_ALL, "
        "PART3_COVERAGE, PART3_17A, PART3_17B, PART3_17D, quote(R_SUFFIX), quote(CODE_16_ALL), P_NAME, FEDERALID FROM [1095C] WHERE COMPFEDID = 7 ORDER BY PERSID");

    Choose(CompanyEntry(0), "1095-C", "3");
    Click(screen->optASCII);
    dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1, "Import Data");
    dialogs.ExpectOpenFile(textPath);
    dialogs.ExpectModal("FrmImportTextFile", [this](ui::Form& form) {
        auto* w = static_cast<FrmImportTextFile*>(&form);
        testing_support::SaveScreenshot(w, "FrmImportTextFile_page0");
        Click(w->cmdNext);
        testing_support::SaveScreenshot(w, "FrmImportTextFile_page1");
        Click(w->cmdNext);
        Click(w->optDelimiter[2]);
        testing_support::Pick(w->cboQualifier, "\"");
        EXPECT_EQ(w->flxPreview->TextMatrix(1, 5), "\"12 Oak Rd");   // the preview splits without the qualifier
        testing_support::SaveScreenshot(w, "FrmImportTextFile_page2");
        Click(w->cmdNext);
        testing_support::SaveScreenshot(w, "FrmImportTextFile_page3");
        dialogs.ExpectMsgBox(testing_support::Containing("There were errors found during the import process."), ui::vbOK, "Errors Found");
        Click(w->cmdFinish);
    });
    Click(screen->cmdImport);
    EXPECT_EQ(screen->SSPanel->Caption(), "1095C tax file is imported.");
    EXPECT_EQ(Rows("SELECT SSN, FILETYPE FROM TempPayeeErr WHERE CompanyID = 7"), "203-44-5555|1095-C");
    const QString byText = Rows(stored);
    EXPECT_TRUE(byText.contains("12 Oak Rd, Unit 4") || byText.contains("12 Oak Rd Unit 4")) << byText.toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456"), 1);
    // The text road leaves the committed rows staged until the next import of the form.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C WHERE COMPFEDID = 7"), 2);

    // The same rows through the workbook, over the same company.
    const QString workbook = Workbook1095C(rows);
    Click(screen->optSpreadsheet);
    screen->txtExcelRecord->SetText("3");
    dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1, "Import Data");
    dialogs.ExpectOpenFile(workbook);
    dialogs.ExpectMsgBox(testing_support::Containing("There were errors found during the import process."), ui::vbOK, "Errors Found");
    Click(screen->cmdImport);
    EXPECT_EQ(screen->SSPanel->Caption(), " 1095-C tax file is imported.");
    EXPECT_EQ(Rows(stored), byText);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 7"), 3);
}

TEST_F(TextWizard, A1095BTextFileEndsWithTheSameStoredFormsAsItsWorkbook)
{
    const std::vector<std::map<QString, QString>> rows = {
        {{"R_FNAME", "Ann"}, {"R_MNAME", "q"}, {"R_LNAME", "O'Neil"}, {"R_SSN", "301-22-3333"}, {"R_ADDR", "12 Oak Rd, Unit 4"},
         {"R_CITY", "Springfield"}, {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"}, {"POLICY_ORIGIN", "B"}, {"EMPLOYERNAME", "Kid's Employer"}, {"PART4_23A", "Ann O'Neil"}, {"PART4_23B", "301-22-3333"},
         {"PART4_23D", "T"}},
    };
    const QString stored = QStringLiteral("SELECT PERSID, R_FNAME, R_MNAME, R_LNAME, R_SSN, R_ADDR, POLICY_ORIGIN, EMPLOYERNAME, PART4_23A, "
                                          "PART4_23B, PART4_23D, quote(R_SUFFIX), P_NAME FROM [1095B] WHERE COMPFEDID = 7 ORDER BY PERSID");
    ImportText(WriteText("b.txt", Line(import_staging::Columns1095B(), rows[0])), {}, QStringLiteral("1095-B"));
    EXPECT_EQ(screen->SSPanel->Caption(), "1095B tax file is imported.");
    const QString byText = Rows(stored);
    EXPECT_TRUE(byText.contains("|Q|O\"Neil|") && byText.contains("Ann O\"Neil")) << byText.toStdString();

    Click(screen->optSpreadsheet);
    dialogs.ExpectMessageBoxEx(testing_support::Containing("You are about to import a list of tax data of 1095-B"), 1, "Import Data");
    dialogs.ExpectOpenFile(Workbook1095C(rows, true));
    Click(screen->cmdImport);
    EXPECT_EQ(screen->SSPanel->Caption(), " 1095-B tax file is imported.");
    EXPECT_EQ(Rows(stored), byText);
}

TEST_F(TextWizard, ACheckThatFailsAfterTheLoadStoresNothingAndEmptiesTheStaging)
{
    const QString textPath =
        WriteText("f.txt", Line1095C(WithAddress({{"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SSN", "301-22-3333"}, {"CODE_14_ALL", "1A"}})));
    Db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON [1095C2] BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const QString before = Rows("SELECT COMPFEDID, PERSID, ID_CLIENT FROM [1095C] ORDER BY rowid");
    ImportText(textPath, [this] {
        dialogs.ExpectMsgBox(testing_support::Containing("Nothing of this import was stored"), ui::vbOK, "Import Data");
    });
    EXPECT_EQ(Rows("SELECT COMPFEDID, PERSID, ID_CLIENT FROM [1095C] ORDER BY rowid"), before);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 0);
    EXPECT_EQ(screen->SSPanel->Caption(), "1095C tax file is not imported.");
}

TEST_F(TextWizard, WhatTheLoadCannotStoreWholeListsItsRowAndTheStatusCountsDroppedRows)
{
    // A suffix longer than its column, values past the template's last column (after COMPFEDID),
    // and a line whose row the table refuses.
    QByteArray text = Line1095C({{"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SUFFIX", "Jr.II"}, {"R_SSN", "301-22-3333"}});
    text.insert(text.size() - 2, ",7,\"extra\"");
    text += Line1095C({{"R_FNAME", "bad"}, {"R_LNAME", "Row"}, {"R_SSN", "302-22-3333"}});
    Db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON y151095C WHEN NEW.R_FNAME = 'bad' BEGIN SELECT RAISE(ABORT, 'no'); END");
    const QString before = Rows("SELECT * FROM [1095C] ORDER BY rowid");
    ImportText(WriteText("lost.txt", text), [this] {
        dialogs.ExpectMsgBox(testing_support::Containing("There were errors found during the import process."), ui::vbOK, "Errors Found");
    });
    EXPECT_EQ(screen->SSPanel->Caption(), "1095C tax file is not imported. Rows dropped: 1.");
    EXPECT_EQ(Rows("SELECT SSN, FirstName, LastName, NOTES FROM TempPayeeErr WHERE CompanyID = 7 ORDER BY NOTES"),
              "301-22-3333|Ann|Lee|The line has more values than the template has columns;"
              "301-22-3333|Ann|Lee|The R_SUFFIX is longer than 3 characters");
    // Nothing was left to replace the stored forms with: Overwrite deleted none.
    EXPECT_EQ(Rows("SELECT * FROM [1095C] ORDER BY rowid"), before);
    // The template stays chosen: the next import goes on with it.
    EXPECT_EQ(screen->cboTaxForm->Text(), "1095-C");
}

// Damaged files of every kind, seeded and bounded: each ends with a message or a load, and the
// program goes on under the sanitizers.
// An empty file chosen in the wizard is said to be empty once as its field page opens, and once
// more only when the user previews it again.
TEST_F(TextWizard, AnEmptyFileIsSaidOncePerPreview)
{
    FrmImportTextFile* w = Open(WriteText("empty.txt", QByteArray()));
    dialogs.ExpectMsgBox("The file is empty.", ui::vbOK, "Error:");
    ToFieldPage(w);
    dialogs.VerifyAndClear();
    dialogs.ExpectMsgBox("The file is empty.", ui::vbOK, "Error:");
    Click(w->optDelimiter[2]);
    dialogs.VerifyAndClear();
}

TEST_F(TextWizard, DamagedFilesGiveAMessageOrALoadNeverACrash)
{
    dialogs.SetLenient(true);
    Choose(CompanyEntry(0), "1095-C", "1");
    std::mt19937 random(20151095u);
    auto bytes = [&random](int n, int lo, int hi) {
        std::uniform_int_distribution<int> pick(lo, hi);
        QByteArray b(n, '\0');
        for (char& c : b)
            c = static_cast<char>(pick(random));
        return b;
    };
    std::uniform_int_distribution<int> size(1, 4000);
    const std::function<QByteArray()> kinds[] = {
        [&] { return bytes(size(random), 0, 255); },                                     // binary
        [&] { return QByteArray(size(random), '\0') + "\r\n" + bytes(50, 0, 255); },      // NULs
        [&] { return bytes(size(random) * 10, 32, 126).replace('\r', 'x'); },             // no line ends
        [&] { return QByteArray("a,").repeated(10000) + "\r\nb\r\n"; },                    // 10,000 columns
        [&] { return QByteArray("\"Ann,Lee,\"\"301-22-3333,\"x\r\n\"open\r\n"); },         // unclosed quotes
        [&] { return QByteArray(300000, 'z') + "," + QByteArray(100000, ',') + "\r\n"; },  // very long lines
        [&] { return QByteArray(); },                                                     // empty
        [&] { return QByteArray("\r\n\r\n\r\n"); },                                       // empty lines only
    };
    int run = 0;
    for (int round = 0; round < 2; ++round) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(run);
            const QString path = WriteText(QStringLiteral("damaged%1.txt").arg(run++), kind());
            Db().Execute("DELETE FROM y151095C");
            screen->SSPanel->SetCaption(QString());
            const size_t shownBefore = dialogs.Shown().size();
            FrmImportTextFile* w = Open(path);
            Click(w->cmdNext);
            Click(w->cmdNext);
            if (w->CurrentPage() == 2) {
                Click(w->optDelimiter[static_cast<size_t>(run % 4)]);
                testing_support::Pick(w->cboQualifier, run % 2 ? "\"" : "{none}");
                w->cmdFinish->SetEnabled(true);
                Click(w->cmdFinish);
            }
            const bool loaded = screen->SSPanel->Caption().startsWith("1095C tax file is");
            EXPECT_TRUE(loaded || dialogs.Shown().size() > shownBefore) << screen->SSPanel->Caption().toStdString();
        }
    }
}

} // namespace
