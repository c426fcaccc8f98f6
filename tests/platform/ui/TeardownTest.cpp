// Tearing screens down whoever starts it: the main window closing from code outside any event,
// with screens its closing unloaded still waiting to be destroyed.
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

int g_destroyed = 0;

class frmTeardownMain : public ui::MdiForm {
public:
    frmTeardownMain() : ui::MdiForm("frmTeardownMain")
    {
        ui::Forms::SetMain(this);
        // As the program's main window does: every other screen goes when it is asked to close.
        OnQueryUnload = [this](int&, int) {
            for (ui::Form* f : ui::Forms::All())
                if (f != this)
                    f->Unload();
        };
    }
};

class frmTeardownChild : public ui::Form {
public:
    frmTeardownChild() : ui::Form("frmTeardownChild")
    {
        txtName = new ui::TextBox(this, "txtName");
    }
    ~frmTeardownChild() override { ++g_destroyed; }
    ui::TextBox* txtName;
};

class frmTeardownDialog : public ui::Form {
public:
    frmTeardownDialog() : ui::Form("frmTeardownDialog") { cmdOK = new ui::CommandButton(this, "cmdOK", "OK"); }
    ~frmTeardownDialog() override { ++g_destroyed; }
    ui::CommandButton* cmdOK;
};

class Teardown : public ScreenTest {
protected:
    void SetUp() override { g_destroyed = 0; }
};

TEST_F(Teardown, TheMainWindowClosingFromCodeTakesItsScreensOnce)
{
    struct Case {
        const char* name;
        bool viaEvent;   // Exit pressed on a button (inside an event) or called from plain code
    };
    for (const Case c : {Case{"from code", false}, Case{"from an event", true}}) {
        SCOPED_TRACE(c.name);
        g_destroyed = 0;
        auto* main = ui::Forms::Get<frmTeardownMain>();
        main->Show();
        auto* child = ui::Forms::Get<frmTeardownChild>(); // an MDI child of the main window
        child->txtName->SetText("kept");
        child->Show();
        auto* dialog = ui::Forms::Get<frmTeardownDialog>(); // a top-level window owned by the main window
        KitAccess::ShowTopLevel(*dialog, false);
        ui::DoEvents();
        if (c.viaEvent) {
            dialog->cmdOK->OnClick = [main] { main->Unload(); };
            Click(dialog->cmdOK);
        } else {
            main->Unload();
        }
        ui::DoEvents(); // the screens unloaded inside an event are destroyed here
        EXPECT_FALSE(ui::Forms::IsLoaded<frmTeardownMain>());
        EXPECT_FALSE(ui::Forms::IsLoaded<frmTeardownChild>());
        EXPECT_FALSE(ui::Forms::IsLoaded<frmTeardownDialog>());
        EXPECT_EQ(g_destroyed, 2);
    }
}

} // namespace
