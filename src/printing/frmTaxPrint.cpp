/*
 * Drives the printing and viewing of Forms 1095-B, 1095-C, 1094-B and 1094-C for one company at a
 * time. Hidden option buttons hold the chosen form; company, sort, correction and continuation
 * choices together decide what the two employee lists contain. A run takes the keys selected in
 * the list last picked, checks the options, turns them into a report template and page offsets,
 * and hands each form to the print or preview routines. The lists are filled again from the stored
 * marks after printing. Globals for company, form and link carry choices between this screen and
 * others.
 */
#include "printing/frmTaxPrint.h"
#include <utility>
#include "printing/PrintRun.h"
#include "printing/PrintingTables.h"
#include "printing/TaxFormPrinter.h"
#include "printing/frmACAprintMsg.h"
#include "printing/modApostropheSwap.h"
#include "printing/modReportQueries.h"
#include "printing/modReportRunners.h"
#include "app/Lists.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "employees/modDataList.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/os/Shell.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportError.h"
#include "platform/report/Template.h"
#include "platform/ui/WaitWindow.h"
#include <stdexcept>

using taxprint::ListForm;
using taxprint::RecipientKey;

namespace {

// A refresh of the print lists asked for while a run went, made when it ends.
bool& RefreshAfterRun()
{
    // Set by the callback that Form_Load registers when a job ends during a run, and taken and
    // cleared by the guard at the end of Run, so several jobs ending in one run lead to a single
    // refill of the lists.
    static bool asked = false;
    return asked;
}

// The printer for tax forms, asked of the printing system at the first print after the database
// opened. False when it did not answer, or the user stopped waiting for it: said once, and asked
// again at the next print, nothing guessed meanwhile.
bool TaxFormPrinterAnswered()
{
    // An empty answer means the printer is known; any other text is the reason it is not, and it
    // also decides which of the two messages below is shown: one for a user who stopped waiting,
    // the other for a printing system that stayed silent.
    const QString why = NeedTaxFormPrinter();
    if (why.isEmpty())
        return true;
    ui::MsgBox(report::StoppedWaiting(why) ? taxprint::StoppedWaitingText() : TaxFormPrinterSilence(why), ui::vbOKOnly,
               QString::fromLatin1(kAppTitle));
    return false;
}

// Closes a window shown beside the screen. Its closing may bring another window of the program
// forward (the how-to's brings the user guide back): the keyboard stays with the screen the user
// works in, the cursor where it was.
void CloseBeside(ui::Form& screen, const std::function<void()>& close)
{
    // Both values are read before the window closes, since closing it can already move the
    // keyboard to another form and the old cursor position could then no longer be told.
    ui::Control* at = screen.ActiveControl();
    const bool active = ui::ActiveForm() == &screen;
    RunEntry(close);
    // Focus is put back only if this screen had it, still exists and has really lost it; otherwise
    // closing a side window would pull the user away from a form they had chosen themselves.
    if (active && at && !screen.IsUnloaded() && ui::ActiveForm() != &screen)
        at->TrySetFocus();
}

const QString kSelectCompany = QStringLiteral("Select Company");
const QString kSelectForm = QStringLiteral("Select Form");
const QString kSelectSort = QStringLiteral("Select Sort Option");
const QString kSelectAll = QStringLiteral("Select All");
const QString kDeselectAll = QStringLiteral("Deselect All");
const QString kPrintTitle = QStringLiteral("Print Tax Form");
const QString kOptionsTitle = QStringLiteral("Tax Form Printing");
const QString kCrLf = QStringLiteral("\r\n");
const QColor kGrey(0xE0, 0xE0, 0xE0);
const QColor kBlue(0, 0, 255);
const QColor kDarkBlue(0, 0, 192);

int Say(const QString& text, int style, const QString& title) { return ui::MsgBox(text, style, title); }

// A transmittal shares the tax form value of the 1095 it covers, so 1094-B gives F1095B and 1094-C
// gives F1095C. Code that must tell the two apart needs Is1095 or ChosenForm as well.
taxprint::TaxForm TaxFormOf(ListForm f)
{
    return f == ListForm::F1095B || f == ListForm::F1094B ? taxprint::TaxForm::F1095B : taxprint::TaxForm::F1095C;
}

bool Is1095(ListForm f) { return f == ListForm::F1095B || f == ListForm::F1095C; }

// The print routines want the person and the company as text, the lists keep them as numbers:
// person 12, client id "A" and company 3 become {"12", "A", "3"}.
taxprint::FormKey FormKeyOf(const RecipientKey& k)
{
    return {QString::number(k.persId), k.idClient, QString::number(k.companyId)};
}

// Pairs an offset as it is worded in the combo boxes and in FormAlignment with its distance in
// twips, of which 1440 make an inch. The wording is the stored value, so changing it here would
// leave saved rows without a match.
struct Twips {
    const char* text;
    int twips;
};

// Down is positive and up negative. The steps are not even throughout: a quarter line is 50 twips
// up to 1.50 lines (300), but 1.75 lines is 360 and 2.00 lines is 420, so the distance has to be
// looked up and cannot be computed from the number in the text.
const Twips kUpDown[] = {
    {"2.00 Lines Down", 420}, {"1.75 Lines Down", 360}, {"1.50 Lines Down", 300}, {"1.25 Lines Down", 250},
    {"1.00 Line Down", 200},  {"0.75 Line Down", 150},  {"0.50 Line Down", 100},  {"0.25 Line Down", 50},
    {"0.00 Line", 0},         {"0.25 Line Up", -50},    {"0.50 Line Up", -100},   {"0.75 Line Up", -150},
    {"1.00 Line Up", -200},   {"1.25 Lines Up", -250},  {"1.50 Lines Up", -300},  {"1.75 Lines Up", -360},
    {"2.00 Lines Up", -420},
};

// Right is positive and left negative, at an even 30 twips for each quarter column: "0.75 Column
// Right" is 90 and "3.00 Columns Left" is -360.
const Twips kLeftRight[] = {
    {"3.00 Columns Right", 360}, {"2.75 Columns Right", 330}, {"2.50 Columns Right", 300}, {"2.25 Columns Right", 270},
    {"2.00 Columns Right", 240}, {"1.75 Columns Right", 210}, {"1.50 Columns Right", 180}, {"1.25 Columns Right", 150},
    {"1.00 Column Right", 120},  {"0.75 Column Right", 90},   {"0.50 Column Right", 60},   {"0.25 Column Right", 30},
    {"0.00 Column", 0},          {"0.25 Column Left", -30},   {"0.50 Column Left", -60},   {"0.75 Column Left", -90},
    {"1.00 Column Left", -120},  {"1.25 Columns Left", -150}, {"1.50 Columns Left", -180}, {"1.75 Columns Left", -210},
    {"2.00 Columns Left", -240}, {"2.25 Columns Left", -270}, {"2.50 Columns Left", -300}, {"2.75 Columns Left", -330},
    {"3.00 Columns Left", -360},
};

// The text must match an entry exactly, singular or plural included. An unknown text gives no
// value instead of 0, which lets ConvertAlignment tell a real zero offset from a text it has to
// replace.
template <size_t N>
std::optional<int> Lookup(const Twips (&table)[N], const QString& text)
{
    for (const Twips& t : table)
        if (text == QLatin1String(t.text))
            return t.twips;
    return std::nullopt;
}

// Up to 15 significant digits without trailing zeros, so 360.0 is written "360" into the hidden
// twip boxes.
QString Number(double v) { return QString::number(v, 'g', 15); }

// The print table each form's row count is taken from.
QString gPrintTableName;

} // namespace

namespace taxprint {

// Chooses the report file from form, paper, copy, orientation and page. An empty name means that
// no layout serves the combination: Guards refuses a 1095 run on it, and PrintsLandscape answers
// with no value.
QString TemplateFor(const TemplateOptions& o)
{
    if (o.form == ListForm::F1094B)
        return o.preview ? QStringLiteral("rpt94B_pre.rpt") : QStringLiteral("rpt94b_pre.rpt");
    // Each page of the 1094-C has a template of its own: page 2 gives "rpt94c_hor_p2_pre.rpt".
    // TemplateChoice passes 0 when no page is chosen, which ends here as an empty name.
    if (o.form == ListForm::F1094C)
        return o.page1094C >= 1 && o.page1094C <= 3 ? QStringLiteral("rpt94c_hor_p%1_pre.rpt").arg(o.page1094C) : QString();
    const QString letter = o.form == ListForm::F1095B ? QStringLiteral("b") : QStringLiteral("c");
    // A 1095 needs one choice from each of the three groups, paper, orientation and copy, before
    // any name can be put together.
    if (!(o.preprinted || o.laser) || !(o.landscape || o.portrait) || !(o.copyA || o.copyB || o.copyC))
        return QString();
    // The parts are joined in the order letter, layout, orientation, page, paper: a pre-printed
    // landscape 1095-C gives "rpt95c_a_hor_p1_pre.rpt", and its continuation page
    // "rpt95c_a_hor_p3_pre.rpt".
    const auto name = [&](const char* layout, const char* orientation, const char* page, const char* paper) {
        return QStringLiteral("rpt95%1_%2_%3_%4_%5.rpt")
            .arg(letter, QLatin1String(layout), QLatin1String(orientation), QLatin1String(page), QLatin1String(paper));
    };
    // On pre-printed paper all three copies share one landscape layout, and the employee and
    // employer copies share the portrait one. The IRS copy has no portrait layout, hence the empty
    // name.
    if (o.preprinted) {
        if (o.landscape)
            return name("a", "hor", o.continuation ? "p3" : "p1", "pre");
        return o.copyA ? QString() : name("b", "vert", o.continuation ? "p2" : "p1", "pre");
    }
    // Blank paper has no layout for the IRS copy; optLaser_Click disables that choice to match.
    if (o.copyA)
        return QString();
    // Only the landscape first page differs between the employee ("b") and employer ("c") copies
    // on blank paper. The landscape continuation page and both portrait pages are shared, which is
    // why RunnerChoice passes a heading naming the copy.
    if (o.landscape) {
        if (o.continuation)
            return name("a", "hor", "p3", "lazer");
        return name(o.copyB ? "b" : "c", "hor", "p1", "lazer");
    }
    return name("b", "vert", o.continuation ? "p2" : "p1", "lazer");
}

// The orientation is read from the template itself, because "hor" in its name does not settle it:
// a layout the screen calls landscape can be a portrait sheet. No value comes back when no
// template fits or it cannot be loaded; a failed load is logged, and RemindLandscape then keeps
// quiet.
std::optional<bool> PrintsLandscape(const TemplateOptions& options, bool maskSsn)
{
    const QString name = TemplateFor(options);
    if (name.isEmpty())
        return std::nullopt;
    try {
        return report::LoadTemplate(TemplatePath(name, maskSsn)).landscape;
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("Template orientation ") + name, e);
        return std::nullopt;
    }
}

// The choices offered reach further up than down, from 1.00 Line Up to 0.75 Line Down, although
// the twips table knows larger offsets. ClampAlignmentTable turns a stored "1.00 Line Down" into
// "0.75 Line Down" to fit this list.
const QStringList& LineUpDownEntries()
{
    static const QStringList e = {"1.00 Line Up",   "0.75 Line Up",   "0.50 Line Up",   "0.25 Line Up",
                                  "0.00 Line",      "0.25 Line Down", "0.50 Line Down", "0.75 Line Down"};
    return e;
}

// One column to either side is the most that can be chosen, and ClampAlignmentTable pulls wider
// stored offsets back to these two ends.
const QStringList& ColumnLeftRightEntries()
{
    static const QStringList e = {"1.00 Column Left", "0.75 Column Left",  "0.50 Column Left",  "0.25 Column Left", "0.00 Column",
                                  "0.25 Column Right", "0.50 Column Right", "0.75 Column Right", "1.00 Column Right"};
    return e;
}

std::optional<int> UpDownTwips(const QString& text) { return Lookup(kUpDown, text); }
std::optional<int> LeftRightTwips(const QString& text) { return Lookup(kLeftRight, text); }

bool ClampAlignmentTable()
{
    // Upkeep of the stored offsets: a file that can only be read keeps them as they are.
    if (gDatabase().IsReadOnly())
        return true;
    struct Clamp {
        const char* column;
        const char* to;
        QStringList from;
    };
    // Each entry names a column, the value to store and the older values it replaces: a row with
    // "1.25 Lines Up" becomes "1.00 Line Up". The new values are not among the old ones of their
    // column, so running this again changes nothing.
    const Clamp clamps[] = {
        {"UpDown", "1.00 Line Up", {"1.50 Lines Up", "1.25 Lines Up"}},
        {"UpDown", "0.75 Line Down", {"1.50 Lines Down", "1.25 Lines Down", "1.00 Line Down"}},
        {"LeftRight", "1.00 Column Left",
         {"3.00 Columns Left", "2.75 Columns Left", "2.50 Columns Left", "2.25 Columns Left", "2.00 Columns Left",
          "1.75 Columns Left", "1.50 Columns Left", "1.25 Columns Left"}},
        {"LeftRight", "1.00 Column Right",
         {"3.00 Columns Right", "2.75 Columns Right", "2.50 Columns Right", "2.25 Columns Right", "2.00 Columns Right",
          "1.75 Columns Right", "1.50 Columns Right", "1.25 Columns Right"}},
    };
    // All updates belong to one transaction. Returning before Commit gives them up together, so a
    // failure does not leave some offsets clamped and others not.
    db::Transaction work(gDatabase().GetDBHandle());
    // A column name cannot be a bound parameter, so it is written into the statement from the
    // constant table above; the two values are bound.
    for (const Clamp& c : clamps)
        for (const QString& old : c.from)
            if (!gDatabase().Run(QStringLiteral("UPDATE FormAlignment SET %1 = ? WHERE %1 = ?").arg(QLatin1String(c.column)),
                                 {QString::fromLatin1(c.to), old}, QStringLiteral("Update FORM ALIGNMENT")))
                return false;
    return work.Commit();
}

bool AddMissingAlignmentRows()
{
    // A form without a stored offset prints at none; a file that can only be read gets no row.
    if (gDatabase().IsReadOnly())
        return true;
    struct Row {
        QString code, upDown, leftRight, second;
    };
    std::vector<Row> rows;
    // Every form code starts with zero offsets in both directions and for the second form, worded
    // exactly as the twips tables expect.
    for (const QString& code : data::AlignmentFormCodes())
        rows.push_back({code, QStringLiteral("0.00 Line"), QStringLiteral("0.00 Column"), QStringLiteral("0.00 Line")});
    // Read across its four columns, this row is a notice to anyone who opens the table by hand.
    // Its name is no code that Form_Activate or the form switches ask for, so it is not read as an
    // offset.
    rows.push_back({QStringLiteral("zDO NOT"), QStringLiteral("DELETE"), QStringLiteral("THESE"), QStringLiteral("RECORDS")});
    db::Transaction work(gDatabase().GetDBHandle());
    // The row is inserted only if its form name is absent, which is why the code is bound twice.
    // Offsets the user has saved stay untouched, and the routine can be called whenever one row is
    // missing.
    for (const Row& r : rows)
        if (!gDatabase().Run(QStringLiteral("INSERT INTO FormAlignment (FormName, UpDown, LeftRight, SecondForm) SELECT ?, ?, ?, ? "
                                            "WHERE NOT EXISTS (SELECT 1 FROM FormAlignment WHERE FormName = ?)"),
                             {r.code, r.upDown, r.leftRight, r.second, r.code}, QStringLiteral("Fillup Alignment")))
            return false;
    return work.Commit();
}

namespace {

// The continuation pages have a table of their own with a 2 at the end: F1095C gives "Print1095C",
// and with continuation "Print1095C2".
QString PrintTable(TaxForm form, bool continuation)
{
    return QStringLiteral("Print1095") + (form == TaxForm::F1095B ? QLatin1Char('B') : QLatin1Char('C'))
           + (continuation ? QStringLiteral("2") : QString());
}

} // namespace

// Prepares the print tables for the report: first the apostrophes are put back into the texts,
// then a stored query named "Temp" plus the table name is made for the main table and for the
// continuation table. False means the user has already been told why, so callers need no message
// of their own.
bool CreatePrint1095Queries(TaxForm form)
{
    db::Database* db = gDatabase().GetDBHandle();
    const QString main = PrintTable(form, false), cont = PrintTable(form, true);
    QString error;
    try {
        // With no row in the main table there is nothing to restore or query, and this counts as
        // success. Run1095 checks for the empty table itself beforehand, so that it can say the
        // form is gone.
        if (db->Scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(main)).toLongLong() == 0)
            return true;
        if (!(form == TaxForm::F1095B ? RestoreApostrophes1095B(&error) : RestoreApostrophes1095C(&error))) {
            ui::MsgBox(QStringLiteral("The forms could not be prepared for printing: ") + error, ui::vbCritical, kPrintTitle);
            return false;
        }
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("CreatePrint1095Queries"), e);
        ui::MsgBox(QStringLiteral("The forms could not be prepared for printing: ") + QString::fromUtf8(e.what()), ui::vbCritical,
                   kPrintTitle);
        return false;
    }
    // For the 1095-B this leaves TempPrint1095B and TempPrint1095B2. If the second one fails the
    // first still exists; Run1095 calls DropPrint1095Queries after each form whatever the result,
    // which removes both.
    for (const QString& table : {main, cont})
        if (!reports::ReplaceQuery(QStringLiteral("Temp") + table, QStringLiteral("SELECT * FROM %1;").arg(table), &error)) {
            ui::MsgBox(QStringLiteral("The forms could not be prepared for printing: ") + error, ui::vbCritical, kPrintTitle);
            return false;
        }
    return true;
}

void DropPrint1095Queries(TaxForm form)
{
    reports::DropQuery(QStringLiteral("Temp") + PrintTable(form, false));
    reports::DropQuery(QStringLiteral("Temp") + PrintTable(form, true));
}

} // namespace taxprint

// --- The screen -------------------------------------------------------------------------------

frmTaxPrint::frmTaxPrint() : ui::Form(QStringLiteral("frmTaxPrint"))
{
    // Positions and sizes are in twips. The visible area is 10905 wide, so a control placed at
    // 11500 or beyond lies past the right edge and only holds state.
    SetCaption(QStringLiteral("ACA Form Printing"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(10905, 8835);
    SetBackColor(kGrey);

    auto label = [](ui::Container* parent, const char* name, const QString& caption, int l, int t, int w, int h) {
        auto* x = new ui::Label(parent, QString::fromLatin1(name), caption);
        x->Move(l, t, w, h);
        x->SetFontName(QStringLiteral("Arial"));
        x->SetFontSize(8.25);
        return x;
    };
    auto button = [](ui::Container* parent, const char* name, const QString& caption, int l, int t, int w, int h) {
        auto* b = new ui::CommandButton(parent, QString::fromLatin1(name), caption);
        b->Move(l, t, w, h);
        return b;
    };
    auto option = [](ui::Container* parent, const char* name, const QString& caption, int l, int t, int w) {
        auto* o = new ui::OptionButton(parent, QString::fromLatin1(name), caption);
        o->Move(l, t, w, 255);
        o->SetFontName(QStringLiteral("Arial"));
        o->SetFontSize(8.25);
        return o;
    };
    // These boxes carry values between the handlers: the company id, the key of the form being
    // worked on, and the twip offsets that RunnerChoice hands to the reports. Being invisible and
    // without a tab stop, they cannot be reached by the user.
    auto hiddenBox = [this](const char* name, const QString& text) {
        auto* t = new ui::TextBox(this, QString::fromLatin1(name));
        t->Move(11500, 0, 1000, 285);
        t->SetText(text);
        t->SetVisible(false);
        t->SetTabStop(false);
        return t;
    };

    Label1 = label(this, "Label1", QStringLiteral("Company:"), 105, 120, 1995, 210);
    Label1->SetForeColor(kBlue);
    Label1->SetFontBold(true);
    cboPayer = new ui::PickBox(this, QStringLiteral("cboPayer"));
    cboPayer->Move(105, 360, 4665, 345);
    cboPayer->SetToolTipText(QStringLiteral("Click the Drop-Down arrow to select a payer."));
    // The box covers the combo's text but not its arrow: it ends at 135 + 4355 = 4490 while the
    // combo ends at 105 + 4665 = 4770, which leaves 280 twips to click.
    txtCompList = new ui::TextBox(this, QStringLiteral("txtCompList"));
    txtCompList->Move(135, 390, 4355, 270);
    txtCompList->SetFontName(QStringLiteral("Arial"));
    txtCompList->SetFontSize(9);
    txtCompList->SetFontBold(true);
    // The box only shows the chosen company over the combo: Tab goes to the combo itself.
    txtCompList->SetTabStop(false);
    cboSort = new ui::ComboBox(this, QStringLiteral("cboSort"));
    cboSort->Move(120, 1560, 2000, 330);
    Label2 = label(this, "Label2", QStringLiteral("Sort Employees  "), 2160, 1635, 1600, 255);
    Label2->SetVisible(false);
    lblTopList = label(this, "lblTopList", QStringLiteral("Employees available to print"), 120, 2100, 4665, 255);
    lstPayees = new ui::ListBox(this, QStringLiteral("lstPayees"), ui::vbMultiSelectSimple);
    lstPayees->Move(120, 2360, 4665, 2310);
    lblMessage = label(this, "lblMessage", QString(), 1100, 2400, 2655, 1570);
    lblMessage->SetForeColor(QColor(192, 0, 0));
    lblMessage->SetFontSize(9.75);
    lblMessage->SetFontBold(true);
    lblMessage->SetVisible(false);
    cmdSelectAllTop = button(this, "cmdSelectAllTop", kSelectAll, 3360, 4740, 1395, 390);
    cmdSelectAllTop->SetToolTipText(QStringLiteral(" Select ALL employees in the list. "));
    lblBottomList = label(this, "lblBottomList", QStringLiteral("Employees printed"), 120, 5100, 4665, 255);
    lstPrinted = new ui::ListBox(this, QStringLiteral("lstPrinted"), ui::vbMultiSelectSimple);
    lstPrinted->Move(105, 5355, 4665, 2310);
    lstPrinted->SetForeColor(kBlue);
    for (ui::Label* l : {lblTopList, lblBottomList}) {
        l->SetForeColor(kBlue);
        l->SetFontBold(true);
    }
    cmdUp = button(this, "cmdUp", QStringLiteral(" Reset to reprint"), 120, 7740, 1935, 375);
    cmdSelectAllBottom = button(this, "cmdSelectAllBottom", kSelectAll, 3360, 7740, 1395, 375);
    lblCount = label(this, "lblCount", QString(), 120, 8280, 4500, 195);
    lblCount->SetForeColor(kBlue);
    lblAnalysis = label(this, "lblAnalysis", QString(), 120, 8385, 4665, 300);
    lblAnalysis->SetForeColor(QColor(255, 0, 0));

    Label14 = label(this, "Label14", QStringLiteral("Tax Form:"), 5985, 120, 1815, 255);
    cboTaxForm = new ui::ComboBox(this, QStringLiteral("cboTaxForm"));
    cboTaxForm->Move(5985, 360, 1800, 345);
    fra1099 = new ui::Frame(this, QStringLiteral("fra1099"));
    fra1099->Move(5985, 760, 1800, 735);
    chkCorrected = new ui::CheckBox(fra1099, QStringLiteral("chkCorrected"), QStringLiteral("Correction"));
    chkCorrected->Move(240, 300, 1400, 255);
    chkCorrected->SetForeColor(QColor(255, 0, 0));
    cmdTestPrint = button(this, "cmdTestPrint", QStringLiteral("How-to Test Print Alignment"), 8040, 1800, 2730, 390);
    // The offset boxes are wide enough for their longest entry ("1.00 Column Right") beside the arrow.
    lblUpDown = label(this, "lblUpDown", QStringLiteral("Page Up/Down: "), 7740, 2340, 1200, 255);
    cboLineUpDown = new ui::ComboBox(this, QStringLiteral("cboLineUpDown"));
    cboLineUpDown->Move(8970, 2295, 1800, 330);
    lblLeftRight = label(this, "lblLeftRight", QStringLiteral("Left/Right: "), 7740, 2800, 1200, 255);
    cboLeftRight = new ui::ComboBox(this, QStringLiteral("cboLeftRight"));
    cboLeftRight->Move(8970, 2760, 1800, 330);
    cmdAlign = button(this, "cmdAlign", QStringLiteral("Save Alignment"), 8970, 3240, 1800, 375);
    cmdAlign->SetToolTipText(QStringLiteral(" Save alignments "));

    fraPrinting = new ui::Frame(this, QStringLiteral("fraPrinting"), QStringLiteral("Select Printing Option"));
    fraPrinting->Move(4920, 2280, 2700, 1060);
    fraPrinting->SetForeColor(kDarkBlue);
    fraPrinting->SetToolTipText(QStringLiteral(" Select proper printing method. "));
    optPreprinted = option(fraPrinting, "optPreprinted", QStringLiteral("Pre-printed"), 120, 300, 2520);
    optPreprinted->SetToolTipText(QStringLiteral(" All copies will be printed from pre-printed forms. "));
    optLaser = option(fraPrinting, "optLaser", QStringLiteral("Laser Generated (Blank)"), 120, 640, 2520);
    optLaser->SetToolTipText(QStringLiteral(
        " Copy A of 1099s if selected will be printed from pre-printed form. Other copies will be printed from plain paper. "));

    fraCopy = new ui::Frame(this, QStringLiteral("fraCopy"), QStringLiteral("Select Print Copy"));
    fraCopy->Move(4920, 3600, 4000, 1920);
    fraCopy->SetForeColor(kDarkBlue);
    fraCopy->SetToolTipText(QStringLiteral(" Select copies that you want to print. "));
    optA = option(fraCopy, "optA", QStringLiteral("IRS Copy"), 240, 300, 1700);
    optB = option(fraCopy, "optB", QStringLiteral("Employee Copy"), 240, 600, 1700);
    optC = option(fraCopy, "optC", QStringLiteral("Employer Copy"), 240, 900, 1700);
    chkContinuation = new ui::CheckBox(fraCopy, QStringLiteral("chkContinuation"), QStringLiteral("Continuation Form "));
    chkContinuation->Move(240, 1500, 3600, 255);
    fraOrientation = new ui::Frame(fraCopy, QStringLiteral("fraOrientation"));
    fraOrientation->Move(1900, 420, 2040, 700);
    fraOrientation->SetVisible(false);
    optLandscape = option(fraOrientation, "optLandscape", QStringLiteral("Landscape Layout"), 60, 60, 1940);
    optPortrait = option(fraOrientation, "optPortrait", QStringLiteral("Portrait Layout"), 60, 360, 1940);
    fraPage1094C = new ui::Frame(fraCopy, QStringLiteral("fraPage1094C"));
    fraPage1094C->Move(1900, 240, 2040, 1000);
    fraPage1094C->SetVisible(false);
    optPage1 = option(fraPage1094C, "optPage1", QStringLiteral("Part I and II"), 60, 60, 1800);
    optPage2 = option(fraPage1094C, "optPage2", QStringLiteral("Part III"), 60, 360, 1800);
    optPage3 = option(fraPage1094C, "optPage3", QStringLiteral("Part IV"), 60, 660, 1800);
    optPage1->SetValue(true);
    chkPrintInstructions = new ui::CheckBox(this, QStringLiteral("chkPrintInstructions"), QStringLiteral("  Print employee instructions "));
    chkPrintInstructions->Move(5040, 5640, 2925, 255);
    chkPrintInstructions->SetVisible(false);
    FraSSN = new ui::Frame(this, QStringLiteral("FraSSN"), QStringLiteral("Employee SSN Masking (for employee copy only)"));
    FraSSN->Move(5040, 6840, 4800, 820);
    FraSSN->SetVisible(false);
    Label15 = label(FraSSN, "Label15", QStringLiteral("Show only the last 4 digits of Social Security Number?"), 120, 240, 4500, 255);
    optYes = option(FraSSN, "optYes", QStringLiteral("Yes"), 240, 500, 800);
    optNo = option(FraSSN, "optNo", QStringLiteral("No"), 1200, 500, 800);
    optNo->SetValue(true);

    cmdHelp = button(this, "cmdHelp", QStringLiteral("&Help"), 6480, 8340, 1215, 390);
    cmdPreview = button(this, "cmdPreview", QStringLiteral("&View"), 8040, 8340, 1215, 390);
    cmdPrint = button(this, "cmdPrint", QStringLiteral("Pr&int"), 9600, 8340, 1215, 390);

    txtCompID = hiddenBox("txtCompID", QString());
    txtID = hiddenBox("txtID", QString());
    txtSSN = hiddenBox("txtSSN", QString());
    txtIDClient = hiddenBox("txtIDClient", QString());
    txtLink = hiddenBox("txtLink", QString());
    txtSort = hiddenBox("txtSort", QString());
    txtTwipUpDown1 = hiddenBox("txtTwipUpDown1", QStringLiteral("0"));
    txtTwipUpDown2 = hiddenBox("txtTwipUpDown2", QStringLiteral("0"));
    txtTwipLeftRight = hiddenBox("txtTwipLeftRight", QStringLiteral("0"));
    txtTwip2ndForm = hiddenBox("txtTwip2ndForm", QStringLiteral("0"));
    txtThreshold = hiddenBox("txtThreshold", QStringLiteral("0"));
    fraOtherForms = new ui::Frame(this, QStringLiteral("fraOtherForms"), QStringLiteral("Other Tax Forms"));
    fraOtherForms->Move(11500, 600, 2000, 1400);
    // These four buttons are the one record of the chosen form: ChosenForm reads them, and setting
    // one from cboTaxForm_Click or SelectFormFromCode runs its FormSwitch handler. The combo text
    // merely follows them.
    opt1095B = option(fraOtherForms, "opt1095B", QStringLiteral("1095-B"), 60, 240, 1500);
    opt1095C = option(fraOtherForms, "opt1095C", QStringLiteral("1095-C"), 60, 500, 1500);
    opt1094B = option(fraOtherForms, "opt1094B", QStringLiteral("1094-B"), 60, 760, 1500);
    opt1094C = option(fraOtherForms, "opt1094C", QStringLiteral("1094-C"), 60, 1020, 1500);
    fraPayees = new ui::Frame(this, QStringLiteral("fraPayees"), QStringLiteral("Selected"));
    fraPayees->Move(11500, 2200, 2000, 600);
    fraProgress = new ui::Frame(this, QStringLiteral("fraProgress"));
    fraProgress->Move(11500, 3000, 3000, 600);
    fraProgress->SetVisible(false);
    lblProgress = label(fraProgress, "lblProgress", QString(), 60, 120, 2800, 255);
    // State holders beyond the right edge never take the cursor.
    for (ui::Control* c : std::initializer_list<ui::Control*>{opt1095B, opt1095C, opt1094B, opt1094C})
        c->SetTabStop(false);
    // Tab goes through the screen in reading order: the company column from top to bottom, then
    // the form, its alignment and its options column by column, then the buttons.
    {
        // Two passes are needed. The first moves every control to 1000 and above; the second gives
        // the listed ones 0, 1, 2 and so on. Without the first, an unlisted control could keep a
        // low number from its creation and land between two listed ones.
        int index = 0;
        for (ui::Control* c : Controls()) // the others after them, as created
            c->SetTabIndex(1000 + index++);
        index = 0;
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 cboPayer, cboSort, lstPayees, cmdSelectAllTop, lstPrinted, cmdUp, cmdSelectAllBottom, cboTaxForm, chkCorrected,
                 cmdTestPrint, cboLineUpDown, cboLeftRight, cmdAlign, optPreprinted, optLaser, optA, optB, optC, optLandscape,
                 optPortrait, optPage1, optPage2, optPage3, chkContinuation, chkPrintInstructions, optYes, optNo, cmdHelp,
                 cmdPreview, cmdPrint})
            c->SetTabIndex(index++);
    }
    // The interval is in milliseconds: a tooltip shown by DelayedToolTip is taken away 3.6 seconds
    // after the last pointer movement. The timer stays off until a tooltip appears.
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"), 3600);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    // Tooltips of the lists and buttons show after the pointer has rested once, and go again.
    const std::pair<ui::Control*, QString> delayed[] = {
        {lstPayees, QStringLiteral(" List of employees available to print. ")},
        {lstPrinted, QStringLiteral(" List of employees printed. ")},
        {cmdUp, QStringLiteral(" Move highlighted employee(s) from the bottom list to the top list. ")},
        {chkPrintInstructions, QStringLiteral(" View and print tax instructions for employee. ")},
    };
    // Control and text are captured by value, because the array they come from ends with the
    // constructor while the handlers live as long as the screen.
    for (const auto& [control, tip] : delayed)
        control->OnMouseMove = [this, control, tip](int, int, int x, int y) { DelayedToolTip(control, tip, x, y); };

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnQueryUnload = [](int& /*cancel*/, int mode) {
        if (mode == ui::vbFormControlMenu)
            ui::DoEvents();
    };
    OnUnload = [this](int& /*cancel*/) { Form_Unload(); };

    cboPayer->OnClick = [this] { cboPayer_Click(); };
    cboPayer->OnDropDown = [this] { app::WidenDropDown(cboPayer); };
    // With the cursor in it, the combo shows its own text (and the mark of the cursor) instead of
    // the box laid over it.
    cboPayer->OnGotFocus = [this] { txtCompList->SetVisible(false); };
    cboPayer->OnKeyPress = [this](int&) { txtCompList->SetVisible(false); };
    cboPayer->OnLostFocus = [this] {
        if (!cboPayer->Text().isEmpty()) {
            txtCompList->SetText(cboPayer->Text());
            txtCompList->SetVisible(true);
        }
    };
    // The box over the company combo opens its list.
    txtCompList->OnClick = [this] {
        txtCompList->SetVisible(false);
        cboPayer->TrySetFocus();
    };
    cboTaxForm->OnClick = [this] { cboTaxForm_Click(); };
    cboTaxForm->OnDropDown = [this] { app::WidenDropDown(cboTaxForm); };
    // Setting the key to 0 swallows the keystroke, so the user can only pick from these lists.
    // Code can still set other texts, such as "Select Form", which are not entries.
    for (ui::ComboBox* c : {cboTaxForm, cboSort, cboLineUpDown, cboLeftRight})
        c->OnKeyPress = [](int& key) { key = 0; };
    cboSort->OnClick = [this] { cboSort_Click(); };
    cboLeftRight->OnDropDown = [this] { app::WidenDropDown(cboLeftRight); };
    opt1095B->OnClick = [this] { FormSwitch1095(false); };
    opt1095C->OnClick = [this] { FormSwitch1095(true); };
    opt1094B->OnClick = [this] { FormSwitch1094(false); };
    opt1094C->OnClick = [this] { FormSwitch1094(true); };
    lstPayees->OnClick = [this] { lstPayees_Click(); };
    lstPrinted->OnClick = [this] { lstPrinted_Click(); };
    cmdSelectAllTop->OnClick = [this] { cmdSelectAllTop_Click(); };
    cmdSelectAllBottom->OnClick = [this] { cmdSelectAllBottom_Click(); };
    cmdUp->OnClick = [this] { cmdUp_Click(); };
    optPreprinted->OnClick = [this] { optPreprinted_Click(); };
    optLaser->OnClick = [this] { optLaser_Click(); };
    optA->OnClick = [this] { optA_Click(); };
    optB->OnClick = [this] { optB_Click(); };
    optC->OnClick = [this] { optC_Click(); };
    optLandscape->OnClick = [this] { optLandscape_Click(); };
    optPortrait->OnClick = [this] { optPortrait_Click(); };
    chkContinuation->OnClick = [this] { chkContinuation_Click(); };
    // The correction box is part of ListChoice, so a change has to fill the lists again; going
    // through the company handler also brings the buttons and messages up to date.
    chkCorrected->OnClick = [this] { cboPayer_Click(); };
    cmdTestPrint->OnClick = [this] { ShowHowToBesideAlignment(); };
    cmdAlign->OnClick = [this] { cmdAlign_Click(); };
    cmdHelp->OnClick = [] { ShowHelpTopic(QStringLiteral("Printing0.htm")); };
    cmdPreview->OnClick = [this] { cmdPreview_Click(); };
    cmdPrint->OnClick = [this] { cmdPrint_Click(); };
}

// The recipient keys that belong to the two lists are kept outside the list boxes, so they have to
// be dropped explicitly when the screen goes.
frmTaxPrint::~frmTaxPrint()
{
    taxprint::ForgetRecipientKeys(lstPayees);
    taxprint::ForgetRecipientKeys(lstPrinted);
}

frmTaxPrint* frmTaxPrintForm() { return ui::Forms::Get<frmTaxPrint>(); }

// --- Hand-over ----------------------------------------------------------------------------------

void frmTaxPrint::SetPayee(const QString& text) { mSelectedEmployee = text; }
// Company, form and link go into globals that outlive the screen, whereas the employee is kept in
// the screen itself. InstallTaxPrintScreen relies on this and writes the globals without loading
// the screen.
void frmTaxPrint::SetPayer(const QString& text) { gSelectedCompany = text; }
void frmTaxPrint::SetForm(const QString& text) { gSelectedForm = text; }
void frmTaxPrint::SetLink(const QString& text) { gSelectedFormLink = text; }

// The buttons share one frame, so at most one is set. No value means that no form has been chosen
// yet, and every caller has to allow for that unless Run has already checked it.
std::optional<ListForm> frmTaxPrint::ChosenForm() const
{
    if (opt1095B->Value())
        return ListForm::F1095B;
    if (opt1095C->Value())
        return ListForm::F1095C;
    if (opt1094B->Value())
        return ListForm::F1094B;
    if (opt1094C->Value())
        return ListForm::F1094C;
    return std::nullopt;
}

// Keeps the row count of the print table last used. When no form is chosen now, the table name of
// the earlier call still serves; when there never was one, nothing is counted.
void frmTaxPrint::RecordCount()
{
    if (auto f = ChosenForm()) {
        // The form's number is the index, so these names must stand in the order of the ListForm
        // values. Form_Activate depends on the same order in its two tables.
        static const char* const tables[] = {"Print1095B", "Print1095C", "TempPrint1094B", "TempPrint1094C"};
        gPrintTableName = QString::fromLatin1(tables[int(*f)]);
    }
    if (gPrintTableName.isEmpty())
        return;
    RecordsetPtr snap;
    if (gDatabase().OpenSnap(snap, QStringLiteral("SELECT COUNT(*) FROM ") + gPrintTableName)) {
        if (!snap->Eof()) {
            const long long n = snap->Fields(0).value().toLongLong();
            // The count is kept in a short, so 40000 rows are recorded as 32767. A count of zero
            // leaves the previous figure standing.
            if (n > 0)
                mPrintRowCount = short(std::min<long long>(n, 32767));
        }
        gDatabase().CloseSnap(snap);
    }
}

// --- Opening, company and form ------------------------------------------------------------------

void frmTaxPrint::FillPrintCompanyList()
{
    cboPayer->Clear();
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT CompanyID, NAME, NAME2, OFFICECODE FROM COMPANY ORDER BY NAME, NAME2"),
                                db::dbOpenSnapshot);
    // Entries as the forms' company list shows them: the office code tells two branches apart.
    for (; !rs->Eof(); rs->MoveNext()) {
        const long long id = rs->Fields(0).value().toLongLong();
        cboPayer->AddItem(app::CompanyEntry(rs->Fields(3).toString(), rs->Fields(1).toString(), rs->Fields(2).toString(), id));
        // The company id travels with the entry, and cboPayer_Click takes it from there for
        // txtCompID. NewIndex is asked after AddItem because it gives the place where the entry
        // really went.
        cboPayer->SetItemData(cboPayer->NewIndex(), id);
        app::KeyCompanyEntry(cboPayer, cboPayer->NewIndex(), rs->Fields(3).toString(), rs->Fields(1).toString());
    }
}

void frmTaxPrint::Form_Load()
{
    // Forms whose jobs end after the run move to the printed list as they are marked.
    taxprint::OnPrintRunOver([this] {
        // Jobs that end while a run still goes (its last events) are shown when it ends.
        if (running_)
            RefreshAfterRun() = true;
        else if (!IsUnloaded())
            RefreshPrintLists();
    });
    // The whole preparation is in one try block: a database failure halfway leaves the screen open
    // with what was filled so far, logs the cause and tells the user that it is incomplete.
    try {
        // A database made before the continuation pages kept marks of their own gets them here.
        taxprint::EnsureContinuationMarks();
        // Prints a program that ended meanwhile left without an outcome are followed again.
        taxprint::ResumePrintJobs();
        FillPrintCompanyList();
        cboTaxForm->Clear();
        for (const char* f : {"1095-B", "1094-B", "1095-C", "1094-C"})
            cboTaxForm->AddItem(QString::fromLatin1(f));
        FillLineCombo();
        FillColumnCombo();
        cboSort->Clear();
        for (const char* s : {"TIN", "First Name", "Last Name"})
            cboSort->AddItem(QString::fromLatin1(s));
        cboSort->SetText(kSelectSort);
        cboTaxForm->SetText(kSelectForm);

        app::MainWindowParts* main = app::MainWindow();
        // The main window's panel names the company being worked on, and its index box says where
        // that company stood in the list. The index is used only if it is a number within the list
        // and the list has more than one company: "4" with three companies is ignored. The panel
        // text is set in any case, and cboPayer_Click finds the company from it.
        const QString payer = main && main->pnlPayer ? main->pnlPayer->Caption() : QString();
        if (!payer.trimmed().isEmpty()) {
            bool ok = false;
            const int index = main->txtCompIndex ? main->txtCompIndex->Text().trimmed().toInt(&ok) : -1;
            if (ok && index > -1 && index < cboPayer->ListCount() && cboPayer->ListCount() > 1)
                cboPayer->SetListIndex(index);
            cboPayer->SetText(payer);
        } else {
            cboPayer->SetText(kSelectCompany);
        }
        if (cboPayer->Text() == kSelectCompany) {
            lblAnalysis->SetCaption(QString());
            for (ui::Control* c : std::initializer_list<ui::Control*>{cmdPreview, cmdPrint, cmdTestPrint})
                c->SetEnabled(false);
            fraPayees->SetVisible(false);
            EnableAlignmentControls(false);
        }
        // Called directly so that the company text just set is resolved to an entry and the lists
        // are filled. With "Select Company" in the box it returns early and only resets the form
        // choice.
        cboPayer_Click();
        Move(0, 0);
        // The top list counts as the one picked, written as -1 for true. This has to come after
        // cboPayer_Click, whose refill of the lists clears both flags.
        mTopListPicked = -1;
        mBottomListPicked = 0;
        cboLineUpDown->SetListIndex(6);
        cboLeftRight->SetListIndex(8);
        ReadAlignment();
        ShowSsnMasking(false);
        if (cboPayer->Text() != kSelectCompany && !cboPayer->Text().isEmpty()) {
            EnablePrintFrames(true);
            ShowTestPrintHowTo();
        } else {
            EnablePrintFrames(false);
            app::SetStatus(QString());
        }
        // The main window's status panel supplies the form code, such as "1095B". It is read after
        // the company has been settled, because choosing a form fills the lists for that company.
        gSelectedForm = main && main->pnlStatus ? main->pnlStatus->Caption() : QString();
        if (!gSelectedForm.isEmpty())
            SelectFormFromCode();
        SetTutorialTab(4);
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmTaxPrint load"), e);
        ui::MsgBox(QStringLiteral("The print screen could not be opened completely: ") + QString::fromUtf8(e.what()), ui::vbOKOnly,
                   QString::fromLatin1(kAppTitle));
    }
}

// Brings buttons, frames and alignment back in line each time the screen becomes active. Later
// steps overrule earlier ones on purpose: first the company decides, then the contents of the
// lists, then a standing message, and last the rules for transmittals.
void frmTaxPrint::Form_Activate()
{
    // Messages shown during a run can make the screen active again; enabling buttons then would
    // undo the state that Run has set.
    if (running_)
        return;
    // Jobs an earlier watch left while the printing system still had them are looked at again.
    taxprint::LookAgainAtPrintJobs();
    // The screen may have been closed by the time the look at the jobs returns, and its controls
    // must not be touched after that.
    if (IsUnloaded())
        return;
    // The link and the combo text are derived again from the option buttons, so a value that
    // another screen left in the global does not decide which form's alignment is read below.
    if (auto f = ChosenForm()) {
        static const char* const codes[] = {"1095B", "1095C", "1094B", "1094C"};
        static const char* const names[] = {"1095-B", "1095-C", "1094-B", "1094-C"};
        gSelectedFormLink = QString::fromLatin1(codes[int(*f)]);
        cboTaxForm->SetText(QString::fromLatin1(names[int(*f)]));
    }
    // A company counts as chosen only if its id was resolved as well as its text shown; text alone
    // would enable the buttons without a key to print from.
    const bool company = !txtCompID->Text().isEmpty() && cboPayer->Text() != kSelectCompany && !cboPayer->Text().isEmpty();
    if (!company) {
        cmdPreview->SetEnabled(false);
        cmdPrint->SetEnabled(false);
        EnablePrintFrames(false);
    } else {
        cmdPreview->SetEnabled(true);
        cmdPrint->SetEnabled(true);
        txtCompList->SetText(cboPayer->Text());
        txtCompList->SetVisible(true);
        EnablePrintFrames(true);
    }
    const bool transmittal = opt1094B->Value() || opt1094C->Value();
    if (lstPayees->ListCount() == 0 && lstPrinted->ListCount() == 0)
        for (ui::Control* c : std::initializer_list<ui::Control*>{cmdSelectAllTop, cmdUp, cmdSelectAllBottom, cmdPrint, cmdPreview})
            c->SetEnabled(false);
    if (lstPayees->ListCount() > 0) {
        cmdPrint->SetEnabled(!transmittal && company);
        cmdPreview->SetEnabled(!transmittal && company);
    }
    if (lblMessage->Visible())
        cmdPrint->SetEnabled(false);
    // The order matters: ReadAlignment puts the stored texts into the combos, and ConvertAlignment
    // turns those texts into twips.
    ReadAlignment();
    ConvertAlignment();
    gCompanyPicked = 0;
    gPrintScreenOpen = -1;
    if (txtCompList->Text().isEmpty()) {
        txtCompList->SetText(kSelectCompany);
        txtCompList->SetVisible(true);
        cboTaxForm->SetText(kSelectForm);
    }
    if (!optPreprinted->Value() && !optLaser->Value())
        fraCopy->SetEnabled(false);
    cmdSelectAllTop->SetEnabled(lstPayees->ListCount() > 0);
    cmdUp->SetEnabled(lstPrinted->ListCount() > 0);
    cmdSelectAllBottom->SetEnabled(lstPrinted->ListCount() > 0);
    // Comes last because it sets Print and View for a transmittal by the top list, overruling what
    // the steps above decided. It does nothing for a 1095.
    EnableTransmittalPrintButtons();
}

void frmTaxPrint::Form_Unload()
{
    // The callback holds a pointer to this screen, so it is withdrawn before anything else; a job
    // ending later would otherwise call into a form that is gone.
    taxprint::OnPrintRunOver(nullptr);
    gSelectedFormLink.clear();
    app::SetStatus(QString());
    app::SetPayerPanel(QString());
    // -1 stands for no company. Form_Load accepts only an index above -1, so the next opening does
    // not pick an entry by a stale position.
    if (app::MainWindowParts* main = app::MainWindow(); main && main->txtCompIndex)
        main->txtCompIndex->SetText(QStringLiteral("-1"));
    gCompanyPicked = 0;
    gPrintScreenOpen = 0;
    RunEntry(entryScreens().closeTestPrintHowTo);
    CloseACAprintMsg();
}

// Resolves the company text to a list entry and rebuilds everything that depends on it: id, lists,
// message, buttons, masking and alignment. Form, correction and continuation changes come through
// here too, so it serves as the general refresh of the screen.
void frmTaxPrint::cboPayer_Click()
{
    if (inPayerClick_)
        return;
    // The assignment in the initializer sets the flag and binds the reference to it in one step;
    // the destructor clears it on each of the returns below. The flag is needed because setting
    // the combo's index or text in here can raise the same click again.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{inPayerClick_ = true};

    const QString text = cboPayer->Text();
    if (text == kSelectCompany || text.isEmpty()) {
        txtCompList->SetText(kSelectCompany);
        cboTaxForm->SetText(kSelectForm);
        gSelectedForm.clear();
        return;
    }
    // Only a listed company is taken: the entry the text begins, or the one whose id a company
    // text handed over from the data list ends with.
    int index = app::FindEntryStartingWith(cboPayer, text);
    if (index < 0) {
        // The second search runs only if no entry begins with the text. It reads a company id from
        // the end of the text and compares it with the ids stored with the entries, so a
        // differently worded text still finds its company.
        if (const long long id = CompanyIdOfEntry(text); id > 0)
            for (int i = 0; i < cboPayer->ListCount() && index < 0; ++i)
                if (cboPayer->ItemData(i) == id)
                    index = i;
    }
    // Without a match the id is emptied along with the lists. Form_Activate tests that id, so the
    // print buttons stay off until a listed company is chosen.
    if (index < 0) {
        txtCompID->SetText(QString());
        txtID->SetText(QString());
        cboPayer->SetText(kSelectCompany);
        txtCompList->SetText(kSelectCompany);
        txtCompList->SetVisible(true);
        lstPayees->Clear();
        lstPrinted->Clear();
        for (ui::Control* c : std::initializer_list<ui::Control*>{cmdPrint, cmdPreview, cmdSelectAllTop, cmdUp, cmdSelectAllBottom})
            c->SetEnabled(false);
        EnablePrintFrames(false);
        Say(QStringLiteral("Please select a company from the list."), ui::vbInformation, kPrintTitle);
        return;
    }
    if (cboPayer->ListIndex() != index)
        cboPayer->SetListIndex(index);
    const QString entry = cboPayer->List(index);
    // The complete entry replaces a text that may have been only its beginning, and its position
    // is noted in the main window, where Form_Load looks for it at the next opening.
    cboPayer->SetText(entry);
    if (app::MainWindowParts* main = app::MainWindow(); main && main->txtCompIndex)
        main->txtCompIndex->SetText(QString::number(index));
    txtCompList->SetText(entry);
    gSelectedCompany = entry;
    txtCompID->SetText(QString::number(cboPayer->ItemData(index)));

    // "Select Sort Option" is a prompt and no sort order, so the lists are sorted by TIN until the
    // user chooses. It has to be settled before the lists are filled.
    if (cboSort->Text() == kSelectSort)
        cboSort->SetText(QStringLiteral("TIN"));
    // ListChoice reads the company id from txtCompID, so the refill must follow the assignment
    // above; the test for empty lists below depends on its result.
    RefreshPrintLists();
    const bool none = lstPayees->ListCount() == 0 && lstPrinted->ListCount() == 0;
    const std::initializer_list<ui::Control*> buttons{cmdSelectAllTop, cmdUp, cmdSelectAllBottom, cmdPrint, cmdPreview, cmdTestPrint};
    if (none) {
        // The reason is read from the stored forms of the form chosen here, never from a form
        // code another screen left behind.
        lblMessage->SetCaption(taxprint::EmptyListsMessage(ListChoice()));
        lblMessage->SetVisible(true);
        ShowRecipientLists(false);
        Label2->SetVisible(false);
        cboSort->SetVisible(false);
        for (ui::Control* c : buttons)
            c->SetEnabled(false);
        for (ui::Control* c : std::initializer_list<ui::Control*>{fraPayees, cmdSelectAllTop, cmdUp, cmdSelectAllBottom})
            c->SetVisible(false);
        EnableAlignmentControls(false);
    } else {
        lblMessage->SetVisible(false);
        ShowRecipientLists(true);
        Label2->SetVisible(true);
        cboSort->SetVisible(true);
        for (ui::Control* c : buttons)
            c->SetEnabled(true);
        for (ui::Control* c : std::initializer_list<ui::Control*>{fraPayees, cmdSelectAllTop, cmdUp, cmdSelectAllBottom})
            c->SetVisible(true);
        EnableAlignmentControls(true);
    }
    // The IRS copy has to be chosen anew after each change of company, correction or continuation,
    // and the masking answer goes back to No. The masking question stays visible only while the
    // employee copy is chosen.
    optA->SetValue(false);
    optNo->SetValue(true);
    if (!optB->Value())
        ShowSsnMasking(false);
    // For a transmittal Print is switched off again after the general enabling above; it comes
    // back when an employee is clicked in the top list or the screen is activated.
    if (opt1094B->Value() || opt1094C->Value()) {
        fraPayees->SetVisible(false);
        ShowSsnMasking(false);
        cmdPrint->SetEnabled(false);
    }
    // txtID takes the company id as the COMPANY table has it now, and is emptied when the company
    // is no longer stored.
    RecordsetPtr snap;
    if (gDatabase().OpenSnap(snap, QStringLiteral("SELECT DISTINCT COMPANYID FROM COMPANY WHERE COMPANYID = ?"),
                             {db::Value(cboPayer->ItemData(index))})) {
        txtID->SetText(snap->Eof() ? QString() : QString() + snap->Fields(0).toString());
        gDatabase().CloseSnap(snap);
    }
    // Stored offsets are clamped before they are read, so the combos do not show a value that the
    // clamping is about to replace.
    taxprint::ClampAlignmentTable();
    ReadAlignment();
    ConvertAlignment();
    if (none)
        for (ui::Control* c : std::initializer_list<ui::Control*>{cmdPreview, cmdPrint, cmdUp, cmdSelectAllBottom, cmdSelectAllTop})
            c->SetEnabled(false);
    // Each list governs its own buttons: with ten employees waiting and none printed, the top
    // Select All works while Reset and the lower Select All are off.
    if (lstPayees->ListCount() == 0)
        cmdSelectAllTop->SetEnabled(false);
    if (lstPrinted->ListCount() == 0) {
        cmdUp->SetEnabled(false);
        cmdSelectAllBottom->SetEnabled(false);
    }
    // The box laid over the combo shows the company while the cursor is elsewhere.
    txtCompList->SetVisible(!cboPayer->HasFocus());
}

// Refilling drops the selections, so neither list counts as picked until the user clicks in one,
// and CollectSelection returns nothing in between. The totals come last because they are taken
// from the lists just filled.
void frmTaxPrint::RefreshPrintLists()
{
    mTopListPicked = 0;
    mBottomListPicked = 0;
    cboSort_Click();
    taxprint::ShowPrintTotals(txtCompID->Text(), lstPayees->ListCount(), lstPrinted->ListCount(), {lblCount, nullptr, lblAnalysis});
}

void frmTaxPrint::EnablePrintFrames(bool enabled)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{fra1099, fraPrinting, fraCopy, fraPayees})
        c->SetEnabled(enabled);
    fraPayees->SetVisible(enabled);
}

// The switch is kept in the log file settings as "-1" for yes; with any other value the how-to
// does not open by itself, though its button still opens it.
void frmTaxPrint::ShowTestPrintHowTo()
{
    if (ReadLogFileSwitch(QStringLiteral("TestPrint")) == QLatin1String("-1"))
        ShowHowToBesideAlignment();
}

void frmTaxPrint::ShowHowToBesideAlignment()
{
    if (!entryScreens().showTestPrintHowTo)
        return;
    entryScreens().showTestPrintHowTo(Left() + Width());
    // Its top under Save Alignment, the lowest of the controls it tells the user to use: beside
    // the screen where the main window has room, and where it has none (1024 or 1366 pixels wide,
    // the instructions docked at the right) brought back inside over the screen's lower right,
    // with the offsets, Save Alignment and the how-to's button above it in sight.
    if (entryScreens().placeTestPrintHowTo) {
        // Outer height minus inner height is the caption and border. It is added because control
        // positions count from the inner area while the window is placed by its outer edge; the 60
        // twips leave a small gap below Save Alignment.
        const int frame = Height() - ScaleHeight();
        entryScreens().placeTestPrintHowTo(Left() + Width(), Top() + frame + cmdAlign->Top() + cmdAlign->Height() + 60);
    }
}

// Takes the form code without a hyphen, such as "1095C", and sets the matching option button,
// whose handler does the actual switch. An unknown code only clears the copy options.
void frmTaxPrint::SelectFormFromCode()
{
    taxprint::ClearCopyOptions(optA, optB, optC);
    if (gSelectedForm == QLatin1String("1094B")) {
        opt1094B->SetValue(true);
        ShowRecipientLists(true);
    } else if (gSelectedForm == QLatin1String("1094C")) {
        opt1094C->SetValue(true);
        ShowRecipientLists(true);
    } else if (gSelectedForm == QLatin1String("1095B") || gSelectedForm == QLatin1String("1095C")) {
        fra1099->SetVisible(true);
        taxprint::EnableCopyOptions(optA, optB, optC);
        (gSelectedForm == QLatin1String("1095B") ? opt1095B : opt1095C)->SetValue(true);
    }
}

void frmTaxPrint::cboTaxForm_Click()
{
    // A form cannot be chosen before a company: the combo goes back to its prompt and the frames
    // stay off.
    if (txtCompList->Text() == kSelectCompany) {
        cboTaxForm->SetText(kSelectForm);
        EnablePrintFrames(false);
        return;
    }
    EnablePrintFrames(true);
    ShowTestPrintHowTo();
    const QString text = cboTaxForm->Text();
    if (text == QLatin1String("1095-B"))
        opt1095B->SetValue(true);
    else if (text == QLatin1String("1095-C"))
        opt1095C->SetValue(true);
    else if (text == QLatin1String("1094-B")) {
        opt1094B->SetValue(true);
        // FormSwitch1094 ends with the copy frame disabled, so it is enabled here once the switch
        // is done. The IRS copy still has to be picked in it.
        fraCopy->SetEnabled(true);
    } else if (text == QLatin1String("1094-C")) {
        opt1094C->SetValue(true);
        fraCopy->SetEnabled(true);
    }
    taxprint::ClampAlignmentTable();
    ReadAlignment();
    ConvertAlignment();
    // FormSwitch1095 clears both paper choices, so after a change to a 1095 the copies stay locked
    // until paper is chosen. A transmittal has pre-printed paper set already and passes.
    if (!optPreprinted->Value() && !optLaser->Value())
        fraCopy->SetEnabled(false);
    cmdSelectAllTop->SetCaption(kSelectAll);
    cmdSelectAllBottom->SetCaption(kSelectAll);
}

// Starts a 1095 from a clean slate: paper, copy, masking and continuation are all cleared, so
// options chosen for another form are not carried over. The user then goes on in the order paper,
// copy, orientation.
void frmTaxPrint::FormSwitch1095(bool formC)
{
    cboTaxForm->SetText(formC ? QStringLiteral("1095-C") : QStringLiteral("1095-B"));
    EnableCopyAndPaperOptions(true);
    SetCopyOptionValues(false);
    ShowSsnMasking(false);
    fra1099->SetVisible(true);
    taxprint::ClearCopyOptions(optA, optB, optC);
    optPreprinted->SetEnabled(true);
    optLaser->SetEnabled(true);
    optPreprinted->SetValue(false);
    optLaser->SetValue(false);
    optA->SetValue(false);
    // The link has to be set before cboPayer_Click, which reads the stored alignment of the form
    // that this text names.
    gSelectedFormLink = formC ? QStringLiteral("1095C") : QStringLiteral("1095B");
    // The copies are cleared: a layout note of the form before concerns nothing chosen now.
    CloseLayoutNote();
    cboPayer_Click();
    CountSelectedEntries();
    EnableAlignmentControls(true);
    chkContinuation->SetCaption(formC ? QStringLiteral("Continuation Form (Part III)") : QStringLiteral("Continuation Form (Part IV)"));
    // Unticking runs chkContinuation_Click, which fills the lists again with the forms themselves
    // instead of their continuation pages. An unticked box is left alone to avoid that second
    // refill.
    if (chkContinuation->Value() != 0)
        chkContinuation->SetValue(0);
    chkContinuation->SetVisible(true);
    fraPage1094C->SetVisible(false);
    fraOrientation->SetVisible(false);
    // The frame opens again in optPreprinted_Click or optLaser_Click, since the choice of paper
    // decides whether the IRS copy may be offered.
    fraCopy->SetEnabled(false);
}

// A transmittal has one way to print: the IRS copy on pre-printed paper. All paper and copy
// options are disabled first and these two enabled again, which matches what Run1094 insists on
// before it starts.
void frmTaxPrint::FormSwitch1094(bool formC)
{
    cboTaxForm->SetText(formC ? QStringLiteral("1094-C") : QStringLiteral("1094-B"));
    EnableCopyAndPaperOptions(false);
    SetCopyOptionValues(false);
    ShowSsnMasking(false);
    fraPrinting->SetEnabled(true);
    optPreprinted->SetEnabled(true);
    optPreprinted->SetValue(true);
    optLaser->SetEnabled(false);
    optLaser->SetValue(false);
    optA->SetEnabled(true);
    optA->SetValue(false);
    ShowRecipientLists(true);
    Label2->SetVisible(true);
    cboSort->SetVisible(false);
    gSelectedFormLink = formC ? QStringLiteral("1094C") : QStringLiteral("1094B");
    // The layout notes concern the employee and employer copies of the 1095 forms only.
    CloseLayoutNote();
    // The continuation box is not the transmittal's: cleared before the lists are filled.
    if (chkContinuation->Value() != 0) {
        // The handler is taken off while the box is cleared, because unticking would otherwise
        // fill the lists once here and a second time in cboPayer_Click just below.
        chkContinuation->OnClick = nullptr;
        chkContinuation->SetValue(0);
        chkContinuation->OnClick = [this] { chkContinuation_Click(); };
    }
    cboPayer_Click();
    CountSelectedEntries();
    EnableAlignmentControls(true);
    chkPrintInstructions->SetVisible(false);
    chkContinuation->SetVisible(false);
    fraPage1094C->SetVisible(false);
    optLandscape->SetValue(false);
    fraOrientation->SetVisible(false);
    fraCopy->SetEnabled(false);
}

// Fills both lists, whatever raised the call; RefreshPrintLists uses it for every refill. One
// choice is read for both, so they cannot differ in form, company or order. If a list could not be
// filled, its buttons stay as they were.
void frmTaxPrint::cboSort_Click()
{
    if (cboSort->Text().isEmpty())
        return;
    const taxprint::PrintListChoice choice = ListChoice();
    const bool top = taxprint::DisplayPayeesToPrint(lstPayees, choice);
    if (top)
        cmdSelectAllTop->SetEnabled(lstPayees->ListCount() > 0);
    if (taxprint::DisplayPayeesPrinted(lstPrinted, choice)) {
        cmdUp->SetEnabled(lstPrinted->ListCount() > 0);
        cmdSelectAllBottom->SetEnabled(lstPrinted->ListCount() > 0);
    }
    CountSelectedEntries();
    cmdSelectAllTop->SetCaption(kSelectAll);
}

// Collects what decides the contents of the lists from the controls as they stand. The form may be
// absent, so the list routines receive it as an optional value.
taxprint::PrintListChoice frmTaxPrint::ListChoice() const
{
    taxprint::PrintListChoice c;
    c.form = ChosenForm();
    c.continuation = chkContinuation->Value() == ui::vbChecked;
    c.corrected = chkCorrected->Value() == ui::vbChecked;
    c.companyId = txtCompID->Text();
    c.sort = cboSort->Text();
    return c;
}

// --- Lists --------------------------------------------------------------------------------------

void frmTaxPrint::CountSelectedEntries()
{
    // Only a list marked as picked is counted, so three employees selected in the top list give 3
    // while the top flag is set and 0 right after a refill has cleared it.
    mSelectedCount = 0;
    if (mTopListPicked)
        mSelectedCount += short(lstPayees->SelCount());
    if (mBottomListPicked)
        mSelectedCount += short(lstPrinted->SelCount());
}

void frmTaxPrint::ShowRecipientLists(bool show)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{lstPayees, lstPrinted, lblTopList, lblBottomList})
        c->SetVisible(show);
}

// The list clicked last becomes the one a run works on. The count and the totals take nearly the
// same place on the screen, so one is hidden whenever the other shows: the count while something
// is selected, the totals when nothing is.
void frmTaxPrint::lstPayees_Click()
{
    mTopListPicked = -1;
    mBottomListPicked = 0;
    const int count = lstPayees->SelCount();
    if (count > 0) {
        lblAnalysis->SetVisible(false);
        lblCount->SetVisible(true);
    }
    lblCount->SetCaption(QString::number(count) + QStringLiteral(" employee(s) selected to print."));
    // The caption is also the state of the button: cmdSelectAllTop_Click reads it to decide
    // between selecting and deselecting, so it has to follow every change of the selection.
    cmdSelectAllTop->SetCaption(count > 0 ? kDeselectAll : kSelectAll);
    CountSelectedEntries();
    if (count == 0) {
        lblAnalysis->SetVisible(true);
        lblCount->SetVisible(false);
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{cmdUp, cmdSelectAllBottom, cmdPreview, cmdPrint})
        c->SetEnabled(true);
}

void frmTaxPrint::lstPrinted_Click()
{
    mTopListPicked = 0;
    mBottomListPicked = -1;
    const int count = lstPrinted->SelCount();
    if (count > 0) {
        lblAnalysis->SetVisible(false);
        lblCount->SetVisible(true);
    }
    lblCount->SetCaption(QString::number(count) + QStringLiteral(" PRINTED employee(s) selected."));
    cmdSelectAllBottom->SetCaption(count > 0 ? kDeselectAll : kSelectAll);
    CountSelectedEntries();
    if (count == 0) {
        lblAnalysis->SetVisible(true);
        lblCount->SetVisible(false);
    }
    if (count > 0)
        for (ui::Control* c : std::initializer_list<ui::Control*>{cmdUp, cmdSelectAllBottom, cmdPreview, cmdPrint})
            c->SetEnabled(true);
}

void frmTaxPrint::cmdSelectAllTop_Click()
{
    // Both lists are emptied before the top one is selected in full, so the selection never spans
    // the two; a run takes its keys from one list only.
    if (cmdSelectAllTop->Caption() == kSelectAll) {
        for (ui::ListBox* l : {lstPayees, lstPrinted})
            for (int i = 0; i < l->ListCount(); ++i)
                if (l->Selected(i))
                    l->SetSelected(i, false);
        cmdSelectAllBottom->SetCaption(kSelectAll);
        for (int i = 0; i < lstPayees->ListCount(); ++i)
            lstPayees->SetSelected(i, true);
        lblAnalysis->SetVisible(false);
        lblCount->SetVisible(true);
        cmdSelectAllTop->SetCaption(kDeselectAll);
        lblCount->SetCaption(QString::number(lstPayees->SelCount()) + QStringLiteral(" employee(s) selected."));
        mTopListPicked = -1;
    } else {
        for (int i = 0; i < lstPayees->ListCount(); ++i)
            if (lstPayees->Selected(i))
                lstPayees->SetSelected(i, false);
        lblAnalysis->SetVisible(true);
        lblCount->SetVisible(false);
        cmdSelectAllTop->SetCaption(kSelectAll);
    }
    CountSelectedEntries();
}

void frmTaxPrint::cmdSelectAllBottom_Click()
{
    // With nothing printed there is nothing to select; the caption is put back in case it still
    // offers to deselect.
    if (lstPrinted->ListCount() == 0) {
        cmdSelectAllBottom->SetCaption(kSelectAll);
        return;
    }
    if (cmdSelectAllBottom->Caption() == kSelectAll) {
        for (ui::ListBox* l : {lstPrinted, lstPayees})
            for (int i = 0; i < l->ListCount(); ++i)
                if (l->Selected(i))
                    l->SetSelected(i, false);
        cmdSelectAllTop->SetCaption(kSelectAll);
        for (int i = 0; i < lstPrinted->ListCount(); ++i)
            lstPrinted->SetSelected(i, true);
        lblAnalysis->SetVisible(false);
        lblCount->SetVisible(true);
        cmdSelectAllBottom->SetCaption(kDeselectAll);
        lblCount->SetCaption(QString::number(lstPrinted->SelCount()) + QStringLiteral(" PRINTED employee(s) selected."));
        mBottomListPicked = -1;
    } else {
        for (int i = 0; i < lstPrinted->ListCount(); ++i)
            if (lstPrinted->Selected(i))
                lstPrinted->SetSelected(i, false);
        lblAnalysis->SetVisible(true);
        lblCount->SetVisible(false);
        cmdSelectAllBottom->SetCaption(kSelectAll);
    }
    CountSelectedEntries();
}

// The first movement only arms the tooltip and the next one shows it. Every movement stops the
// timer first, so its 3.6 seconds count from the last one. When it fires, Timer1_Timer removes the
// text and disarms, and the cycle starts again.
void frmTaxPrint::DelayedToolTip(ui::Control* control, const QString& tip, int x, int y)
{
    Timer1->SetEnabled(false);
    if (mToolTipArmed == 0) {
        mToolTipArmed = 1;
        return;
    }
    // The position must lie inside the control; a movement reported beyond its edges shows no text
    // and does not start the timer.
    if (x > 0 && y > 0 && x < control->Width() && y < control->Height()) {
        control->SetToolTipText(tip);
        Timer1->SetEnabled(true);
    }
}

void frmTaxPrint::Timer1_Timer()
{
    if (mToolTipArmed != 1)
        return;
    mToolTipArmed = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{cmdUp, cmdSelectAllBottom, lstPayees, lstPrinted, txtThreshold})
        c->SetToolTipText(QString());
}

// Puts the key of the form being worked on into the hidden boxes. Run1095 takes the employee and
// form named in its "no longer stored" message from there, so this has to be called before each
// form.
void frmTaxPrint::KeyToScreen(const RecipientKey& key)
{
    txtSSN->SetText(QString::number(key.persId));
    txtIDClient->SetText(key.idClient);
}

void frmTaxPrint::cmdUp_Click()
{
    if (lstPrinted->ListCount() == 0)
        return;
    txtLink->SetText(gSelectedFormLink);
    // The keys are copied before messages are let through, so the work below does not depend on
    // the lists staying as they are.
    const std::vector<RecipientKey> keys = taxprint::SelectedRecipientKeys(lstPrinted);
    ui::DoEvents();
    if (keys.empty()) {
        Say(QStringLiteral("Please select employee(s) from the bottom window first."), ui::vbCritical, kPrintTitle);
        return;
    }
    const auto form = ChosenForm();
    if (!form || !gDatabase().CanChange())
        return;
    // The resets of all selected forms share one transaction, and the loop stops at the first
    // failure without committing. With five forms and a failure at the third, the first two keep
    // their printed marks as well.
    db::Transaction work(gDatabase().GetDBHandle());
    bool ok = true;
    for (const RecipientKey& key : keys) {
        KeyToScreen(key);
        const taxprint::FormKey k = FormKeyOf(key);
        // With "Continuation Form" ticked the lists hold continuation pages: only their marks go back.
        const bool continuation = chkContinuation->Value() == ui::vbChecked && Is1095(*form);
        switch (*form) {
        case ListForm::F1095B:
            ok = continuation ? taxprint::ResetContinuationPrinted(taxprint::TaxForm::F1095B, k) : taxprint::ResetPrinted1095B(k);
            break;
        case ListForm::F1095C:
            // For a 1095-C the reset is also told whether the IRS copy is chosen; the other forms
            // need only their key.
            ok = continuation ? taxprint::ResetContinuationPrinted(taxprint::TaxForm::F1095C, k)
                              : taxprint::ResetPrinted1095C(k, optA->Value());
            break;
        case ListForm::F1094B: ok = taxprint::ResetPrinted1094B(k); break;
        case ListForm::F1094C: ok = taxprint::ResetPrinted1094C(k); break;
        }
        if (!ok)
            break;
    }
    // All of the chosen forms return to the top list, or none does.
    if (ok && !work.Commit())
        Say(QStringLiteral("The printed marks could not be reset."), ui::vbCritical, kPrintTitle);
    // The lists are read again whether or not the reset succeeded, so they show the marks that are
    // really stored.
    RefreshPrintLists();
    cmdUp->SetEnabled(lstPrinted->ListCount() > 0);
    cmdSelectAllBottom->SetEnabled(lstPrinted->ListCount() > 0);
    if (lstPayees->ListCount() > 0)
        cmdSelectAllTop->SetEnabled(true);
}

// --- Options ------------------------------------------------------------------------------------

void frmTaxPrint::EnableCopyAndPaperOptions(bool enabled)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{optA, optB, optC, optPreprinted, optLaser})
        c->SetEnabled(enabled);
}

void frmTaxPrint::SetCopyOptionValues(bool chosen)
{
    for (ui::OptionButton* o : {optA, optB, optC})
        o->SetValue(chosen);
}

// Each call, whether it shows or hides the question, puts the answer back to No. A change of copy
// therefore makes the user ask for masking again.
void frmTaxPrint::ShowSsnMasking(bool show)
{
    optNo->SetValue(true);
    FraSSN->SetEnabled(show);
    FraSSN->SetVisible(show);
}

// A transmittal can be viewed or printed only if employees wait in the top list. Nothing is
// changed for a 1095, whose buttons the callers have already set.
void frmTaxPrint::EnableTransmittalPrintButtons()
{
    if (!opt1094B->Value() && !opt1094C->Value())
        return;
    const bool any = lstPayees->ListCount() > 0;
    cmdPreview->SetEnabled(any);
    cmdPrint->SetEnabled(any);
    cmdUp->SetEnabled(true);
    cmdSelectAllBottom->SetEnabled(true);
}

void frmTaxPrint::CloseLayoutNote() { CloseACAprintMsg(); }

void frmTaxPrint::ShowLayoutNote(bool portrait)
{
    // Asked before the note is fetched, since fetching it loads it. Only a newly loaded note is
    // placed beside the screen; one that is already open stays where the user moved it.
    const bool loaded = ui::Forms::Find<frmACAprintMsg>() != nullptr;
    frmACAprintMsg* note = frmACAprintMsgForm();
    if (!loaded) {
        note->SetTop(Top());
        note->SetLeft(Width() + 10);
    }
    note->ShowNote(optB->Value(), portrait);
}

void frmTaxPrint::optPreprinted_Click()
{
    EnableAlignmentControls(true);
    // Blank paper leaves the twip boxes at 0, so the offsets are computed again from the combos
    // when pre-printed paper is chosen.
    ConvertAlignment();
    fraCopy->SetEnabled(true);
    optA->SetEnabled(true);
    optA->SetValue(false);
    optLandscape->SetValue(false);
    // Unticking refills the lists, which is worth doing only if the box was ticked.
    if (chkContinuation->Value() != 0)
        chkContinuation->SetValue(0);
    if (!txtCompList->Text().isEmpty())
        CountSelectedEntries();
    chkPrintInstructions->SetValue(0);
    chkPrintInstructions->SetVisible(false);
    ShowTestPrintHowTo();
    CloseLayoutNote();
}

void frmTaxPrint::optLaser_Click()
{
    // Offsets serve to meet the boxes of a pre-printed form. On blank paper they are not used,
    // ConvertAlignment leaves them at 0, and the how-to for the test print is closed with them.
    EnableAlignmentControls(false);
    CountSelectedEntries();
    fraCopy->SetEnabled(true);
    // TemplateFor has no blank-paper layout for the IRS copy, so it cannot be chosen here.
    optA->SetEnabled(false);
    optA->SetValue(false);
    optLandscape->SetValue(false);
    if (chkContinuation->Value() != 0)
        chkContinuation->SetValue(0);
    CloseBeside(*this, entryScreens().closeTestPrintHowTo);
}

void frmTaxPrint::optA_Click()
{
    ShowSsnMasking(false);
    chkPrintInstructions->SetVisible(false);
    // The IRS copy has only a pre-printed landscape layout among the 1095 templates, so both are
    // set for the user and the orientation choice is hidden. Guards would find no layout for any
    // other combination.
    optPreprinted->SetValue(true);
    optLandscape->SetValue(true);
    optPortrait->SetValue(false);
    fraOrientation->SetVisible(false);
    CloseLayoutNote();
    if (opt1094C->Value())
        fraPage1094C->SetVisible(true);
    // Only a copy that prints on a landscape sheet is reminded of it: the paper 1095-B, 1094-B and
    // 1094-C are portrait sheets.
    if (optA->Value() && optLandscape->Value())
        RemindLandscape(QStringLiteral("This copy prints in landscape orientation. "));
}

void frmTaxPrint::RemindLandscape(const QString& what)
{
    // The template decides and not the button, and an unknown orientation counts as portrait, so
    // no reminder appears without a layout that is known to be landscape.
    if (taxprint::PrintsLandscape(TemplateChoice(false), optYes->Value()).value_or(false))
        Say(what + kCrLf + QStringLiteral("Adjust printer settings to landscape orientation.") + kCrLf, ui::vbInformation,
            QStringLiteral("Printer Settings Reminder"));
}

void frmTaxPrint::optB_Click()
{
    ShowSsnMasking(true);
    // The instruction sheet is offered only for the employee copy on blank paper;
    // optPreprinted_Click, optA_Click and optC_Click take the box away again.
    if (optLaser->Value())
        chkPrintInstructions->SetVisible(true);
    // Both orientations are cleared so that the user has to decide for this copy; Guards asks if
    // neither is chosen. The frame moves to 420 to stand beside Employee Copy, and optC_Click puts
    // it at 720 beside Employer Copy.
    optLandscape->SetValue(false);
    optPortrait->SetValue(false);
    fraOrientation->SetVisible(true);
    fraOrientation->SetTop(420);
    CloseLayoutNote();
}

void frmTaxPrint::optC_Click()
{
    ShowSsnMasking(false);
    chkPrintInstructions->SetVisible(false);
    optLandscape->SetValue(false);
    optPortrait->SetValue(false);
    fraOrientation->SetVisible(true);
    fraOrientation->SetTop(720);
    CloseLayoutNote();
}

void frmTaxPrint::optLandscape_Click()
{
    if (optB->Value() || optC->Value())
        ShowLayoutNote(false);
    else if (optA->Value())
        CloseLayoutNote();
    // The landscape layout of the pre-printed 1095-B is the form's own portrait sheet.
    if (optLandscape->Value() && !optA->Value())
        RemindLandscape(QStringLiteral("You selected to print in landscape orientation. "));
}

void frmTaxPrint::optPortrait_Click()
{
    if (optB->Value() || optC->Value())
        ShowLayoutNote(true);
    else if (optA->Value())
        CloseLayoutNote();
}

// A continuation page has printed marks of its own, so ticking or unticking the box changes what
// both lists hold and they are filled again. The masking question reappears only for the employee
// copy.
void frmTaxPrint::chkContinuation_Click()
{
    ShowSsnMasking(false);
    if (optB->Value())
        ShowSsnMasking(true);
    cboPayer_Click();
}

// --- Alignment ----------------------------------------------------------------------------------

void frmTaxPrint::FillLineCombo()
{
    cboLineUpDown->Clear();
    for (const QString& e : taxprint::LineUpDownEntries())
        cboLineUpDown->AddItem(e);
}

void frmTaxPrint::FillColumnCombo()
{
    cboLeftRight->Clear();
    for (const QString& e : taxprint::ColumnLeftRightEntries())
        cboLeftRight->AddItem(e);
}

// Puts the stored offsets of the linked form into the two combos. If its row is missing, the first
// attempt adds the missing rows and the second reads again; if it is still absent after that, for
// example in a read-only database, the combos keep their texts.
void frmTaxPrint::ReadAlignment()
{
    if (gSelectedFormLink.isEmpty())
        return;
    const QString sql = QStringLiteral("SELECT UpDown, LeftRight, SecondForm FROM FormAlignment WHERE FormName = ?");
    for (int attempt = 0; attempt < 2; ++attempt) {
        RecordsetPtr snap;
        if (!gDatabase().OpenSnap(snap, sql, {db::Value(gSelectedFormLink)}))
            return;
        if (!snap->Eof()) {
            cboLineUpDown->SetText(QString() + snap->Fields(0).toString());
            cboLeftRight->SetText(QString() + snap->Fields(1).toString());
            // The snapshot is closed before returning here, and before any row is added below, so
            // no read is left open across the insert.
            gDatabase().CloseSnap(snap);
            return;
        }
        gDatabase().CloseSnap(snap);
        // Only the missing rows are added: the offsets saved for the other forms stay.
        if (attempt == 0 && !taxprint::AddMissingAlignmentRows())
            return;
        ui::DoEvents();
    }
}

void frmTaxPrint::ResetTwipBoxes()
{
    for (ui::TextBox* t : {txtTwipUpDown1, txtTwipUpDown2, txtTwipLeftRight, txtTwip2ndForm})
        t->SetText(QStringLiteral("0"));
}

// Turns the offset texts into margins around a base of 360 twips at top and bottom and 720 at the
// left. "0.50 Line Down" is 100, giving 460 above and 260 below; "0.25 Column Left" is -30, giving
// 690. The two vertical values always add up to 720, so the page moves without growing.
void frmTaxPrint::ConvertAlignment()
{
    if (!ChosenForm()) {
        // No form chosen: no form's offsets to show (nor those of the form chosen before).
        cboLineUpDown->SetText(QString());
        cboLeftRight->SetText(QString());
        ResetTwipBoxes();
        return;
    }
    auto v = taxprint::UpDownTwips(cboLineUpDown->Text());
    // A text missing from the table counts as zero and is replaced on the screen, so what the user
    // sees is what will be used.
    if (!v) {
        v = 0;
        cboLineUpDown->SetText(QStringLiteral("0.00 Line"));
    }
    auto h = taxprint::LeftRightTwips(cboLeftRight->Text());
    if (!h) {
        h = 0;
        cboLeftRight->SetText(QStringLiteral("0.00 Column"));
    }
    ResetTwipBoxes();
    // On blank paper the boxes stay at the 0 that was just written.
    if (optLaser->Value())
        return;
    txtTwipUpDown1->SetText(Number(360.0 + *v));
    txtTwipUpDown2->SetText(Number(360.0 - *v));
    txtTwipLeftRight->SetText(Number(720.0 + *h));
}

void frmTaxPrint::EnableAlignmentControls(bool enabled)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{cmdTestPrint, cboLineUpDown, cboLeftRight, cmdAlign, lblUpDown, lblLeftRight})
        c->SetEnabled(enabled);
}

// The wording of the two combos is stored, not the twips, under the code of the chosen form. The
// twips are computed afterwards even if the update failed.
void frmTaxPrint::cmdAlign_Click()
{
    // The offset chosen serves this session's prints even when it cannot be kept.
    if (!gSelectedFormLink.isEmpty() && gDatabase().CanChange()) {
        QString error;
        if (!gDatabase().Run(QStringLiteral("UPDATE FormAlignment SET UpDown = ?, LeftRight = ? WHERE FormName = ?"),
                             {cboLineUpDown->Text(), cboLeftRight->Text(), gSelectedFormLink}, QStringLiteral("Update FORM ALIGNMENT"),
                             &error))
            Say(QStringLiteral("The alignment could not be saved: ") + error, ui::vbCritical, kOptionsTitle);
    }
    ConvertAlignment();
}

// --- Runs ---------------------------------------------------------------------------------------

void frmTaxPrint::cmdPrint_Click() { Run(false); }
void frmTaxPrint::cmdPreview_Click() { Run(true); }

// Gathers the buttons into the options TemplateFor works from. Without a chosen form it assumes
// the 1095-C; Guards and Run test ChosenForm themselves before they rely on the result.
taxprint::TemplateOptions frmTaxPrint::TemplateChoice(bool preview) const
{
    taxprint::TemplateOptions o;
    o.form = ChosenForm().value_or(ListForm::F1095C);
    o.preprinted = optPreprinted->Value();
    o.laser = optLaser->Value();
    o.landscape = optLandscape->Value();
    o.portrait = optPortrait->Value();
    o.continuation = chkContinuation->Value() == ui::vbChecked;
    o.copyA = optA->Value();
    o.copyB = optB->Value();
    o.copyC = optC->Value();
    o.page1094C = optPage1->Value() ? 1 : optPage2->Value() ? 2 : optPage3->Value() ? 3 : 0;
    o.preview = preview;
    return o;
}

// The offsets come from the hidden boxes, so ConvertAlignment must have run since the combos or
// the paper last changed; Run sees to that before it prints.
taxprint::RunnerChoices frmTaxPrint::RunnerChoice() const
{
    taxprint::RunnerChoices c;
    c.maskSsn = optYes->Value();
    c.laser = optLaser->Value();
    c.twipUpDown1 = txtTwipUpDown1->Text();
    c.twipUpDown2 = txtTwipUpDown2->Text();
    c.twipLeftRight = txtTwipLeftRight->Text();
    c.lblProgress = lblProgress;
    // A 1095 layout serves more than one copy; each prints headed with its own name.
    if (const auto form = ChosenForm(); form && Is1095(*form))
        for (ui::OptionButton* copy : {optA, optB, optC})
            if (copy->Value())
                c.copyHeading = copy->Caption();
    return c;
}

// The top list wins if both are marked as picked. After a refill neither is, and the empty result
// makes Guards ask for a selection.
std::vector<RecipientKey> frmTaxPrint::CollectSelection()
{
    if (mTopListPicked)
        return taxprint::SelectedRecipientKeys(lstPayees);
    if (mBottomListPicked)
        return taxprint::SelectedRecipientKeys(lstPrinted);
    return {};
}

// Only the two 1095 forms have an instruction sheet; for a transmittal, or with no form chosen,
// nothing is opened.
void frmTaxPrint::OpenInstructionFile()
{
    QString file;
    if (opt1095B->Value())
        file = QStringLiteral("1095b.pdf");
    else if (opt1095C->Value())
        file = QStringLiteral("1095c.pdf");
    else
        return;
    // A sheet that no program can show is reported by the shell, for every document the program opens.
    os::shell().Open(AppPath() + QStringLiteral("Instructions/") + file);
}

// Checks the choices in the order in which the user makes them and stops at the first that is
// lacking, so one message appears at a time. The controls given to the refusal are tried in turn
// when the run ends, and the first that takes the focus gets it.
bool frmTaxPrint::Guards(bool preview, const std::vector<RecipientKey>& keys)
{
    const QString verb = preview ? QStringLiteral("view") : QStringLiteral("print");
    const auto form = ChosenForm();
    // Each refusal puts the cursor on what it asks for, once the message is answered.
    auto refuse = [this](const QString& text, const QString& title, std::initializer_list<ui::Control*> places) {
        Say(text, ui::vbInformation, title);
        // The screen is disabled while it runs: the cursor goes there once the run ends.
        refusedAt_.assign(places.begin(), places.end());
        return false;
    };
    if (keys.empty()) {
        return refuse(preview ? QStringLiteral("Please select employee(s) to preview.") : QStringLiteral("Please select employee(s) to print."),
                      kPrintTitle, {lstPayees, lstPrinted});
    }
    if (!optPreprinted->Value() && !optLaser->Value()) {
        return refuse(QStringLiteral("Please select Printing option (Pre-printed or Laser Generated) to %1.").arg(verb), kOptionsTitle,
                      {optPreprinted, optLaser});
    }
    if (!optA->Value() && !optB->Value() && !optC->Value())
        return refuse(QStringLiteral("Please select Copy option to %1.").arg(verb), kOptionsTitle, {optA, optB, optC});
    // The IRS copy is not asked for an orientation, because optA_Click has already set landscape
    // for it.
    if ((preview || (form && Is1095(*form))) && (optB->Value() || optC->Value()) && !optPortrait->Value() && !optLandscape->Value()) {
        return refuse(QStringLiteral("Please select Portrait or Landscape orientation to %1.").arg(verb), kOptionsTitle,
                      {optLandscape, optPortrait});
    }
    // Nothing is copied or marked for options no form layout serves.
    if (form && Is1095(*form) && taxprint::TemplateFor(TemplateChoice(preview)).isEmpty()) {
        return refuse(QStringLiteral("There is no form layout for the chosen paper, copy and orientation. Please choose other print options."),
                      kOptionsTitle, {optPreprinted, optLaser});
    }
    return true;
}

// Splits the chosen forms into those whose earlier job may still be in the printing system and the
// rest. Yes prints them all. No prints the rest if there is any, by shortening the caller's list;
// if nothing is left, or for a transmittal, it prints nothing and returns false.
bool frmTaxPrint::NotPrintingTwice(std::vector<RecipientKey>* keys)
{
    const auto form = ChosenForm();
    if (!form)
        return true;
    const bool transmittal = !Is1095(*form);
    const bool continuation = !transmittal && chkContinuation->Value() == ui::vbChecked;
    const taxprint::TaxForm tax = TaxFormOf(*form);
    QStringList labels;
    std::vector<RecipientKey> others;
    for (const RecipientKey& key : *keys)
        if (taxprint::StillWithThePrinter(tax, transmittal, continuation, FormKeyOf(key)))
            labels << taxprint::FormLabel(tax, FormKeyOf(key), continuation);
        else
            others.push_back(key);
    if (labels.isEmpty())
        return true;
    // Long lists are cut so that the message fits the screen: with 15 forms, 12 are named and the
    // last line says "... and 3 more."
    constexpr int kListed = 12;
    QString list;
    for (int n = 0; n < labels.size() && n < kListed; ++n)
        list += QStringLiteral("\r\n    ") + labels[n];
    if (labels.size() > kListed)
        list += QStringLiteral("\r\n    ... and %1 more.").arg(labels.size() - kListed);
    const QString what = transmittal ? QStringLiteral("A transmittal covering these forms went to the printer earlier, and the printing "
                                                      "system may still have its job: the forms are marked when it comes out.")
                                     : QStringLiteral("These forms went to the printer earlier, and the printing system may still have "
                                                      "their jobs: each is marked printed when its job comes out.");
    // A transmittal is one document covering all the chosen forms together, so none can be left
    // out of it and only all or nothing is offered.
    const bool more = !transmittal && !others.empty();
    // No is the default button, so pressing Enter without reading does not print anything twice.
    if (Say(what + list + kCrLf + kCrLf
                + QStringLiteral("Print them again anyway? Unless the job was cancelled in the printing system, they will "
                                 "print twice.")
                + (more ? QStringLiteral(" No prints the other forms chosen without them.") : QString()),
            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, kPrintTitle)
        == ui::vbYes)
        return true;
    // No leaves out the forms the printing system may still print, and prints the rest.
    if (more) {
        *keys = std::move(others);
        return true;
    }
    Say(transmittal ? QStringLiteral("Nothing was printed: a transmittal covering these forms went to the printer earlier, and the "
                                     "printing system may still have its job.")
                    : QStringLiteral("Nothing was printed: every form chosen went to the printer earlier, and the printing system may "
                                     "still have their jobs."),
        ui::vbInformation, kPrintTitle);
    return false;
}

// Looks up whether the stored 1095 is marked for e-filing. Only the IRS copy matters, since filing
// on paper and electronically would report the same form twice. The table name is in brackets
// because it begins with a digit.
void frmTaxPrint::CheckEfiled(const RecipientKey& key)
{
    if (!optA->Value())
        return;
    const auto form = ChosenForm();
    const QString table = form == ListForm::F1095B ? QStringLiteral("1095B") : QStringLiteral("1095C");
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT EFILE FROM [%1] WHERE COMPFEDID = ? AND PERSID = ? AND ID_CLIENT = ?").arg(table),
                              {db::Value(key.companyId), db::Value(key.persId), db::Value(key.idClient)}))
        return;
    // Once one chosen form is found e-filed the warning stands for the whole run.
    if (!snap->Eof() && QString() + snap->Fields(0).toString() == QLatin1String("Y"))
        mEfiledFound = -1;
    gDatabase().CloseSnap(snap);
}

// Returns false only if the user decides to e-file instead of printing. The warning and the offer
// exclude each other: a form already marked for e-filing brings the warning, otherwise the offer
// is made if its switch is on.
bool frmTaxPrint::EfileCheck(const std::vector<RecipientKey>& keys)
{
    mEfiledFound = 0;
    bool efileChosen = false;
    for (const RecipientKey& key : keys) {
        KeyToScreen(key);
        CheckEfiled(key);
    }
    ui::DoEvents();
    if (optA->Value()) {
        if (mEfiledFound && !keys.empty()) {
            Say(QStringLiteral("This Employee(s) was previously selected for e-file.  If e-filing has been ")
                    + QStringLiteral("completed and you print and mail Copy A, this could result in duplicate filing."),
                ui::vbCritical, kPrintTitle);
        } else if (ReadLogFileSwitch(QStringLiteral("EfileMsg")) == QLatin1String("-1") && entryScreens().offerEfile) {
            efileChosen = entryScreens().offerEfile();
            ui::DoEvents();
        }
    }
    ui::DoEvents();
    if (optA->Value() && efileChosen) {
        // The link is cleared before the change to e-filing, and the false result makes Run leave
        // at once; by then this screen has been unloaded.
        gSelectedFormLink.clear();
        StartEfile();
        return false;
    }
    return true;
}

// Closes every screen except the main window and the few named here, this one included, before the
// e-file screens open. After this call a caller must not touch the controls.
void frmTaxPrint::StartEfile()
{
    static const QStringList keep{QStringLiteral("frmMain"), QStringLiteral("frmQuickHelp"), QStringLiteral("frmBackground")};
    for (ui::Form* f : ui::Forms::All())
        if (!f->IsMdiMain() && !keep.contains(f->Name()))
            f->Unload();
    ui::DoEvents();
    if (entryScreens().showEfileGuide)
        entryScreens().showEfileGuide(-1);
    ui::DoEvents();
    bool created = false;
    RecordsetPtr snap;
    if (gDatabase().OpenSnap(snap, QStringLiteral("SELECT AccountCreated FROM EfileAccount;"))) {
        // "-1" means that the user already has an e-file account, and the log-in opens; without
        // one, or if the table has no row, the screen for setting up an account comes first.
        created = !snap->Eof() && QString() + snap->Fields(0).toString() == QLatin1String("-1");
        gDatabase().CloseSnap(snap);
    }
    if (created) {
        gLoginForEfile = -1;
        RunEntry(entryScreens().showEfileLogIn);
    } else {
        RunEntry(entryScreens().showEfileAccount);
    }
}

// The one path for View and Print: it blocks the screen, serves the instruction sheet if asked,
// collects the keys, computes the offsets, checks the options and hands over to Run1095 or
// Run1094. After a print the lists are read again.
void frmTaxPrint::Run(bool preview)
{
    // One run at a time: the screen takes no clicks while a run lets messages through.
    if (running_)
        return;
    running_ = true;
    refusedAt_.clear();
    // Taken before the screen is disabled, since a disabled form may no longer have an active
    // control.
    ui::Control* from = ActiveControl();
    SetEnabled(false);
    // The screen takes the cursor again where the run began, or on what a refusal asked for.
    struct Done {
        // Undoes the blocking on every way out, including the early returns. The flag is cleared
        // before anything else, and a screen closed during the run is left alone after that. The
        // controls a refusal asked for come first, then the one where the run began.
        frmTaxPrint* f;
        ui::Control* from;
        ~Done()
        {
            f->running_ = false;
            f->SetEnabled(true);
            if (f->IsUnloaded())
                return;
            if (std::exchange(RefreshAfterRun(), false))
                f->RefreshPrintLists();
            std::vector<ui::Control*> places;
            places.swap(f->refusedAt_);
            places.push_back(from);
            for (ui::Control* c : places)
                if (c && c->TrySetFocus())
                    break;
        }
    } done{this, from};

    // With the instruction box ticked this run only opens the sheet and prints no form. The box is
    // unticked afterwards, so the next click works on the forms again.
    if (chkPrintInstructions->Value() == ui::vbChecked) {
        auto unselect = [](ui::ListBox* l) {
            for (int i = 0; i < l->ListCount(); ++i)
                if (l->Selected(i))
                    l->SetSelected(i, false);
        };
        const int top = lstPayees->ListCount(), bottom = lstPrinted->ListCount();
        if (top == 0 && bottom > 0)
            unselect(lstPrinted);
        else if (bottom == 0 && top > 0)
            unselect(lstPayees);
        else if (top > 0 && bottom > 0)
            unselect(mTopListPicked ? lstPayees : lstPrinted);
        if (preview)
            ui::DoEvents();
        OpenInstructionFile();
        chkPrintInstructions->SetValue(0);
        cmdSelectAllTop->SetCaption(kSelectAll);
        return;
    }
    // The message stands where the lists would be when there are no forms, so there is nothing to
    // print.
    if (!preview && lblMessage->Visible())
        return;
    txtLink->SetText(gSelectedFormLink);
    // Collected before messages are let through, so that the run works on the selection as it was
    // at the click.
    std::vector<RecipientKey> keys = CollectSelection();
    ui::DoEvents();
    if (cboSort->Text() == kSelectSort)
        cboSort->SetText(QStringLiteral("TIN"));
    if (gSelectedFormLink == QLatin1String("1095B") || gSelectedFormLink == QLatin1String("1095C")) {
        const QString t = QStringLiteral("[Print") + gSelectedFormLink + QLatin1Char(']');
        const QString s = cboSort->Text();
        // The alias is the print table in brackets: sorting a 1095-C by TIN gives "ORDER BY
        // [Print1095C].R_SSN, [Print1095C].ID_CLIENT". The client id comes last in every order,
        // which separates several forms of one person.
        txtSort->SetText(s == QLatin1String("First Name")  ? QStringLiteral("ORDER BY %1.R_FNAME, %1.R_LNAME, %1.ID_CLIENT ").arg(t)
                         : s == QLatin1String("Last Name") ? QStringLiteral("ORDER BY %1.R_LNAME, %1.R_FNAME, %1.ID_CLIENT ").arg(t)
                         : s == QLatin1String("TIN")       ? QStringLiteral("ORDER BY %1.R_SSN, %1.ID_CLIENT ").arg(t)
                                                           : QString());
    }
    // Computed afresh for every run, because a 1095 preview takes 60 twips off txtTwipUpDown2.
    // Without this, two previews at zero offset would use 300 and then 240.
    ConvertAlignment();
    if (!preview && keys.size() > 1)
        fraProgress->SetVisible(true);
    ui::DoEvents();
    // The second check is for printing only and may shorten the list of keys, so everything after
    // it works with what is left.
    if (!Guards(preview, keys) || (!preview && !NotPrintingTwice(&keys)))
        return;
    const auto form = ChosenForm();
    if (form && Is1095(*form)) {
        if (!EfileCheck(keys))
            return;
        if (!preview)
            TellPrintsUnmarked();
        Run1095(preview, keys);
    } else if (form) {
        if (!Run1094(preview, keys))
            return;
    }
    // The screen can be closed while a run lets messages through, and then its lists must not be
    // refilled.
    if (IsUnloaded())
        return;
    fraProgress->SetVisible(false);
    // A preview marks nothing: the lists stay as they are, with the employees chosen for printing.
    if (preview)
        return;
    RefreshPrintLists();
    ui::DoEvents();
    cmdSelectAllTop->SetCaption(kSelectAll);
    cmdSelectAllBottom->SetCaption(kSelectAll);
}

// A database that can only be read prints its forms but cannot mark them printed: said once,
// when every question before the print has been answered.
void frmTaxPrint::TellPrintsUnmarked()
{
    gDatabase().CanChange(QStringLiteral("the forms are printed, but they cannot be marked printed."));
}

// Previews the first chosen form or prints all of them one after another. Each form is prepared,
// sent and cleared up before the next begins, because they share the same print tables and
// queries.
void frmTaxPrint::Run1095(bool preview, const std::vector<RecipientKey>& keys)
{
    const ListForm form = *ChosenForm();
    const taxprint::TaxForm tax = TaxFormOf(form);
    taxprint::Print1095Options options;
    options.corrected = chkCorrected->Value() == ui::vbChecked;
    options.irsCopy = optA->Value();
    options.employeeCopy = optB->Value();
    options.continuation = chkContinuation->Value() == ui::vbChecked;
    const QString templateName = taxprint::TemplateFor(TemplateChoice(preview));
    // Handed to the print and preview routines as the step that makes the queries for the current
    // form. It counts the rows first, so a form that has disappeared is named to the user instead
    // of giving an empty report.
    const auto queries = [this, tax] {
        // A form deleted since the list was filled has nothing to print.
        if (gDatabase().GetDBHandle()->Scalar(tax == taxprint::TaxForm::F1095B ? QStringLiteral("SELECT COUNT(*) FROM Print1095B")
                                                                               : QStringLiteral("SELECT COUNT(*) FROM Print1095C"))
                .toLongLong()
            == 0) {
            const QString gone = QStringLiteral("The form of employee %1 (form %2) is no longer stored; it is not printed.")
                                     .arg(txtSSN->Text(), txtIDClient->Text());
            // During a print run the message is held back for the account at the end; when no run
            // takes it, as in a preview, it is shown at once.
            if (!taxprint::PrintRun::Hold(gone))
                Say(gone, ui::vbInformation, kPrintTitle);
            return false;
        }
        return taxprint::CreatePrint1095Queries(tax);
    };
    if (preview) {
        // The footer is 60 twips lower on the screen than on paper.
        txtTwipUpDown2->SetText(Number(txtTwipUpDown2->Text().toDouble() - 60));
        // Only the first selected form is shown, however many are chosen.
        KeyToScreen(keys.front());
        taxprint::PreviewForm1095(tax, FormKeyOf(keys.front()), options, RunnerChoice(), templateName, queries);
        DropPrint1095Queries(tax);
        taxprint::ClearPrintTables();
    } else {
        if (!TaxFormPrinterAnswered())
            return;
        // One account for the run: a form is marked printed once its job has completed, and what
        // did not print is said once, at the end.
        taxprint::PrintRun run;
        // The number of stopped waits before the loop is the base for comparison. It tells a user
        // who gave up waiting for the printing system from one who cancelled the print in another
        // way, and only the first case lists the unsent forms.
        const int waitsCancelled = ui::CancelledWaits();
        for (size_t i = 0; i < keys.size(); ++i) {
            KeyToScreen(keys[i]);
            Pause(300);
            const int failure = taxprint::PrintForm1095(tax, FormKeyOf(keys[i]), options, RunnerChoice(), templateName, queries);
            DropPrint1095Queries(tax);
            lblProgress->SetCaption(QString());
            ui::DoEvents();
            if (failure == report::errCancelled) {
                // The user stopped waiting for the printing system: this form and those after it
                // were not sent. Where none went before, the run says so in its one message.
                if (i > 0 && ui::CancelledWaits() > waitsCancelled)
                    for (size_t j = i; j < keys.size(); ++j)
                        run.NotPrinted(taxprint::FormLabel(tax, FormKeyOf(keys[j]), options.continuation),
                                       QStringLiteral("You stopped waiting for the printing system; these forms were not sent "
                                                      "to the printer:"));
                break;   // the user stopped the print
            }
            // Results 0 and -1 let the loop go on to the next form; any other failure ends it.
            // With five forms and a failure at the third, the fourth and fifth are entered as not
            // sent.
            if (failure != 0 && failure != -1) {
                // The printer refused: the forms after it are not sent.
                for (size_t j = i + 1; j < keys.size(); ++j)
                    run.NotPrinted(taxprint::FormLabel(tax, FormKeyOf(keys[j]), options.continuation),
                                   QStringLiteral("The print stopped there; these forms were not sent to the printer:"));
                break;
            }
        }
    }
    RecordCount();
}

// Builds one transmittal for all the chosen forms. False means that nothing was started, because a
// choice was missing or the user declined, and Run then leaves the lists as they are.
bool frmTaxPrint::Run1094(bool preview, const std::vector<RecipientKey>& keys)
{
    const ListForm form = *ChosenForm();
    const bool formC = form == ListForm::F1094C;
    const QString code = formC ? QStringLiteral("1094-C") : QStringLiteral("1094-B");
    const QString verb = preview ? QStringLiteral("view") : QStringLiteral("print");
    const QString who = formC ? QStringLiteral("employee(s)") : QStringLiteral("policy holder(s)");
    if (!optPreprinted->Value() || !optA->Value()) {
        Say(QStringLiteral("Please select Printing and Copy options to %1 %2.").arg(verb, code), ui::vbInformation, kPrintTitle);
        return false;
    }
    if (keys.empty()) {
        Say(QStringLiteral("Please select %1 to %2 their %3.").arg(who, verb, code), ui::vbInformation, kPrintTitle);
        return false;
    }
    const bool corrected = chkCorrected->Value() == ui::vbChecked;
    // Part IV is checked before any question is asked, so the user does not confirm a page that
    // would have nothing on it.
    if (formC && optPage3->Value() && !Part4HasMembers(preview))
        return false;
    const QString action = preview ? QStringLiteral("preview") : QStringLiteral("print");
    // Without a correction the transmittal's first part covers the forms waiting for it, from the
    // top list; Parts III and IV of a 1094-C follow for forms it already covers, so they are taken
    // from either list.
    const bool furtherPart = formC && (optPage2->Value() || optPage3->Value());
    if (!corrected && !mTopListPicked && !furtherPart) {
        Say(formC ? QStringLiteral("The employees in the lower list are already covered by a printed 1094-C. To %1 its Parts I "
                                   "and II again, select them there and click \"Reset to reprint\" first. Parts III and IV "
                                   "can be %1ed from either list.")
                        .arg(action)
                  : QStringLiteral("The policy holders in the lower list are already covered by a printed 1094-B. To %1 it "
                                   "again, select them there and click \"Reset to reprint\" first.")
                        .arg(action),
            ui::vbInformation, kPrintTitle);
        return false;
    }
    // Asked only when a 1094-C is really printed, and only if the confirmation has been installed;
    // a preview goes ahead without it.
    if (formC && !preview && entryScreens().confirmAuthoritativePrint && !entryScreens().confirmAuthoritativePrint())
        return false;   // "Update Form": the company's 1094-C is open instead
    // A correction skips this question. It is announced instead by the notice in the step below,
    // just before the report.
    if (!corrected) {
        const QString those = formC ? QStringLiteral("those employees") : QStringLiteral("those policy holders");
        const int answer = Say(QStringLiteral("Would you like to %1 %2 form for %3 %4 only?").arg(action, code).arg(keys.size()).arg(who) + kCrLf
                                   + QStringLiteral("Click YES to %1 %2 form for %3.").arg(action, code, those) + kCrLf
                                   + QStringLiteral("Click NO to terminate this process."),
                               ui::vbYesNo | ui::vbQuestion, kPrintTitle);
        if (answer != ui::vbYes)
            return false;
    }
    if (!preview)
        TellPrintsUnmarked();
    std::vector<taxprint::FormKey> formKeys;
    for (const RecipientKey& key : keys) {
        KeyToScreen(key);
        formKeys.push_back(FormKeyOf(key));
    }
    const taxprint::TaxForm tax = TaxFormOf(form);
    // The work row is built before its text is shown with apostrophes, and put back after the report.
    const auto restore = [&]() {
        QString error;
        if (!(formC ? RestoreApostrophes1094C(&error) : RestoreApostrophes1094B(&error))) {
            Say(QStringLiteral("The transmittal could not be prepared for printing: ") + error, ui::vbCritical, kPrintTitle);
            return false;
        }
        if (corrected)
            Say(preview ? QStringLiteral("You are about to preview %1 tax form correction.").arg(code)
                        : QStringLiteral("You are about to print %1 tax correction.").arg(code),
                ui::vbInformation, kPrintTitle);
        return true;
    };
    const QString templateName = taxprint::TemplateFor(TemplateChoice(preview));
    if (preview)
        taxprint::PreviewTransmittal(tax, txtCompID->Text(), formKeys, corrected, RunnerChoice(), templateName, restore);
    else if (TaxFormPrinterAnswered())
        taxprint::PrintTransmittal(tax, txtCompID->Text(), formKeys, corrected, RunnerChoice(), {templateName}, restore);
    QString error;
    // Runs after a preview, after a print and also when the printer did not answer, so the
    // apostrophes in the work row are stored again in the form the statements need. A failure is
    // only logged, since the report is over by then.
    if (!(formC ? EscapeApostrophes1094C(&error) : EscapeApostrophes1094B(&error)))
        LogSkippedFailure(QStringLiteral("Escape apostrophes ") + code, std::runtime_error(error.toStdString()));
    RecordCount();
    return true;
}

// Tells whether Part IV has anything to show. If the stored form could not be read, the answer is
// yes, so a failed lookup does not block the print.
bool frmTaxPrint::Part4HasMembers(bool preview)
{
    const bool corrected = chkCorrected->Value() == ui::vbChecked;
    const auto part4 = taxprint::Part4Of1094C(txtCompID->Text(), corrected);
    if (!part4 || (!part4->line21No && part4->members > 0))
        return true;
    // A part without a line of its own prints no empty page, and marks nothing printed.
    const QString which = corrected ? QStringLiteral("corrected 1094-C") : QStringLiteral("1094-C");
    const QString why = !part4->stored   ? QStringLiteral("no %1 is saved for this company.").arg(which)
                        : part4->line21No ? QStringLiteral("line 21 of this company's %1 is No (it is not a member of an "
                                                           "Aggregated ALE Group).")
                                                .arg(which)
                                          : QStringLiteral("this company's %1 lists no other members of its Aggregated ALE Group.")
                                                .arg(which);
    Say(QStringLiteral("Part IV of the 1094-C has nothing to %1: ").arg(preview ? QStringLiteral("view") : QStringLiteral("print")) + why,
        ui::vbInformation, kPrintTitle);
    return false;
}

// --- Openers ------------------------------------------------------------------------------------

void InstallTaxPrintScreen()
{
    EntryScreens& e = entryScreens();
    e.showTaxPrint = [] {
        // An open screen is unloaded and loaded anew, so that Form_Load takes up the company and
        // form now set in the main window. The flag is raised only afterwards, because unloading
        // sets it to 0.
        if (frmTaxPrint* f = ui::Forms::Find<frmTaxPrint>())
            f->Unload();
        gPrintScreenOpen = -1;
        frmTaxPrintForm()->Show();
    };
    e.setPrintSelection = [](const QString& payee, const QString& payer, const QString& form, const QString& link) {
        // The setters only keep the values; the screen is not loaded for them.
        gSelectedCompany = payer;
        gSelectedForm = form;
        gSelectedFormLink = link;
        // The employee is kept in the screen itself, so it is passed on only if the screen is
        // loaded; Find does not load it.
        if (frmTaxPrint* f = ui::Forms::Find<frmTaxPrint>())
            f->SetPayee(payee);
    };
}
