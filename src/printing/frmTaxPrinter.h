// The dialog "Printer For Tax Forms Printing": the user picks the printer tax forms print on from
// the installed printers; OK keeps the choice in gTaxFormPrinter and in the settings store.
#pragma once
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"

class frmTaxPrinter : public ui::Form {
public:
    frmTaxPrinter();
    ui::ComboBox* cboPrinters;
    ui::CommandButton* cmdOK;
    ui::CommandButton* cmdCancel;

private:
    void Form_Load();
    void cmdOK_Click();
};

frmTaxPrinter* frmTaxPrinterForm();

// Installs the dialog as the main window's printer-setup entry.
void InstallTaxPrinterScreen();
