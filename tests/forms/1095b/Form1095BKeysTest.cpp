// Keys on the 1095-B screen: Esc in the holder's first-name box opens nothing (another key there
// still opens the employee screen, once however fast the keys after it come, and those keys change
// nothing there); Up and Down in the closed origin box move the choice alone, the cursor staying in
// the box, while a code picked from the open list moves it on.
#include "Form1095BFixture.h"
#include "employees/frmEmployees.h"
#include "platform/ui/InputWait.h"
#include "platform/ui/Internal.h"
#include "support/BusyInput.h"
#include "support/RowSnapshot.h"
#include "support/RunApart.h"
#include <QApplication>

using namespace f1095b_test;

namespace {

const QString kSsn = QStringLiteral("111-22-3333");
const QString kCodeA = QStringLiteral("A. Small Business Health Options Program (SHOP)");
const QString kCodeB = QStringLiteral("B. Employer-sponsored coverage");

TEST_F(Form1095BTest, EscInTheFirstNameBoxOpensNothingAndChangesNothing)
{
    AddEmployee(1, kSsn, "Ann", "Lee");
    frm1095B* f = Open();

    // An empty screen: no hint, nothing opened (a box or window would fail the test here).
    testing_support::PressKey(f->txt_FName, ui::vbKeyEscape);
    EXPECT_TRUE(f->txt_FName->HasFocus());

    PickEmployee(kSsn);
    testing_support::PressKey(f->txt_FName, ui::vbKeyEscape);
    EXPECT_EQ(f->txt_FName->Text(), "Ann");
    EXPECT_TRUE(f->txt_FName->HasFocus());
    EXPECT_EQ(f->bChange, 0);

    // A typed letter still asks to edit the holder on the employee screen.
    QString caption;
    dialogs.ExpectModal("frmEmployees", [&caption](ui::Form& e) { caption = e.Caption(); });
    testing_support::Type(f->txt_FName, "x");
    dialogs.VerifyAndClear();
    EXPECT_EQ(caption, "Edit Policy Holder");
    EXPECT_EQ(f->txt_FName->Text(), "Ann");
}

// "Pia" typed into the holder's first-name box 20 to 100 ms a key: the first key opens the employee
// screen, whose load waits for events several times; the keys after it arrive during that load.
// The screen opens once, and the keys typed before it showed change none of its boxes (they were
// aimed at the name on the form), nor anything stored.
TEST_F(Form1095BTest, KeysTypedWhileTheHoldersScreenLoadsOpenItOnceAndChangeNothing)
{
    AddEmployee(1, kSsn, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kSsn);
    const testing_support::RowSnapshot before = testing_support::SnapshotTables(Db(), {"PERSON", "1095B", "1095B2"});
    for (const int apart : {20, 40, 100}) {
        SCOPED_TRACE(apart);
        testing_support::KitAccess::Window(*f)->window()->activateWindow();
        testing_support::Focus(f->txt_FName);
        testing_support::Settle();
        ui::SetManualClock(true);
        ui::AdvanceClock(1000); // the user reads the form before typing
        int opened = 0;
        QString ssn, state, first;
        dialogs.ExpectModal("frmEmployees", [&](ui::Form& form) {
            ++opened;
            auto& e = static_cast<frmEmployees&>(form);
            testing_support::Settle(); // the screen is up; whatever was typed meanwhile has arrived
            ssn = e.txtSSN->Text();
            state = e.cboState->Text();
            first = e.txtFName->Text();
        });
        {
            // Each wait of the program takes 40 ms: the keys come while the screen loads.
            testing_support::BusyUser user(1u, 40);
            user.Chars("Pia", apart);
            user.Drain();
            EXPECT_TRUE(user.Idle());
        }
        ui::SetManualClock(false);
        dialogs.VerifyAndClear(); // a second opening would be a box nobody expected
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(ssn, kSsn);
        EXPECT_EQ(state, "NY");
        EXPECT_EQ(first, "Ann");
        ASSERT_EQ(ui::Forms::Find<frm1095B>(), f);
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>());
        EXPECT_EQ(f->txt_FName->Text(), "Ann");
        EXPECT_EQ(testing_support::SnapshotTables(Db(), {"PERSON", "1095B", "1095B2"}), before);
    }
}

// A name typed into the holder's first-name box with the next keys queued behind the first: they
// arrive while the employee screen loads and comes forward (its activation loads the holder again
// and waits for events), and on after it came up, at every pace of the program and of the typist
// (a run of keys less than a pause apart, however long it goes on). Each case runs apart, so that
// a case that ends the program fails alone. The screen opens once, none of the keys of the run
// reaches it (the typist began it before the screen could be seen), nothing is stored, and the
// first key after a pause of 0.6 s (Tab) is the screen's: the cursor moves on.
TEST_F(Form1095BTest, KeysQueuedBehindTheOneThatOpensTheHoldersScreenNeitherEndTheProgramNorReachIt)
{
    AddEmployee(1, kSsn, "Ann", "Lee");
    struct Case {
        const char* keys;
        int apart;    // ms between the keys typed
        int perWait;  // ms each wait of the program takes
    };
    const Case cases[] = {{"Ann", 1, 40},          {"Ann", 5, 10},           {"Ann", 10, 60},          {"Ann 42", 40, 10},
                          {"Ann 42", 40, 25},      {"Ann 42", 40, 60},       {"Pia", 20, 5},           {"Pia", 60, 10},
                          {"Ann\t42", 15, 25},     {"Ann 42", 160, 25},      {"Ann 42", 200, 60},      {"Ann 42", 250, 10},
                          {"Ann 42", 300, 25},     {"Ann\t42\r", 200, 25},   {"Ann 42 5 Elm St Troy", 140, 60}};
    for (const Case& c : cases) {
        const std::string row = QString::fromLatin1(c.keys).replace('\t', "\\t").replace('\r', "\\r").toStdString() + " "
                                + std::to_string(c.apart) + " ms apart, waits of " + std::to_string(c.perWait) + " ms";
        testing_support::ExpectRowEndsNormally(row, [&] {
            frm1095B* f = Open();
            PickEmployee(kSsn);
            const testing_support::RowSnapshot before = testing_support::SnapshotTables(Db(), {"PERSON", "1095B", "1095B2"});
            testing_support::KitAccess::Window(*f)->window()->activateWindow();
            testing_support::Focus(f->txt_FName);
            testing_support::Settle();
            ui::SetManualClock(true);
            ui::AdvanceClock(1000);
            int opened = 0;
            QString ssn, first;
            ui::Control* cursorAfterRun = nullptr;
            ui::Control* cursorAfterPause = nullptr;
            testing_support::BusyUser user(7u, c.perWait);
            dialogs.ExpectModal("frmEmployees", [&](ui::Form& form) {
                ++opened;
                auto& e = static_cast<frmEmployees&>(form);
                user.Drain(); // every key of the run arrives while the screen is up
                ssn = e.txtSSN->Text();
                first = e.txtFName->Text();
                cursorAfterRun = e.ActiveControl();
                user.Pause(600);
                user.Key(Qt::Key_Tab, QStringLiteral("\t"), 0);
                user.Drain();
                cursorAfterPause = e.ActiveControl();
            });
            user.Chars(QString::fromLatin1(c.keys), c.apart);
            user.Drain();
            EXPECT_TRUE(user.Idle());
            ui::SetManualClock(false);
            dialogs.VerifyAndClear();
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(ssn, kSsn);
            EXPECT_EQ(first, "Ann");
            EXPECT_NE(cursorAfterRun, nullptr);
            EXPECT_NE(cursorAfterPause, cursorAfterRun) << "the Tab after the pause was dropped";
            EXPECT_EQ(f->txt_FName->Text(), "Ann");
            EXPECT_EQ(testing_support::SnapshotTables(Db(), {"PERSON", "1095B", "1095B2"}), before);
        });
    }
}

// The holder's screen closed by its window at each wait of its load and of its activation (the
// load and the activation read the holder again and let other work run several times): it stops
// where it was closed, touching nothing its unloading took away, and the form stays as it was.
// Each wait runs apart, so that one that ends the program fails alone.
TEST_F(Form1095BTest, TheHoldersScreenClosedAtAnyWaitOfItsOpeningEndsNothing)
{
    AddEmployee(1, kSsn, "Ann", "Lee");
    dialogs.SetLenient(true); // the screen shows, or not, as far as it got
    auto open = [this](int closeAtWait) {
        frm1095B* f = Open();
        PickEmployee(kSsn);
        const testing_support::RowSnapshot before = testing_support::SnapshotTables(Db(), {"PERSON", "1095B", "1095B2"});
        int waits = 0;
        ui::detail::SetYieldHook([&] {
            auto* e = ui::Forms::Find<frmEmployees>();
            if (!e || e->IsUnloaded())
                return;
            if (++waits == closeAtWait)
                testing_support::KitAccess::CloseByUser(*e);
        });
        testing_support::Type(f->txt_FName, "x");
        ui::detail::SetYieldHook(nullptr);
        testing_support::Settle();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>());
        EXPECT_EQ(ui::Forms::Find<frm1095B>(), f);
        EXPECT_EQ(f->txt_FName->Text(), "Ann");
        EXPECT_EQ(f->txt_SSN->Text(), kSsn);
        EXPECT_EQ(testing_support::SnapshotTables(Db(), {"PERSON", "1095B", "1095B2"}), before);
        return waits;
    };
    const int waits = open(0); // an opening closed by none: how many waits it has
    ASSERT_GE(waits, 2) << "the load and the activation each wait";
    dialogs.VerifyAndClear();
    for (int at = 1; at <= waits; ++at)
        testing_support::ExpectRowEndsNormally("closed at wait " + std::to_string(at), [&] { open(at); });
}

TEST_F(Form1095BTest, UpAndDownInTheOriginBoxMoveTheChoiceAndLeaveTheCursorThere)
{
    AddEmployee(1, kSsn, "Ann", "Lee");
    frm1095B* f = Open();
    PickEmployee(kSsn);
    ASSERT_EQ(f->cboCode->Text(), "");
    testing_support::Focus(f->cboCode);

    testing_support::PressKey(f->cboCode, ui::vbKeyDown);
    EXPECT_EQ(f->cboCode->Text(), kCodeA) << "one Down, one entry";
    EXPECT_TRUE(f->cboCode->HasFocus());
    EXPECT_TRUE(f->txtCompName->Enabled()) << "code A's Part II is open";

    // The choice takes effect as a pick does: code B clears Part II, the cursor stays.
    f->txtCompName->SetText("EMPLOYER");
    testing_support::PressKey(f->cboCode, ui::vbKeyDown);
    EXPECT_EQ(f->cboCode->Text(), kCodeB);
    EXPECT_EQ(f->txtCompName->Text(), "");
    EXPECT_TRUE(f->cboCode->HasFocus());

    testing_support::PressKey(f->cboCode, ui::vbKeyUp);
    EXPECT_EQ(f->cboCode->Text(), kCodeA);
    EXPECT_TRUE(f->cboCode->HasFocus());

    // Up at the top stays there.
    testing_support::PressKey(f->cboCode, ui::vbKeyUp);
    testing_support::PressKey(f->cboCode, ui::vbKeyUp);
    EXPECT_EQ(f->cboCode->Text(), "");
    EXPECT_TRUE(f->cboCode->HasFocus());

    // Picked from the open list, the code moves the cursor on to the line it asks for.
    testing_support::Pick(f->cboCode, kCodeA);
    EXPECT_TRUE(f->txtCompName->HasFocus());
    testing_support::Pick(f->cboCode, kCodeB);
    EXPECT_TRUE(f->txtIssuerName->HasFocus());
}

// Down in the list of employees walks the list, as on the 1095-C: each Down loads the next holder
// into the form, and the cursor stays in the list for the next key.
TEST_F(Form1095BTest, DownWalksTheEmployeeListLoadingEachHolder)
{
    AddEmployee(1, "111-22-3331", "Ann", "Lee");
    AddEmployee(2, "111-22-3332", "Bob", "Ray");
    AddEmployee(3, "111-22-3333", "Cal", "Fox");
    frm1095B* f = Open();
    frmDataList* list = frmDataListForm();
    ASSERT_EQ(list->lstEmployee->ListCount(), 3);
    testing_support::Focus(list->lstEmployee);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        testing_support::PressKeyAtCursor(ui::vbKeyDown);
        testing_support::Settle();
        EXPECT_EQ(list->lstEmployee->ListIndex(), i);
        EXPECT_EQ(f->txt_SSN->Text(), list->lstEmployee->List(i).trimmed().section(':', 0, 0).trimmed()) << "the holder loaded";
        EXPECT_EQ(ui::detail::ControlOf(QApplication::focusWidget()), list->lstEmployee) << "the cursor stays in the list";
    }
}

} // namespace
