// Every dialog of the program (each window shown modally), one table: Enter where the cursor
// is presses the dialog's default button (an entry screen has none: Enter there saves
// nothing), and Esc presses its Cancel or Close button, or closes a dialog without one as its
// close box does.
#include "employees/DataListFixture.h"
#include "companies/frmCompany.h"
#include "efile/frmEfile1094cNotice.h"
#include "efile/frmEfileAccount.h"
#include "efile/frmEfileLogIn.h"
#include "efile/frmEfileMsg.h"
#include "efile/frmEfilePassMsg.h"
#include "employees/frmEmployees.h"
#include "help/frmACAmsg.h"
#include "import/FrmImportTextFile.h"
#include "import/frmDataImportPrep.h"
#include "printing/frmTaxPrinter.h"
#include "printing/TaxFormPrinter.h"
#include "platform/ui/Internal.h"
#include <QApplication>
#include <functional>

using namespace datalist_test;
using namespace testing_support;

namespace {

struct Dialog {
    const char* form;           // the window's name
    std::function<void()> show; // shows it modally, as the program does
    const char* enter;          // the button Enter presses ("": none)
    const char* esc;            // the button Esc presses ("": the window closes as its close box closes it)
    const char* use = "";       // which use of a window with several
    // What the user types first, where the default button waits for it; null: nothing.
    std::function<void(ui::Form&)> prepare = nullptr;
};

void PrintTo(const Dialog& d, std::ostream* os) { *os << d.form << d.use; }

class DialogKeysTest : public DataListTest, public ::testing::WithParamInterface<Dialog> {
protected:
    void SetUp() override
    {
        DataListTest::SetUp();
        ShowMainWindowHost();
        AddCompany(1, "ACME MANUFACTURING", "20-1234567", "0001");
        if (!gDatabase().TableExists("EfileAccount"))
            gDatabase().CreateEfileAccount();
    }
};

TEST_P(DialogKeysTest, EnterPressesTheDefaultButtonAndEscTheCancelButton)
{
    const Dialog& d = GetParam();
    bool shown = false;
    dialogs.ExpectModal(d.form, [&](ui::Form& f) {
        shown = true;
        // The buttons report their press instead of acting, so that both keys meet the dialog as
        // it opened.
        QStringList log;
        for (ui::Control* c : f.Controls())
            if (auto* b = dynamic_cast<ui::CommandButton*>(c))
                b->OnClick = [b, &log] { log << b->Name(); };
        Settle();
        if (d.prepare)
            d.prepare(f);
        ui::Control* first = ui::detail::ControlOf(QApplication::focusWidget());
        ASSERT_TRUE(first && first->ParentForm() == &f) << "the cursor is in the dialog";
        PressKeyAtCursor(ui::vbKeyReturn);
        EXPECT_EQ(log.join(" ").toStdString(), d.enter) << "Enter in " << first->Name().toStdString();
        log.clear();
        PressKeyAtCursor(ui::vbKeyEscape);
        Settle();
        if (*d.esc)
            EXPECT_EQ(log.join(" ").toStdString(), d.esc) << "Esc";
        else
            EXPECT_TRUE(f.IsUnloaded() || !f.Visible()) << "Esc closes the dialog; pressed: " << log.join(" ").toStdString();
        for (ui::Control* c : f.Controls())
            if (auto* b = dynamic_cast<ui::CommandButton*>(c))
                b->OnClick = nullptr;
    });
    d.show();
    Settle();
    EXPECT_TRUE(shown);
    dialogs.SetLenient(true); // what the screens say as they close is not under test
}

const Dialog kDialogs[] = {
    {"frmEfile1094cNotice", [] { frmEfile1094cNoticeForm()->Show(ui::vbModal); }, "cmdClose", "cmdClose"},
    {"frmEfileMsg", [] { OfferEfile(); }, "cmdNo", "cmdNo", "Offer"},
    {"frmEfileMsg", [] { ShowInvalidCombination("https://example.com/reset"); }, "cmdNo", "cmdNo", "AccountMessage"},
    {"frmACAmsg", [] { ShowAuthoritativeInfo(); }, "cmdClose", "cmdClose", "Info"},
    {"frmACAmsg", [] { ConfirmAuthoritativePrint(); }, "cmdPrint", "cmdPrint", "Print"},
    {"frmTaxPrinter",
     [] {
         // A printer list of the test's own: the machine's printing system may not be running
         // (the dialog would say so first).
         struct NoPrinters : PrinterList {
             std::vector<PrinterInfo> Installed() override { return {}; }
             std::optional<PrinterInfo> Default() override { return std::nullopt; }
         } none;
         PrinterList* previous = SetPrinters(&none);
         frmTaxPrinterForm()->Show(ui::vbModal);
         SetPrinters(previous);
     },
     "cmdOK", "cmdCancel"},
    {"frmEfileLogIn", [] { ShowEfileLogIn(); }, "cmdLogIn", ""},
    {"frmEfilePassMsg", [] { ShowEfilePassMsg("old"); }, "cmdChangePassword", ""},
    {"frmEfileAccount", [] { ShowEfileAccount(); }, "cmdNext", "", "",
     [](ui::Form& f) {
         auto* wizard = static_cast<frmEfileAccount*>(&f);
         Type(wizard->txtEmail, "ann@example.com");
         Type(wizard->txtPassword, "Secret123");
         Focus(wizard->txtEmail);
     }},
    {"FrmImportTextFile", [] { ui::dialogs().ShowModal(*FrmImportTextFileForm()); }, "cmdNext", "cmdCancel"},
    {"frmDataImportPrep", [] { ui::dialogs().ShowModal(*frmDataImportPrepForm()); }, "", "cmdClose"},
    {"frmCompany", [] { OpenCompanyScreen(); }, "", "cmdClose"},
    {"frmEmployees", [] { ShowEmployeeScreenFromManager(true); }, "", "cmdClose"},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogKeysTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.form) + info.param.use; });

} // namespace
