#include "shell/frmProgress.h"
#include "shell/Globals.h"
#include "data/Services.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"

frmProgress* frmProgressForm() { return ui::Forms::Get<frmProgress>(); }

frmProgress::frmProgress() : ui::Form(QStringLiteral("frmProgress"))
{
    SetCaption(QStringLiteral("Updating Address Information"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(5400, 1200);
    lblMessage = new ui::Label(this, QStringLiteral("lblMessage"));
    lblMessage->Move(240, 180, 4920, 255);
    barProgress = new ui::ProgressBar(this, QStringLiteral("barProgress"));
    barProgress->Move(240, 600, 4920, 300);
    cmdUpdate = new ui::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("Update"));
    cmdUpdate->Move(2040, 1500, 1215, 375);
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    cmdUpdate->OnClick = [this] { cmdUpdate_Click(); };
}

void frmProgress::Form_Load()
{
    barProgress->SetMax(50);
    barProgress->SetValue(0);
    ZOrder(0);
    Pause(1000);
}

void frmProgress::Form_Activate()
{
    ui::DoEvents();
    // One run at a time: an activation during the run's pauses does not start a second one.
    if (!AddressUpdateRunning())
        cmdUpdate->SetValue(true);
}

void frmProgress::cmdUpdate_Click()
{
    if (AddressUpdateRunning())
        return;
    ui::Form* main = ui::Forms::Main();
    if (main)
        main->SetMousePointer(ui::vbArrowHourglass);
    RunAddressUpdate([this](int value, int maximum, const QString& message) {
        if (lblMessage->Caption() != message) {
            lblMessage->SetCaption(message);
            lblMessage->Refresh();
        }
        barProgress->SetValue(0);
        barProgress->SetMax(maximum > 0 ? maximum : 1);
        barProgress->SetValue(value);
    });
    // Whether the update ended well or not, the pointer comes back and the window closes; a run
    // that did not finish leaves the switch unset and runs again at the next start.
    if (ui::Forms::Main())
        ui::Forms::Main()->SetMousePointer(ui::vbDefault);
    Unload();
}
