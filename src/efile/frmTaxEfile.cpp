/*
 * Runs the e-file screen: the user picks single or multiple companies, a form and the rows to
 * send, and the run turns them into a workbook, uploads it and marks the forms. The choices live
 * in hidden boxes, hidden lists and globals, which the handlers fill for one another, so many
 * steps depend on their order. A run goes from cmdEfile_Click through the hidden Send button to
 * cmdPartnerSite_Click, which reads the upload log and sets bUploadOK. The forms are recorded as
 * being sent before the upload, and that record is settled afterwards by what the program's end
 * and its log tell. Reset goes the other way and takes the e-filed marks off chosen rows.
 */
#include "efile/frmTaxEfile.h"
#include "efile/EfileSending.h"
#include "efile/Globals.h"
#include "efile/frmEfileGuide.h"
#include "efile/frmEfileMsg.h"
#include "efile/frmEfileNotice.h"
#include "efile/frmEfiledList.h"
#include "efile/modEfile.h"
#include "efile/modEfileExport.h"
#include "efile/modUploadFiles.h"
#include "efile/modWebService.h"
#include "efile/upload/UploadAnswer.h"
#include "printing/modDisplaypayees.h"
#include "employees/modDataList.h"
#include "app/Lists.h"
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "app/WentOut.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "platform/os/Processes.h"
#include "platform/os/Shell.h"
#include "platform/http/JsonPost.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kTitle = QStringLiteral("E-file My Forms");
const QString kCrLf = QStringLiteral("\r\n");
// The captions of the two Select All buttons are also their state: the click handlers compare the
// caption with this text and the next one to decide whether to select or to clear.
const QString kSelectAll = QStringLiteral("Select All");
const QString kDeselectAll = QStringLiteral("Deselect All");
// Shown in cboSort until the user picks an order; ListChoiceOf compares the box with this very
// text and then sorts by TIN.
const QString kSortPrompt = QStringLiteral("Sort by");
const QString kSelectForm = QStringLiteral("Select Form");
const QString kSelectCompany = QStringLiteral("Select Company");
// Added to the built-in base address and to a test service address; any other configured address
// is used without it.
const QString kServicePath = QStringLiteral("/WebService/TaxFormImportService.svc");
const QString kVideoAddress = QStringLiteral("https://help.quorvane.com/entries/83659555-How-to-E-file-through-the-Software");
const QString kPayeesHint = QStringLiteral(" Select employee(s) exporting for E-file. ");
const QString kEfiledHint = QStringLiteral(" List of employee(s) have exported for E-file. ");
const QString kResetHint = QStringLiteral(" Move highlighted employee(s) from the bottom list to the top list. ");
// A successful upload log is at least this long.
constexpr qint64 kFullLogSize = 200;

// Returns a reference to a static value, so SetUploadTimeLimit can assign through it and all
// instances of the screen share one limit. It starts at 5 * 60 * 1000 = 300000 milliseconds, which
// is five minutes.
int& TimeLimit()
{
    static int ms = 5 * 60 * 1000;
    return ms;
}

// Walks the rows because the lists allow several selections: the current index names one row only
// and says nothing about how many are chosen.
int CountSelected(const ui::ListBox* list)
{
    int n = 0;
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->Selected(i))
            ++n;
    return n;
}

// Touches only rows that are selected. A change of selection can raise the list's click handler,
// so callers raise inSelectAll_ around this call.
void SelectNone(ui::ListBox* list)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->Selected(i))
            list->SetSelected(i, false);
}

// The id is stored as text and as item data; the loops over lstCompanyID read the item data.
// NewIndex refers to the row just added, so it must be read before another row goes in.
void AddCompanyId(ui::ListBox* list, long long id)
{
    list->AddItem(QString::number(id));
    list->SetItemData(list->NewIndex(), id);
}

// Text that is empty or no whole number gives 0, which lets the hidden count boxes be cleared to
// an empty text and still be added up.
long long ToNumber(const QString& text) { return text.trimmed().toLongLong(); }

QString UploadLog() { return UploadLogPath(); }

// Whether the upload program may have sent the workbook without learning what became of it: it
// said so itself, or it was ended (time limit, signal) before it could tell.
bool UploadOutcomeUnknown(const os::ProcessResult& end)
{
    // A program that could not be started is not among these cases, since it cannot have sent
    // anything. A normal end with another exit code is not counted here either; the callers look
    // at the log for that.
    return (end.end == os::ProcessEnd::Finished && end.exitCode == efile::kUploadOutcomeUnknownExit)
           || end.end == os::ProcessEnd::Killed || end.end == os::ProcessEnd::TimedOut;
}

// Whether the upload log says what became of the upload: whole, with its result line.
bool LogTellsOutcome()
{
    const std::optional<QString> result = ReadLine(UploadLog(), 6);
    return result && result->startsWith(QLatin1String("Result = ")) && QFileInfo(UploadLog()).size() >= kFullLogSize;
}

// Whether the workbook may have gone out without the run learning what became of it: besides an
// outcome not known, the program ended saying it uploaded and its log does not say so.
bool UploadMayHaveGone(const os::ProcessResult& end)
{
    // For example, exit code 0 with a log of 150 bytes is treated as possibly gone, because 150 is
    // below the 200 bytes of a whole log. The same exit code with a whole log and a result line is
    // not.
    return UploadOutcomeUnknown(end) || (end.end == os::ProcessEnd::Finished && end.exitCode == 0 && !LogTellsOutcome());
}

// The forms of a sending whose outcome is not known stay recorded, and the next run asks first.
QString CheckBeforeSendingAgain()
{
    return QStringLiteral("Please check whether they arrived (Check Status of E-filed Forms) or call Customer Service: ")
           + QString::fromLatin1(efile::kSupportPhone) + QStringLiteral(" before you e-file them again.  The next e-file asks before it sends them.");
}

// The upload program may have sent the workbook, and its log, which would say what became of it,
// could not be written or read.
QString LogNotWrittenMessage()
{
    return QStringLiteral("Your data may have been uploaded, but the upload log %1 could not be written or read, so it is not known "
                          "whether your forms were received.  They have not been marked as e-filed.")
               .arg(QDir::toNativeSeparators(UploadLog()))
           + kCrLf + kCrLf + CheckBeforeSendingAgain();
}

// What the service answered, as the upload program wrote it on lines 8 and 9 of its log; none
// when the program did not end on its own or the log cannot be read.
std::optional<efile::LoggedAnswer> LoggedUploadAnswer(const os::ProcessResult& end)
{
    // After a killed or timed-out program the log may stop anywhere, so its lines are not taken as
    // an answer.
    if (end.end != os::ProcessEnd::Finished)
        return std::nullopt;
    const QString log = UploadLog();
    const std::optional<QString> answer = ReadLine(log, 8);
    const std::optional<QString> message = ReadLine(log, 9);
    if (!answer)
        return std::nullopt;
    return efile::ReadLoggedAnswer(*answer, message.value_or(QString()));
}

// What came back after the workbook went out, when its outcome is not known: an answer the
// program could not read or use, or none.
// The message for an upload whose outcome is not known, naming what came back: nothing, an answer
// that could not be used, or a server's or gateway's error status.
QString UploadUnknownMessage(const os::ProcessResult& end)
{
    const std::optional<efile::LoggedAnswer> answer = LoggedUploadAnswer(end);
    // An error status is named with its number. An unusable answer and no answer at all share the
    // call below and differ only in the reason they pass.
    if (answer && answer->kind == efile::LoggedAnswer::Kind::Status)
        return efile::OutcomeUnknownMessage(efile::SentRequest::Upload, efile::Unanswered::ErrorStatus, answer->status);
    return efile::OutcomeUnknownMessage(efile::SentRequest::Upload, answer && answer->kind == efile::LoggedAnswer::Kind::Unusable
                                                                        ? efile::Unanswered::AnswerNotRead
                                                                        : efile::Unanswered::NoAnswer);
}

// Whether the log says an answer came that leaves the outcome unknown (one that could not be used,
// a server's or gateway's error), whatever the program's exit code.
bool LoggedOutcomeUnknown(const os::ProcessResult& end)
{
    // A status that StatusRefusesUpload accepts as a refusal is left out here: in that case it is
    // known that the upload was not taken, and the run may drop its record of the sending.
    const std::optional<efile::LoggedAnswer> answer = LoggedUploadAnswer(end);
    return answer
           && (answer->kind == efile::LoggedAnswer::Kind::Unusable
               || (answer->kind == efile::LoggedAnswer::Kind::Status && !efile::StatusRefusesUpload(answer->status)));
}

// What the service answered to an upload it did not take; empty when no answer came or the
// program did not end on its own.
QString ServiceRefusal(const os::ProcessResult& end)
{
    const std::optional<efile::LoggedAnswer> answer = LoggedUploadAnswer(end);
    // The text is empty when there is no logged answer, and the run uses that to choose between
    // the service's reason and the connection advice.
    return answer ? efile::UploadNotTakenMessage(*answer) : QString();
}

// Gathers what the list fillers need from the screen. The company comes from the hidden txtCompID,
// so that box must hold the new company before the lists are filled. When FormCode is empty, the
// form keeps the default of the structure.
taxprint::EfileListChoice ListChoiceOf(const frmTaxEfile& f)
{
    taxprint::EfileListChoice c;
    const QString code = f.FormCode();
    if (code == QLatin1String("1095B"))
        c.form = taxprint::ListForm::F1095B;
    else if (code == QLatin1String("1095C"))
        c.form = taxprint::ListForm::F1095C;
    c.corrected = f.chkCorrected->Value() == ui::vbChecked;
    c.companyId = f.txtCompID->Text();
    // The prompt orders both lists as "TIN" does (the shared fillers sort only one of them by it).
    c.sort = f.cboSort->Text() == kSortPrompt ? QStringLiteral("TIN") : f.cboSort->Text();
    return c;
}

} // namespace

// Used for the failures in which the service gave no reason of its own.
QString EfileConnectionAdvice()
{
    return QStringLiteral("Please check your internet connection or call Customer service: ") + QString::fromLatin1(efile::kSupportPhone)
           + QStringLiteral(" for assistance.");
}

frmTaxEfile* frmTaxEfileForm() { return ui::Forms::Get<frmTaxEfile>(); }

void frmTaxEfile::SetUploadTimeLimit(int milliseconds) { TimeLimit() = milliseconds; }
int frmTaxEfile::UploadTimeLimit() { return TimeLimit(); }

// Creates all controls first and hooks the handlers at the end, because the handlers reach across
// to other controls. The client area is 8055 wide, so whatever is placed at 8200 or beyond is out
// of view. Those controls hold the working data of the screen and must exist even though nobody
// sees them.
frmTaxEfile::frmTaxEfile() : ui::Form(QStringLiteral("frmTaxEfile"))
{
    SetCaption(kTitle);
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(8055, 8880);

    Label7 = new ui::Label(this, QStringLiteral("Label7"), QStringLiteral("Before Getting Started: "));
    Label7->Move(120, 165, 2400, 255);
    Label7->SetFontBold(true);
    cmdVideo = new ui::CommandButton(this, QStringLiteral("cmdVideo"), QStringLiteral("Watch a video on how to e-file"));
    cmdVideo->Move(2580, 90, 3300, 375);
    Line1 = new ui::Label(this, QStringLiteral("Line1"));
    Line1->Move(60, 570, 7935, 15);
    Line1->SetBackColor(QColor(128, 128, 128));

    Label2 = new ui::Label(this, QStringLiteral("Label2"), QStringLiteral("Select to file: "));
    Label2->Move(120, 735, 1500, 255);
    Label2->SetFontBold(true);
    optMultiple = new ui::OptionButton(this, QStringLiteral("optMultiple"), QStringLiteral("Multiple Companies"));
    optMultiple->Move(1680, 705, 2100, 300);
    optSingle = new ui::OptionButton(this, QStringLiteral("optSingle"), QStringLiteral("Single Company"));
    optSingle->Move(3900, 705, 1900, 300);

    Label6 = new ui::Label(this, QStringLiteral("Label6"), QStringLiteral("Select the form you would like to e-file: "));
    Label6->Move(120, 1185, 3840, 255);
    cboTaxForms = new ui::ComboBox(this, QStringLiteral("cboTaxForms"));
    cboTaxForms->Move(3960, 1140, 1800, 315);

    Label1 = new ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Select Company:   "));
    Label1->Move(120, 1635, 1500, 255);
    cboPayer = new ui::PickBox(this, QStringLiteral("cboPayer"));
    cboPayer->Move(1680, 1590, 4560, 315);
    cboPayer->SetToolTipText(QStringLiteral("Click the Drop-Down arrow to select a payer."));
    // This locked box lies over the text part of cboPayer and shows the chosen company. It takes
    // no tab stop, so the keyboard reaches the combo beneath it.
    txtCompList = new ui::TextBox(this, QStringLiteral("txtCompList"));
    txtCompList->Move(1710, 1605, 4200, 285);
    txtCompList->SetLocked(true);
    txtCompList->SetTabStop(false);
    cboSort = new ui::ComboBox(this, QStringLiteral("cboSort"));
    cboSort->Move(6360, 1590, 1575, 315);
    cboSort->SetText(QStringLiteral("Sort By"));

    // The two panels share one place; the one not in use stands aside, hidden.
    picSingle = new ui::PictureBox(this, QStringLiteral("picSingle"));
    picSingle->Move(60, 2040, 7935, 5190);
    picSingle->SetBorderStyle(0);
    lblAvailPayees = new ui::Label(picSingle, QStringLiteral("lblAvailPayees"), QStringLiteral("Select Employees to E-file "));
    lblAvailPayees->Move(60, 30, 3800, 255);
    lblAvailPayees->SetFontBold(true);
    lstPayees = new ui::ListBox(picSingle, QStringLiteral("lstPayees"), ui::vbMultiSelectExtended);
    lstPayees->Move(60, 300, 3840, 4440);
    lblAvailRecipients = new ui::Label(picSingle, QStringLiteral("lblAvailRecipients"));
    lblAvailRecipients->Move(60, 4800, 3840, 255);
    lblEfiledPayees = new ui::Label(picSingle, QStringLiteral("lblEfiledPayees"), QStringLiteral("Employees E-filed "));
    lblEfiledPayees->Move(4035, 30, 3800, 255);
    lblEfiledPayees->SetFontBold(true);
    lstEfiled = new ui::ListBox(picSingle, QStringLiteral("lstEfiled"), ui::vbMultiSelectExtended);
    lstEfiled->Move(4035, 300, 3840, 4440);
    lblEfiledRecipients = new ui::Label(picSingle, QStringLiteral("lblEfiledRecipients"));
    lblEfiledRecipients->Move(4035, 4800, 3840, 255);

    picMultiple = new ui::PictureBox(this, QStringLiteral("picMultiple"));
    // Starts aside at 8200; optMultiple_Click moves it to 60 and sends picSingle to 8200 in its
    // place.
    picMultiple->Move(8200, 2040, 7935, 5190);
    picMultiple->SetBorderStyle(0);
    Label5 = new ui::Label(picMultiple, QStringLiteral("Label5"), QStringLiteral("Select Companies to E-file "));
    Label5->Move(60, 30, 3800, 255);
    Label5->SetFontBold(true);
    lstPayers = new ui::ListBox(picMultiple, QStringLiteral("lstPayers"), ui::vbMultiSelectExtended);
    lstPayers->Move(60, 300, 3840, 4440);
    lblAvailPayers = new ui::Label(picMultiple, QStringLiteral("lblAvailPayers"));
    lblAvailPayers->Move(60, 4800, 3840, 255);
    Label4 = new ui::Label(picMultiple, QStringLiteral("Label4"), QStringLiteral("Companies E-filed"));
    Label4->Move(4035, 30, 3800, 255);
    Label4->SetFontBold(true);
    lstPayersEfiled = new ui::ListBox(picMultiple, QStringLiteral("lstPayersEfiled"), ui::vbMultiSelectExtended);
    lstPayersEfiled->Move(4035, 300, 3840, 4440);
    lblEfiledPayers = new ui::Label(picMultiple, QStringLiteral("lblEfiledPayers"));
    lblEfiledPayers->Move(4035, 4800, 3840, 255);

    cmdAvailSelectAll = new ui::CommandButton(this, QStringLiteral("cmdAvailSelectAll"), kSelectAll);
    cmdAvailSelectAll->Move(120, 7290, 1440, 375);
    cmdReset = new ui::CommandButton(this, QStringLiteral("cmdReset"), QStringLiteral("Reset"));
    cmdReset->Move(4095, 7290, 1200, 375);
    cmdSelectAll = new ui::CommandButton(this, QStringLiteral("cmdSelectAll"), kSelectAll);
    cmdSelectAll->Move(5400, 7290, 1440, 375);
    lblEfileMsg = new ui::Label(this, QStringLiteral("lblEfileMsg"));
    lblEfileMsg->Move(120, 7770, 7815, 255);
    lblAnalysis = new ui::Label(this, QStringLiteral("lblAnalysis"));
    lblAnalysis->Move(120, 8040, 7815, 255);
    cmdHelp = new ui::CommandButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"));
    cmdHelp->Move(120, 8370, 1200, 405);
    lblMsg = new ui::Label(this, QStringLiteral("lblMsg"));
    lblMsg->Move(1440, 8445, 5160, 255);
    lblMsg->SetAlignment(ui::vbCenter);
    cmdEfile = new ui::CommandButton(this, QStringLiteral("cmdEfile"), QStringLiteral("E-File"));
    cmdEfile->Move(6735, 8370, 1200, 405);
    cmdEfile->SetFontBold(true);

    // Hidden fields, out of the window's sight.
    fraForms = new ui::Frame(this, QStringLiteral("fraForms"));
    fraForms->Move(8200, 120, 1500, 1200);
    fraForms->SetVisible(false);
    // These hidden options hold the chosen form. Setting one runs its click handler and so
    // FormChoice, and FormCode reads the choice back from here, not from cboTaxForms.
    opt1095C = new ui::OptionButton(fraForms, QStringLiteral("opt1095C"), QStringLiteral("1095-C"));
    opt1095C->Move(60, 60, 1300, 255);
    opt1095B = new ui::OptionButton(fraForms, QStringLiteral("opt1095B"), QStringLiteral("1095-B"));
    opt1095B->Move(60, 360, 1300, 255);
    opt1094C = new ui::OptionButton(fraForms, QStringLiteral("opt1094C"), QStringLiteral("1094-C"));
    opt1094C->Move(60, 660, 1300, 255);
    // Makes a text box that is out of view, hidden and skipped by Tab. Only the top edge differs
    // between the boxes.
    auto hiddenBox = [this](const QString& name, int top) {
        auto* t = new ui::TextBox(this, name);
        t->Move(8200, top, 1500, 285);
        t->SetVisible(false);
        t->SetTabStop(false);
        return t;
    };
    auto hiddenList = [this](const QString& name, int top) {
        auto* l = new ui::ListBox(this, name);
        l->Move(9800, top, 1500, 600);
        l->SetVisible(false);
        l->SetTabStop(false);
        return l;
    };
    chkCorrected = new ui::CheckBox(this, QStringLiteral("chkCorrected"), QStringLiteral("Correction"));
    chkCorrected->Move(8200, 1400, 1500, 255);
    chkCorrected->SetVisible(false);
    txtUserID = hiddenBox(QStringLiteral("txtUserID"), 1700);
    txtPartnerWebAddress = hiddenBox(QStringLiteral("txtPartnerWebAddress"), 2000);
    txtCompID = hiddenBox(QStringLiteral("txtCompID"), 2300);
    txtLink = hiddenBox(QStringLiteral("txtLink"), 2600);
    txtRecipients = hiddenBox(QStringLiteral("txtRecipients"), 2900);
    txtTotalPayees = hiddenBox(QStringLiteral("txtTotalPayees"), 3200);
    txtCount = hiddenBox(QStringLiteral("txtCount"), 3500);
    txtSSN = hiddenBox(QStringLiteral("txtSSN"), 3800);
    txtIDClient = hiddenBox(QStringLiteral("txtIDClient"), 4100);
    txtID = hiddenBox(QStringLiteral("txtID"), 4400);
    txtPayeeList = hiddenBox(QStringLiteral("txtPayeeList"), 4700);
    txtRequest = new ui::TextBox(this, QStringLiteral("txtRequest"), true);
    txtRequest->Move(8200, 5000, 1500, 600);
    txtRequest->SetVisible(false);
    txtUpload = hiddenBox(QStringLiteral("txtUpload"), 5700);
    txtCheckInWebAddress = hiddenBox(QStringLiteral("txtCheckInWebAddress"), 6000);
    // Hidden, but its caption is in use: cmdReset_Click stops when it is empty, and cmdEfile_Click
    // reads the number of selected rows from it.
    lblCount = new ui::Label(this, QStringLiteral("lblCount"));
    lblCount->Move(8200, 6300, 3000, 255);
    lblCount->SetVisible(false);
    lstCompanyID = hiddenList(QStringLiteral("lstCompanyID"), 120);
    lstSSN = hiddenList(QStringLiteral("lstSSN"), 800);
    // The hidden buttons serve as steps of the run: cmdEfile_Click sets the value of cmdSend, and
    // cmdSend_Click does the same with cmdPartnerSite, which runs their click handlers in turn.
    cmdSend = new ui::CommandButton(this, QStringLiteral("cmdSend"), QStringLiteral("Send"));
    cmdSend->Move(9800, 1500, 1000, 375);
    cmdSend->SetVisible(false);
    cmdPartnerSite = new ui::CommandButton(this, QStringLiteral("cmdPartnerSite"), QStringLiteral("Site"));
    cmdPartnerSite->Move(9800, 1900, 1000, 375);
    cmdPartnerSite->SetVisible(false);
    cmdUpload = new ui::CommandButton(this, QStringLiteral("cmdUpload"), QStringLiteral("Upload"));
    cmdUpload->Move(9800, 2300, 1000, 375);
    cmdUpload->SetVisible(false);
    cmdTest = new ui::CommandButton(this, QStringLiteral("cmdTest"), QStringLiteral("Test"));
    cmdTest->Move(9800, 2700, 1000, 375);
    cmdTest->SetTabStop(false); // beyond the right edge: Tab never takes the cursor out of sight
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"), 3600);
    // Off until the mouse moves over a list or the Reset button; the hover handlers start it.
    Timer1->SetEnabled(false);

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnUnload = [this](int&) { Form_Unload(); };
    cmdVideo->OnClick = [this] { cmdVideo_Click(); };
    optSingle->OnClick = [this] { optSingle_Click(); };
    optMultiple->OnClick = [this] { optMultiple_Click(); };
    cboTaxForms->OnClick = [this] { cboTaxForms_Click(); };
    cboTaxForms->OnDropDown = [this] { FitDropDownHeight(cboTaxForms); };
    opt1095B->OnClick = [this] { FormChoice(QStringLiteral("1095B")); };
    opt1095C->OnClick = [this] { FormChoice(QStringLiteral("1095C")); };
    opt1094C->OnClick = [this] { FormChoice(QStringLiteral("1094C")); };
    cboPayer->OnClick = [this] { cboPayer_Click(); };
    cboPayer->OnDropDown = [this] { FitDropDownHeight(cboPayer); };
    // With the cursor in it, the combo shows its own text (and the mark of the cursor) instead of
    // the box laid over it.
    cboPayer->OnGotFocus = [this] { txtCompList->SetVisible(false); };
    cboPayer->OnKeyPress = [this](int&) { txtCompList->SetVisible(false); };
    // An empty combo leaves the overlay as it is, so losing the focus does not bring it back with
    // no company in it.
    cboPayer->OnLostFocus = [this] {
        if (!cboPayer->Text().isEmpty()) {
            txtCompList->SetText(cboPayer->Text());
            txtCompList->SetVisible(true);
        }
    };
    cboSort->OnClick = [this] { cboSort_Click(); };
    lstPayees->OnGotFocus = [this] { lstPayees_GotFocus(); };
    lstEfiled->OnGotFocus = [this] { lstEfiled_GotFocus(); };
    lstPayees->OnClick = [this] { lstPayees_Click(); };
    lstEfiled->OnClick = [this] { lstEfiled_Click(); };
    lstPayers->OnClick = [this] { lstPayers_Click(); };
    lstPayersEfiled->OnClick = [this] { lstPayersEfiled_Click(); };
    lstPayees->OnMouseMove = [this](int, int, int x, int y) { ListHoverHint(lstPayees, kPayeesHint, x, y); };
    lstEfiled->OnMouseMove = [this](int, int, int x, int y) { ListHoverHint(lstEfiled, kEfiledHint, x, y); };
    cmdReset->OnMouseMove = [this](int, int, int x, int y) { cmdReset_MouseMove(x, y); };
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    cmdAvailSelectAll->OnClick = [this] { cmdAvailSelectAll_Click(); };
    cmdSelectAll->OnClick = [this] { cmdSelectAll_Click(); };
    cmdReset->OnClick = [this] { cmdReset_Click(); };
    cmdEfile->OnClick = [this] { cmdEfile_Click(); };
    cmdSend->OnClick = [this] { cmdSend_Click(); };
    cmdPartnerSite->OnClick = [this] { cmdPartnerSite_Click(); };
    cmdHelp->OnClick = [this] { cmdHelp_Click(); };
    cmdUpload->OnClick = [this] { cmdUpload_Click(); };
    cmdTest->OnClick = [this] { cmdTest_Click(); };
}

// The recipient keys of the two lists are held by the printing code and not by this screen, so
// they are dropped here, while the list pointers that name them are still valid.
frmTaxEfile::~frmTaxEfile()
{
    taxprint::ForgetRecipientKeys(lstPayees);
    taxprint::ForgetRecipientKeys(lstEfiled);
}

// The text is ignored; the other three setters write the globals from which the screens take
// company and form.
void frmTaxEfile::SetPayee(const QString& text) { (void)text; }
void frmTaxEfile::SetPayer(const QString& text) { gSelectedCompany = text; }
void frmTaxEfile::SetForm(const QString& text) { gSelectedForm = text; }
void frmTaxEfile::SetLink(const QString& text) { gSelectedFormLink = text; }

// Trusts the list index only while the text in the box is still that entry. If the user picked a
// company and then typed over it, the index may still point to the old one; comparing the texts
// makes the result empty, and the callers then refuse to act on a company the user no longer sees.
std::optional<long long> frmTaxEfile::ChosenCompany() const
{
    const int i = cboPayer->ListIndex();
    if (i < 0 || cboPayer->List(i) != cboPayer->Text())
        return std::nullopt;
    return cboPayer->ItemData(i);
}

// Gives an empty code when neither option is set, also when the 1094-C option is the chosen one.
QString frmTaxEfile::FormCode() const
{
    if (opt1095B->Value())
        return QStringLiteral("1095B");
    if (opt1095C->Value())
        return QStringLiteral("1095C");
    return QString();
}

void frmTaxEfile::Say(const QString& text, int icon) { ui::MsgBox(text, ui::vbOKOnly + icon, kTitle); }

// The refresh paints the new text at once. Without it the counts and progress texts set inside
// long loops would appear only when the loop is over.
void frmTaxEfile::ShowCaption(ui::Label* label, const QString& caption)
{
    label->SetCaption(caption);
    label->Refresh();
}

// --- Loading, activating, closing -------------------------------------------------------------

void frmTaxEfile::Form_Load()
{
    Move(50, 10);
    // The other screens go first, before this one clears its own state and builds its tables. The
    // screen names itself among the exceptions, as it must not be unloaded from its own load.
    UnloadOtherForms();
    ResetEfileScreen();
    picSingle->SetLeft(60);
    cboTaxForms->Clear();
    for (const char* f : {"", "1095-B", "1095-C"})
        cboTaxForms->AddItem(QString::fromLatin1(f));
    for (const char* s : {"TIN", "First Name", "Last Name"})
        cboSort->AddItem(QString::fromLatin1(s));
    DropEfileTables();
    ui::DoEvents();
    // Both sets are switched off, and the two option buttons are switched on after them, so that
    // choosing single or multiple is the way into the rest of the screen.
    EnableMultipleControls(false);
    EnableSingleControls(false);
    optSingle->SetEnabled(true);
    optMultiple->SetEnabled(true);
    for (ui::Control* c : std::initializer_list<ui::Control*>{cmdEfile, cmdReset, cmdSelectAll, cmdAvailSelectAll})
        c->SetEnabled(false);
    gDatabase().Execute(QStringLiteral("DELETE FROM PayeeCntErr;"), QStringLiteral("Clear off PayeeCntErr table"));
    gDatabase().Execute(QStringLiteral("DELETE FROM TempPayeeErr;"), QStringLiteral("Reset TempPayeeErr table"));
    // The account row is read only if no user id is there yet. The id matters later: without it
    // both modes keep the form box disabled.
    if (txtUserID->Text().trimmed().isEmpty())
        LoadEfileAccountRow(*this);
    // A failure in building the tables or in showing the notice and the guide is logged, and the
    // screen still opens.
    try {
        RebuildEfileTables();
        ui::DoEvents();
        PlaceNotice();
        frmEfileNoticeForm()->Show();
        ui::DoEvents();
        frmEfileGuideForm()->tabPayers->SetTab(0);
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmTaxEfile load"), e);
    }
}

void frmTaxEfile::UnloadOtherForms()
{
    ui::Forms::UnloadAllExcept({QStringLiteral("frmTaxEfile"), QStringLiteral("frmEfileGuide"), QStringLiteral("frmBackground"),
                                QStringLiteral("frmQuickHelp"), QStringLiteral("frmMain")});
}

// Clears the controls of both modes and the remembered company. The sort box is given its prompt
// back, which counts as sorting by TIN.
void frmTaxEfile::ResetEfileScreen()
{
    optMultiple->SetValue(false);
    optSingle->SetValue(false);
    cboPayer->Clear();
    txtCompList->SetText(QString());
    gSelectedCompany.clear();
    cboSort->SetText(kSortPrompt);
    lstPayees->Clear();
    lstEfiled->Clear();
    lstPayers->Clear();
    lstPayersEfiled->Clear();
    picMultiple->SetVisible(false);
    bPayeesActive = 0;
    bEfiledActive = 0;
}

// The form and sort boxes belong to both modes, so a mode first switches the other set off and
// then its own set on. In the reverse order the shared boxes would end up disabled.
void frmTaxEfile::EnableMultipleControls(bool enabled)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{cboTaxForms, cboSort, lstPayers, lstPayersEfiled})
        c->SetEnabled(enabled);
    cmdAvailSelectAll->SetCaption(kSelectAll);
    cmdSelectAll->SetCaption(kSelectAll);
}

void frmTaxEfile::EnableSingleControls(bool enabled)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{cboTaxForms, cboPayer, txtCompList, cboSort, lstPayees, lstEfiled})
        c->SetEnabled(enabled);
    // Each change of mode starts with nothing selected, so both buttons have to offer Select All
    // again.
    cmdSelectAll->SetCaption(kSelectAll);
    cmdAvailSelectAll->SetCaption(kSelectAll);
}

// The notice stands beside the screen, its left edge 10 twips past the screen's right edge.
void frmTaxEfile::PlaceNotice() { frmEfileNoticeForm()->Move(Left() + Width() + 10, 0); }

void frmTaxEfile::Form_Activate()
{
    // The screen's frame is part of its width only once the screen is shown: the first
    // activation puts the notice beside the shown screen.
    if (!noticePlaced_) {
        // Set before the placing, so later activations leave the notice where the user may have
        // moved it.
        noticePlaced_ = true;
        if (ui::Forms::Find<frmEfileNotice>())
            PlaceNotice();
    }
    // The global can be changed through SetLink while this screen is in the background, so it is
    // taken again from the form shown. The blank entry and the prompt change nothing.
    if (cboTaxForms->Text() == QLatin1String("1095-B"))
        gSelectedFormLink = QStringLiteral("1095B");
    else if (cboTaxForms->Text() == QLatin1String("1095-C"))
        gSelectedFormLink = QStringLiteral("1095C");
}

// Hands the company back to the main window and closes the windows that belong to this screen.
// Find is used for them because it looks for an open window, whereas the accessor functions are
// made to supply one.
void frmTaxEfile::Form_Unload()
{
    gSelectedCompany = txtCompList->Text();
    if (app::MainWindowParts* main = app::MainWindow(); main && main->txtCompIndex)
        main->txtCompIndex->SetText(QString::number(cboPayer->ListIndex()));
    gCompanyPicked = 0;
    gPrintScreenOpen = 0;
    if (auto* n = ui::Forms::Find<frmEfileNotice>())
        n->Unload();
    if (auto* g = ui::Forms::Find<frmEfileGuide>())
        g->Unload();
    if (auto* l = ui::Forms::Find<frmEfiledList>())
        l->Unload();
    ShowTutorialIfEnabled();
}

// --- Mode, form, company and sort -------------------------------------------------------------

void frmTaxEfile::optSingle_Click()
{
    // The other mode is cleared and disabled before this one is set up, since both share the form
    // box, the sort box and the E-File button.
    picMultiple->SetVisible(false);
    picMultiple->SetLeft(8200);
    lstPayers->Clear();
    lstPayersEfiled->Clear();
    cmdEfile->SetEnabled(false);
    EnableMultipleControls(false);
    EnableSingleControls(true);
    picSingle->SetLeft(60);
    picSingle->SetVisible(true);
    lstPayees->Clear();
    lstEfiled->Clear();
    cboSort->SetText(kSortPrompt);
    cboSort->SetEnabled(true);
    txtCompList->SetText(kSelectCompany);
    txtCompList->SetVisible(true);
    cboPayer->Clear();
    // EnableSingleControls has just switched the form box on; without an account's user id it is
    // switched off again, so no form can be chosen.
    cboTaxForms->SetEnabled(!txtUserID->Text().isEmpty());
    cboTaxForms->SetText(kSelectForm);
    frmEfileGuideForm()->tabPayers->SetTab(0);
}

// The counterpart of optSingle_Click: the employee lists are emptied and moved aside, and the
// company lists take their place. The lists stay empty until a form is chosen.
void frmTaxEfile::optMultiple_Click()
{
    picSingle->SetVisible(false);
    picSingle->SetLeft(8200);
    lstPayees->Clear();
    lstEfiled->Clear();
    cboSort->SetText(kSortPrompt);
    txtCompList->SetText(QString());
    cboPayer->Clear();
    cmdEfile->SetEnabled(false);
    EnableSingleControls(false);
    picMultiple->SetLeft(60);
    picMultiple->SetVisible(true);
    lstPayers->Clear();
    lstPayersEfiled->Clear();
    EnableMultipleControls(true);
    // The sort box was switched on with the rest of the set. It is switched off again because its
    // handler fills only the two employee lists, which this mode does not show.
    cboSort->SetEnabled(false);
    cboTaxForms->SetEnabled(!txtUserID->Text().isEmpty());
    cboTaxForms->SetText(kSelectForm);
    frmEfileGuideForm()->tabPayers->SetTab(1);
    ui::MsgBox(QStringLiteral("You have selected the Multiple Companies option to e-file.  This will ")
                   + QStringLiteral("automatically e-file all available employees for the companies selected.") + kCrLf + kCrLf
                   + QStringLiteral("If you do not want to e-file all available employees, please use ")
                   + QStringLiteral("the Single company option."),
               ui::vbOKOnly + ui::vbInformation, QStringLiteral("E-filing Multiple Companies Notice"));
    // The company lists show the names the companies have now.
    gDatabase().Execute(QStringLiteral("UPDATE EfileLog SET PayerName = (SELECT IFNULL(substr(COMPANY.NAME, 1, 50), '') "
                                       "FROM COMPANY WHERE COMPANY.COMPANYID = EfileLog.COMPANYID) "
                                       "WHERE EXISTS (SELECT 1 FROM COMPANY WHERE COMPANY.COMPANYID = EfileLog.COMPANYID);"),
                        QStringLiteral("Update Company Info"));
    ui::DoEvents();
}

// Sets up the screen for the chosen form in a fixed order: the hidden option and through it the
// global form code, then the form's export tables, then the lists for the current mode. The
// remembered company is dropped first, even when the blank entry or the prompt ends the method
// early. A failure on the way is logged and leaves the screen open.
void frmTaxEfile::cboTaxForms_Click()
{
    gSelectedCompany.clear();
    const QString form = cboTaxForms->Text();
    if (form.isEmpty() || form == kSelectForm)
        return;
    try {
        ui::DoEvents();
        const bool b = form == QLatin1String("1095-B");
        const bool c = form == QLatin1String("1095-C");
        if (!b && !c)
            return;
        // Setting an option that is already set brings no new click, which is why FormChoice is
        // called directly in that case.
        ui::OptionButton* option = b ? opt1095B : opt1095C;
        // Choosing the form shown again is a new choice: the lists are made afresh.
        if (option->Value())
            FormChoice(b ? QStringLiteral("1095B") : QStringLiteral("1095C"));
        else
            option->SetValue(true);
        ui::DoEvents();
        if (b) {
            gDatabase().CreateIRS1095B();
            ui::DoEvents();
            gDatabase().CreateIRS1095B2();
        } else {
            gDatabase().CreateIRS1095C();
            ui::DoEvents();
            gDatabase().CreateIRS1095C2();
            ui::DoEvents();
            ui::MsgBox(QStringLiteral("A 1094-C will be automatically created and associated to the 1095-Cs for each payer e-filed.  ")
                           + QStringLiteral("You will be prompted to complete the 1094-C on the next screen ")
                           + QStringLiteral("and it must be submitted to finish the e-file process."),
                       ui::vbOKOnly + ui::vbInformation, QStringLiteral("Important Filing Notice"));
        }
        ui::DoEvents();
        cmdAvailSelectAll->SetCaption(kSelectAll);
        cmdSelectAll->SetCaption(kSelectAll);
        // Copied only now, because FormChoice has to set the global first.
        txtLink->SetText(gSelectedFormLink);
        txtRequest->SetText(QString());
        // An open recipient list belongs to the former form and would show the wrong rows.
        if (auto* l = ui::Forms::Find<frmEfiledList>())
            l->Unload();
        ui::DoEvents();
        // Single mode offers companies and then fills the employee lists through the sort handler.
        // Multiple mode fills both company lists and sets the buttons here, as no company has to
        // be picked first.
        if (optSingle->Value()) {
            LoadFormCompanies(*this);
            UpdateListCounts(*this);
            cboSort_Click();
        } else if (optMultiple->Value()) {
            DisplayAvailPayers(*this);
            DisplayPayersEfiled(*this);
            UpdateListCounts(*this);
            if (lstPayers->ListCount() > 0)
                cmdAvailSelectAll->SetEnabled(true);
            if (lstPayersEfiled->ListCount() > 0) {
                // E-filed companies can be selected, but Reset stays off until one is;
                // lstPayersEfiled_Click or the Select All button switches it on.
                cmdReset->SetEnabled(false);
                cmdSelectAll->SetEnabled(true);
            }
        }
        DeleteUploadFiles(form);
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("cboTaxForms_Click"), e);
    }
}

// The company id feeds the list queries, so it is emptied on a change of form; otherwise the lists
// could be filled for a company chosen under the former form.
void frmTaxEfile::ClearCompanyKeys()
{
    txtCompID->SetText(QString());
    cmdReset->SetEnabled(false);
    cmdSelectAll->SetEnabled(false);
}

// The form code must be in the global before the refresh, since the lists are made for the form it
// names.
void frmTaxEfile::FormChoice(const QString& formLink)
{
    ClearCompanyKeys();
    gSelectedFormLink = formLink;
    RefreshCompanyLists(*this);
}

// Carries the global form code over to the hidden options. Setting an option runs FormChoice as a
// click would; a code that is none of the three leaves the options as they are.
void frmTaxEfile::SelectFormOption()
{
    if (gSelectedFormLink == QLatin1String("1094C"))
        opt1094C->SetValue(true);
    else if (gSelectedFormLink == QLatin1String("1095B"))
        opt1095B->SetValue(true);
    else if (gSelectedFormLink == QLatin1String("1095C"))
        opt1095C->SetValue(true);
}

// Accepts the start of an entry as well as a whole one: typed text is looked up, and the box is
// then completed to the full entry found. From there the overlay box, the global and the company
// id all take the same entry, and the lists are filled last.
void frmTaxEfile::cboPayer_Click()
{
    const QString text = cboPayer->Text();
    if (text.isEmpty())
        return;
    try {
        // Only a listed company is taken; text that begins no entry chooses nothing.
        const int index = app::FindEntryStartingWith(cboPayer, text);
        // Clearing the company id before the lists are refilled keeps them from showing the
        // employees of the former company beside the prompt.
        if (index < 0) {
            txtCompID->SetText(QString());
            txtCompList->SetText(kSelectCompany);
            txtCompList->SetVisible(true);
            gSelectedCompany.clear();
            ResetListSelection();
            return;
        }
        // The index and the text are set only when they differ, because setting them can raise the
        // handler again.
        if (cboPayer->ListIndex() != index)
            cboPayer->SetListIndex(index);
        const QString entry = cboPayer->List(index);
        if (cboPayer->Text() != entry)
            cboPayer->SetText(entry);
        if (app::MainWindowParts* main = app::MainWindow(); main && main->txtCompIndex)
            main->txtCompIndex->SetText(QString::number(index));
        txtCompList->SetText(entry);
        // The box laid over the combo shows the company while the cursor is elsewhere.
        txtCompList->SetVisible(!cboPayer->HasFocus());
        gSelectedCompany = entry;
        // Must come before ResetListSelection: its refill goes through cboSort_Click and
        // ListChoiceOf, which read the company from this box.
        txtCompID->SetText(QString::number(cboPayer->ItemData(index)));
        ResetListSelection();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("cboPayer_Click"), e);
    }
}

// Refills both employee lists with the current form, company and order. Other methods call it as
// their way to reload the lists, so it has to work with the prompt still in the box; only an empty
// box stops it.
void frmTaxEfile::cboSort_Click()
{
    if (cboSort->Text().isEmpty())
        return;
    const taxprint::EfileListChoice choice = ListChoiceOf(*this);
    taxprint::DisplayPayeesToEfile(lstPayees, choice);
    taxprint::DisplayPayeesEfiled(lstEfiled, choice);
}

// Returns the screen to the state with nothing selected. The active flags are dropped first, then
// the lists are refilled in single mode, and the buttons are switched on only where there are
// rows. The counts come last, because they are to show the refilled lists.
void frmTaxEfile::ResetListSelection()
{
    bPayeesActive = bEfiledActive = bPayersActive = bPayersEfiledActive = 0;
    cmdAvailSelectAll->SetEnabled(false);
    cmdSelectAll->SetEnabled(false);
    if (optSingle->Value()) {
        cboSort_Click();
        ui::DoEvents();
        if (lstPayees->ListCount() > 0)
            cmdAvailSelectAll->SetEnabled(true);
        // With rows present Select All is offered, while Reset waits for a row to be selected.
        if (lstEfiled->ListCount() > 0) {
            cmdReset->SetEnabled(false);
            cmdSelectAll->SetEnabled(true);
        }
    } else if (optMultiple->Value()) {
        if (lstPayers->ListCount() > 0)
            cmdAvailSelectAll->SetEnabled(true);
        if (lstPayersEfiled->ListCount() > 0) {
            cmdReset->SetEnabled(false);
            cmdSelectAll->SetEnabled(true);
        }
    }
    cmdAvailSelectAll->SetCaption(kSelectAll);
    cmdSelectAll->SetCaption(kSelectAll);
    UpdateListCounts(*this);
}

void frmTaxEfile::cmdVideo_Click() { os::shell().Open(kVideoAddress); }

// --- Selection --------------------------------------------------------------------------------

// The two lists of one company share the E-File and Reset buttons: the list where a row is chosen
// is the one they act on, and choosing there (a click, Space, an arrow key) clears the other. The
// cursor passing through a list by Tab chooses nothing, and leaves the other list's rows chosen:
// a user going from the list of employees to E-File by keys goes through the e-filed list.
void frmTaxEfile::lstPayees_GotFocus()
{
    // The focus alone changes nothing; the list becomes the active one only if it already has a
    // selection.
    if (CountSelected(lstPayees) > 0)
        MakeRecipientListActive(lstPayees);
}

void frmTaxEfile::lstEfiled_GotFocus()
{
    // The same test as for the list of employees to send, so passing through with Tab keeps the
    // other list's rows chosen.
    if (CountSelected(lstEfiled) > 0)
        MakeRecipientListActive(lstEfiled);
}

// Makes one list the target of the buttons and clears the other. The counter inSelectAll_ is
// raised around the clearing, since each deselected row can raise a click on the other list, whose
// handler would overwrite the labels and buttons. It is a counter and not a flag, so that nested
// uses work.
void frmTaxEfile::MakeRecipientListActive(ui::ListBox* list)
{
    const bool payees = list == lstPayees;
    ++inSelectAll_;
    SelectNone(payees ? lstEfiled : lstPayees);
    --inSelectAll_;
    ui::DoEvents();
    // The flags use -1 for yes and 0 for no, and exactly one of the two is left set.
    bPayeesActive = payees ? -1 : 0;
    bEfiledActive = payees ? 0 : -1;
}

// Brings flags, captions and buttons in line with the selection. It does nothing while a method
// changes many rows at once; that method sets the same things itself when it has finished.
void frmTaxEfile::lstPayees_Click()
{
    if (inSelectAll_)
        return;
    if (CountSelected(lstPayees) > 0)
        MakeRecipientListActive(lstPayees);
    bPayeesActive = -1;
    bPayersActive = bPayersEfiledActive = 0;
    const int n = CountSelected(lstPayees);
    lblAvailRecipients->SetCaption(QString::number(n) + QStringLiteral(" employee(s) selected."));
    // The caption changes only at the two ends. With five rows, choosing all five gives Deselect
    // All, going back to four keeps it, and only zero brings Select All back. An empty list passes
    // this test too, as 0 equals 0, and is put right in the branch for zero.
    if (n == lstPayees->ListCount())
        cmdAvailSelectAll->SetCaption(kDeselectAll);
    if (n != 0) {
        cmdEfile->SetEnabled(true);
    } else {
        lblCount->SetCaption(QString());
        lblAvailRecipients->SetCaption(QString());
        cmdEfile->SetEnabled(false);
        UpdateListCounts(*this);
        cmdAvailSelectAll->SetCaption(kSelectAll);
    }
}

// Mirrors lstPayees_Click for rows already filed: a selection here switches Reset on and E-File
// off, so the two actions are not offered for the same rows. The caption goes into the hidden
// lblCount as well, which cmdReset_Click tests before it asks.
void frmTaxEfile::lstEfiled_Click()
{
    if (inSelectAll_)
        return;
    if (CountSelected(lstEfiled) > 0)
        MakeRecipientListActive(lstEfiled);
    bEfiledActive = -1;
    bPayersActive = bPayersEfiledActive = 0;
    const int n = CountSelected(lstEfiled);
    const QString caption = QString::number(n) + QStringLiteral(" E-filed employee(s) selected.");
    lblCount->SetCaption(caption);
    lblEfiledRecipients->SetCaption(caption);
    if (n == lstEfiled->ListCount())
        cmdSelectAll->SetCaption(kDeselectAll);
    if (n != 0) {
        cmdEfile->SetEnabled(false);
        cmdReset->SetEnabled(true);
    } else {
        lblCount->SetCaption(QString());
        lblEfiledRecipients->SetCaption(QString());
        cmdEfile->SetEnabled(true);
        cmdReset->SetEnabled(false);
        UpdateListCounts(*this);
        cmdSelectAll->SetCaption(kSelectAll);
    }
}

// Counts the company's rows that still carry EFILE = 'N' and leaves the number in txtRecipients.
// The form code becomes a table name in the query, so only the two known codes get that far; the
// company is passed as a parameter. On an unknown code or a failed query the box stays empty,
// which ToNumber reads as 0.
void frmTaxEfile::CountFormsToEfile()
{
    txtRecipients->SetText(QString());
    const QString code = gSelectedFormLink;
    if (code != QLatin1String("1095B") && code != QLatin1String("1095C"))
        return;
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, QStringLiteral("SELECT COUNT(PERSID) FROM [%1] WHERE COMPFEDID = ? AND EFILE = 'N'").arg(code),
                              {db::Value(ToNumber(txtCompID->Text()))}))
        return;
    if (!rs->Eof())
        txtRecipients->SetText(rs->Fields(0).toString());
    gDatabase().CloseSnap(rs);
}

// Adds up the unfiled forms of all companies in lstCompanyID. The hidden boxes are its arguments
// and results: txtCompID tells CountFormsToEfile which company to count, and txtRecipients brings
// the number back. The total is added to what txtTotalPayees holds, so callers clear it first. Two
// companies with 12 and 30 forms give 42, and txtCompID is left at the last company.
void frmTaxEfile::CompanyCount()
{
    for (int i = 0; i < lstCompanyID->ListCount(); ++i) {
        txtCompID->SetText(QString::number(lstCompanyID->ItemData(i)));
        ui::DoEvents();
        CountFormsToEfile();
        ui::DoEvents();
        txtTotalPayees->SetText(QString::number(ToNumber(txtTotalPayees->Text()) + ToNumber(txtRecipients->Text())));
    }
}

void frmTaxEfile::lstPayers_Click()
{
    if (inSelectAll_)
        return;
    // The totals and the id list are built anew on every click; without the clearing, CompanyCount
    // would add to the total of the former selection.
    txtRecipients->SetText(QString());
    txtTotalPayees->SetText(QString());
    lstCompanyID->Clear();
    bPayersActive = -1;
    bPayeesActive = bEfiledActive = 0;
    ui::DoEvents();
    int n = 0;
    for (int i = 0; i < lstPayers->ListCount(); ++i)
        if (lstPayers->Selected(i)) {
            // lstCompanyID takes the ids of the selected rows, which CompanyCount then goes
            // through.
            AddCompanyId(lstCompanyID, lstPayers->ItemData(i));
            ++n;
        }
    ui::DoEvents();
    const QString caption = QString::number(n) + QStringLiteral(" company(ies) selected.");
    lblCount->SetCaption(caption);
    lblAvailPayers->SetCaption(caption);
    if (n == lstPayers->ListCount())
        cmdAvailSelectAll->SetCaption(kDeselectAll);
    if (n == 0) {
        cmdEfile->SetEnabled(false);
        lblAvailPayers->SetCaption(QString());
        UpdateListCounts(*this);
        cmdAvailSelectAll->SetCaption(kSelectAll);
    }
    txtCount->SetText(QString::number(n));
    if (lstCompanyID->ListCount() > 0) {
        CompanyCount();
        // Companies without any form left to send do not switch E-File on.
        if (ToNumber(txtTotalPayees->Text()) > 0)
            cmdEfile->SetEnabled(true);
    }
}

// Updates the buttons for e-filed companies and, when exactly one is selected, opens the list of
// its recipients beside the screen.
void frmTaxEfile::lstPayersEfiled_Click()
{
    if (inSelectAll_)
        return;
    bPayersEfiledActive = -1;
    bPayeesActive = bEfiledActive = 0;
    const int n = CountSelected(lstPayersEfiled);
    const QString caption = QString::number(n) + QStringLiteral(" E-filed company(ies) selected.");
    lblCount->SetCaption(caption);
    lblEfiledPayers->SetCaption(caption);
    if (n == lstPayersEfiled->ListCount())
        cmdSelectAll->SetCaption(kDeselectAll);
    cmdEfile->SetEnabled(false);
    if (n != 0) {
        cmdReset->SetEnabled(true);
    } else {
        cmdReset->SetEnabled(false);
        UpdateListCounts(*this);
        cmdSelectAll->SetCaption(kSelectAll);
    }
    txtCount->SetText(QString::number(n));
    // The former list is closed on each click, so with no company or several selected no list
    // stays open for a company that is no longer the one meant.
    if (auto* l = ui::Forms::Find<frmEfiledList>())
        l->Unload();
    const int current = lstPayersEfiled->ListIndex();
    if (txtCount->Text() != QLatin1String("1") || current < 0)
        return;
    const long long id = lstPayersEfiled->ItemData(current);
    txtCompID->SetText(QString::number(id));
    // The employees are collected before the window is filled, because BindEfiledRecipients reads
    // what the collecting leaves in TempInfo.
    CollectEfiledEmployees(id, txtLink->Text());
    ui::DoEvents();
    frmEfiledList* list = frmEfiledListForm();
    // Company id and form code are written into the window's labels before the binding, as its
    // query takes both from there.
    list->lblCompanyID->SetCaption(txtCompID->Text());
    list->cboPayer->SetText(lstPayersEfiled->List(current).trimmed());
    list->cboPayer->SetSelStart(0); // the company's name in view, not the id at the entry's end
    list->txtPayerName->SetText(lstPayersEfiled->List(current).trimmed());
    list->lblTaxForm->SetCaption(txtLink->Text());
    list->BindEfiledRecipients();
    list->Show();
}

// Selects or clears all rows of the list to be sent, as the button's caption says. The rows are
// changed with inSelectAll_ raised, so the click handlers stay silent and everything they would do
// (counts, captions, buttons, active flag) is done here once at the end.
void frmTaxEfile::cmdAvailSelectAll_Click()
{
    const QString caption = cmdAvailSelectAll->Caption();
    if (optSingle->Value()) {
        if (caption == kSelectAll) {
            if (lstPayees->ListCount() == 0)
                return;
            ++inSelectAll_;
            SelectNone(lstPayees);
            ui::DoEvents();
            // Only one of the two lists may hold a selection, so the e-filed list is cleared as
            // well.
            SelectNone(lstEfiled);
            ui::DoEvents();
            int n = 0;
            for (int i = 0; i < lstPayees->ListCount(); ++i) {
                lstPayees->SetSelected(i, true);
                // The count is shown while the rows are being marked, as a sign of progress in a
                // long list.
                ShowCaption(lblCount, QString::number(++n) + QStringLiteral(" employee(s) selected."));
            }
            --inSelectAll_;
            cmdAvailSelectAll->SetCaption(kDeselectAll);
            const QString text = QString::number(n) + QStringLiteral(" employee(s) selected.");
            ShowCaption(lblCount, text);
            ShowCaption(lblAvailRecipients, text);
            cmdEfile->SetEnabled(true);
            bPayeesActive = -1;
        } else if (caption == kDeselectAll) {
            ++inSelectAll_;
            SelectNone(lstPayees);
            --inSelectAll_;
            cmdEfile->SetEnabled(false);
            lblCount->SetCaption(QString());
            lblAvailRecipients->SetCaption(QString());
            UpdateListCounts(*this);
            cmdAvailSelectAll->SetCaption(kSelectAll);
        }
    } else if (optMultiple->Value()) {
        if (caption == kSelectAll) {
            ++inSelectAll_;
            SelectNone(lstPayers);
            --inSelectAll_;
            ui::DoEvents();
            txtRecipients->SetText(QString());
            txtTotalPayees->SetText(QString());
            lstCompanyID->Clear();
            if (lstPayers->ListCount() == 0)
                return;
            // The ids of all rows go in before any row is selected, because the total decides
            // first whether there is anything to send.
            for (int i = 0; i < lstPayers->ListCount(); ++i)
                AddCompanyId(lstCompanyID, lstPayers->ItemData(i));
            CompanyCount();
            // With nothing to send in any of the companies the rows stay unselected and the button
            // keeps offering Select All.
            if (ToNumber(txtTotalPayees->Text()) == 0) {
                cmdEfile->SetEnabled(false);
                cmdAvailSelectAll->SetCaption(kSelectAll);
                return;
            }
            cmdEfile->SetEnabled(true);
            ++inSelectAll_;
            int n = 0;
            for (int i = 0; i < lstPayers->ListCount(); ++i) {
                lstPayers->SetSelected(i, true);
                ShowCaption(lblCount, QString::number(++n) + QStringLiteral(" company(ies) selected."));
            }
            --inSelectAll_;
            cmdAvailSelectAll->SetCaption(kDeselectAll);
            const QString text = QString::number(n) + QStringLiteral(" company(ies) selected.");
            ShowCaption(lblCount, text);
            ShowCaption(lblAvailPayers, text);
            txtCount->SetText(QString::number(n));
            // cmdEfile_Click collects companies only while this flag is -1. The click handler that
            // normally sets it was silent during the loop.
            bPayersActive = -1;
            cmdEfile->SetEnabled(true);
        } else if (caption == kDeselectAll) {
            ++inSelectAll_;
            SelectNone(lstPayers);
            --inSelectAll_;
            txtRecipients->SetText(QString());
            txtTotalPayees->SetText(QString());
            cmdEfile->SetEnabled(false);
            lblAvailPayers->SetCaption(QString());
            lblCount->SetCaption(QString());
            UpdateListCounts(*this);
            cmdAvailSelectAll->SetCaption(kSelectAll);
        }
    }
}

// The counterpart of cmdAvailSelectAll_Click for the e-filed lists: selecting here leads to Reset,
// and never switches E-File on.
void frmTaxEfile::cmdSelectAll_Click()
{
    ShowCaption(lblEfileMsg, QString());
    const QString caption = cmdSelectAll->Caption();
    if (optSingle->Value()) {
        if (caption == kSelectAll) {
            ++inSelectAll_;
            SelectNone(lstPayees);
            SelectNone(lstEfiled);
            if (lstEfiled->ListCount() == 0) {
                // The early return has to lower the counter too. If it stayed raised, all list
                // clicks after it would be ignored.
                --inSelectAll_;
                return;
            }
            int n = 0;
            for (int i = 0; i < lstEfiled->ListCount(); ++i) {
                lstEfiled->SetSelected(i, true);
                lblAnalysis->SetVisible(false);
                lblCount->SetVisible(false);
                ShowCaption(lblCount, QString::number(++n) + QStringLiteral(" E-filed employee(s) selected."));
            }
            --inSelectAll_;
            cmdSelectAll->SetCaption(kDeselectAll);
            cmdReset->SetEnabled(true);
            const QString text = QString::number(n) + QStringLiteral(" E-filed employee(s) selected.");
            // The caption must not stay empty: cmdReset_Click takes an empty lblCount to mean that
            // nothing is selected.
            ShowCaption(lblCount, text);
            ShowCaption(lblEfiledRecipients, text);
            txtPayeeList->SetText(QString());
            bEfiledActive = -1;
        } else if (caption == kDeselectAll) {
            txtPayeeList->SetText(QString());
            ++inSelectAll_;
            SelectNone(lstEfiled);
            SelectNone(lstPayees);
            --inSelectAll_;
            cmdReset->SetEnabled(false);
            lblCount->SetCaption(QString());
            lblEfiledRecipients->SetCaption(QString());
            UpdateListCounts(*this);
            cmdSelectAll->SetCaption(kSelectAll);
        }
    } else if (optMultiple->Value()) {
        if (caption == kSelectAll) {
            ++inSelectAll_;
            SelectNone(lstPayersEfiled);
            --inSelectAll_;
            ui::DoEvents();
            txtRecipients->SetText(QString());
            txtTotalPayees->SetText(QString());
            lstCompanyID->Clear();
            if (lstPayersEfiled->ListCount() == 0)
                return;
            ++inSelectAll_;
            int n = 0;
            // Only the rows are selected here. No totals are counted, since a reset does not
            // depend on forms waiting to be sent.
            for (int i = 0; i < lstPayersEfiled->ListCount(); ++i) {
                lstPayersEfiled->SetSelected(i, true);
                lblAnalysis->SetVisible(false);
                ShowCaption(lblCount, QString::number(++n) + QStringLiteral(" E-filed company(ies) selected."));
            }
            --inSelectAll_;
            cmdSelectAll->SetCaption(kDeselectAll);
            const QString text = QString::number(n) + QStringLiteral(" E-filed company(ies) selected.");
            ShowCaption(lblCount, text);
            ShowCaption(lblEfiledPayers, text);
            txtCount->SetText(QString::number(n));
            // EfiledFormsToReset and cmdReset_Click both take companies only while this flag is
            // -1, so without it the selected rows would be passed over.
            bPayersEfiledActive = -1;
            cmdEfile->SetEnabled(false);
            cmdReset->SetEnabled(true);
        } else if (caption == kDeselectAll) {
            ++inSelectAll_;
            SelectNone(lstPayersEfiled);
            --inSelectAll_;
            txtRecipients->SetText(QString());
            txtTotalPayees->SetText(QString());
            cmdEfile->SetEnabled(false);
            cmdReset->SetEnabled(false);
            lblCount->SetCaption(QString());
            lblEfiledPayers->SetCaption(QString());
            UpdateListCounts(*this);
            cmdSelectAll->SetCaption(kSelectAll);
        }
    }
}

// Shows the hint in two steps. The first move after a pause only sets the state to 1; the next
// move inside the list sets the hint and starts the timer. Each move stops the timer first, so the
// time runs from the last movement. An empty list gives no hint.
void frmTaxEfile::ListHoverHint(ui::ListBox* list, const QString& hint, int x, int y)
{
    if (list->ListCount() == 0)
        return;
    Timer1->SetEnabled(false);
    if (iToolTipState == 0) {
        iToolTipState = 1;
        return;
    }
    if (x > 0 && x < list->Width() && y > 0 && y < list->Height()) {
        list->SetToolTipText(hint);
        Timer1->SetEnabled(true);
    }
}

// Works like ListHoverHint and shares its state and timer, so a move from a list to the button
// goes on in the same state.
void frmTaxEfile::cmdReset_MouseMove(int x, int y)
{
    Timer1->SetEnabled(false);
    if (iToolTipState == 0) {
        iToolTipState = 1;
        return;
    }
    if (x > 0 && x < cmdReset->Width() && y > 0 && y < cmdReset->Height()) {
        cmdReset->SetToolTipText(kResetHint);
        Timer1->SetEnabled(true);
    }
}

// Takes the hints away and sets the state back to 0, so that the next movement starts again with
// the first step. Ticks that come while the state is 0 do nothing.
void frmTaxEfile::Timer1_Timer()
{
    if (iToolTipState != 1)
        return;
    iToolTipState = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{cmdReset, cmdSelectAll, lstPayees, lstEfiled})
        c->SetToolTipText(QString());
}

// --- Reset ------------------------------------------------------------------------------------

long long frmTaxEfile::EfiledFormsToReset(bool multiple)
{
    // Counts the marks that the reset would remove, for the question put to the user. It applies
    // the same conditions to flags, company and rows as cmdReset_Click does afterwards; a change
    // in one needs the same change in the other, or the number told would differ from what
    // happens.
    const QString link = gSelectedFormLink;
    if (link != QLatin1String("1095B") && link != QLatin1String("1095C"))
        return 0;
    const QString kind = link == QLatin1String("1095B") ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
    long long efiled = 0;
    if (multiple) {
        if (bPayersEfiledActive != -1)
            return 0;
        // A company can stand in the list more than once, and each id is taken only once so that
        // its forms are not counted twice.
        std::vector<long long> companies;
        for (int i = 0; i < lstPayersEfiled->ListCount(); ++i)
            if (lstPayersEfiled->Selected(i)
                && std::find(companies.begin(), companies.end(), lstPayersEfiled->ItemData(i)) == companies.end())
                companies.push_back(lstPayersEfiled->ItemData(i));
        for (long long id : companies)
            efiled += app::CountFormsOut(link, kind, QStringLiteral("f.COMPFEDID = ?"), {db::Value(id)}).efiled;
        return efiled;
    }
    const std::optional<long long> company = ChosenCompany();
    if (lstEfiled->ListIndex() < 0 || bEfiledActive == 0 || !company)
        return 0;
    // A recipient is named by company, person and client id together. Keys of another company are
    // left out, as the reset leaves them out too.
    for (const taxprint::RecipientKey& k : taxprint::SelectedRecipientKeys(lstEfiled))
        if (k.companyId == *company)
            efiled += app::CountFormsOut(link, kind, QStringLiteral("f.COMPFEDID = ? AND f.PERSID = ? AND f.ID_CLIENT = ?"),
                                         {db::Value(k.companyId), db::Value(k.persId), k.idClient})
                          .efiled;
    return efiled;
}

// Asks first and then takes the e-filed marks off the selected companies or employees. Nothing is
// changed before the user answers Yes. Afterwards the lists are filled again, so the rows appear
// on the side where they now belong.
void frmTaxEfile::cmdReset_Click()
{
    cmdEfile->SetEnabled(true);
    const bool multiple = optMultiple->Value();
    const bool single = optSingle->Value();
    QString question;
    if (multiple) {
        // The hidden count label stands for the selection: its caption is empty when no row is
        // selected.
        if (lstPayersEfiled->ListCount() == 0 || lblCount->Caption().isEmpty())
            return;
        question = QStringLiteral("Are you sure you want to reset the SELECTED company(ies)?") + kCrLf + kCrLf
                   + QStringLiteral("Note: Do not reset companies already e-filed or duplicate filings may occur.");
    } else if (single) {
        if (lstEfiled->ListCount() == 0 || lblCount->Caption().isEmpty())
            return;
        question = QStringLiteral("Are you sure you want to reset the SELECTED employee(s)?") + kCrLf + kCrLf
                   + QStringLiteral("Note: Do not reset employees already e-filed or duplicate filings may occur.");
    } else {
        return;
    }
    // The forms whose e-filed mark goes are counted and named; Enter keeps the marks (No is the
    // default).
    const long long efiled = EfiledFormsToReset(multiple);
    // One form gives "Yes marks 1 e-filed form as not e-filed.", three give the plural with the
    // number, and zero adds no sentence at all.
    if (efiled > 0)
        question += kCrLf + kCrLf
                    + (efiled == 1 ? QStringLiteral("Yes marks 1 e-filed form as not e-filed.")
                                   : QStringLiteral("Yes marks %1 e-filed forms as not e-filed.").arg(efiled));
    if (ui::MsgBox(question, ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2, kTitle) != ui::vbYes)
        return;
    txtLink->SetText(gSelectedFormLink);
    const QString link = gSelectedFormLink;
    if (multiple) {
        // The ids are gathered before the first reset, so the loop works on its own list while
        // events are handled between the steps.
        lstCompanyID->Clear();
        if (bPayersEfiledActive == -1)
            for (int i = 0; i < lstPayersEfiled->ListCount(); ++i)
                if (lstPayersEfiled->Selected(i))
                    AddCompanyId(lstCompanyID, lstPayersEfiled->ItemData(i));
        for (int i = 0; i < lstCompanyID->ListCount(); ++i) {
            const long long id = lstCompanyID->ItemData(i);
            txtCompID->SetText(QString::number(id));
            ui::DoEvents();
            // Without a recipient key the call is for the company as a whole; the single mode
            // below passes a key for each employee.
            ResetRecipientEfileFlag(link, id);
            ui::DoEvents();
            ResetEfiled(id, link);
            ui::DoEvents();
        }
        lstCompanyID->Clear();
    } else {
        lstSSN->Clear();
        const std::optional<long long> company = ChosenCompany();
        // Without a listed company and an active selection in the e-filed list there is nothing
        // that could be reset.
        if (lstEfiled->ListIndex() < 0 || bEfiledActive == 0 || !company)
            return;
        txtCompID->SetText(QString::number(*company));
        for (const taxprint::RecipientKey& k : taxprint::SelectedRecipientKeys(lstEfiled)) {
            if (k.companyId != *company)
                continue;
            lstSSN->AddItem(QString::number(k.persId) + QLatin1Char(',') + k.idClient);
            lstSSN->SetItemData(lstSSN->NewIndex(), k.persId);
            txtSSN->SetText(QString::number(k.persId));
            txtIDClient->SetText(k.idClient);
            ResetRecipientEfileFlag(link, *company, RecipientKey{k.persId, k.idClient});
        }
        ui::DoEvents();
        // Called once for the company, after the marks of all chosen employees have been changed.
        ResetEfiled(*company, link);
        ui::DoEvents();
        lstSSN->Clear();
        ui::DoEvents();
    }
    ui::DoEvents();
    // Clears the flags and refills the employee lists before the company lists are refreshed, so
    // nothing on the screen still points to rows that have moved.
    ResetListSelection();
    RefreshCompanyLists(*this);
    cmdAvailSelectAll->SetCaption(kSelectAll);
    cmdSelectAll->SetCaption(kSelectAll);
    if (lstEfiled->ListCount() == 0 || lstPayersEfiled->ListCount() == 0) {
        cmdReset->SetEnabled(false);
        cmdEfile->SetEnabled(false);
    }
}

// --- The run ----------------------------------------------------------------------------------

void frmTaxEfile::cmdEfile_Click()
{
    // Events are handled many times during a run, so a second click on E-File can arrive while the
    // first is at work. It is dropped here.
    if (running_)
        return;
    running_ = true;
    // Lowers the flag when the method is left, whichever return or exception ends it. Resetting it
    // by hand would have to be repeated at each of the many returns.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};

    const QString formText = cboTaxForms->Text();
    DeleteUploadFiles(formText);
    ui::DoEvents();
    ui::DoEvents();
    // The exchange log is kept small.
    const QFileInfo exchangeLog(AppPath() + QStringLiteral("EfileLog.txt"));
    if (exchangeLog.exists()) {
        bool numeric = false;
        // The number is read from the first three characters of the caption: "250 employee(s)
        // selected." gives 250, which is above 200 and empties the log, while "12 employee(s)
        // selected." gives 12 and does not. When the three characters are no number, as in "5 e",
        // only the size of the file decides.
        const int selected = lblCount->Caption().left(3).trimmed().toInt(&numeric);
        if (exchangeLog.size() > 2048000 || (numeric && selected > 200)) {
            QFile f(exchangeLog.filePath());
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
    }
    ui::DoEvents();
    // Result and copied forms of an earlier run must not reach the settling at the end of this
    // one.
    bUploadOK = 0;
    copied_.clear();
    txtLink->SetText(gSelectedFormLink);
    const QString link = gSelectedFormLink;
    const bool single = optSingle->Value();
    // Filled in single mode only. In multiple mode it stays empty, and the mode given to
    // CreateIRSRecord tells that whole companies are meant.
    std::vector<RecipientKey> recipients;

    if (single) {
        lstCompanyID->Clear();
        // The company is taken from the box as it reads now, so text typed over a former choice
        // ends in the message and not in a run for the old company.
        const std::optional<long long> company = ChosenCompany();
        if (!company) {
            Say(QStringLiteral("Please select a company you want to e-file."), ui::vbInformation);
            lstCompanyID->Clear();
            return;
        }
        AddCompanyId(lstCompanyID, *company);
        txtCount->SetText(QStringLiteral("1"));
        lstSSN->Clear();
        if (bPayeesActive == -1)
            for (const taxprint::RecipientKey& k : taxprint::SelectedRecipientKeys(lstPayees))
                if (k.companyId == *company) {
                    lstSSN->AddItem(QString::number(k.persId) + QLatin1Char(',') + k.idClient);
                    lstSSN->SetItemData(lstSSN->NewIndex(), k.persId);
                    recipients.push_back(RecipientKey{k.persId, k.idClient});
                }
        // An empty list of recipients must not go on: the run would have no employee to take.
        if (recipients.empty()) {
            Say(QStringLiteral("Please select employee(s) you want to e-file."), ui::vbInformation);
            return;
        }
        BuildSortClause(*this);
    } else if (optMultiple->Value()) {
        lstCompanyID->Clear();
        if (bPayersActive == -1)
            for (int i = 0; i < lstPayers->ListCount(); ++i)
                if (lstPayers->Selected(i))
                    AddCompanyId(lstCompanyID, lstPayers->ItemData(i));
        if (lstCompanyID->ListCount() == 0) {
            Say(QStringLiteral("Please select company(ies) you want to e-file."), ui::vbInformation);
            return;
        }
    } else {
        return;
    }
    // The code becomes part of table names in the statements below, so nothing but the two known
    // forms may pass.
    if (link != QLatin1String("1095B") && link != QLatin1String("1095C"))
        return;

    // A settings file that does not say where the service is stops the run before anything is
    // recorded or sent.
    if (const QString problem = efile::ServiceSettingProblem(); !problem.isEmpty()) {
        Say(problem, ui::vbCritical);
        return;
    }

    // Forms an earlier run sent without learning what became of them go again only on the user's word.
    bool leaveOut = false;
    {
        std::vector<long long> companies;
        for (int i = 0; i < lstCompanyID->ListCount(); ++i)
            companies.push_back(lstCompanyID->ItemData(i));
        const std::vector<FormKey> unknown = FormsOfUnknownOutcome(link, companies, recipients);
        if (!unknown.empty()) {
            const QString question = QStringLiteral("These forms were sent by an earlier e-file, and it is not known whether they "
                                                    "were received:")
                                     + kCrLf + kCrLf + SentFormNames(link, unknown).join(kCrLf) + kCrLf + kCrLf
                                     + QStringLiteral("Please check whether they arrived (Check Status of E-filed Forms) before you "
                                                      "send them again.")
                                     + kCrLf + kCrLf
                                     + QStringLiteral("Do you want to send them again?  No leaves them out of this e-file.");
            // Only Yes sends them again. No is the default button, and any other answer sets
            // leaveOut, which CreateIRSRecord receives for each company.
            leaveOut = ui::MsgBox(question, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kTitle) != ui::vbYes;
        }
    }

    const QString step = QStringLiteral("Clear off Efile table");
    // The export tables are emptied before the first company, and then all companies of the run
    // add to them, so the workbook holds this run's records only.
    gDatabase().Execute(QStringLiteral("DELETE FROM IRS_") + link + QLatin1Char(';'), step);
    if (opt1095B->Value())
        gDatabase().Execute(QStringLiteral("DELETE FROM IRS_1095B2;"), step);
    if (opt1095C->Value())
        gDatabase().Execute(QStringLiteral("DELETE FROM IRS_1095C2;"), step);

    const auto showMessage = [this](const QString& text) { ShowCaption(lblMsg, text); };
    // A transfer that stops says why and ends the run: nothing is sent and nothing is marked.
    const QString transferData = QStringLiteral("The e-file data of Form ") + formText;
    // Ends the run before anything is sent. The second argument chooses the message: true reports
    // a failure in writing the data, false shows the reason as it stands. It cannot leave the
    // method for its caller, so each use is followed by a return.
    const auto stopRun = [&](const QString& why, bool written) {
        ShowCaption(lblMsg, QString());
        ShowCaption(lblEfileMsg, QString());
        if (written)
            SayWriteFailure(transferData, why);
        else
            Say(why, ui::vbCritical);
        copied_.clear();
        EndOfRun();
    };
    // One pass for each company: create its records, then finish them. A failure in any company
    // stops the whole run, so no workbook is made from only a part of the selection.
    for (int i = 0; i < lstCompanyID->ListCount(); ++i) {
        const long long id = lstCompanyID->ItemData(i);
        txtID->SetText(QString::number(id));
        txtCompID->SetText(txtID->Text());
        ui::DoEvents();
        ShowCaption(lblEfileMsg, QStringLiteral("Creating tax records..."));
        IRSRecordInput in;
        in.formLink = link;
        in.companyId = id;
        in.mode = single ? EfileMode::SingleCompany : EfileMode::MultipleCompanies;
        in.recipients = recipients;
        in.leaveOutUnknownOutcome = leaveOut;
        in.showMessage = showMessage;
        if (!recipients.empty()) {
            txtSSN->SetText(QString::number(recipients.back().persId));
            txtIDClient->SetText(recipients.back().idClient);
        }
        const IRSRecordResult r = CreateIRSRecord(in);
        // These three results stop the run, and only Failed is reported as a write failure. Any
        // other result lets the run go on, also when it brought no forms.
        if (r.status == IRSRecordStatus::TooLong || r.status == IRSRecordStatus::Refused || r.status == IRSRecordStatus::Failed) {
            stopRun(r.error, r.status == IRSRecordStatus::Failed);
            return;
        }
        // The list grows over all companies: 3 forms from the first and 5 from the second make 8.
        // The same list is recorded before the upload and marked or released after it, so it has
        // to match what goes into the workbook.
        copied_.insert(copied_.end(), r.copied.begin(), r.copied.end());
        QString why;
        if (!FinishIRSRecords(link, showMessage, &why)) {
            stopRun(why, true);
            return;
        }
        ui::DoEvents();
        ShowCaption(lblEfileMsg, QString());
    }
    txtTotalPayees->SetText(QString());
    RecordsetPtr rs;
    // The number of records now in the export table, read back from the table itself; if the query
    // fails, the box stays empty.
    if (gDatabase().OpenSnap(rs, QStringLiteral("SELECT Count(*) FROM IRS_") + link)) {
        if (!rs->Eof() && !rs->Fields(0).toString().isEmpty())
            txtTotalPayees->SetText(rs->Fields(0).toString());
        gDatabase().CloseSnap(rs);
    }
    for (int i = 0; i < 4; ++i)
        ui::DoEvents();
    QString why;
    if (single && !FinishIRSRecords(link, showMessage, &why)) {
        stopRun(why, true);
        return;
    }
    ShowCaption(lblMsg, QString());
    // Tells apart a run in which the user's own No left nothing to send, which gets this message.
    if (copied_.empty() && leaveOut) {
        Say(QStringLiteral("Nothing has been sent: the forms chosen were left out."), ui::vbInformation);
        EndOfRun();
        return;
    }

    // No workbook, no upload: the writer has said why.
    ExportStatus written = ExportStatus::Failed;
    if (formText == QLatin1String("1095-B"))
        written = CreateExcel1095B(showMessage);
    else if (formText == QLatin1String("1095-C"))
        written = CreateExcel1095C(showMessage);
    // Both conditions count: a saved workbook with no copied forms would be an upload that nothing
    // could be marked for.
    if (written != ExportStatus::Saved || copied_.empty()) {
        EndOfRun();
        return;
    }
    // The forms are recorded as being sent before they go; no record, no upload.
    QString notRecorded;
    // The order matters: if the program stops during the upload, the forms are already on record
    // and FormsOfUnknownOutcome can bring them up in the next run. Recording them after the upload
    // would lose them in that case.
    if (!RecordSending(link, copied_, &notRecorded)) {
        Say(QStringLiteral("The forms could not be recorded as being sent: ") + notRecorded + QStringLiteral(".  Nothing has been sent."),
            ui::vbCritical);
        copied_.clear();
        EndOfRun();
        return;
    }

    app::SetMainPointer(ui::vbArrowHourglass);
    // Runs cmdSend_Click and through it cmdPartnerSite_Click to their end. After this line
    // uploadEnd_ tells how the upload program ended and bUploadOK whether the service took the
    // data.
    cmdSend->SetValue(true);
    app::SetMainPointer(ui::vbDefault);
    ui::DoEvents();

    // The outcome, once known and marked, takes the record's place; an outcome that cannot be learnt
    // or marked leaves the forms recorded as sent, so that the next run asks before sending them.
    if (bUploadOK == -1) {
        QString why;
        // The upload has succeeded at this point, so a failure here concerns only the marks on
        // this side. The forms are then kept as of unknown outcome, because a plain failure
        // message would invite sending them twice.
        if (!MarkUploadedForms(link, copied_, &why)) {
            SetOutcomeUnknown(link, copied_);
            Say(QStringLiteral("Your data was uploaded, but the forms could not be marked as e-filed: ") + why + kCrLf + kCrLf
                    + QStringLiteral("They stay recorded as sent.  ") + CheckBeforeSendingAgain(),
                ui::vbCritical);
        }
    } else if (UploadMayHaveGone(uploadEnd_)) {
        SetOutcomeUnknown(link, copied_);
        // A program that ended normally without a usable log gets the message about the log. A
        // killed or timed-out one, or one whose log does tell, gets the message that names what
        // came back.
        Say(uploadEnd_.end == os::ProcessEnd::Finished && !LogTellsOutcome() ? LogNotWrittenMessage() : UploadUnknownMessage(uploadEnd_),
            ui::vbCritical);
    } else if (LoggedOutcomeUnknown(uploadEnd_)) {
        SetOutcomeUnknown(link, copied_);
        Say(ServiceRefusal(uploadEnd_), ui::vbCritical);
    } else {
        // Not taken, or never sent: nothing of it is left to ask about.
        ForgetSending(link, copied_);
        // An empty refusal means that no answer is in the log, and then the connection is the
        // likely thing to look at.
        if (const QString refusal = ServiceRefusal(uploadEnd_); !refusal.isEmpty()) {
            // The service answered: its own reason, not the connection, is what the user needs.
            Say(refusal, ui::vbCritical);
        } else {
            Say(QStringLiteral("An error occurs while uploading your data. ") + kCrLf + EfileConnectionAdvice(), ui::vbCritical);
        }
    }
    EndOfRun();
}

// Brings the screen back after a run, whether it was sent or stopped. The lists are refilled while
// txtCompID still holds the company, as ListChoiceOf reads it from there, and the box is emptied
// only afterwards.
void frmTaxEfile::EndOfRun()
{
    ResetListSelection();
    ui::DoEvents();
    RefreshCompanyLists(*this);
    ui::DoEvents();
    lstCompanyID->Clear();
    lblMsg->SetCaption(QString());
    txtCompID->SetText(QString());
    ShowCaption(lblCount, QString());
    ShowCaption(lblEfileMsg, QString());
    cmdAvailSelectAll->SetCaption(kSelectAll);
    cmdSelectAll->SetCaption(kSelectAll);
}

// Uploads the workbook with the separate program and waits for it. It works out the service
// address, starts the program with its output going to the log, keeps how it ended in uploadEnd_
// and then sets off the reading of the log.
void frmTaxEfile::cmdSend_Click()
{
    // Without this an earlier upload's end could be taken for the end of this one.
    uploadEnd_ = os::ProcessResult{};
    // Three cases: with no setting the built-in base plus the service path is used, a test service
    // gets the same path added, and any other configured address is used just as it is.
    const QString configured = efile::ConfiguredServiceUrl();
    if (configured.isEmpty())
        strServiceAddress = efile::BuiltInServiceBase() + kServicePath;
    else if (efile::IsTestServiceUrl(configured))
        strServiceAddress = configured + kServicePath;
    else
        strServiceAddress = configured; // an address on the built-in host is taken as configured
    ui::DoEvents();

    const QString program = AppPath() + QStringLiteral("EfileUpload");
    const QString workbook = UploadWorkbookPath(cboTaxForms->Text());
    const QString log = UploadLog();
    // The program takes its arguments by position: workbook, user id, the word ACA and the service
    // address. They are passed as a list, so a path with blanks needs no quotes.
    const QStringList arguments{workbook, txtUserID->Text(), QStringLiteral("ACA"), strServiceAddress};
    // This command line is never run; it is the readable form of the call that LogUploadData
    // receives.
    strUploadString = QuoteText(program) + QLatin1Char(' ') + QuoteText(workbook) + QLatin1Char(' ') + arguments[1]
                      + QStringLiteral(" ACA ") + strServiceAddress + QStringLiteral(" > ") + QuoteText(log);
    ShowCaption(lblMsg, QStringLiteral("Uploading data ..."));
    // The program's output goes into this folder, so the folder has to exist before the start.
    QDir().mkpath(QFileInfo(log).absolutePath());
    // Blocks until the program ends or the time limit is reached. Any end but a normal one is
    // written to the error log, and the run judges it again later through uploadEnd_.
    uploadEnd_ = os::RunProcess(program, arguments, log, UploadTimeLimit());
    if (uploadEnd_.end != os::ProcessEnd::Finished)
        WriteErrorLog(false, QStringLiteral("EfileUpload: ") + uploadEnd_.errorText);
    Pause(4000);
    ui::DoEvents();
    Pause(500);
    cmdPartnerSite->SetValue(true);
}

// Reads the upload log and decides whether the upload succeeded. On success it stores and opens
// the partner page; otherwise it leaves bUploadOK at 0 for cmdEfile_Click to explain. The log has
// fixed lines: 6 is the result and 7 the partner address.
void frmTaxEfile::cmdPartnerSite_Click()
{
    const QString log = UploadLog();
    ui::DoEvents();
    QString failure;
    // Reads one line and remembers the first failure only, so the message names the problem that
    // came first.
    auto lineOf = [&](long n) -> std::optional<QString> {
        const std::optional<QString> line = ReadLine(log, n);
        if (!line && failure.isEmpty())
            failure = QStringLiteral("The upload log could not be read: ") + QDir::toNativeSeparators(log);
        return line;
    };
    // The reading stands in a function of its own so that its early returns leave only this part.
    // The failure handling and the clearing of the message below it are always reached.
    [&] {
        // A program that could not be started has written no log worth reading.
        if (uploadEnd_.end == os::ProcessEnd::CannotStart) {
            failure = QStringLiteral("The upload program could not be started: ") + uploadEnd_.errorText;
            return;
        }
        QString line7;
        if (!UploadLogNotReady()) {
            const auto l = lineOf(7);
            if (!l)
                return;
            line7 = *l;
        }
        ui::DoEvents();
        ShowCaption(lblMsg, QStringLiteral("Retrieving web page ..."));
        Pause(3000);
        ui::DoEvents();
        QString address;
        // "PartnerWebAddress = " is cut off and the rest is the address. A line without that word
        // leaves the address empty, and the second reading follows.
        if (line7.contains(QStringLiteral("PartnerWebAddress"), Qt::CaseInsensitive))
            address = QString(line7).remove(QStringLiteral("PartnerWebAddress = "));
        Pause(1000);
        if (address.isEmpty()) {
            const auto l = lineOf(7);
            if (!l)
                return;
            address = QString(*l).remove(QStringLiteral("PartnerWebAddress = "));
        }
        ui::DoEvents();
        // The result line decides before any page opens: the partner page of an upload the service
        // did not take is neither opened nor stored. Success needs the program's own end, a whole
        // log and a result line that ends in 1.
        const std::optional<QString> result = lineOf(6);
        // "Result = 1" in a log of 350 bytes after a normal end gives -1. The same line in a log
        // of 150 bytes gives 0, and so does "Result = 0" in a whole log.
        const bool whole = QFileInfo(log).size() >= kFullLogSize;
        bUploadOK = result && uploadEnd_.end == os::ProcessEnd::Finished && whole && result->endsWith(QLatin1Char('1')) ? -1 : 0;
        if (bUploadOK == -1 && address.startsWith(QLatin1String("http"))) {
            lblMsg->SetCaption(QStringLiteral("Opening web page ..."));
            // The address kept for later visits comes from the part in front of "&fn=", while the
            // page opened now uses the whole address with the partner token added.
            QString stored = NextToken(address, QStringLiteral("&fn="));
            NextToken(QString(), QString()); // the rest of the address is not used
            txtCheckInWebAddress->SetText(address + QLatin1Char('&') + gPartnerToken);
            gPartnerAddress = txtCheckInWebAddress->Text();
            // The stored address leads to the PrintForms page, although the page opened now may be
            // the one for forms in progress.
            stored.replace(QStringLiteral("FormsInProgress"), QStringLiteral("PrintForms"));
            ui::DoEvents();
            txtPartnerWebAddress->SetText(stored);
            // Saved before the menus are enabled, since they lead to the partner site.
            SavePartnerWebAddress(stored);
            app::EnablePartnerSiteMenus();
            ui::DoEvents();
            os::shell().Open(txtCheckInWebAddress->Text());
            ui::DoEvents();
            ShowCaption(lblMsg, QString());
        }
        Pause(1000);
        // Logged for refused uploads as well; only a failure to start the program or to read the
        // address line skips it.
        LogUploadData(strServiceAddress, gPartnerAddress, strUploadString);
    }();
    // A failure of any kind means no success, even if the result line had been read. The message
    // is held back when the workbook may have gone, because cmdEfile_Click then gives its own and
    // two would contradict each other.
    if (!failure.isEmpty()) {
        bUploadOK = 0;
        // A log that cannot be read after the workbook may have gone is the run's to tell.
        if (!UploadMayHaveGone(uploadEnd_))
            Say(failure + kCrLf + kCrLf + EfileConnectionAdvice(), ui::vbCritical);
    }
    ShowCaption(lblMsg, QString());
}

void frmTaxEfile::cmdHelp_Click() { ShowHelpTopic(QStringLiteral("Efile0.htm")); }

// The direct upload (no control shows or presses its button): the request text and the user id
// go to the service's UploadData operation as one JSON request.
void frmTaxEfile::cmdUpload_Click()
{
    // Both values go in as JSON strings, so quotes and line breaks in the request text are escaped
    // by the JSON writer.
    QJsonObject request;
    request.insert(QStringLiteral("userId"), txtUserID->Text());
    request.insert(QStringLiteral("data"), txtRequest->Text());
    const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
    txtUpload->SetText(QString::fromUtf8(body));
    ui::DoEvents();

    // Checked before the request is sent, so an unusable service setting ends here with its own
    // message.
    if (const QString problem = efile::ServiceSettingProblem(); !problem.isEmpty()) {
        Say(problem, ui::vbCritical);
        return;
    }
    lblAnalysis->SetForeColor(Qt::black);
    lblAnalysis->SetVisible(true);
    ShowCaption(lblAnalysis, QStringLiteral("Please wait while your file is uploading..."));
    // A configured address is taken whole. Only the built-in base gets the service path and the
    // operation name added.
    QString address = efile::ConfiguredServiceUrl();
    if (address.isEmpty())
        address = efile::BuiltInServiceBase() + kServicePath + QStringLiteral("/json/UploadData");
    const http::PostResult answer = http::PostJson(address, body);
    ShowCaption(lblAnalysis, QString());
    // Three messages are possible: the request never left, it left and no answer came, or an
    // answer came that could not be read. Only the first is an ordinary connection failure; in the
    // other two the outcome is unknown.
    if (!answer.ok) {
        Say(answer.requestSent ? efile::OutcomeUnknownMessage(efile::SentRequest::Upload, answer.answerArrived
                                                                                             ? efile::Unanswered::AnswerNotRead
                                                                                             : efile::Unanswered::NoAnswer)
                               : answer.errorText + kCrLf + kCrLf + EfileConnectionAdvice(),
            ui::vbCritical);
        return;
    }
    efile::AppendExchangeLogLines({QStringLiteral("[FORM = ") + cboTaxForms->Text() + QLatin1Char(']'),
                                   QStringLiteral("DATE = ") + efile::ExchangeLogDate(), QString(),
                                   QStringLiteral("REQUEST = ") + QString::fromUtf8(body), QString(),
                                   QStringLiteral("RESPONSE = ") + answer.body, QString(), QString()});

    // Only the upload result's own members count; an answer that says nothing readable about the
    // upload changes nothing, and the partner page of a refused upload is neither stored nor opened.
    const efile::UploadAnswer result = efile::ReadUploadAnswer(answer.status, answer.body);
    const QString partner = result.partnerAddress;
    txtCheckInWebAddress->SetText(partner);
    QString stored;
    if (!partner.isEmpty()) {
        txtCheckInWebAddress->SetText(partner.toLower());
        const qsizetype secure = txtCheckInWebAddress->Text().indexOf(QStringLiteral("/secure/"), 0, Qt::CaseInsensitive);
        stored = (secure < 0 ? QString() : txtCheckInWebAddress->Text().left(secure)) + QStringLiteral("/Secure/PrintForms.aspx");
    }
    // Written before the result is judged, so that the exchange log also holds refused and
    // unusable answers.
    efile::AppendExchangeLogLines({QStringLiteral("PARTNER WEBSITE = ") + stored, QString(80, QLatin1Char('=')), QString(), QString()});
    const QString title = QStringLiteral("Upload E-file");
    // Only Uploaded goes on past the switch. The other two kinds show their message and return, so
    // the address is neither saved nor opened for them.
    switch (result.kind) {
    case efile::UploadAnswer::Kind::Unusable:
        // An error status says the upload was not taken; an answer of status 200 that says neither
        // leaves it unknown.
        ui::MsgBox(efile::UploadNotTakenMessage(efile::LoggedAnswerOf(result)), ui::vbCritical, title);
        return;
    case efile::UploadAnswer::Kind::Refused: {
        // The service's own words are added on a new paragraph only if there are any; otherwise
        // the general sentence stands alone.
        const QString words = efile::ServiceReason(result.message);
        ui::MsgBox(QStringLiteral("There are errors in your upload file.") + (words.isEmpty() ? QString() : kCrLf + kCrLf + words),
                   ui::vbOKOnly + ui::vbCritical, title);
        return;
    }
    case efile::UploadAnswer::Kind::Uploaded:
        break;
    }
    txtPartnerWebAddress->SetText(stored);
    ui::MsgBox(QStringLiteral("Your file has been uploaded."), ui::vbOKOnly + ui::vbInformation, title);
    SavePartnerWebAddress(stored);
    app::EnablePartnerSiteMenus();
    // The test is made on the stored address, but the page opened is the one the service named, in
    // lower case, and the global keeps that same address.
    if (!stored.isEmpty() && stored.startsWith(QLatin1String("http://"))) {
        gPartnerAddress = txtCheckInWebAddress->Text();
        os::shell().Open(gPartnerAddress);
    }
}

// The Test button, outside the window's visible area, does nothing.
void frmTaxEfile::cmdTest_Click() {}
