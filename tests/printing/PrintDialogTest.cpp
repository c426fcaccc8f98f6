// The page range of the print dialog and its choice of printer.
#include "TaxPrintFixture.h"
#include "printing/clsPrintDialog.h"

namespace {

// Checks that clsPrintDialog keeps its four page values in order, and that a confirmed choice is
// looked up among the installed printers and written to the optional the dialog was given.
// OwnPrinters replaces the program's printer list with a fixed one while it lives and puts the
// former list back when destroyed.
class OwnPrinters : public PrinterList {
public:
    OwnPrinters() { previous_ = SetPrinters(this); }
    ~OwnPrinters() override { SetPrinters(previous_); }
    std::vector<PrinterInfo> Installed() override
    {
        return {{"Office Laser", "Generic", "lpd://1"}, {"Front Desk", "Generic", "lpd://2"}, {"FRONT DESK", "Other", "lpd://3"}};
    }
    std::optional<PrinterInfo> Default() override { return std::nullopt; }

private:
    PrinterList* previous_ = nullptr;
};

} // namespace

TEST(PrintDialog, PageValuesKeepTheirOrder)
{
    std::optional<PrinterInfo> current;
    clsPrintDialog d(current);
    EXPECT_EQ(d.Min() + d.FromPage() + d.ToPage() + d.Max(), 0);
    d.SetToPage(-5);
    EXPECT_EQ(d.ToPage(), 0);
    d.SetMax(9);
    d.SetMin(1);
    d.SetFromPage(2);
    d.SetToPage(3);
    // Raising Min to 5 pulls From (2) and To (3) up with it and leaves Max at 9; lowering Max to 4
    // then brings the other three down, Min included.
    d.SetMin(5);
    EXPECT_EQ((std::vector<short>{d.Min(), d.FromPage(), d.ToPage(), d.Max()}), (std::vector<short>{5, 5, 5, 9}));
    d.SetMax(4);
    EXPECT_EQ((std::vector<short>{d.Min(), d.FromPage(), d.ToPage(), d.Max()}), (std::vector<short>{4, 4, 4, 4}));
}

class PrintDialogChoice : public testing_support::ScreenTest {};

TEST_F(PrintDialogChoice, AConfirmedChoiceMakesTheInstalledPrinterCurrentACancelChangesNothing)
{
    OwnPrinters installed;
    std::optional<PrinterInfo> current = PrinterInfo{"Office Laser", "Generic", "lpd://1"};
    clsPrintDialog d(current);
    d.SetMax(3);
    dialogs.ExpectPrinter(QString());
    EXPECT_FALSE(d.ShowPrinter());
    EXPECT_EQ(current->DeviceName, "Office Laser");
    EXPECT_EQ(d.Max(), 3);
    // Letter case is ignored when the list is searched; the last match wins.
    dialogs.ExpectPrinter("front desk");
    EXPECT_TRUE(d.ShowPrinter());
    // Two entries match the name, so only the port tells which was taken.
    EXPECT_EQ(current->Port, "lpd://3");
}
