/*
 * Wraps Qt's printer queries in a replaceable list and restores the tax form printer from the
 * saved setting. RestoreTaxFormPrinter reads through Printers(), so a list set beforehand with
 * SetPrinters decides what it finds.
 */
#include "shell/Printers.h"
#include "shell/Globals.h"
#include "platform/os/Settings.h"
#include <QPrinterInfo>

std::optional<PrinterInfo> gTaxFormPrinter;

namespace {

PrinterInfo FromQt(const QPrinterInfo& p)
{
    return PrinterInfo{p.printerName(), p.makeAndModel(), p.printerName()};
}

class SystemPrinters : public PrinterList {
public:
    std::vector<PrinterInfo> Installed() override
    {
        std::vector<PrinterInfo> out;
        for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
            out.push_back(FromQt(p));
        return out;
    }
    std::optional<PrinterInfo> Default() override
    {
        const QPrinterInfo p = QPrinterInfo::defaultPrinter();
        if (p.isNull())
            return std::nullopt;
        return FromQt(p);
    }
};

// Null stands for the system's own list. The pointer is not owned: a list handed to SetPrinters
// must outlive its use here.
PrinterList*& Current()
{
    static PrinterList* current = nullptr;
    return current;
}

} // namespace

PrinterList& Printers()
{
    static SystemPrinters system;
    return Current() ? *Current() : system;
}

PrinterList* SetPrinters(PrinterList* list)
{
    PrinterList* old = Current();
    Current() = list;
    return old;
}

void RestoreTaxFormPrinter()
{
    const QString name = os::GetSetting(QString::fromLatin1(kAppTitle), QStringLiteral("Settings"),
                                        QStringLiteral("Tax Form Printer"), QString());
    if (name.isEmpty()) {
        gTaxFormPrinter = Printers().Default();
        return;
    }
    // A saved name that matches no installed printer, letter case included, leaves this empty; the
    // default printer serves only when no name is saved.
    gTaxFormPrinter.reset();
    for (const PrinterInfo& p : Printers().Installed()) {
        if (p.DeviceName == name) {
            gTaxFormPrinter = p;
            return;
        }
    }
}
