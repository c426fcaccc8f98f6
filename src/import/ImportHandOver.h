// What the import screen hands to the staging steps and takes back from them: the controls they
// read and write (the screen derives from ImportHandOver, so each control keeps its screen's
// name), and the outcome of a step, so that the import road can stop and say why.
#pragma once
#include "app/CompanyForms.h"
#include <QString>
#include <map>
#include <optional>
#include <utility>

namespace ui {
class CheckBox;
class Grid;
class Label;
class Panel;
class TextBox;
}

struct ImportHandOver {
    ui::TextBox* txtCompID = nullptr;       // the importing company's COMPANYID, in digits
    ui::TextBox* txtExcelRecord = nullptr;  // the number of records to read from the worksheet
    ui::Label* lblDirectory = nullptr;      // the chosen workbook's full path
    ui::Grid* gridExcel = nullptr;          // the worksheet as read, for the row copy
    ui::Panel* SSPanel = nullptr;           // the status panel
    ui::TextBox* txtPayerTIN = nullptr;     // the company's TIN, stored on every new employee
    ui::TextBox* txtPayerName1 = nullptr;   // the company's name, for its e-file status row
    ui::CheckBox* chkAppend = nullptr;      // ticked: Add; clear: Overwrite the company's forms
    ui::TextBox* txtTIN = nullptr;          // the last employee whose forms the commit numbered
    // The company's forms the Overwrite / Add question named when the user answered Overwrite,
    // read as they stood then (nothing for Add, Cancel or a question that named none): the save
    // deletes or replaces them only while they are still these, read again in its unit of work.
    std::optional<app::CompanyTaxForms> formsToOverwrite;
    // The cells of gridExcel too long to show whole (the grid shows them cut): their whole text by
    // grid row and column, for the row copy.
    std::map<std::pair<int, int>, QString> longCells;
    // The records the worksheet holds (rows with text from its first record row on), set by the
    // reader, so that an import that read fewer can say so; -1 when no worksheet was read.
    int sheetRecords = -1;
    // The worksheet rows of records the count typed left unread ("22 to 24"), for the result to
    // name; empty when every record was read.
    QString unreadRows;
};

// The outcome of one staging step: done, or stopped with a message for the user.
struct ImportStepResult {
    bool ok = true;
    QString message;

    static ImportStepResult Done() { return {}; }
    static ImportStepResult Failed(const QString& why) { return {false, why}; }
};
