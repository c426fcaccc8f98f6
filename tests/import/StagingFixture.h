// The workbook route's reader and row copies under test: a program folder with the delivered
// database open, and a small form carrying the import screen's hand-over controls (gridExcel,
// txtCompID, txtExcelRecord, lblDirectory, SSPanel), driven as the import screen drives them.
#pragma once
#include "data/DBObj.h"
#include "import/ImportHandOver.h"
#include "platform/ui/Ui.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QFile>
#include <functional>
#include <memory>
#include <ostream>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace import_test {

class frmImportStaging : public ui::Form, public ImportHandOver {
public:
    frmImportStaging() : ui::Form("frmImportStaging")
    {
        SetCaption("Import Data");
        SetClientSize(12000, 6600);
        lblDirectory = new ui::Label(this, "lblDirectory");
        lblDirectory->Move(120, 120, 8000, 255);
        txtCompID = new ui::TextBox(this, "txtCompID");
        txtCompID->Move(8400, 120, 1200, 285);
        txtExcelRecord = new ui::TextBox(this, "txtExcelRecord");
        txtExcelRecord->Move(9800, 120, 1200, 285);
        gridExcel = new ui::Grid(this, "gridExcel");
        gridExcel->Move(120, 480, 11760, 5520);
        SSPanel = new ui::Panel(this, "SSPanel");
        SSPanel->Move(120, 6120, 11760, 375);
    }
};

inline db::Database& Db() { return *gDatabase().GetDBHandle(); }
inline long long Count(const QString& sql) { return Db().Scalar(sql).toLongLong(); }

// One cell of a fixture worksheet: a text, or a number with its format code.
struct Cell {
    Cell(int r, int c, const QString& t) : row(r), col(c), text(t) {}
    Cell(int r, int c, double v, const QString& f = QString()) : row(r), col(c), number(true), value(v), format(f) {}
    int row;
    int col;
    QString text;
    bool number = false;
    double value = 0;
    QString format;
};

class StagingTest : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        folder = std::make_unique<testing_support::ProgramFolder>(false);
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder->file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        form = ui::Forms::Get<frmImportStaging>();
        testing_support::ShowForm(form);
        form->txtCompID->SetText("7");
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
    }

    // Writes a workbook with one sheet of the given cells and points lblDirectory at it.
    QString Workbook(const QString& sheet, const std::vector<Cell>& cells, const QString& name = QStringLiteral("import.xlsx"))
    {
        const QString path = folder->file(name);
        wb::WorkbookWriter out(path);
        const int s = out.AddSheet(sheet);
        for (const Cell& c : cells) {
            if (c.number)
                out.WriteNumber(s, c.row, c.col, c.value, c.format);
            else
                out.WriteString(s, c.row, c.col, c.text);
        }
        QString error;
        EXPECT_TRUE(out.Close(&error)) << error.toStdString();
        form->lblDirectory->SetCaption(path);
        return path;
    }

    std::unique_ptr<testing_support::ProgramFolder> folder;
    frmImportStaging* form = nullptr;
};

} // namespace import_test
