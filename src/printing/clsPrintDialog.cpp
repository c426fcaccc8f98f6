#include "printing/clsPrintDialog.h"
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
    const QString chosen = ui::dialogs().ChoosePrinter(current_ ? current_->DeviceName : QString()).toUpper();
    if (chosen.isEmpty())
        return false;
    // The chosen name comes back in capitals; an installed printer of that name, letter case
    // ignored, becomes the current one (the last of several).
    if (!current_ || current_->DeviceName != chosen)
        for (const PrinterInfo& p : Printers().Installed())
            if (p.DeviceName.toUpper() == chosen)
                current_ = p;
    return true;
}
