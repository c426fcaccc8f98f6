// Every screen of the main window opened while a user types and clicks into every box and button
// 20 to 100 ms apart, whatever the program is doing: its loads, saves and look-ups wait for events
// meanwhile, and the input arrives in those waits as the window system hands it over. The program
// never ends (the test runs under the sanitizers), no screen opens a second time over itself, and
// nothing is stored while no Save was pressed (the walk leaves the buttons that store alone, and
// answers every question with the choice that commits to nothing).
//
// The walk holds for any seed: each seed of the list below is walked at 10, 25 and 60 ms a wait of
// the program, each walk in a process of its own (a crash fails that walk alone, named by its seed
// and pace). Other walks are run by naming them (seed:ms, comma-separated; a seed alone is walked
// at the three paces):
//   FILARION_BUSY_WALK=55443:10,71281 ./test_shell --gtest_filter='BusyInputWalk.TheWalksNamed'
#include "ShellTest.h"
#include "app/Screens.h"
#include "employees/frmDataList.h"
#include "employees/frmEmployees.h"
#include "forms/1094c/modTransmittal.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/BusyInput.h"
#include "support/Drivers.h"
#include "support/RowSnapshot.h"
#include "support/RunApart.h"
#include "support/ShellRecorder.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include "platform/ui/InputWait.h"
#include "platform/ui/Internal.h"
#include "platform/ui/Ui.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <algorithm>
#include <map>

using namespace shell_test;

namespace {

// What a button does that the walk must not ask for: store, delete, send, print, import or end
// something. Everything else (new, clear, browse, the screens' other buttons) is clicked.
bool Commits(const QString& caption)
{
    static const QRegularExpression words(
        QStringLiteral("save|delete|remove|update|ok\\b|yes|add|import|export|print|e-?file|send|transmit|upload|roll|"
                       "restore|back ?up|archive|repair|compact|exit|finish|apply|submit|create|build|copy|continue|"
                       "accept|log ?in|register|void|correct|move|merge|replace|download|help|video|web"),
        QRegularExpression::CaseInsensitiveOption);
    return QString(caption).remove(QLatin1Char('&')).contains(words);
}

bool Closes(const QString& caption)
{
    static const QRegularExpression words(QStringLiteral("close|cancel|done|quit|back|return"),
                                          QRegularExpression::CaseInsensitiveOption);
    return QString(caption).remove(QLatin1Char('&')).contains(words);
}

// What a step stored: the rows each table gained or lost, else the columns that changed.
std::string Difference(const testing_support::RowSnapshot& before, const testing_support::RowSnapshot& after)
{
    std::map<QString, int> rows;
    for (const auto& r : before)
        if (!r.empty())
            --rows[r.begin()->first.section(QLatin1Char('.'), 0, 0)];
    for (const auto& r : after)
        if (!r.empty())
            ++rows[r.begin()->first.section(QLatin1Char('.'), 0, 0)];
    QStringList tables;
    for (const auto& [table, more] : rows)
        if (more != 0)
            tables << QStringLiteral("%1: %2 rows").arg(table).arg(more > 0 ? QLatin1Char('+') + QString::number(more) : QString::number(more));
    if (!tables.isEmpty())
        return tables.join(QStringLiteral("; ")).toStdString();
    return testing_support::ChangedColumns(before, after);
}

// The answer of a message box that commits to nothing: Cancel, else No, else the only one.
int SafeAnswer(int style)
{
    switch (ui::ButtonsOf(style)) {
    case ui::vbOKCancel:
    case ui::vbYesNoCancel:
    case ui::vbRetryCancel:
        return ui::vbCancel;
    case ui::vbYesNo:
        return ui::vbNo;
    case ui::vbAbortRetryIgnore:
        return ui::vbAbort;
    default:
        return ui::vbOK;
    }
}

// Answers every box so that nothing is committed; a modal window is walked like the screens, then
// closed as the user closes it.
class WalkDialogs : public testing_support::ScriptedDialogs {
public:
    WalkDialogs() { SetLenient(true); }
    std::function<void(ui::Form&)> walkModal;

protected:
    int DoMsgBox(const QString&, int style, const QString&) override { return SafeAnswer(style); }
    int DoMessageBoxEx(const QString&, const QString&, const QStringList& captions, int, int) override
    {
        return int(captions.size()); // the last: the choice that changes nothing
    }
    QString DoInputBox(const QString&, const QString&, const QString&) override { return QString(); }
    void DoShowModal(ui::Form& form) override
    {
        // Over itself: another window of the same screen still on the screen. (One closed whose
        // loop has not returned yet is gone for the user.)
        const QString name = form.Name();
        for (ui::Form* other : ui::Forms::All())
            EXPECT_FALSE(other != &form && other->Name() == name && !other->IsUnloaded() && other->Visible())
                << name.toStdString() << " opened over itself";
        testing_support::KitAccess::ShowTopLevel(form, true);
        if (walkModal && !form.IsUnloaded() && form.Visible())
            walkModal(form);
        if (!form.IsUnloaded() && form.Visible()) {
            testing_support::KitAccess::CloseByUser(form);
            if (!form.IsUnloaded() && form.Visible())
                form.Hide(); // it kept its unsaved entries (the question answered Cancel)
        }
    }
};

class BusyInputWalk : public ShellTest {
public:
    // The walk of every screen by a user of this seed, the program's waits taking msPerWait each.
    void Walk(unsigned seed, int msPerWait);

protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        OpenDatabase();
        Sql("UPDATE LogFile SET Tutorials = '0'");
        Sql("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, "
            "TELEPHONE) VALUES (1, '20-1234567', '', 'ACME MANUFACTURING', '', '0001', '1 MAIN ST', '', 'ALBANY', 'NY', "
            "'12207', '(518) 555-0100')");
        const char* const people[][3] = {{"111-22-3331", "ANN", "SMITH"}, {"111-22-3332", "BOB", "JONES"}};
        int pers = 0;
        for (const auto& p : people) {
            ++pers;
            Sql("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, ADDRESS1, CITY, STATE, ZIP, CHKSSN, "
                "COUNTRYCODE, COUNTRYNAME) VALUES (?, 1, ?, ?, ?, '', '5 ELM ST', 'ALBANY', 'NY', '12207', -1, 'US', "
                "'UNITED STATES')",
                {pers, QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromLatin1(p[2])});
        }
        Sql("UPDATE PERSON SET NAMELIST = SSN || ' :  ' || LNAME || ', ' || FNAME");
        for (const QString& code : {QStringLiteral("1095C"), QStringLiteral("1095B")}) {
            Sql("INSERT INTO [" + code + "] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, FINISHED, PRINTED, P_NAME) "
                "VALUES (1, 1, '1', '111-22-3331', 'ANN', 'SMITH', -1, 0, 'ACME MANUFACTURING')");
            Sql("INSERT INTO [" + code + "2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')");
            Sql("UPDATE PERSON SET [" + code + "] = -1 WHERE COMPANYID = 1 AND PERSID = 1");
        }
        // The company's transmittal follows its stored 1095-C, as the program keeps it (leaving the
        // form builds it again: the walk's steps leave forms they never saved).
        ASSERT_TRUE(Build1094CForCompany(QStringLiteral("1")));
        ASSERT_EQ(Count(QStringLiteral("1094C")), 1);
        gDatabase().CloseDB(); // the main window opens it
        ui::SetManualClock(true);
        walk.walkModal = [this](ui::Form& f) {
            if (modalDepth_ < 2 && user)
                WalkForm(f);
        };
    }
    void TearDown() override
    {
        user.reset();
        ui::SetManualClock(false);
        ShellTest::TearDown();
    }

    frmMain* StartMainWindow()
    {
        frmMain* m = frmMainForm();
        m->Show();
        testing_support::Settle();
        m->SetWindowState(ui::vbNormal);
        m->MainWindow()->setGeometry(0, 0, 1024, 768 - 19);
        testing_support::Settle();
        return m;
    }

    // One click (or, for a list that drops down, the cursor moved there as Tab does) and a few
    // keys for each control of the form that shows and takes input, in a shuffled order, all
    // queued at once: they arrive as the program takes input, during whatever the ones before set
    // off. The user looks at the form before he starts on it (a window takes no key of a run begun
    // before it could be seen), and then does not stop.
    void QueueForm(ui::Form& form)
    {
        user->Pause(700);
        std::vector<ui::Control*> controls = form.Controls();
        std::shuffle(controls.begin(), controls.end(), user->Random());
        // The buttons that close the screen come last, so that every other control is reached.
        std::stable_partition(controls.begin(), controls.end(), [](ui::Control* c) {
            auto* b = dynamic_cast<ui::CommandButton*>(c);
            return !b || !Closes(b->Caption());
        });
        static const QString keys = QStringLiteral("aZ5-/ 9\t\b");
        for (ui::Control* c : controls) {
            QWidget* w = c->Widget();
            if (!w || !w->isVisible() || !w->isEnabled())
                continue;
            const bool box = dynamic_cast<ui::TextBox*>(c) || dynamic_cast<ui::ComboBox*>(c) || dynamic_cast<ui::ListBox*>(c)
                             || dynamic_cast<ui::Grid*>(c);
            const bool choice = dynamic_cast<ui::CheckBox*>(c) || dynamic_cast<ui::OptionButton*>(c);
            auto* button = dynamic_cast<ui::CommandButton*>(c);
            if (button && Commits(button->Caption()))
                continue;
            if (!box && !choice && !button)
                continue;
            QPointer<QWidget> target = w;
            if (auto* view = qobject_cast<QAbstractScrollArea*>(w))
                target = view->viewport();
            if (dynamic_cast<ui::ComboBox*>(c)) {
                // A click would drop the list down; the user reaches it by Tab.
                user->ClickOn([target]() -> QWidget* {
                    if (target && target->isVisible() && target->isEnabled()
                        && (!QApplication::activeModalWidget() || target->window() == QApplication::activeModalWidget()))
                        target->setFocus(Qt::TabFocusReason);
                    return nullptr;
                });
            } else {
                user->ClickOn([target]() -> QWidget* { return target.data(); });
            }
            if (box) {
                const int n = std::uniform_int_distribution<int>(2, 4)(user->Random());
                for (int i = 0; i < n; ++i) {
                    const int k = std::uniform_int_distribution<int>(0, int(keys.size()))(user->Random());
                    if (k == keys.size())
                        user->Key(Qt::Key_Down);
                    else
                        user->Chars(QString(keys[k]));
                }
            }
        }
    }
    // A modal window takes what comes while it is up; once it closes, its loop ends and the rest
    // reaches the screens behind, in the loop that waits there.
    void WalkForm(ui::Form& form)
    {
        ++modalDepth_;
        QueueForm(form);
        QPointer<QWidget> window = testing_support::KitAccess::Window(form);
        user->Drain([window] { return window && window->isVisible(); });
        --modalDepth_;
    }

    // Opens a screen as its entry does, then walks every screen that shows: nothing stored meanwhile.
    void Step(const QString& name, const std::function<void()>& open)
    {
        SCOPED_TRACE(name.toStdString());
        ui::Forms::UnloadAllExcept({QStringLiteral("frmMain"), QStringLiteral("frmBackground")});
        testing_support::Settle();
        open();
        testing_support::Settle();
        const testing_support::RowSnapshot before = testing_support::SnapshotTables(H(), testing_support::PeopleAndFormTables());
        // Twice: the second round meets the screens as the first left them (other boxes filled,
        // other records picked).
        for (int round = 0; round < 2; ++round) {
            for (ui::Form* f : ui::Forms::All())
                if (!f->IsUnloaded() && f->Visible() && !f->IsMdiMain())
                    QueueForm(*f);
            user->Drain();
        }
        testing_support::Settle();
        const testing_support::RowSnapshot after = testing_support::SnapshotTables(H(), testing_support::PeopleAndFormTables());
        EXPECT_TRUE(after == before) << "stored without a Save: " << Difference(before, after);
        EXPECT_TRUE(user->Idle());
    }

    WalkDialogs walk;
    testing_support::ShellRecorder shell;
    std::unique_ptr<testing_support::BusyUser> user;
    int modalDepth_ = 0;
};

void BusyInputWalk::Walk(unsigned seed, int msPerWait)
{
    frmMain* m = StartMainWindow();
    user = std::make_unique<testing_support::BusyUser>(seed, msPerWait);
    // The user clicks no button that stores, nor presses one by Space where Tab took the cursor.
    user->declines = [](QWidget* focus, int key) {
        auto* button = dynamic_cast<ui::CommandButton*>(ui::detail::ControlOf(focus));
        return button && key == Qt::Key_Space && Commits(button->Caption());
    };
    EntryScreens& entries = entryScreens();
    auto run = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    auto chooseCompany = [] {
        frmDataList* list = frmDataListForm();
        if (list->cboCompany->ListCount() > 0)
            testing_support::Pick(list->cboCompany, 0);
    };
    auto pickEmployee = [] {
        frmDataList* list = frmDataListForm();
        if (list->lstEmployee->ListCount() > 0)
            testing_support::Pick(list->lstEmployee, 0);
    };
    Step("1095-C", [&] { m->mnu1095C_Click(); chooseCompany(); pickEmployee(); });
    Step("1095-B", [&] { m->mnu1095B_Click(); chooseCompany(); pickEmployee(); });
    Step("1094-C", [&] { m->mnu1094C_Click(); chooseCompany(); });
    Step("1094-B", [&] { m->mnu1094B_Click(); chooseCompany(); });
    Step("companies", [&] { run(entries.showMasterPayers); });
    Step("employee", [&] { if (entries.showEmployeeScreen) entries.showEmployeeScreen(true); });
    Step("FTE calculator", [&] { run(entries.showFTE); });
    Step("deadlines", [&] { run(entries.showDeadlines); });
    Step("reports", [&] { run(entries.showPrintCriteria); });
    Step("tutorial", [&] { run(entries.showTutorial); run(entries.showQuickHelp); });
    Step("import errors", [&] { run(entries.showPayeesErr); });
    EXPECT_GT(user->Delivered(), 1000) << "the walk's keys and clicks found no screen to take them";
}

// Each walk in a process of its own, named by its seed and pace.
void WalkApart(BusyInputWalk& test, unsigned seed, int msPerWait)
{
    const std::string row = "seed " + std::to_string(seed) + " at " + std::to_string(msPerWait) + " ms a wait";
    testing_support::ExpectRowEndsNormally(row, [&] { test.Walk(seed, msPerWait); });
}

constexpr int kPaces[] = {10, 25, 60};

// The seeds walked by every test run (among them those that once found a screen opened over itself
// or a record stored without a Save).
constexpr unsigned kSeeds[] = {20150105u, 55443u,  55493u,  245499u, 245549u, 71281u,  31701u,  1u,
                               2u,        3u,      7u,      42u,     101u,    777u,    1999u,   4096u,
                               8191u,     12345u,  31337u,  65535u,  99991u,  123457u, 271828u, 314159u,
                               524287u,   777777u, 900001u, 1048573u, 2718281u, 3141592u};

class BusyInputWalkSeed : public BusyInputWalk, public ::testing::WithParamInterface<unsigned> {};

TEST_P(BusyInputWalkSeed, EveryScreenTakesKeysAndClicksAtTypingSpeedWithoutEndingOrStoring)
{
    for (const int ms : kPaces)
        WalkApart(*this, GetParam(), ms);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BusyInputWalkSeed, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });

// The walks a developer names (see the top of this file); nothing to do when none is named.
TEST_F(BusyInputWalk, TheWalksNamed)
{
    const QString named = qEnvironmentVariable("FILARION_BUSY_WALK");
    if (named.trimmed().isEmpty())
        GTEST_SKIP() << "no walk named in FILARION_BUSY_WALK";
    for (const QString& item : named.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool seedOk = false, msOk = true;
        const unsigned seed = item.section(QLatin1Char(':'), 0, 0).trimmed().toUInt(&seedOk);
        const QString pace = item.section(QLatin1Char(':'), 1, 1).trimmed();
        const int ms = pace.isEmpty() ? 0 : pace.toInt(&msOk);
        ASSERT_TRUE(seedOk && msOk && ms >= 0) << "not seed:ms: " << item.toStdString();
        if (pace.isEmpty()) {
            for (const int p : kPaces)
                WalkApart(*this, seed, p);
        } else {
            WalkApart(*this, seed, ms);
        }
    }
}

} // namespace
