#include "printing/clsPrintDialog.h"
#include "platform/report/Printers.h"
#include "platform/report/Spooler.h"
#include "platform/ui/Dialogs.h"
#include <algorithm>

void clsPrintDialog::SetMin(short v)
{
    min_ = std::max<short>(v, 0);
    from_ = std::max(from_, min_);
    to_ = std::max(to_, min_);
    max_ = std::max(max_, min_);
}

void clsPrintDialog::SetFromPage(short v)
{
    from_ = std::max<short>(v, 0);
    to_ = std::max(to_, from_);
    max_ = std::max(max_, from_);
    min_ = std::min(min_, from_);
}

void clsPrintDialog::SetToPage(short v)
{
    to_ = std::max<short>(v, 0);
    max_ = std::max(max_, to_);
    from_ = std::min(from_, to_);
    min_ = std::min(min_, to_);
}

void clsPrintDialog::SetMax(short v)
{
    max_ = std::max<short>(v, 0);
    to_ = std::min(to_, max_);
    from_ = std::min(from_, max_);
    min_ = std::min(min_, max_);
}

bool clsPrintDialog::ShowPrinter()
{
    // The printers are listed once, through the bounded requests of the printer list; the dialog
    // shows that list and asks the printing system nothing.
    const std::vector<PrinterInfo> installed = Printers().Installed();
    if (const QString why = Printers().Unanswered(); !why.isEmpty()) {
        if (!report::StoppedWaiting(why)) {
            QString text = report::SilenceIn(why);
            text[0] = text[0].toUpper();
            ui::MsgBox(text + QStringLiteral(", so no printer can be listed. Please make sure it is running, then try again."),
                       ui::vbExclamation, QStringLiteral("Print"));
        }
        return false;
    }
    ui::PrinterChoice choice;
    choice.title = QStringLiteral("Print");
    for (const PrinterInfo& p : installed) {
        choice.printers << p.DeviceName;
        if (p.IsDefault && choice.defaultPrinter.isEmpty())
            choice.defaultPrinter = p.DeviceName;
    }
    choice.proposed = current_ ? current_->DeviceName : choice.defaultPrinter;
    const QString chosen = ui::dialogs().ChoosePrinter(choice).toUpper();
    if (chosen.isEmpty())
        return false;
    // The chosen name comes back in capitals; an installed printer of that name, letter case
    // ignored, becomes the current one (the last of several).
    if (!current_ || current_->DeviceName != chosen)
        for (const PrinterInfo& p : installed)
            if (p.DeviceName.toUpper() == chosen)
                current_ = p;
    return true;
}
