/*
 * Keeps the tooltip in step with the highlighted menu entry: an update unloads the window left
 * from the last one, then builds a new one if the switch is on and the caption has a text. The
 * switch is a plain flag read again on each update, so turning the help on or off registers
 * nothing with the menu. An empty help text doubles as the sign that an entry has none.
 */
#include "shell/modMenuToolTip.h"
#include "shell/frmToolTip.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Events.h"

namespace {
bool gMenuHelpOn = false;
}

void InstallMenuHelpHook() { gMenuHelpOn = true; }

// Clears the flag alone; a tooltip already showing stays until the next UpdateMenuToolTip, which
// unloads it before it tests the flag.
void RemoveMenuHelpHook()
{
    gMenuHelpOn = false;
}

bool MenuHelpInstalled() { return gMenuHelpOn; }

QString MenuToolTipText(const QString& entryText)
{
    const QString crlf = QStringLiteral("\r\n");
    // The match is case-sensitive and takes the whole caption, so a reworded menu entry loses its
    // help without an error until the literal here follows.
    if (entryText == QLatin1String("1095-B"))
        return QStringLiteral("Use form 1095-B to report certain information to the IRS and to taxpayers about "
                              "individuals who are covered by minimum essential coverage and therefore are not liable "
                              "for the individual shared responsibility payment.") + crlf;
    if (entryText == QLatin1String("1095-C"))
        return QStringLiteral("Employers with 50 or more full-time employees (including full-time equivalent "
                              "employees) use Form 1095-C to report the information required under sections 6055 and "
                              "6056 about offers of health coverage and enrollment in health coverage for their "
                              "employees. Form 1095-C is used to report information about each employee. Form 1095-C "
                              "is also used in determining the eligibility of employees for the premium tax credit.")
            + crlf + crlf
            + QStringLiteral("Employers that offer employer-sponsored self-insured coverage also use Form 1095-C to "
                             "report information to the IRS and to employees about individuals who have minimum "
                             "essential coverage under the employer plan and therefore are not liable for the "
                             "individual shared responsibility payment for the months that they are covered under "
                             "the plan.")
            + crlf;
    if (entryText == QLatin1String("1094-B"))
        return QStringLiteral("Use this form to transmit paper form 1095-B to the IRS.") + crlf;
    if (entryText == QLatin1String("1094-C"))
        return QStringLiteral("Use this form to transmit paper form 1095-C to the IRS.") + crlf;
    return QString();
}

void UpdateMenuToolTip(ui::MenuItem* item)
{
    // Must come before the tests below, or a closed menu or an entry without help would leave the
    // old description on screen.
    if (frmToolTip* old = ui::Forms::Find<frmToolTip>())
        old->Unload();
    if (!gMenuHelpOn || !item)
        return;
    if (MenuToolTipText(item->Caption()).isEmpty())
        return;
    frmToolTip* tip = frmToolTipForm(); // its load places it
    tip->lblToolTip->SetCaption(QString());
    tip->lblToolTip->SetCaption(MenuToolTipText(item->Caption()));
    tip->lblToolTip->Refresh();
    tip->FitToLabel();
    tip->Show();
    ui::DoEvents(); // the tip paints while the menu stays open
}
