#include "printing/TaxFormPrinter.h"
#include "app/RunState.h"
#include "platform/os/Settings.h"
#include "platform/report/Printers.h"
#include "platform/report/Spooler.h"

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
    // One asking: the list tells the default printer too.
    std::optional<PrinterInfo> Default() override
    {
        std::optional<PrinterInfo> found;
        for (const PrinterInfo& p : Installed())
            if (p.IsDefault && !found)
                found = p;
        if (found || !unanswered_.isEmpty() || !report::printers().AnswersAtOnce())
            return found;
        // A provider of the test's own may name its default apart from its list.
        const QString name = report::printers().DefaultPrinterName();
        if (name.isEmpty())
            return std::nullopt;
        for (const PrinterInfo& p : Installed())
            if (p.DeviceName == name)
                found = p;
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

QString RestoreTaxFormPrinter()
{
    const QString name = StoredTaxFormPrinter();
    const std::optional<PrinterInfo> found = name.isEmpty() ? Printers().Default() : FindInstalledPrinter(name);
    // A printing system that did not answer named no printer: nothing is taken for its answer.
    if (const QString why = Printers().Unanswered(); !why.isEmpty()) {
        gTaxFormPrinter.reset();
        return why;
    }
    gTaxFormPrinter = found;
    return QString();
}

QString NeedTaxFormPrinter()
{
    if (!gTaxFormPrinterPending)
        return QString();
    if (gTaxFormPrinter) {
        gTaxFormPrinterPending = false;
        return QString();
    }
    const QString why = RestoreTaxFormPrinter();
    // Asked again at the next need, until the printing system has answered.
    if (why.isEmpty())
        gTaxFormPrinterPending = false;
    return why;
}

QString TaxFormPrinterSilence(const QString& why)
{
    if (const QString stored = StoredTaxFormPrinter(); !stored.isEmpty())
        return report::SilenceOf(stored, why);
    QString silence = report::SilenceIn(why);
    silence[0] = silence[0].toUpper();
    return silence + QStringLiteral(", so the printer for tax forms cannot be found. Nothing was printed.");
}

void ForgetTaxFormPrinter()
{
    gTaxFormPrinter.reset();
    gTaxFormPrinterPending = true;
}
