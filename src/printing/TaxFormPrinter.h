// The installed printers as the program sees them, and the printer chosen for tax forms with its
// stored setting. The list comes from the report engine's printers; tests install a list of their
// own.
#pragma once
#include <QString>
#include <optional>
#include <vector>

struct PrinterInfo {
    QString DeviceName;
    QString DriverName;
    QString Port;
    bool IsDefault = false;      // the system's default printer, where the list tells it
};

class PrinterList {
public:
    virtual ~PrinterList() = default;
    // In the print system's order.
    virtual std::vector<PrinterInfo> Installed() = 0;
    // The default printer, none when there is none.
    virtual std::optional<PrinterInfo> Default() = 0;
    // Why the print system could not be asked at the last Installed or Default (it does not
    // answer); empty when it answered.
    virtual QString Unanswered() { return QString(); }
};

// The list in use (the print system's unless another is installed).
PrinterList& Printers();
// Installs another list (not owned); null restores the print system's. Returns the previous one.
PrinterList* SetPrinters(PrinterList* list);

// The printer for tax forms; unset when the stored one is not installed.
extern std::optional<PrinterInfo> gTaxFormPrinter;

// Where the choice is kept: the key "Tax Form Printer" of the section "Settings".
QString StoredTaxFormPrinter();                       // empty when none is stored
bool HasStoredTaxFormPrinter();                       // whether the key exists at all
void StoreTaxFormPrinter(const QString& deviceName);

// The installed printer of exactly that device name (letter case counts); the last of several.
std::optional<PrinterInfo> FindInstalledPrinter(const QString& deviceName);

// Reads "Tax Form Printer" from the settings store: a stored name selects the installed printer
// of exactly that name (letter case counts), or none; an empty or missing one the default printer.
// The printing system is asked once. When it did not answer (or the user stopped waiting for it)
// no printer is taken, and its reason is returned (report::StoppedWaiting tells a wait given up);
// empty when it answered.
QString RestoreTaxFormPrinter();

// The printer for tax forms, restored the first time a print, a preview or a report needs it after
// the database opened: the program's start asks nothing of the printing system, so a printing
// system that does not answer never holds the main window (its wait shows over the screen that
// prints). A printer chosen meanwhile (Printer Setup) is kept. Returns why the printing system
// could not tell the printer (RestoreTaxFormPrinter), empty once it did: a need left so is asked
// again at the next one, and nothing is guessed meanwhile.
QString NeedTaxFormPrinter();
// Why the printer for tax forms cannot be reached, for a printing system that did not answer
// (`why` as NeedTaxFormPrinter gives it): the stored printer named, else the printer not known.
QString TaxFormPrinterSilence(const QString& why);
// The next need restores it again (the database was opened anew).
void ForgetTaxFormPrinter();
