#include "printing/TaxFormPrinter.h"
#include "app/RunState.h"
#include "platform/os/Settings.h"
#include "platform/report/Printers.h"

std::optional<PrinterInfo> gTaxFormPrinter;

namespace {

// Set when the database opens: the printer is restored at its first need.
bool gTaxFormPrinterPending = false;

const QString kSection = QStringLiteral("Settings");
const QString kKey = QStringLiteral("Tax Form Printer");

PrinterInfo FromReport(const report::PrinterInfo& p)
{
    return PrinterInfo{p.name, p.driver, p.port, p.isDefault};
}

// The report engine's printers: the same list the engine prints on, so that a printer chosen
// here is one the engine finds.
class SystemPrinters : public PrinterList {
public:
    std::vector<PrinterInfo> Installed() override
    {
        std::vector<PrinterInfo> out;
        QList<report::PrinterInfo> listed;
        unanswered_.clear();
        if (!report::printers().Listing(&listed, &unanswered_))
            return out;
        for (const report::PrinterInfo& p : listed)
            out.push_back(FromReport(p));
        return out;
    }
    QString Unanswered() override { return unanswered_; }
    std::optional<PrinterInfo> Default() override
    {
        const QString name = report::printers().DefaultPrinterName();
        if (name.isEmpty())
            return std::nullopt;
        std::optional<PrinterInfo> found;
        for (const report::PrinterInfo& p : report::printers().Installed())
            if (p.name == name)
                found = FromReport(p);
        return found ? found : std::optional<PrinterInfo>(PrinterInfo{name, QString(), QString(), true});
    }

private:
    QString unanswered_;
};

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

QString StoredTaxFormPrinter()
{
    return os::GetSetting(QString::fromLatin1(kAppTitle), kSection, kKey, QString());
}

bool HasStoredTaxFormPrinter()
{
    // A value no printer can bear tells a missing key from an empty one.
    const QString absent = QStringLiteral("\x01absent");
    return os::GetSetting(QString::fromLatin1(kAppTitle), kSection, kKey, absent) != absent;
}

void StoreTaxFormPrinter(const QString& deviceName)
{
    os::SaveSetting(QString::fromLatin1(kAppTitle), kSection, kKey, deviceName);
}

std::optional<PrinterInfo> FindInstalledPrinter(const QString& deviceName)
{
    std::optional<PrinterInfo> found;
    for (const PrinterInfo& p : Printers().Installed())
        if (p.DeviceName == deviceName)
            found = p;
    return found;
}

void RestoreTaxFormPrinter()
{
    const QString name = StoredTaxFormPrinter();
    gTaxFormPrinter = name.isEmpty() ? Printers().Default() : FindInstalledPrinter(name);
}

void NeedTaxFormPrinter()
{
    if (!gTaxFormPrinterPending)
        return;
    gTaxFormPrinterPending = false;
    if (!gTaxFormPrinter)
        RestoreTaxFormPrinter();
}

void ForgetTaxFormPrinter()
{
    gTaxFormPrinter.reset();
    gTaxFormPrinterPending = true;
}
