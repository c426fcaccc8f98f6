// A new employee typed with the SSN of another company's employee: the screen fills in that
// person's details and says whose they are; a name changed afterwards makes the save ask whether
// this is the same person, and No stores nothing of the other person.
#include "EmployeeFixture.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

using namespace testing_support;
using namespace employee_test;

namespace {

const QString kTitle = QStringLiteral("Employee Data");
const QString kTold = QStringLiteral("These details come from Doe, Ann, an employee of Acme Inc.");
const QString kAsked = QStringLiteral("The name is not the one of the person whose details were filled in (Doe, Ann of Acme Inc.).  "
                                      "Is this the same person?\r\n\r\nNo stores none of that person's details.");

class EmployeeLookUpTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        AddCompany(1, QStringLiteral("Acme Inc."));
        AddCompany(2, QStringLiteral("Bolt Works"), QStringLiteral("30-7654321"));
        AddPerson(Person{});   // Ann Doe, 234-56-7890, of Acme Inc.
        Db().Execute(QStringLiteral("UPDATE PERSON SET MNAME = 'Q', SUFFIX = 'Jr', ADDRESS2 = 'Apt 4' WHERE COMPANYID = 1"));
    }

    // Company B's new employee typed with Ann's SSN: told whose details came.
    void TypeAnnsSsn(frmEmployees* f)
    {
        Focus(f->txtSSN);
        Type(f->txtSSN, QStringLiteral("234567890"));
        dialogs.ExpectMsgBox(kTold, ui::vbOK, kTitle);
        Leave(f->txtSSN, f->txtFName);
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
        EXPECT_EQ(f->txtMI->Text(), QStringLiteral("Q"));
        EXPECT_EQ(f->txtAddress2->Text(), QStringLiteral("Apt 4"));
        EXPECT_EQ(f->cboState->Text(), QStringLiteral("NY"));
    }

    // Ann's SSN, then another name with a street, city, state and ZIP code of its own (the state
    // the same as hers, typed again); the cursor left in the telephone box.
    void TypeBeaColeOverAnn(frmEmployees* f)
    {
        TypeAnnsSsn(f);
        Type(f->txtFName, QStringLiteral("Bea"));
        Type(f->txtLName, QStringLiteral("Cole"));
        Type(f->txtAddress1, QStringLiteral("12 Oak St"));
        Type(f->txtCity, QStringLiteral("Troy"));
        Type(f->cboState, QStringLiteral("NY"));
        Type(f->txtZip, QStringLiteral("12180"));
        Focus(f->txtPhone);
    }

    static QString Stored(const char* columns)
    {
        return Text(QStringLiteral("SELECT %1 FROM PERSON WHERE COMPANYID = 2").arg(QLatin1String(columns)));
    }
};

// Another name typed over Ann's, with a street, city, state and ZIP code of its own (the state
// the same as hers, typed again): No keeps nothing the look-up gave and the user did not type
// (the middle initial, the suffix, the second street line); Yes keeps them. The 1095-B the
// employee's details are copied into holds what was stored.
TEST_F(EmployeeLookUpTest, AnotherNameTypedOverAnotherCompanysPersonIsAskedAboutAtTheSave)
{
    struct Case {
        int answer;
        const char* stored;   // FNAME|LNAME|MNAME|SUFFIX|ADDRESS1|ADDRESS2|CITY|STATE|ZIP
    };
    const Case cases[] = {
        {ui::vbNo, "Bea|Cole|||12 Oak St||Troy|NY|12180"},
        {ui::vbYes, "Bea|Cole|Q|Jr|12 Oak St|Apt 4|Troy|NY|12180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == ui::vbNo ? "No" : "Yes");
        Db().Execute(QStringLiteral("DELETE FROM PERSON WHERE COMPANYID = 2"));
        AddFromManager(2, [&](frmEmployees* f) {
            TypeBeaColeOverAnn(f);
            dialogs.ExpectMsgBox(kAsked, c.answer, kTitle);
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        Settle();
        EXPECT_EQ(Stored("FNAME || '|' || LNAME || '|' || MNAME || '|' || SUFFIX || '|' || ADDRESS1 || '|' || ADDRESS2 || '|' || "
                         "CITY || '|' || STATE || '|' || ZIP"),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 2")), 1);

        // The employee's 1095-B, which has not gone out, takes what was stored, and the next save
        // asks nothing more.
        const long long pers = Scalar(QStringLiteral("SELECT PERSID FROM PERSON WHERE COMPANYID = 2")).toLongLong();
        Db().Execute(QStringLiteral("DELETE FROM [1095B] WHERE COMPFEDID = 2"));
        Db().Execute(QStringLiteral("DELETE FROM [1095B2] WHERE COMPFEDID = 2"));
        Db().Execute(QStringLiteral("DELETE FROM [1095C] WHERE COMPFEDID = 2"));
        Db().Execute(QStringLiteral("DELETE FROM [1095C2] WHERE COMPFEDID = 2"));
        AddFormRows(2, pers);
        EditFromManager(2, pers, [&](frmEmployees* f) { Click(f->cmdSave); });
        dialogs.VerifyAndClear();
        Settle();
        const QString form = Text(QStringLiteral("SELECT R_FNAME || '|' || R_LNAME || '|' || IFNULL(R_MNAME, '') || '|' || IFNULL(R_SUFFIX, '') || '|' || IFNULL(R_ADDR, '') "
                                                 "FROM [1095B] WHERE COMPFEDID = 2"));
        EXPECT_EQ(form, c.answer == ui::vbNo ? QStringLiteral("Bea|Cole|||12 Oak St") : QStringLiteral("Bea|Cole|Q|Jr|12 Oak St Apt 4"));
    }
    EXPECT_EQ(Text(QStringLiteral("SELECT FNAME || MNAME || ADDRESS2 FROM PERSON WHERE COMPANYID = 1")), QStringLiteral("AnnQApt 4"))
        << "Ann herself is left as she was";
}

// The question's Yes stores another person's details: it is asked with No the default, and Enter
// and Esc on the box the user sees both answer No, so that nothing of the other person is stored.
TEST_F(EmployeeLookUpTest, EnterAndEscOnTheSamePersonQuestionStoreNoneOfTheOtherPersonsDetails)
{
    for (const int key : {int(ui::vbKeyReturn), int(ui::vbKeyEscape)}) {
        SCOPED_TRACE(key == ui::vbKeyReturn ? "Enter" : "Esc");
        Db().Execute(QStringLiteral("DELETE FROM PERSON WHERE COMPANYID = 2"));
        AddFromManager(2, [&](frmEmployees* f) {
            TypeBeaColeOverAnn(f);
            // The question as the program shows it, answered by the key alone.
            ui::Dialogs* scripted = ui::SetDialogs(nullptr);
            QStringList asked;
            QTimer press;
            int tries = 0;
            QObject::connect(&press, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // The key goes where the cursor is, once the box holds it (not before, when it
                // would reach the screen behind).
                QWidget* cursor = QApplication::focusWidget();
                if (!box || !box->isVisible() || !cursor || (cursor != box && !box->isAncestorOf(cursor)))
                    return;
                if (asked.isEmpty() || asked.back() != box->text())
                    asked << box->text();
                if (++tries > 500) {
                    // The key never reached the box: answered otherwise, so that the test ends and fails.
                    ADD_FAILURE() << "the key did not reach the question";
                    box->buttons().front()->click();
                    return;
                }
                PressKeyAtCursor(key);
            });
            press.start(0);
            Click(f->cmdSave);
            press.stop();
            ui::SetDialogs(scripted);
            ASSERT_EQ(asked.size(), 1) << asked.join(QStringLiteral(" / ")).toStdString();
            EXPECT_TRUE(asked.front().contains(QStringLiteral("Is this the same person?")));
        });
        dialogs.VerifyAndClear();
        Settle();
        EXPECT_EQ(Stored("FNAME || '|' || LNAME || '|' || MNAME || '|' || SUFFIX || '|' || ADDRESS2 || '|' || CITY"),
                  QStringLiteral("Bea|Cole||||Troy"));
    }
    // The scripted box sees the same default: the second button, No.
    AddFromManager(2, [&](frmEmployees* f) {
        Db().Execute(QStringLiteral("DELETE FROM PERSON WHERE COMPANYID = 2"));
        TypeAnnsSsn(f);
        Type(f->txtFName, QStringLiteral("Bea"));
        Type(f->txtLName, QStringLiteral("Cole"));
        Focus(f->txtPhone);
        dialogs.ExpectMsgBox(kAsked, ui::vbNo, kTitle);
        dialogs.ExpectMsgBox(QStringLiteral("Please complete employee's address."), ui::vbOK, kTitle);
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        const auto& shown = dialogs.Shown();
        const auto question = std::find_if(shown.begin(), shown.end(), [](const auto& b) { return b.text == kAsked; });
        ASSERT_NE(question, shown.end());
        EXPECT_EQ(question->buttons, ui::vbYesNo);
        EXPECT_EQ(question->defaultButton, 1) << "0-based: No";
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, kTitle);
        Click(f->cmdClose);
    });
    dialogs.VerifyAndClear();
}

// No clears what the look-up gave where the user typed nothing: a required box among them (the
// street) is then named by the save, and nothing is stored until the user gives his own.
TEST_F(EmployeeLookUpTest, NoLeavesTheOtherPersonsRequiredBoxesForTheUserToFill)
{
    AddFromManager(2, [&](frmEmployees* f) {
        TypeAnnsSsn(f);
        Type(f->txtFName, QStringLiteral("Bea"));
        Type(f->txtLName, QStringLiteral("Cole"));
        Focus(f->txtPhone);
        dialogs.ExpectMsgBox(kAsked, ui::vbNo, kTitle);
        dialogs.ExpectMsgBox(QStringLiteral("Please complete employee's address."), ui::vbOK, kTitle);
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->txtAddress1->Text(), QString());
        EXPECT_EQ(f->txtMI->Text(), QString());
        EXPECT_EQ(f->txtFName->Text(), QStringLiteral("Bea"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 2")), 0);
        dialogs.ExpectMsgBox(Containing(QStringLiteral("unsaved data")), ui::vbNo, kTitle);
        Click(f->cmdClose);
    });
    dialogs.VerifyAndClear();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 2")), 0);
}

// The same person taken on by a second employer (the name left as it came) is stored with every
// detail without a question.
TEST_F(EmployeeLookUpTest, TheSamePersonAtASecondEmployerIsStoredWithoutAQuestion)
{
    AddFromManager(2, [&](frmEmployees* f) {
        TypeAnnsSsn(f);
        Focus(f->txtPhone);
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    Settle();
    EXPECT_EQ(Stored("FNAME || '|' || LNAME || '|' || MNAME || '|' || ADDRESS2"), QStringLiteral("Ann|Doe|Q|Apt 4"));
}

} // namespace
