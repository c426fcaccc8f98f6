// Deriving, creating, refreshing and deleting the transmittal records of Forms 1094-C and 1094-B.
#include "TransmittalFixture.h"

using namespace transmittal_test;

namespace {

class TransmittalRecords : public TransmittalTest {
protected:
    void SetUp() override
    {
        TransmittalTest::SetUp();
        // ACME (US): three counting uncorrected forms, one counting corrected form, and forms that
        // count nowhere: CORRECTED without a value, not finished, not form number 1.
        AddCompany(1, "ACME");
        for (int p = 1; p <= 7; ++p)
            AddEmployee(1, p, QString("111-22-000%1").arg(p), "E", "W");
        AddForm("1095C", 1, 1, true);
        AddForm("1095C", 1, 2, true);
        AddForm("1095C", 1, 3, true);
        AddForm("1095C", 1, 4, true, "X");
        AddForm("1095C", 1, 5, true, db::Value());
        AddForm("1095C", 1, 6, false);
        AddForm("1095C", 1, 7, true, QString(), "2");
        AddForm("1095B", 1, 1, true);
        AddForm("1095B", 1, 2, true, "X");
        AddForm("1095B", 1, 3, false);
        // MAPLE (Canada): one form of each kind.
        AddCompany(2, "MAPLE", "LTD", "CANADA", "ON", "K1A 0B1");
        AddEmployee(2, 1, "222-33-0001", "A", "B");
        AddForm("1095C", 2, 1, true);
        AddForm("1095B", 2, 1, true);
    }
};

TEST_F(TransmittalRecords, DerivesEachRecordFromTheCompanyAndItsCountingForms)
{
    struct Case {
        const char* what;
        QString table;      // [1094C] or [1094B]
        int company;
        QString corrected;  // the 1094-C row's kind
        QString column;
        QString expected;
    };
    const Case cases[] = {
        {"uncorrected forms counted", "[1094C]", 1, "", "TOTAL1095C", "3"},
        {"line 20 takes the count", "[1094C]", 1, "", "BOX20", "3"},
        {"corrected forms counted apart", "[1094C]", 1, "X", "TOTAL1095C", "1"},
        {"a name without a second line stored trimmed", "[1094C]", 1, "", "P_NAME", "ACME"},
        {"name and its second line joined by a blank", "[1094C]", 2, "", "P_NAME", "MAPLE LTD"},
        {"street lines joined", "[1094C]", 1, "", "P_ADDRLN1", "1 Main St Suite 2"},
        {"a US filer keeps state", "[1094C]", 1, "", "P_STATE", "NY"},
        {"a US filer keeps ZIP", "[1094C]", 1, "", "P_POSTALCODE", "12207"},
        {"contact", "[1094C]", 1, "", "P_CONTACT", "PAT LEE"},
        {"scratch columns left empty", "[1094C]", 1, "", "GOV_STATE || GOV_CITY || GOV_POSTALCODE", ""},
        {"a foreign filer's province as state", "[1094C]", 2, "", "P_STATE", "ON"},
        {"a foreign filer's country and postal code", "[1094C]", 2, "", "P_POSTALCODE", "CANADA K1A 0B1"},
        {"1094-B counts corrected and uncorrected", "[1094B]", 1, "", "totCount", "2"},
        {"1094-B keeps the name lines apart", "[1094B]", 2, "", "P_NAME || '|' || P_NAME2", "MAPLE|LTD"},
        {"1094-B keeps state and ZIP whatever the country", "[1094B]", 2, "", "P_STATE || ' ' || P_POSTALCODE", "NY 12207"},
    };
    for (int company : {1, 2}) {
        ListWithKey(QString::number(company));
        ASSERT_TRUE(Build1094C());
        ASSERT_TRUE(Build1094CCorrected());
        ASSERT_TRUE(Build1094B());
    }
    for (const Case& c : cases) {
        const QString where = c.table == "[1094C]" ? " WHERE COMPFEDID = ? AND CORRECTED = ?" : " WHERE COMPFEDID = ?";
        std::vector<db::Value> params{c.company};
        if (c.table == "[1094C]")
            params.push_back(c.corrected);
        EXPECT_EQ(Scalar("SELECT " + c.column + " FROM " + c.table + where, params).toString(), c.expected) << c.what;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = 1"), 2) << "one row per kind";
    EXPECT_EQ(Rows1094C(2, "X"), 0) << "no corrected forms, no corrected row";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Temp1094C"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Temp1094B"), 0);
}

// A filer in a territory of the United States is one in the United States: the 1094-C and the
// 1094-B take its state (the territory's code where the company has none) and its ZIP code (the
// postal code it was kept with as an address abroad, where it has none), never the foreign layout.
TEST_F(TransmittalRecords, AFilerInATerritoryHasAStateAndAZipCode)
{
    const struct {
        const char* country;
        const char* state;
        const char* zip;
        const char* province;
        const char* postal;
        const char* filed;   // P_STATE|P_POSTALCODE of both transmittals
    } cases[] = {
        {"PUERTO RICO", "PR", "00901", "", "", "PR|00901"},
        {"GUAM", "", "96910", "", "", "GU|96910"},
        {"PUERTO RICO", "", "", "San Juan", "00901", "PR|00901"},
    };
    int id = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.state + " " + c.zip + " " + c.postal);
        AddCompany(id, "ISLA", "", c.country, c.province, c.postal);
        Db().Execute("UPDATE COMPANY SET STATE = ?, ZIP = ? WHERE COMPANYID = ?", {QString(c.state), QString(c.zip), id});
        AddEmployee(id, 1, "333-44-0001", "A", "B");
        AddForm("1095C", id, 1, true);
        AddForm("1095B", id, 1, true);
        ListWithKey(QString::number(id));
        ASSERT_TRUE(Build1094C());
        ASSERT_TRUE(Build1094B());
        for (const char* table : {"[1094C]", "[1094B]"})
            EXPECT_EQ(Scalar(QString("SELECT P_STATE || '|' || P_POSTALCODE FROM %1 WHERE COMPFEDID = ?").arg(table), {id}).toString(),
                      c.filed)
                << table;
        ++id;
    }
}

// A filer's EIN, state or ZIP code that holds nothing printed (marks of the writing direction,
// zero-width spaces alone, as an older version stored what was pasted) is not given: both
// transmittals hold it empty, as they would an empty one, never the marks as if they were a value.
// A value beside it is taken as it stands.
TEST_F(TransmittalRecords, AFilersValueOfUnprintedMarksAloneIsHeldEmpty)
{
    const struct {
        const char* column;   // COMPANY's
        const char* filed;    // the transmittals'
        QString value;
    } cases[] = {
        {"COMP_ID", "FEDERALID", QStringLiteral("\u2067\u2069")},
        {"STATE", "P_STATE", QStringLiteral("\u200E\u200F")},
        {"ZIP", "P_POSTALCODE", QStringLiteral("\u202B\u200B\u202C")},
    };
    int id = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        AddCompany(id, "MARKS");
        Db().Execute(QStringLiteral("UPDATE COMPANY SET %1 = ? WHERE COMPANYID = ?").arg(QLatin1String(c.column)), {c.value, id});
        AddEmployee(id, 1, "333-44-0001", "A", "B");
        AddForm("1095C", id, 1, true);
        AddForm("1095B", id, 1, true);
        ListWithKey(QString::number(id));
        ASSERT_TRUE(Build1094C());
        ASSERT_TRUE(Build1094B());
        for (const char* table : {"[1094C]", "[1094B]"}) {
            const QString sql = QStringLiteral("SELECT FEDERALID || '|' || P_STATE || '|' || P_POSTALCODE FROM %1 WHERE COMPFEDID = ?");
            const QString expected = QStringLiteral("%1|%2|%3")
                                         .arg(QLatin1String(c.filed) == QLatin1String("FEDERALID") ? QString() : QStringLiteral("20-1234567"),
                                              QLatin1String(c.filed) == QLatin1String("P_STATE") ? QString() : QStringLiteral("NY"),
                                              QLatin1String(c.filed) == QLatin1String("P_POSTALCODE") ? QString() : QStringLiteral("12207"));
            EXPECT_EQ(Scalar(sql.arg(QLatin1String(table)), {id}).toString(), expected) << table;
        }
        ++id;
    }
}

TEST_F(TransmittalRecords, ARefreshKeepsWhatTheUserTypedOnTheScreen)
{
    ListWithKey("1");
    ASSERT_TRUE(Build1094C());
    Db().Execute("UPDATE [1094C] SET TITLE = 'CFO', BOX19 = 'X', BOX21_YES = 'X', BOX22_C = 'X', GOV_NAME = 'CITY', "
                 "BOX23_YES = 'X', BOX23_B = '12', BOX36_NAME = 'SISTER CO', BOX36_EIN = '20-7654321', FEDERALID = '99-9999999', "
                 "P_CONTACT = 'TYPED O\"NEIL', P_PHONE = '(212) 555-0123' WHERE COMPFEDID = 1");
    Db().Execute("UPDATE COMPANY SET CONTACTNAME = 'NEW CONTACT', TELEPHONE = '(518) 555-0999', CITY = 'Troy' WHERE COMPANYID = 1");
    AddEmployee(1, 8, "111-22-0008", "E", "W");
    AddForm("1095C", 1, 8, true);

    ASSERT_TRUE(Build1094C());
    EXPECT_EQ(Stored(1, "", "TOTAL1095C").toLongLong(), 4);
    EXPECT_EQ(Stored(1, "", "BOX20").toLongLong(), 4) << "line 20 held the count: it follows it";
    EXPECT_EQ(Stored(1, "", "P_CITY").toString(), "Troy");
    EXPECT_EQ(Stored(1, "", "P_CONTACT").toString(), "TYPED O\"NEIL") << "the contact saved on the screen stays";
    EXPECT_EQ(Stored(1, "", "P_PHONE").toString(), "(212) 555-0123");
    for (const char* kept : {"TITLE", "BOX19", "BOX21_YES", "BOX22_C", "GOV_NAME", "BOX23_YES", "BOX23_B", "BOX36_NAME", "BOX36_EIN",
                             "FEDERALID"})
        EXPECT_NE(Stored(1, "", kept).toString(), "") << kept;
    EXPECT_EQ(Stored(1, "", "FEDERALID").toString(), "99-9999999");
    EXPECT_EQ(Rows1094C(1, "X"), 0) << "the uncorrected build leaves the corrected row alone";

    // A line 20 of the user's own (the ALE member's forms of several transmittals) stays; the
    // count of this transmittal's forms is counted anew.
    Db().Execute("UPDATE [1094C] SET BOX20 = 40 WHERE COMPFEDID = 1");
    AddEmployee(1, 9, "111-22-0009", "E", "W");
    AddForm("1095C", 1, 9, true);
    ASSERT_TRUE(Build1094C());
    EXPECT_EQ(Stored(1, "", "TOTAL1095C").toLongLong(), 5);
    EXPECT_EQ(Stored(1, "", "BOX20").toLongLong(), 40);
    EXPECT_EQ(Stored(1, "", "P_CONTACT").toString(), "TYPED O\"NEIL");

    // A transmittal that holds no contact (none was saved, the company had none) takes the
    // company's, as a new one does.
    Db().Execute("UPDATE [1094C] SET P_CONTACT = NULL, P_PHONE = ' ' WHERE COMPFEDID = 1");
    ASSERT_TRUE(Build1094C());
    EXPECT_EQ(Stored(1, "", "P_CONTACT").toString(), "NEW CONTACT");
    EXPECT_EQ(Stored(1, "", "P_PHONE").toString(), "(518) 555-0999");
    ASSERT_TRUE(Build1094CCorrected());
    EXPECT_EQ(Stored(1, "X", "P_CONTACT").toString(), "NEW CONTACT") << "a new transmittal takes the company's contact";
}

// A form corrected after its company was e-filed: the filed transmittal keeps its totals (and what
// the user typed there), the correction gets its own row. A form corrected before any e-file
// leaves the uncorrected count, as it always did.
TEST_F(TransmittalRecords, AFormCorrectedAfterTheEfileLeavesTheFiledTotalsAsFiled)
{
    ListWithKey("1");
    Db().Execute("UPDATE [1095C] SET EFILE = 'Y' WHERE COMPFEDID = 1 AND CORRECTED = ''");
    ASSERT_TRUE(Build1094C());
    ASSERT_TRUE(Build1094CCorrected());
    Db().Execute("UPDATE [1094C] SET TITLE = 'CFO', BOX19 = 'X' WHERE COMPFEDID = 1 AND CORRECTED = ''");
    ASSERT_EQ(Stored(1, "", "TOTAL1095C").toLongLong(), 3);

    // Form 3 corrected and saved: the data list rebuilds both kinds.
    Db().Execute("UPDATE [1095C] SET CORRECTED = 'X' WHERE COMPFEDID = 1 AND PERSID = 3");
    ASSERT_TRUE(Build1094C());
    ASSERT_TRUE(Build1094CCorrected());
    EXPECT_EQ(Stored(1, "", "TOTAL1095C").toLongLong(), 3) << "line 18 as filed";
    EXPECT_EQ(Stored(1, "", "BOX20").toLongLong(), 3) << "line 20 as filed";
    EXPECT_EQ(Stored(1, "", "TITLE").toString(), "CFO");
    EXPECT_EQ(Stored(1, "X", "TOTAL1095C").toLongLong(), 2) << "the correction and the form corrected before (form 4)";
    EXPECT_EQ(Rows1094C(1, ""), 1);
    EXPECT_EQ(Rows1094C(1, "X"), 1);

    // Every filed form corrected: the filed transmittal stays.
    Db().Execute("UPDATE [1095C] SET CORRECTED = 'X' WHERE COMPFEDID = 1 AND EFILE = 'Y'");
    ASSERT_TRUE(Build1094C());
    EXPECT_EQ(Rows1094C(1, ""), 1);
    EXPECT_EQ(Stored(1, "", "TOTAL1095C").toLongLong(), 3);

    // Before an e-file a correction moves the form from one count to the other.
    ListWithKey("2");
    AddEmployee(2, 2, "222-33-0002", "C", "D");
    AddForm("1095C", 2, 2, true);
    ASSERT_TRUE(Build1094C());
    ASSERT_EQ(Stored(2, "", "TOTAL1095C").toLongLong(), 2);
    Db().Execute("UPDATE [1095C] SET CORRECTED = 'X' WHERE COMPFEDID = 2 AND PERSID = 2");
    ASSERT_TRUE(Build1094C());
    ASSERT_TRUE(Build1094CCorrected());
    EXPECT_EQ(Stored(2, "", "TOTAL1095C").toLongLong(), 1);
    EXPECT_EQ(Stored(2, "X", "TOTAL1095C").toLongLong(), 1);
}

TEST_F(TransmittalRecords, TheRecordGoesWhenTheCountFallsToZero)
{
    ListWithKey("1");
    ASSERT_TRUE(Build1094C());
    ASSERT_TRUE(Build1094CCorrected());
    ASSERT_TRUE(Build1094B());
    Db().Execute("UPDATE [1095C] SET FINISHED = 0 WHERE COMPFEDID = 1 AND CORRECTED = 'X'");
    ASSERT_TRUE(Build1094CCorrected());
    EXPECT_EQ(Rows1094C(1, "X"), 0);
    EXPECT_EQ(Rows1094C(1, ""), 1);

    Db().Execute("DELETE FROM [1095C] WHERE COMPFEDID = 1");
    Db().Execute("DELETE FROM [1095B] WHERE COMPFEDID = 1");
    ASSERT_TRUE(Build1094C());
    ASSERT_TRUE(Build1094B());
    EXPECT_EQ(Rows1094C(1, ""), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1094B] WHERE COMPFEDID = 1"), 0);
    ASSERT_TRUE(Build1094C()) << "nothing to count and nothing stored: nothing changes";
    EXPECT_EQ(Rows1094C(2, ""), 0) << "another company is not touched";
}

TEST_F(TransmittalRecords, A1094BRefreshKeepsTheTitle)
{
    ListWithKey("1");
    ASSERT_TRUE(Build1094B());
    Db().Execute("UPDATE [1094B] SET TITLE = 'OWNER', CORRECTED = 'X', P_CONTACT = 'TYPED', P_PHONE = '(212) 555-0123' "
                 "WHERE COMPFEDID = 1");
    Db().Execute("UPDATE COMPANY SET CONTACTNAME = 'NEW CONTACT' WHERE COMPANYID = 1");
    AddForm("1095B", 1, 4, true);
    ASSERT_TRUE(Build1094B());
    EXPECT_EQ(Scalar("SELECT totCount FROM [1094B] WHERE COMPFEDID = 1").toLongLong(), 3);
    EXPECT_EQ(Scalar("SELECT TITLE FROM [1094B] WHERE COMPFEDID = 1").toString(), "OWNER");
    EXPECT_EQ(Scalar("SELECT P_CONTACT FROM [1094B] WHERE COMPFEDID = 1").toString(), "TYPED");
    EXPECT_EQ(Scalar("SELECT P_PHONE FROM [1094B] WHERE COMPFEDID = 1").toString(), "(212) 555-0123");
    EXPECT_TRUE(Scalar("SELECT CORRECTED FROM [1094B] WHERE COMPFEDID = 1").isNull());
}

TEST_F(TransmittalRecords, AFailedFillStopsTheBuildAndKeepsTheStoredRecord)
{
    ListWithKey("1");
    ASSERT_TRUE(Build1094C());
    Db().Execute("UPDATE [1094C] SET TITLE = 'CFO' WHERE COMPFEDID = 1");
    Db().Execute("CREATE TRIGGER refuse_fill BEFORE INSERT ON Temp1094C BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    dialogs.ExpectMsgBox(testing_support::Containing("could not be updated"), ui::vbOK, QString("1094-C"));
    EXPECT_FALSE(Build1094C());
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_EQ(Rows1094C(1, ""), 1);
    EXPECT_EQ(Stored(1, "", "TITLE").toString(), "CFO");
}

TEST_F(TransmittalRecords, AnEmptyKeyChangesNoRecord)
{
    ListWithKey("1");
    ASSERT_TRUE(Build1094C());
    Db().Execute("UPDATE COMPANY SET EMAIL = NULL");
    ListWithKey("");
    Db().Execute("DELETE FROM [1095C]");
    EXPECT_TRUE(Build1094C());
    EXPECT_TRUE(Build1094B());
    EXPECT_EQ(Rows1094C(1, ""), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY WHERE EMAIL IS NULL"), 0) << "the 1094-B build fills empty e-mails first";
}

TEST_F(TransmittalRecords, TheImportBuildsForItsOwnCompany)
{
    ListWithKey("1");
    ASSERT_TRUE(Build1094CForCompany("2"));
    EXPECT_EQ(Rows1094C(2, ""), 1);
    EXPECT_EQ(Rows1094C(1, ""), 0);
}

} // namespace

#include <QCoreApplication>

namespace {

// A click queued while a build or an open runs is handled after it, never in the middle.
TEST_F(TransmittalRecords, NoEventRunsInsideABuildOrAnOpen)
{
    frmDataList* list = ListWithKey("1");
    bool ran = false;
    auto queueChoiceOfCompany2 = [&] {
        ran = false;
        QMetaObject::invokeMethod(
            qApp, [&] { ran = true; list->txtCompID->SetText("2"); }, Qt::QueuedConnection);
    };
    queueChoiceOfCompany2();
    ASSERT_TRUE(Build1094C());
    EXPECT_FALSE(ran);
    EXPECT_EQ(Stored(1, "", "TOTAL1095C").toLongLong(), 3);
    testing_support::Settle();
    EXPECT_TRUE(ran);

    list->txtCompID->SetText("1");
    queueChoiceOfCompany2();
    ASSERT_TRUE(Build1094CCorrected());
    ASSERT_TRUE(Build1094B());
    ASSERT_TRUE(Open1094C());
    EXPECT_FALSE(ran);
    EXPECT_EQ(Scalar("SELECT COMPFEDID FROM Temp1094C").toLongLong(), 1);
    testing_support::Settle();
}

} // namespace
