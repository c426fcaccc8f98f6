// A print dialog for a current printer with a page range: the caller sets the page limits and the
// proposed range, shows the dialog, and reads the chosen range back; a confirmed choice of another
// printer makes that installed printer the current one.
#pragma once
#include "printing/TaxFormPrinter.h"
#include <optional>

class clsPrintDialog {
public:
    // The printer the dialog proposes and changes (not owned).
    explicit clsPrintDialog(std::optional<PrinterInfo>& currentPrinter) : current_(currentPrinter) {}

    // The four page values keep 0 <= Min <= FromPage <= ToPage <= Max: a negative value is taken
    // as 0, and writing one moves the others as far as needed.
    short Min() const { return min_; }
    short FromPage() const { return from_; }
    short ToPage() const { return to_; }
    short Max() const { return max_; }
    void SetMin(short v);
    void SetFromPage(short v);
    void SetToPage(short v);
    void SetMax(short v);

    // Shows the dialog; true when the user confirmed it. Cancelling changes nothing.
    bool ShowPrinter();

private:
    std::optional<PrinterInfo>& current_;
    short min_ = 0, from_ = 0, to_ = 0, max_ = 0;
};
