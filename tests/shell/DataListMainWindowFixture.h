// The forms data list's fixture with the main window free to open over it: no printer installed,
// the program's end a no-op, and closing asks nothing about a backup. Each test opens the main
// window itself (after closing the database, which the main window opens).
#pragma once
#include "employees/DataListFixture.h"
#include "shell/Printers.h"

namespace datalist_test {

class DataListMainWindowTest : public DataListTest {
protected:
    void SetUp() override
    {
        DataListTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([] {});
        gBackupDone = -1; // closing asks nothing
    }
    void TearDown() override
    {
        DataListTest::TearDown();
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
        gBackupDone = 0;
    }

private:
    class NoPrinters : public PrinterList {
    public:
        std::vector<PrinterInfo> Installed() override { return {}; }
        std::optional<PrinterInfo> Default() override { return std::nullopt; }
    };
    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
};

} // namespace datalist_test
