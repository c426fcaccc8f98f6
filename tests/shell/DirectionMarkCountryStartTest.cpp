// A database holding country codes made of writing-direction marks alone (pasted, in earlier
// versions, from a page of mixed writing direction) opens: the main window's first activation runs
// the upkeep and the address update over a company and an employee holding such a code, each
// mark in a process of its own so that a mark that ended the program fails alone.
#include "ShellTest.h"
#include "app/RunState.h"
#include "printing/TaxFormPrinter.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/RunApart.h"
#include "support/FaultyFiles.h"
#include "support/ValueCases.h"
#include "platform/ui/Events.h"

using namespace shell_test;

namespace {

class DirectionMarkStart : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([this] { ++ended; });
        gBackupDone = 0;
    }
    void TearDown() override
    {
        gBackupDone = -1;
        ShellTest::TearDown();
        gBackupDone = 0;
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
    }

    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
    int ended = 0;
};

// A code of marks alone is no code: the upkeep lays it out as it lays out a missing code (the
// country of the name, else the United States), and the address update lays out the forms by it.
TEST_F(DirectionMarkStart, TheProgramStartsOverACountryCodeOfDirectionMarksAlone)
{
    for (const QChar mark : value_cases::DirectionMarks()) {
        const QString code(mark);
        testing_support::ExpectRowEndsNormally("U+" + QString::number(mark.unicode(), 16).toUpper().toStdString(), [&] {
            OpenDatabase();
            Sql("UPDATE LogFile SET UpdateZipCode = ''");
            Sql("INSERT INTO COMPANY (COMPANYID, NAME, CITY, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME) "
                "VALUES (1, 'Acme', 'Ottawa', 'ON', 'K1A 0B1', ?, 'CANADA')",
                {code});
            Sql("INSERT INTO PERSON (COMPANYID, PERSID, LNAME, FNAME, STATE, ZIP, COUNTRYCODE, COUNTRYNAME) "
                "VALUES (1, 1, 'Lee', 'Ann', 'NY', '12207', ?, '')",
                {code + code});
            Sql("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_STATE, R_POSTALCODE) VALUES (1, 1, '1', 'NY', '12207')");
            gDatabase().CloseDB();
            dialogs.ExpectModal("frmProgress");
            frmMain* m = frmMainForm();
            m->Show();
            ui::DoEvents();
            dialogs.VerifyAndClear();
            EXPECT_EQ(ended, 0);
            EXPECT_EQ(m->Activated(), -1);
            EXPECT_EQ(Text("SELECT COUNTRYCODE || '|' || COUNTRYNAME FROM COMPANY"), "CA|CANADA");
            EXPECT_EQ(Text("SELECT COUNTRYCODE || '|' || COUNTRYNAME FROM PERSON"), "US|UNITED STATES");
            EXPECT_EQ(Text("SELECT P_STATE || '|' || P_POSTALCODE || '|' || R_STATE || '|' || R_POSTALCODE FROM [1095C]"),
                      "ON|CANADA K1A 0B1|NY|12207");
            EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "-1");
            EXPECT_EQ(Count("SQLErrors"), 0);
            const QString log = QString::fromUtf8(testing_support::FileBytes(folder->file("error.log")));
            EXPECT_FALSE(log.contains("kept as stored")) << log.toStdString();
        });
    }
}

} // namespace
