/*
 * Lets the user pick the installed printer that tax forms go to. InstallTaxPrinterScreen hooks the
 * modal dialog into the entry screens; loading it asks the printing system for its printers, fills
 * the combo box and preselects the stored printer, or else the default one. OK looks the chosen
 * text up among the installed printers, puts the result in gTaxFormPrinter and stores its name,
 * which the next load reads back. The list must be fetched before Unanswered() is asked, because
 * that tells whether the fetch got an answer.
 */
#include "printing/frmTaxPrinter.h"
#include "printing/TaxFormPrinter.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "data/Services.h"
#include "platform/report/Spooler.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

frmTaxPrinter* frmTaxPrinterForm() { return ui::Forms::Get<frmTaxPrinter>(); }

void InstallTaxPrinterScreen()
{
    // The form is looked up when the entry is called, not when it is installed.
    entryScreens().showTaxPrinter = [] { frmTaxPrinterForm()->Show(ui::vbModal); };
}

frmTaxPrinter::frmTaxPrinter() : ui::Form(QStringLiteral("frmTaxPrinter"))
{
    SetCaption(QStringLiteral("Printer For Tax Forms Printing"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(5400, 1500);
    cboPrinters = new ui::ComboBox(this, QStringLiteral("cboPrinters"));
    // The box ends at 240 + 4920 = 5160, the same right edge as Cancel (3945 + 1215), which leaves
    // 240 free in the width of 5400.
    cboPrinters->Move(240, 240, 4920, 315);
    cmdOK = new ui::CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdOK->Move(2400, 840, 1215, 375);
    cmdCancel = new ui::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdCancel->Move(3945, 840, 1215, 375);
    cmdCancel->SetCancel(true); // Esc
    cmdOK->SetDefault(true);    // Enter
    OnLoad = [this] { Form_Load(); };
    cmdOK->OnClick = [this] { cmdOK_Click(); };
    cmdCancel->OnClick = [this] { Unload(); };
}

void frmTaxPrinter::Form_Load()
{
    CenterInMainWindow(*this);
    // The printing system is asked once: the list tells the default printer too.
    const std::vector<PrinterInfo> installed = Printers().Installed();
    if (const QString why = Printers().Unanswered(); !why.isEmpty()) {
        QString text;
        if (report::StoppedWaiting(why)) {
            text = QStringLiteral("You stopped waiting for the printing system, so no printer can be listed. Open this window again "
                                  "to ask it once more.");
        } else {
            text = report::SilenceIn(why);
            text[0] = text[0].toUpper();
            text += QStringLiteral(", so no printer can be listed. Please make sure it is running, then open this window again.");
        }
        ui::MsgBox(text, ui::vbExclamation, QString::fromLatin1(kAppTitle));
    }
    QString wanted = StoredTaxFormPrinter();
    if (!HasStoredTaxFormPrinter()) {
        std::optional<PrinterInfo> fallback;
        for (const PrinterInfo& p : installed)
            if (p.IsDefault)
                fallback = p;
        // The default is asked for separately only when no listed printer is marked as it and the
        // printing system did answer; after silence no second question is put to it.
        if (!fallback && Printers().Unanswered().isEmpty())
            fallback = Printers().Default();
        wanted = fallback ? fallback->DeviceName : QString();
    }
    // Every printer is listed; when several bear the stored name, the last one is taken.
    for (const PrinterInfo& p : installed) {
        cboPrinters->AddItem(p.DeviceName);
        if (!wanted.isEmpty() && p.DeviceName == wanted) {
            // The match goes to the global at once, so gTaxFormPrinter already holds the
            // preselected printer while the dialog is still open.
            gTaxFormPrinter = p;
            cboPrinters->SetText(p.DeviceName);
        }
    }
}

void frmTaxPrinter::cmdOK_Click()
{
    // Only an installed printer can be printed on: any other text is refused, nothing stored.
    const std::optional<PrinterInfo> chosen = cboPrinters->Text().isEmpty()
                                                  ? std::nullopt
                                                  : FindInstalledPrinter(cboPrinters->Text());
    if (!chosen) {
        ui::MsgBox(QStringLiteral("Please select a printer that you \r\nwould like to use for %1.")
                       .arg(QString::fromLatin1(kProductTitle)),
                   ui::vbOKOnly, QString::fromLatin1(kAppTitle));
        // Returning without Unload keeps the dialog open for another choice.
        return;
    }
    gTaxFormPrinter = chosen;
    StoreTaxFormPrinter(chosen->DeviceName);
    Unload();
}
