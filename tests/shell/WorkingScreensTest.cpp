// The working screens in the main window as a user meets them: the background picture stays behind
// them whatever activates it, and a screen with unsaved entries asks its own question before a
// menu entry or Exit closes it.
#include "DataListMainWindowFixture.h"
#include "efile/frmEfile1094cNotice.h"
#include "forms/1094c/frm1094C.h"
#include "forms/1095b/frm1095B.h"
#include "forms/1095c/frm1095C.h"
#include "help/HTMLHelp.h"
#include "printing/frmTaxPrint.h"
#include "shell/frmBackground.h"
#include "shell/frmMain.h"
#include "shell/modUtilityEntries.h"
#include "support/Screenshots.h"
#include "support/ShellRecorder.h"
#include "platform/help/HelpWindow.h"
#include "platform/ui/Events.h"
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <set>

using namespace datalist_test;

namespace {

class WorkingScreens : public DataListMainWindowTest {
protected:
    void SetUp() override
    {
        DataListMainWindowTest::SetUp();
        AddCompany(1, "ACME MANUFACTURING", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        gDatabase().CloseDB(); // the main window opens it
    }
    void TearDown() override
    {
        dialogs.SetLenient(true); // boxes of the closing are not under test
        DataListMainWindowTest::TearDown();
    }

    // The main window with Forms > 1095-C chosen: the data list and the 1095-C screen beside it.
    frm1095C* OpenFormsScreen()
    {
        dialogs.SetLenient(true); // the main window's own notices are not under test here
        main = frmMainForm();
        main->Show();
        testing_support::Settle();
        testing_support::ChooseMenu(main->mnu1095C);
        testing_support::Settle();
        dialogs.SetLenient(false);
        return ui::Forms::Find<frm1095C>();
    }
    // The employee picked in the data list: the 1095-C screen shows a new form for her.
    void PickEmployee()
    {
        ChooseCompany(1);
        frmDataList* list = frmDataListForm();
        testing_support::Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
        testing_support::Settle();
    }
    int Questions() const
    {
        int n = 0;
        for (const auto& box : dialogs.Shown())
            n += box.text == kUnsaved ? 1 : 0;
        return n;
    }
    // Processes events until the condition holds (the background lowers itself once its
    // activation has settled, on a timer of a millisecond).
    static bool SettleUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            ui::DoEvents();
        return done();
    }

    frmMain* main = nullptr;
};

TEST_F(WorkingScreens, TheBackgroundActivatedGoesBackBehindAndHandsTheActivationBack)
{
    frm1095C* f = OpenFormsScreen();
    ASSERT_NE(f, nullptr);
    frmBackground* bg = ui::Forms::Find<frmBackground>();
    ASSERT_NE(bg, nullptr);
    f->Show(); // the user works on the 1095-C screen
    testing_support::Settle();
    ASSERT_EQ(main->ActiveForm(), f);

    QMdiArea* area = main->MdiArea();
    QWidget* bgWindow = testing_support::KitAccess::Window(*bg);
    QWidget* formWindow = testing_support::KitAccess::Window(*f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Activated as a click on the picture does: the window system raises it over everything.
        area->setActiveSubWindow(static_cast<QMdiSubWindow*>(bgWindow));
        EXPECT_EQ(main->ActiveForm(), bg);
        ASSERT_TRUE(SettleUntil([&] { return main->ActiveForm() == f; })) << "the 1095-C screen is active again";
        const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
        ASSERT_FALSE(stack.isEmpty());
        EXPECT_EQ(stack.first(), bgWindow) << "the background lies at the bottom";
        EXPECT_EQ(stack.last(), formWindow) << "the working screen is on top";
        EXPECT_NE(ui::Forms::Find<frmDataList>(), nullptr);
    }

    // The data list had the activation last: it gets it back.
    frmDataListForm()->Show();
    testing_support::Settle();
    area->setActiveSubWindow(static_cast<QMdiSubWindow*>(bgWindow));
    EXPECT_TRUE(SettleUntil([&] { return main->ActiveForm() == frmDataListForm(); }));
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).first(), bgWindow);
    testing_support::SaveScreenshot(main, "working-screens-after-background-click");
}

// The entries that close the 1095-C screen, and how to tell that each one ran.
struct ClosingEntry {
    const char* name;
    std::function<ui::MenuItem*(frmMain*)> entry;
    std::function<bool(frmMain*)> ran;
};

void PrintTo(const ClosingEntry& entry, std::ostream* os) { *os << entry.name; }

class UnsavedEntriesBeforeAnEntry : public WorkingScreens, public ::testing::WithParamInterface<ClosingEntry> {};

TEST_P(UnsavedEntriesBeforeAnEntry, AskTheScreensQuestionAndKeepingThemCancelsTheEntry)
{
    const ClosingEntry& c = GetParam();
    frm1095C* f = OpenFormsScreen();
    ASSERT_NE(f, nullptr);
    PickEmployee();
    testing_support::Type(f->txtMonthStart, "01");
    ASSERT_EQ(f->bChange, -1);

    // Yes keeps the entries: nothing closes and the entry does not run.
    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-C"));
    testing_support::ChooseMenu(c.entry(main));
    testing_support::Settle();
    dialogs.VerifyAndClear();
    ASSERT_EQ(ui::Forms::Find<frm1095C>(), f);
    EXPECT_EQ(f->txtMonthStart->Text(), "01");
    EXPECT_NE(ui::Forms::Find<frmDataList>(), nullptr);
    EXPECT_FALSE(c.ran(main));

    // No lets them go: the entry runs.
    const int asked = Questions();
    dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1095-C"));
    dialogs.SetLenient(true); // what the entry then shows is not under test here
    testing_support::ChooseMenu(c.entry(main));
    testing_support::Settle();
    dialogs.SetLenient(false);
    EXPECT_EQ(Questions(), asked + 1) << "asked once";
    EXPECT_TRUE(c.ran(main));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UnsavedEntriesBeforeAnEntry,
    ::testing::Values(
        ClosingEntry{"PrintForms", [](frmMain* m) { return m->mnuPrint; },
                     [](frmMain*) { return ui::Forms::Find<frmTaxPrint>() != nullptr; }},
        ClosingEntry{"Forms1095B", [](frmMain* m) { return m->mnu1095B; },
                     [](frmMain*) { return frmDataListForm()->lblForm->Caption() == "1095B"; }},
        ClosingEntry{"Forms1094C", [](frmMain* m) { return m->mnu1094C; },
                     [](frmMain*) { return ui::Forms::Find<frm1095C>() == nullptr; }},
        ClosingEntry{"Reports", [](frmMain* m) { return m->mnuReports; },
                     [](frmMain*) { return ui::Forms::Find("frmPrintCriteria") != nullptr; }},
        ClosingEntry{"FileExit", [](frmMain* m) { return m->mnuExit; },
                     [](frmMain*) { return !ui::Forms::IsLoaded<frmMain>(); }}),
    [](const ::testing::TestParamInfo<ClosingEntry>& info) { return std::string(info.param.name); });

// Each screen asks its own question: the 1095-B screen under its title, before File > Exit.
TEST_F(WorkingScreens, AnEdited1095BAsksItsOwnQuestionBeforeExit)
{
    OpenFormsScreen();
    testing_support::ChooseMenu(main->mnu1095B);
    testing_support::Settle();
    frm1095B* b = ui::Forms::Find<frm1095B>();
    ASSERT_NE(b, nullptr);
    PickEmployee();
    ASSERT_EQ(b->txt_SSN->Text(), "111-22-3331");
    ASSERT_EQ(b->bChange, 0);
    testing_support::Type(b->txt_DOB, "03041980");
    ASSERT_EQ(b->bChange, -1);

    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-B"));
    testing_support::ChooseMenu(main->mnuExit);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(ui::Forms::IsLoaded<frmMain>()) << "keeping the entries cancels the exit";
    EXPECT_EQ(ui::Forms::Find<frm1095B>(), b);
    EXPECT_EQ(b->txt_DOB->Text(), "03/04/1980");
}

// The 1094-C screen asks its own question before another form of the Forms menu replaces it.
TEST_F(WorkingScreens, AnEdited1094CAsksItsOwnQuestionBeforeAnotherForm)
{
    // A 1095-C saved for the company: its save builds the company's 1094-C.
    frm1095C* f = OpenFormsScreen();
    ASSERT_NE(f, nullptr);
    PickEmployee();
    // The address every saved form needs.
    testing_support::Type(f->txt_Address, "1 Elm St");
    testing_support::Type(f->txt_City, "Troy");
    testing_support::Type(f->txt_State, "NY");
    testing_support::Type(f->txt_Postal, "12180");
    testing_support::Type(f->txtMonthStart, "01");
    testing_support::Pick(f->cbo14_All, "1B");
    testing_support::Type(f->txtCostAll, "100");
    testing_support::Pick(f->cbo16_All, "2C");
    dialogs.SetLenient(true); // the save's own notices are not under test here
    testing_support::Click(f->cmdSave);
    testing_support::Settle();
    Db().Execute("UPDATE LogFile SET Efile1094C = 0"); // the 1094-C e-file notice was switched off
    testing_support::ChooseMenu(main->mnu1094C);
    testing_support::Settle();
    frm1094C* t = ui::Forms::Find<frm1094C>();
    ASSERT_NE(t, nullptr);
    ChooseCompany(1);
    testing_support::Settle();
    dialogs.SetLenient(false);
    ASSERT_FALSE(t->txt_ALE_Name->Text().isEmpty());
    ASSERT_EQ(t->Changed(), 0);
    t->tab1094C->SetTab(0);
    testing_support::Type(t->txtName, "CITY OF TROY");
    ASSERT_EQ(t->Changed(), -1);

    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1094-C"));
    testing_support::ChooseMenu(main->mnu1095C);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(ui::Forms::Find<frm1094C>(), t);
    EXPECT_EQ(ui::Forms::Find<frm1095C>(), nullptr);
}

TEST_F(WorkingScreens, AScreenWithNothingTypedClosesWithoutAQuestion)
{
    frm1095C* f = OpenFormsScreen();
    ASSERT_NE(f, nullptr);
    PickEmployee();
    ASSERT_EQ(f->bChange, 0) << "loading the employee is no change";
    dialogs.SetLenient(true);
    testing_support::ChooseMenu(main->mnuPrint);
    testing_support::Settle();
    dialogs.SetLenient(false);
    EXPECT_EQ(Questions(), 0);
    EXPECT_EQ(ui::Forms::Find<frm1095C>(), nullptr);
    EXPECT_NE(ui::Forms::Find<frmTaxPrint>(), nullptr);
}

// The notice that opening a 1094-C shows draws its picture, not a plain square where it belongs.
TEST_F(WorkingScreens, TheFilingNoticeOfTheTransmittalShowsItsPicture)
{
    dialogs.SetLenient(true);
    main = frmMainForm();
    main->Show();
    testing_support::Settle();
    dialogs.SetLenient(false);
    Db().Execute("UPDATE LogFile SET Efile1094C = '-1'");
    QImage picture;
    dialogs.ExpectModal("frmEfile1094cNotice", [&](ui::Form& f) {
        auto& notice = static_cast<frmEfile1094cNotice&>(f);
        EXPECT_TRUE(notice.picNotice->Visible());
        picture = notice.picNotice->Widget()->grab().toImage();
    });
    dialogs.SetLenient(true); // the screen's other notices are not under test here
    testing_support::ChooseMenu(main->mnu1094C);
    testing_support::Settle();
    dialogs.SetLenient(false);
    dialogs.VerifyAndClear();
    ASSERT_FALSE(picture.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 3u) << "a picture, not a plain square";
}

// Every entry of the menus chosen while a form screen is open with nothing typed: the entry closes
// what it closes without a question and opens its own screen at the first choice.
struct MenuEntry {
    const char* name;
    std::function<ui::MenuItem*(frmMain*)> entry;
    // The window the entry opens, by name (a modal one is found among the boxes shown), or a check of
    // what it opens outside the program.
    QString screen;
    std::function<bool(const testing_support::ShellRecorder&)> opened = nullptr;
};

const std::vector<MenuEntry>& MenuEntries()
{
    using Shell = testing_support::ShellRecorder;
    static const std::vector<MenuEntry> entries = {
        {"ManageCompaniesAndEmployees", [](frmMain* m) { return m->mnuMasterFiles; }, "frmMasterPayers"},
        {"ViewImportErrorList", [](frmMain* m) { return m->mnuPayeeErr; }, "frmPayeesErr"},
        {"FTECalculator", [](frmMain* m) { return m->mnuFTE; }, "frmFTE"},
        {"Forms1095B", [](frmMain* m) { return m->mnu1095B; }, "frm1095B"},
        {"Forms1095C", [](frmMain* m) { return m->mnu1095C; }, "frm1095C"},
        {"Forms1094B", [](frmMain* m) { return m->mnu1094B; }, "frm1094B"},
        {"Forms1094C", [](frmMain* m) { return m->mnu1094C; }, "frm1094C"},
        {"PrintForms", [](frmMain* m) { return m->mnuPrint; }, "frmTaxPrint"},
        {"CreateAnEfileAccount", [](frmMain* m) { return m->mnuEfileAccount; }, "frmEfileAccount"},
        {"EfileMyForms", [](frmMain* m) { return m->mnuElectronicFiling; }, "frmEfileLogIn"},
        {"SubmitFormsInProgress", [](frmMain* m) { return m->mnuEfileProgress; }, "frmEfileLogIn"},
        {"CheckStatusOfEfiledForms", [](frmMain* m) { return m->mnuEfileSite; }, "frmEfileLogIn"},
        {"EfileAccountSettings", [](frmMain* m) { return m->mnuEfileSettings; }, "frmEfileLogIn"},
        {"BenefitsOfEfile", [](frmMain* m) { return m->mnuBenefit; }, "frmRollOverMsg"},
        {"Reports", [](frmMain* m) { return m->mnuReports; }, "frmPrintCriteria"},
        {"BackupRestoreDatabase", [](frmMain* m) { return m->mnuBakRes; }, "frmArchive"},
        {"ImportPriorYearData", [](frmMain* m) { return m->mnuImportLastYear; }, "frmImport"},
        {"ImportCurrentYearForms", [](frmMain* m) { return m->mnuImportCurrentYear; }, "frmDataImportPrep"},
        {"PrinterSetup", [](frmMain* m) { return m->mnuTaxPrinter; }, "frmTaxPrinter"},
        {"CheckForUpdates", [](frmMain* m) { return m->mnuUpdate; }, QString(),
         [](const Shell& shell) { return !shell.StartedPrograms().empty(); }},
        {"UserGuide", [](frmMain* m) { return m->mnuCont; }, QString(),
         [](const Shell&) { return gHtmlHelp().Window() && gHtmlHelp().Window()->isVisible(); }},
        {"OnScreenInstructions", [](frmMain* m) { return m->mnuTutorial; }, "frmTutorial"},
        {"HowToVideo", [](frmMain* m) { return m->mnuVideo; }, QString(),
         [](const Shell& shell) { return shell.Opened().contains(QString::fromLatin1(kHowToVideoUrl)); }},
        {"IrsFormInstructions", [](frmMain* m) { return m->mnuInstructions; }, "frmInstructions"},
        {"FilingDeadlines", [](frmMain* m) { return m->mnuDeadlines; }, "frmACAdeadlines"},
        {"AboutThisProgram", [](frmMain* m) { return m->mnuAboutACA; }, "frmAbout"},
    };
    return entries;
}

class EveryMenuEntryFromAFormScreen : public WorkingScreens, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override
    {
        WorkingScreens::TearDown();
        ResetHtmlHelp();
    }
    // The form screen of the menu entry named by the parameter, its company chosen, nothing typed.
    ui::Form* OpenFormScreen()
    {
        const QString code = QString::fromLatin1(GetParam());
        dialogs.SetLenient(true); // the screens' own notices are not under test here
        testing_support::ChooseMenu(code == "1095C" ? main->mnu1095C : code == "1094C" ? main->mnu1094C : main->mnu1094B);
        ChooseCompany(1);
        testing_support::Settle();
        dialogs.SetLenient(false);
        return ui::Forms::Find("frm" + code);
    }
    // Whether the window is shown, or was shown modally since the box numbered from.
    bool Shown(const QString& name, size_t from) const
    {
        if (ui::Form* f = ui::Forms::Find(name); f && !f->IsUnloaded() && f->Visible())
            return true;
        const auto& boxes = dialogs.Shown();
        for (size_t i = from; i < boxes.size(); ++i)
            if (boxes[i].kind == "Modal" && boxes[i].text == name)
                return true;
        return false;
    }

    testing_support::ShellRecorder shell;
};

TEST_P(EveryMenuEntryFromAFormScreen, OpensItsScreenAtTheFirstChoice)
{
    main = frmMainForm();
    dialogs.SetLenient(true);
    main->Show();
    testing_support::Settle();
    dialogs.SetLenient(false);
    Db().Execute("UPDATE LogFile SET Efile1094C = 0"); // the 1094-C e-file notice was switched off
    for (const MenuEntry& e : MenuEntries()) {
        SCOPED_TRACE(e.name);
        ui::Form* form = OpenFormScreen();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->Visible());
        ASSERT_EQ(Questions(), 0);
        ui::MenuItem* entry = e.entry(main);
        entry->SetEnabled(true); // the e-file entries follow the account; here each is chosen
        const size_t before = dialogs.Shown().size();
        dialogs.SetLenient(true); // what the entries show besides their screen is not under test here
        testing_support::ChooseMenu(entry);
        testing_support::Settle();
        dialogs.SetLenient(false);
        EXPECT_EQ(Questions(), 0) << "nothing was typed";
        if (e.opened)
            EXPECT_TRUE(e.opened(shell));
        else
            EXPECT_TRUE(Shown(e.screen, before)) << e.screen.toStdString() << " did not open";
    }
}

INSTANTIATE_TEST_SUITE_P(FormScreens, EveryMenuEntryFromAFormScreen, ::testing::Values("1095C", "1094C", "1094B"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
