// The filing deadlines of tax year 2015: the statements to recipients and the returns with their
// transmittals to the IRS on paper and electronically, and a note on weekends and holidays. The
// texts are fixed; the window reads nothing.
#pragma once
#include "platform/ui/Ui.h"

namespace ui {
class RichTextBox;
}

class frmACAdeadlines : public ui::Form {
public:
    frmACAdeadlines();

    ui::PictureBox* picDeadline;
    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* Label3;
    // lblRows[row][column]: rows 1 to 6 as 0 to 5, columns A (form type), B (filing), C (due date).
    ui::Label* lblRows[6][3];
    ui::RichTextBox* txtDeadlines;
    ui::CommandButton* cmdClose;

private:
    void Form_Load();
    void FillDeadlineRows();
    void FormatDeadlineNote();
};

frmACAdeadlines* frmACAdeadlinesForm();
