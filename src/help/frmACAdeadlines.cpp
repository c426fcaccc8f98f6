/*
 * Builds a fixed-size window with a three-column table of filing due dates, a red note below it
 * and an OK button. The constructor creates the controls and draws the table's lines from shared
 * column and row constants, leaving the body cells and the note without text. The load handler
 * then centres the window and fills both from literals, reaching the cells through a grid that
 * must keep the same six by three shape as the text table.
 */
#include "help/frmACAdeadlines.h"
#include "help/HelpScreenParts.h"
#include "data/Services.h"
#include "platform/help/RichTextBox.h"

frmACAdeadlines* frmACAdeadlinesForm() { return ui::Forms::Get<frmACAdeadlines>(); }

namespace {
// Lefts and widths pair up by index: column 0 runs from 120 to 3120, just short of the column rule
// at 3150. Change both arrays together, or text runs into a rule.
const int kColumnLeft[3] = {120, 3240, 4560};
const int kColumnWidth[3] = {3000, 1200, 2520};
const int kHeadTop = 120, kRowTop = 480, kRowHeight = 360;

// A ruling line of the table: a thin dark label.
void Rule(ui::Container* parent, const QString& name, int left, int top, int width, int height)
{
    auto* l = new ui::Label(parent, name);
    l->SetBackStyle(1);
    l->SetBackColor(QColor(128, 128, 128));
    l->Move(left, top, width, height);
}
} // namespace

frmACAdeadlines::frmACAdeadlines() : ui::Form(QStringLiteral("frmACAdeadlines"))
{
    SetCaption(QStringLiteral("Important ACA Filing Deadlines"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(7320, 4200);
    picDeadline = new ui::PictureBox(this, QStringLiteral("picDeadline"));
    picDeadline->SetBorderStyle(0);
    picDeadline->Move(0, 0, 7320, 4200);

    const QStringList headings{QStringLiteral("Form Type"), QStringLiteral("Filing"), QStringLiteral("Due Date")};
    // Pointers to the three members let one loop create each heading and store it in its own
    // field.
    ui::Label** heads[3] = {&Label1, &Label2, &Label3};
    for (int c = 0; c < 3; ++c) {
        *heads[c] = new ui::Label(picDeadline, QStringLiteral("Label%1").arg(c + 1), headings.at(c));
        (*heads[c])->SetFont(help::Arial(9, true));
        (*heads[c])->Move(kColumnLeft[c], kHeadTop, kColumnWidth[c], 300);
    }
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Names count rows from 1 and letter the columns: r = 2, c = 1 gives lbl3B, held in
            // lblRows[2][1].
            auto* l = new ui::Label(picDeadline, QStringLiteral("lbl%1%2").arg(r + 1).arg(QChar(u'A' + c)));
            l->SetFont(help::Arial(9));
            l->SetUseMnemonic(false);
            l->Move(kColumnLeft[c], kRowTop + kRowHeight * r + 60, kColumnWidth[c], 255);
            lblRows[r][c] = l;
        }
    }
    // Line1 to Line12: a rule under the headings and under each row, and the column rules.
    int line = 0;
    // Seven rules for six rows: r = 0 lies under the headings at 450, and r = 6 closes the table
    // at 2610.
    for (int r = 0; r <= 6; ++r)
        Rule(picDeadline, QStringLiteral("Line%1").arg(++line), 60, kRowTop + kRowHeight * r - 30, 7200, 15);
    // Starts at 1 because the first column is bounded by the outer frame. These rules run from 120
    // down to the bottom rule at 2610.
    for (int c = 1; c < 3; ++c)
        Rule(picDeadline, QStringLiteral("Line%1").arg(++line), kColumnLeft[c] - 90, kHeadTop, 15, kRowTop + kRowHeight * 6 - 150);
    // The frame's top is at 90, and its sides, 2520 high, also end at 2610. The right side ends at
    // 7260, as the horizontal rules do (60 + 7200).
    Rule(picDeadline, QStringLiteral("Line%1").arg(++line), 60, kHeadTop - 30, 7200, 15);
    Rule(picDeadline, QStringLiteral("Line%1").arg(++line), 60, kHeadTop - 30, 15, kRowTop + kRowHeight * 6 - 120);
    Rule(picDeadline, QStringLiteral("Line%1").arg(++line), 7245, kHeadTop - 30, 15, kRowTop + kRowHeight * 6 - 120);

    txtDeadlines = new ui::RichTextBox(picDeadline, QStringLiteral("txtDeadlines"));
    txtDeadlines->SetFont(help::Arial(9));
    txtDeadlines->SetBackColor(QColor(240, 240, 240));
    txtDeadlines->Move(120, kRowTop + kRowHeight * 6 + 120, 7080, 620);
    cmdClose = new ui::CommandButton(picDeadline, QStringLiteral("cmdClose"), QStringLiteral("OK"));
    cmdClose->Move(6000, 3660, 1140, 400);

    OnLoad = [this] { Form_Load(); };
    cmdClose->OnClick = [this] { Unload(); };
    txtDeadlines->OnClick = [this] { txtDeadlines->SetSelStart(0); };
}

void frmACAdeadlines::Form_Load()
{
    CenterInMainWindow(*this);
    FillDeadlineRows();
    FormatDeadlineNote();
}

void frmACAdeadlines::FillDeadlineRows()
{
    static const char* const rows[6][3] = {
        {"1095-B", "To Recipient", "March 31"},
        {"1095-C", "To Recipient", "March 31"},
        {"1095-B and 1094-B Transmittal", "To IRS", "May 31  (Paper filing)"},
        {"1095-C and 1094-C Transmittal", "To IRS", "May 31  (Paper filing)"},
        {"1095-B and 1094-B Transmittal", "To IRS", "June 30  (Electronic filing)"},
        {"1095-C and 1094-C Transmittal", "To IRS", "June 30  (Electronic filing)"},
    };
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 3; ++c)
            lblRows[r][c]->SetCaption(QString::fromLatin1(rows[r][c]));
    }
}

void frmACAdeadlines::FormatDeadlineNote()
{
    txtDeadlines->SetText(QStringLiteral("Note:  If the regular due date falls on a Saturday, Sunday ")
                          + QStringLiteral("or legal holiday, the due date is the next business day. ")
                          + QStringLiteral("A business day is any day that is not a Saturday, Sunday, or legal holiday."));
    txtDeadlines->SetSelStart(txtDeadlines->Find(QStringLiteral("Note:")));
    // The selection covers the whole text because "Note:" opens it; words put before it would stay
    // out of the red run.
    txtDeadlines->SetSelLength(int(txtDeadlines->Text().size()));
    txtDeadlines->SetSelColor(QColor(255, 0, 0));
    txtDeadlines->SelectFirst(QStringLiteral("Note:"));
    txtDeadlines->SetSelBold(true);
    txtDeadlines->SetSelStart(0);
}
