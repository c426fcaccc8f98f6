/*
 * Brings last year's companies, employees, payees and e-file account from a chosen data file into
 * this year's tables. Opening a path drops the old links, attaches the file under one alias, links
 * its tables and lists the companies this year does not hold yet. An import then copies the picked
 * rows into staging tables, renumbers and lays them out there, and copies them on to this year's
 * tables, in one transaction that is rolled back when a step fails. The steps depend on their
 * order and on shared state: openedPath_ says which file is linked, mRecipientsExist whether
 * payees are copied, and left_ and refused_ carry what was not brought over to the error list and
 * the messages.
 */
#include "import/prior_year/frmImport.h"
#include "app/MainWindowParts.h"
#include "app/Screens.h"
#include "data/Conversions.h"
#include "data/DatabaseFile.h"
#include "data/DBObj.h"
#include "data/LinkedTables.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "import/prior_year/RollOverCopy.h"
#include "import/prior_year/RollOverResult.h"
#include "import/prior_year/modRollOverData.h"
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace {

const QString kTitle = QStringLiteral("Import Prior Year Data");
// The one name the file is attached under: attaching, linking and dropping must all use it, or
// DeleteW2014Data would leave the links of an earlier file in place.
const QString kAlias = QStringLiteral("w2014");
const QString kNote = QStringLiteral("Note:  Only companies with EINs and employees with SSNs are available ") +
                      QStringLiteral("to roll over due to ACA reporting requirements.");
const QString kCrLf = QStringLiteral("\r\n");

// Pairs of the link's name here and the table's name in last year's file. The company comes first
// because LinkExists tests the front entry to learn whether the file is linked.
const std::vector<data::TableLink>& PriorLinks()
{
    static const std::vector<data::TableLink> links{{QStringLiteral("W2014Company"), QStringLiteral("Company")},
                                                    {QStringLiteral("W2014Person"), QStringLiteral("Person")},
                                                    {QStringLiteral("W2014Recipient"), QStringLiteral("Recipient")},
                                                    {QStringLiteral("W2014EfileAccount"), QStringLiteral("EfileAccount")}};
    return links;
}

QStringList LinkNames()
{
    QStringList names;
    for (const data::TableLink& l : PriorLinks())
        names << l.link;
    return names;
}

db::Database* Db() { return gDatabase().GetDBHandle(); }

// Runs statements in order until one is refused; the refusal names its step.
class Steps {
public:
    // Keeps a reference to the caller's text, not a copy, so the string must outlive this object.
    // The caller reads the reason there after a false result.
    explicit Steps(QString& error) : error_(error) {}
    bool Run(const QString& sql, const std::vector<db::Value>& params = {}, const QString& label = QStringLiteral("Roll over prior year data"))
    {
        // After one refusal the later calls do nothing and return false, so a method can list its
        // statements without testing each, and the error text keeps the first failure and not a
        // later one.
        if (!ok_)
            return false;
        QString why;
        ok_ = gDatabase().Run(sql, params, label, &why);
        if (!ok_)
            error_ = label + QStringLiteral(": ") + why;
        return ok_;
    }
    bool ok() const { return ok_; }
    // For failures that are not a refused statement, such as a thrown db::Error. It overwrites the
    // error text, so the callers check ok() before the work that may throw.
    void Fail(const QString& why)
    {
        ok_ = false;
        error_ = why;
    }

private:
    QString& error_;
    bool ok_ = true;
};

// Gives 0 both when there are no rows and when the count fails or no database is open. A failed
// statement is logged, but the caller cannot tell it from an empty table.
long long CountOf(const QString& sql, const std::vector<db::Value>& params = {})
{
    try {
        return Db() ? Db()->Scalar(sql, params).toLongLong() : 0;
    } catch (const db::Error& e) {
        LogSkippedFailure(QStringLiteral("Count prior year rows"), e);
        return 0;
    }
}

// Missing values of the columns become the empty text.
void EmptyNulls(Steps& steps, const QString& table, const QStringList& columns)
{
    // The names are put into the statement as text, as SQL takes no parameters for a table or
    // column, so they must be fixed names from this code and not values read from a file.
    for (const QString& c : columns)
        steps.Run(QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 IS NULL").arg(table, c));
}

// White space off both ends of the columns' values, by the rule the imports trim by; only the rows
// that change are written.
void Trim(Steps& steps, const QString& table, const QStringList& columns)
{
    // The recordset is opened here directly and not through Steps, so an earlier failure has to be
    // tested by hand.
    if (!steps.ok())
        return;
    QStringList sets;
    // For Name and City the statement becomes "UPDATE t SET Name = ?, City = ? WHERE rowid = ?".
    // Its values must follow in that order, with the row's number last.
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", ")));
    try {
        auto rs = Db()->OpenRecordset(QStringLiteral("SELECT rowid, %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table),
                                      db::dbOpenSnapshot);
        for (; !rs->Eof() && steps.ok(); rs->MoveNext()) {
            std::vector<db::Value> values;
            bool changed = false;
            // Field 0 is the rowid, so the named columns start at 1 and run up to and including
            // columns.size().
            for (int i = 1; i <= columns.size(); ++i) {
                const db::Value v = rs->Fields(i).value();
                // A null stays null and does not count as a change. It still has to be pushed,
                // since leaving it out would shift the later values onto the wrong columns.
                if (v.isNull()) {
                    values.push_back(v);
                    continue;
                }
                const QString trimmed = TrimWhiteSpace(v.toString());
                changed = changed || trimmed != v.toString();
                values.emplace_back(trimmed);
            }
            if (!changed)
                continue;
            values.push_back(rs->Fields(0).value());
            steps.Run(update, values);
        }
    } catch (const db::Error& e) {
        steps.Fail(QStringLiteral("Trim ") + table + QStringLiteral(": ") + e.text());
    }
}

} // namespace

frmImport* frmImportForm() { return ui::Forms::Get<frmImport>(); }

// Lays two panels of the same size over each other: picImport[0] to choose and import,
// picImport[1] for the result, hidden until ShowCompletionPanel swaps them. The controls are wired
// to their handlers at the end, after they have been made.
frmImport::frmImport() : ui::Form(QStringLiteral("frmImport"))
{
    SetCaption(kTitle);
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(6315, 5805);
    for (int i = 0; i < 2; ++i) {
        picImport[i] = new ui::PictureBox(this, QStringLiteral("picImport%1").arg(i));
        picImport[i]->Move(0, 0, 6315, 5805);
    }
    ui::PictureBox* main = picImport[0];
    lblDatabase = new ui::Label(main, QStringLiteral("lblDatabase"));
    lblDatabase->Move(120, 120, 6075, 735);
    lblDatabase->SetFontSize(9.75);
    lblDatabase->SetWordWrap(true);
    txtPath = new ui::TextBox(main, QStringLiteral("txtPath"));
    txtPath->Move(120, 960, 4960, 315);
    cmdBrowse = new ui::CommandButton(main, QStringLiteral("cmdBrowse"), QStringLiteral("&Browse"));
    cmdBrowse->Move(5160, 930, 1035, 375);
    optAllCompanies = new ui::OptionButton(main, QStringLiteral("optAllCompanies"), QStringLiteral("All Companies"));
    optAllCompanies->Move(120, 1440, 2400, 285);
    optSingleCompany = new ui::OptionButton(main, QStringLiteral("optSingleCompany"), QStringLiteral("Single Company"));
    optSingleCompany->Move(2760, 1440, 2400, 285);
    // The two lists lie in the same place and one is shown at a time: lstCompanies when the whole
    // file is rolled over, lstCompany when one company is picked. ListW2014Companies fills the one
    // that is visible, so visibility is state here and not just looks.
    lstCompanies = new ui::ListBox(main, QStringLiteral("lstCompanies"), ui::vbMultiSelectSimple);
    lstCompanies->Move(120, 1800, 6075, 2760);
    lstCompany = new ui::ListBox(main, QStringLiteral("lstCompany"));
    lstCompany->Move(120, 1800, 6075, 2760);
    lblMessage = new ui::Label(main, QStringLiteral("lblMessage"));
    lblMessage->Move(120, 4680, 3960, 600);
    lblMessage->SetForeColor(QColor(0xC0, 0, 0));
    lblMessage->SetFontBold(true);
    cmdImport = new ui::CommandButton(main, QStringLiteral("cmdImport"), QStringLiteral("&Import"));
    cmdImport->Move(4200, 5280, 960, 405);
    cmdClose = new ui::CommandButton(main, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    cmdClose->Move(5235, 5280, 960, 405);

    ui::PictureBox* done = picImport[1];
    lblHeader = new ui::Label(done, QStringLiteral("lblHeader"));
    lblHeader->Move(240, 240, 5835, 1290);
    lblHeader->SetFontBold(true);
    lblHeader->SetFontSize(14.25);
    lblHeader->SetWordWrap(true);
    lblPayersCaption = new ui::Label(done, QStringLiteral("lblPayersCaption"), QStringLiteral("Total payers:  "));
    lblPayersCaption->Move(240, 1560, 1800, 285);
    lblTotalPayers = new ui::Label(done, QStringLiteral("lblTotalPayers"), QStringLiteral("XX"));
    lblTotalPayers->Move(2100, 1560, 3975, 285);
    lblPayeesCaption = new ui::Label(done, QStringLiteral("lblPayeesCaption"), QStringLiteral("Total payees:  "));
    lblPayeesCaption->Move(240, 1920, 1800, 285);
    lblTotalPayees = new ui::Label(done, QStringLiteral("lblTotalPayees"), QStringLiteral("XX"));
    lblTotalPayees->Move(2100, 1920, 3975, 285);
    cmdDone = new ui::CommandButton(done, QStringLiteral("cmdDone"), QStringLiteral("&OK"));
    cmdDone->Move(2640, 2400, 1035, 405);
    picImport[1]->SetVisible(false);

    // Text boxes that hold values between handlers: invisible, out of the tab order, and placed at
    // 7000, below the form's height of 5805.
    auto hidden = [main](const char* name) {
        auto* t = new ui::TextBox(main, QString::fromLatin1(name));
        t->Move(0, 7000, 1000, 285);
        t->SetVisible(false);
        t->SetTabStop(false);
        return t;
    };
    txtCompanyTaxID = hidden("txtCompanyTaxID");
    txtCompID = hidden("txtCompID");
    txtCompanyID = hidden("txtCompanyID");
    // A hidden button that is the common way to open a path: activation, Browse and a typed path
    // set its value to run cmdOpen_Click.
    cmdOpen = new ui::CommandButton(main, QStringLiteral("cmdOpen"), QStringLiteral("&Open"));
    cmdOpen->Move(0, 7000, 1000, 285);
    cmdOpen->SetVisible(false);
    cmdOpen->SetTabStop(false);

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnQueryUnload = [](int& cancel, int) { cancel = 0; };
    // Runs however the form is closed, so last year's file does not stay linked after the screen
    // is gone.
    OnUnload = [this](int&) { DeleteW2014Data(); };
    cmdBrowse->OnClick = [this] { cmdBrowse_Click(); };
    // Enter in the path box opens the path typed there, as Browse opens the file it finds.
    txtPath->OnKeyDown = [this](int& key, int shift) {
        if (key == ui::vbKeyReturn && shift == 0) {
            // The key is taken out once handled, so that Enter does not also act as a key press in
            // the box.
            key = 0;
            OpenTypedPath();
        }
    };
    cmdClose->SetCancel(true);   // Esc closes, as Close does
    cmdOpen->OnClick = [this] { cmdOpen_Click(); };
    cmdImport->OnClick = [this] { cmdImport_Click(); };
    cmdClose->OnClick = [this] { cmdClose_Click(); };
    cmdDone->OnClick = [this] { cmdDone_Click(); };
    optAllCompanies->OnClick = [this] { optAllCompanies_Click(); };
    optSingleCompany->OnClick = [this] { optSingleCompany_Click(); };
    lstCompanies->OnClick = [this] { lstCompanies_Click(); };
    lstCompanies->OnDblClick = [this] { lstCompanies_Click(); };
    lstCompany->OnClick = [this] { lstCompany_Click(); };
}

void frmImport::Form_Load()
{
    lstCompany->SetVisible(true);
    lstCompanies->SetVisible(false);
    lblHeader->SetCaption(prior_year::kAllImported);
    lblHeader->Refresh();
    SetCaption(QStringLiteral("Prior Year Data Import"));
    // Stands until a file has been opened; cmdOpen_Click then replaces it with the note on which
    // records are available.
    lblDatabase->SetCaption(QStringLiteral("There is more than one software data file on your computer.") + kCrLf +
                            QStringLiteral("Click Browse to locate the data file (W2014.mdb) you want to import."));
    mSelectCompanyText = QStringLiteral("Select a company from the list then click IMPORT to roll over.");
    mRecipientsExist = false;
    mImportDone = false;
}

// Chooses by the path. With none, the options are disabled and Browse is offered; with one that is
// not linked yet, it is opened at once; with one that is linked already, nothing is done, so
// coming back from a message box does not open the file again.
void frmImport::Form_Activate()
{
    LoadPriorVersionPath();
    // Only ever sets the mark here; cmdImport_Click works it out afresh before an import uses it.
    if (CountOf(QStringLiteral("SELECT COUNT(*) FROM Recipient")) > 0)
        mRecipientsExist = true;
    if (txtPath->Text().isEmpty()) {
        optAllCompanies->SetEnabled(false);
        optSingleCompany->SetEnabled(false);
        NarrowPath(true);
    } else if (!LinkExists(txtPath->Text())) {
        cmdBrowse->SetVisible(false);
        // The box at 120 now reaches 6120 and covers the place of Browse, which starts at 5160, so
        // Browse is hidden first.
        txtPath->SetWidth(6000);
        cmdOpen->SetValue(true);
    }
    ui::DoEvents();
}

// Whether the links of this path are in place already (activation after a box closed opens nothing again).
bool frmImport::LinkExists(const QString& path) const
{
    // The path alone is not enough: openedPath_ is also set after a file that gave no links, so
    // the company link itself is looked for as well.
    return path == openedPath_ && Db() && data::LinkExists(*Db(), PriorLinks().front().link);
}

// Fills the path box from the stored location. When the row is missing, its folder is blank or its
// status is "Multiple", the box is left as it is, and an empty box makes Form_Activate offer
// Browse.
void frmImport::LoadPriorVersionPath()
{
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT DirectoryName, Status FROM PriorVersionLocation WHERE SoftwareName = 'ACA for 2014'")))
        return;
    QString folder, status;
    if (!snap->Eof()) {
        folder = snap->Fields(0).toString();
        status = snap->Fields(1).toString();
    }
    gDatabase().CloseSnap(snap);
    if (!folder.trimmed().isEmpty() && status != QLatin1String("Multiple"))
        txtPath->SetText(folder.trimmed());
}

// The width is set whatever the argument, which decides about Browse alone. At 4960 the box ends
// at 5080, clear of the button at 5160.
void frmImport::NarrowPath(bool browseVisible)
{
    txtPath->SetWidth(4960);
    cmdBrowse->SetVisible(browseVisible);
}

void frmImport::cmdBrowse_Click()
{
    ui::FileDialogOptions options;
    options.title = QStringLiteral("Open 2015 Filarion by Quorvane Database (W2014.mdb)");
    options.defaultExt = QStringLiteral(".mdb");
    options.initialDir = QStringLiteral("/");
    options.filter = QStringLiteral("Access Database (*.mdb) |*.mdb|Executable Files(*.exe)|*.exe");
    options.fileMustExist = true;
    const QString path = ui::dialogs().GetOpenFileName(options);
    // An empty path means the dialog was cancelled: the file opened before and its lists stay as
    // they are.
    if (path.isEmpty())
        return;
    txtPath->SetText(path);
    cmdOpen->SetValue(true);
}

// Returns the empty text for a path that may be opened, else the message to show. Each test relies
// on those before it: a folder also exists and can be readable, so it must be caught before the
// last two tests would let it through.
QString frmImport::TypedPathRefusal(const QString& path)
{
    const QString again = QStringLiteral("Please type the full path of the data file (W2014.mdb) or click Browse.");
    if (path.isEmpty())
        return again;
    const QFileInfo file(path);
    // A bare "W2014.mdb" would be looked for in whatever folder the program happens to run in, so
    // it is refused before the disk is asked about it.
    if (file.isRelative())
        return QStringLiteral("\"%1\" is not a full path: it does not begin with /. ").arg(path) + again;
    if (file.isDir())
        return QStringLiteral("%1 is a folder, not a data file. ").arg(path) + again;
    if (!file.exists())
        return QStringLiteral("The file %1 cannot be found. ").arg(path) + again;
    if (!file.isReadable())
        return QStringLiteral("The file %1 cannot be read: this user may not open it. ").arg(path) + again;
    return QString();
}

// A path typed into the box is opened as Browse opens the file it finds; one that names no file
// this user can read is refused with what is wrong, and the cursor stays in the box.
void frmImport::OpenTypedPath()
{
    const QString path = TrimWhiteSpace(txtPath->Text());
    const QString refusal = TypedPathRefusal(path);
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbOKOnly + ui::vbExclamation, kTitle);
        // The focus is set only when the box can take it, as it may be hidden or disabled at that
        // moment.
        if (txtPath->Visible() && txtPath->Enabled())
            txtPath->SetFocus();
        return;
    }
    // The trimmed path goes back into the box because openedPath_ is later taken from the box and
    // compared with it. A blank left at the end would otherwise become part of the file's name.
    txtPath->SetText(path);
    cmdOpen->SetValue(true);
}

// Opens the path in the box from the start: drops the old links, finds out whether this year has
// companies, links the file, then collects and lists its companies. CheckCurrentCompanies must
// come before the listing because it decides which list is visible and so gets filled.
void frmImport::cmdOpen_Click()
{
    DeleteW2014DataIfPath();
    CheckCurrentCompanies();
    if (!txtPath->Text().isEmpty()) {
        // Rolling over all companies replaces this year's data, so it is offered only while this
        // year has no company. A single company is added to what is there and is open in both
        // cases.
        optAllCompanies->SetEnabled(!mCompaniesExist);
        optSingleCompany->SetEnabled(true);
        ClearCompanyLists();
        ui::DoEvents();
        LinkPreviousData();
        ui::DoEvents();
        // LinkPreviousData and DeviceUnavailable report a refused file by clearing the path box,
        // so the box is read again here.
        if (txtPath->Text().isEmpty())
            return;   // the file could not be reached; the user browses again
        CollectW2014Companies();
        ui::DoEvents();
        ListW2014Companies();
        lblDatabase->SetCaption(kNote);
        lblDatabase->SetFontBold(true);
    }
    if (lstCompany->ListCount() > 0) {
        // The mark tells the option's click handler that the program and not the user set it.
        // Without it the handler would clear the list just filled and read the file's companies a
        // second time.
        choosingOption_ = true;
        optSingleCompany->SetValue(true);
        choosingOption_ = false;
        lstCompanies->SetVisible(false);
        lstCompany->SetVisible(true);
        lblDatabase->SetCaption(QStringLiteral("Please select a company from the list below to roll over."));
        lblDatabase->Refresh();
        ShowMessage(QStringLiteral("Total Companies:  ") + QString::number(lstCompany->ListCount()));
        lblDatabase->SetCaption(kNote);
        lblDatabase->SetFontBold(true);
    }
    if (lstCompanies->ListCount() > 0) {
        // The whole list is shown as selected because this mode imports the whole file; the
        // selection is not read by the import.
        for (int i = 0; i < lstCompanies->ListCount(); ++i)
            lstCompanies->SetSelected(i, true);
        choosingOption_ = true;
        optAllCompanies->SetValue(true);
        choosingOption_ = false;
        cmdImport->SetEnabled(true);
        lblDatabase->SetCaption(QStringLiteral("Click Import to roll over all prior year data."));
        lblDatabase->Refresh();
        ShowW2014Totals();
        lblDatabase->SetCaption(kNote);
        lblDatabase->SetFontBold(true);
    }
}

// The label is refreshed at once so that the text can appear before the long step that follows it.
void frmImport::ShowMessage(const QString& text)
{
    lblMessage->SetCaption(text);
    lblMessage->Refresh();
}

// For a file that cannot be found. Clearing the path is also the signal on which cmdOpen_Click
// stops, and the message box comes last, when the screen is already back in its state for
// browsing.
void frmImport::DeviceUnavailable()
{
    optAllCompanies->SetEnabled(false);
    optSingleCompany->SetEnabled(false);
    cmdBrowse->SetVisible(true);
    cmdBrowse->SetEnabled(true);
    txtPath->SetWidth(4960);
    txtPath->SetText(QString());
    DeleteW2014Data();
    ui::MsgBox(QStringLiteral("Please click Browse to select the prior year data that you want to import."), ui::vbOKOnly + ui::vbQuestion, kTitle);
}

// Attaches the file in the box and makes its links in stages: a check in another process, the
// attaching, a test of the table names, then the links. A refusal leaves the path box empty; when
// links are merely missing it goes on, and ListW2014Companies reports the file when no company is
// found.
void frmImport::LinkPreviousData()
{
    ShowMessage(QStringLiteral("Connect 2014 Data..."));
    db::Database* db = Db();
    if (!db)
        return;
    // A file refused after it was attached: said, let go, and the path cleared for another choice.
    const auto refuseFile = [this](const QString& why) {
        ShowMessage(QString());
        ui::MsgBox(why, ui::vbOKOnly + ui::vbExclamation, kTitle);
        optAllCompanies->SetEnabled(false);
        optSingleCompany->SetEnabled(false);
        DeleteW2014Data();
        txtPath->SetText(QString());
        NarrowPath(true);
    };
    // Read first by the checker in a process of its own: a file that crashes or hangs the database
    // engine is refused by name before this program's engine reads a byte of it.
    if (QFileInfo(txtPath->Text()).isFile()) {
        QString detail;
        const QString problem = ReadChosenFileApart(txtPath->Text(), QString::fromLatin1(kPriorYearPassword), &detail);
        if (!problem.isEmpty()) {
            // The log gets the checker's detail and the user the plain problem, so both are needed
            // to follow up a refused file.
            WriteErrorLog(false, QStringLiteral("Roll-over refused ") + txtPath->Text() + QStringLiteral(": ") + detail);
            refuseFile(problem + QStringLiteral("\r\nThis file cannot be rolled over; nothing was changed."));
            return;
        }
    }
    try {
        data::AttachLinkedFile(*db, txtPath->Text(), QString::fromLatin1(kPriorYearPassword), kAlias);
        // A name the roll-over reads that the file holds as a view (or an index) refuses the whole
        // file: a view's statement could read this year's tables as last year's.
        for (const data::TableLink& link : PriorLinks()) {
            const QString refusal = data::NotATable(*db, kAlias, link.source, QFileInfo(txtPath->Text()).fileName());
            if (refusal.isEmpty())
                continue;
            refuseFile(refusal + QStringLiteral(": this file cannot be rolled over."));
            return;
        }
        for (const data::TableLink& link : PriorLinks()) {
            // Each link has its own try: a file without, say, the e-file account table can still
            // give its companies and employees.
            try {
                // Laid out as this year's table, whatever columns last year's file has.
                prior_year::LinkLaidOutAs(*db, kAlias, link.link, link.source, link.source);
            } catch (const db::Error& e) {
                LogSkippedFailure(QStringLiteral("Link ") + link.link, e);   // that link stays missing
            }
        }
    } catch (const db::NoPlaceForCopy& e) {
        // A sound file that is read with its log from a copy no folder takes: named so, never
        // called "not correct".
        refuseFile(NoPlaceToReadProblem(txtPath->Text(), e.folder(), e.systemError()));
        return;
    } catch (const db::Error& e) {
        if (e.number() == db::errFileNotFound) {
            ShowMessage(QString());
            DeviceUnavailable();
            return;
        }
        LogSkippedFailure(QStringLiteral("Link prior year data"), e);   // not a prior-year file: no links
    }
    // From here on cmdImport_Click takes the box's path as opened. Any change to the box makes the
    // two differ, and the next click on Import opens the new path instead of importing.
    openedPath_ = txtPath->Text();
    ui::DoEvents();
    ShowMessage(QString());
    // Emptied and written anew, so the table holds one row, with the path opened last and a blank
    // status. The later updates find that row by its software name.
    gDatabase().Run(QStringLiteral("DELETE FROM PriorVersionLocation"), {}, QStringLiteral("Clear PriorVersionLocation"));
    ui::DoEvents();
    gDatabase().Run(QStringLiteral("INSERT INTO PriorVersionLocation (SoftwareName, DirectoryName, Status) VALUES ('ACA for 2014', ?, '')"),
                    {txtPath->Text()}, QStringLiteral("Create PriorVersionLocation"));
    ui::DoEvents();
}

// Forgets the opened path first, even when no database is open, so that no later step takes the
// links as still in place. A failure to drop them is logged and does not stop the caller. The path
// box itself is left alone.
void frmImport::DeleteW2014Data()
{
    openedPath_.clear();
    if (db::Database* db = Db()) {
        try {
            data::DropLinks(*db, kAlias, LinkNames());
        } catch (const db::Error& e) {
            LogSkippedFailure(QStringLiteral("Drop prior year links"), e);
        }
    }
    ui::DoEvents();
}

void frmImport::DeleteW2014DataIfPath()
{
    if (!txtPath->Text().isEmpty())
        DeleteW2014Data();
}

// Clears both options and shows the list that fits: lstCompany when this year has companies,
// lstCompanies when it has none. The options are cleared under choosingOption_ so that their
// handlers do not run.
void frmImport::CheckCurrentCompanies()
{
    const long long count = CountOf(QStringLiteral("SELECT COUNT(*) FROM Company"));
    choosingOption_ = true;
    optAllCompanies->SetValue(false);
    optSingleCompany->SetValue(false);
    choosingOption_ = false;
    mCompaniesExist = count > 0;
    // Only takes the option away; giving it back is left to cmdOpen_Click, once there is a path.
    if (mCompaniesExist)
        optAllCompanies->SetEnabled(false);
    lstCompanies->SetVisible(!mCompaniesExist);
    lstCompany->SetVisible(mCompaniesExist);
}

void frmImport::ClearCompanyLists()
{
    lstCompany->Clear();
    lstCompanies->Clear();
    priorCompanies_.clear();
}

// Read from the link itself, whatever last year's columns hold (a name longer than this year's
// columns take is listed, and named when it is imported).
void frmImport::CollectW2014Companies()
{
    SetMousePointer(ui::vbArrowHourglass);
    ShowMessage(QStringLiteral("Collecting companies ..."));
    priorCompanies_.clear();
    // A company is here already by its EIN and office code: an EIN, compared as both years' readers
    // store it (dd-ddddddd); the SSN rule has no part in it.
    const QString sql = QStringLiteral("SELECT Comp_ID, Name, NAME2, OFFICECODE, CompanyID, EXISTS (SELECT 1 FROM COMPANY WHERE "
                                       "COMPANY.COMP_ID = W2014COMPANY.COMP_ID AND COMPANY.OFFICECODE = W2014COMPANY.OFFICECODE) "
                                       "FROM W2014COMPANY WHERE W2014COMPANY.COMP_ID <> '' ORDER BY Name COLLATE NOCASE");
    try {
        auto rs = Db()->OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto text = [&](int i) { return rs->Fields(i).value().isNull() ? QString() : rs->Fields(i).toString(); };
            priorCompanies_.push_back({text(0), text(1), text(2), text(3), rs->Fields(4).toLongLong(), rs->Fields(5).toLongLong() != 0});
        }
    } catch (const db::Error& e) {
        // A list read halfway is thrown away, so what ListW2014Companies sees is either the whole
        // file or nothing.
        priorCompanies_.clear();
        if (e.number() == db::errTableNotFound && !txtPath->Text().isEmpty())
            LinkPreviousData();   // the links were gone; the next step finds what this pass could not
        else
            LogSkippedFailure(QStringLiteral("Collect prior year companies"), e);
    }
    ui::DoEvents();
    SetMousePointer(ui::vbDefault);
    ShowMessage(QString());
}

// Ends in one of three ways: no company at all means a wrong file, all present means the roll-over
// is finished, and otherwise the ones not present are listed. Of three companies with one present,
// two are listed. CollectW2014Companies must have run just before.
void frmImport::ListW2014Companies()
{
    if (priorCompanies_.empty()) {
        ui::MsgBox(QStringLiteral("This database is not correct. Please select other W2014.mdb."), ui::vbOKOnly + ui::vbInformation, kTitle);
        optAllCompanies->SetEnabled(false);
        optSingleCompany->SetEnabled(false);
        NarrowPath(true);
        return;
    }
    if (std::all_of(priorCompanies_.begin(), priorCompanies_.end(), [](const PriorCompany& c) { return c.present; })) {
        const QString all = QStringLiteral("All previous year data has already been imported.");
        lblDatabase->SetCaption(all);
        ui::MsgBox(all, ui::vbOKOnly + ui::vbInformation, kTitle);
        gDatabase().Execute(QStringLiteral("UPDATE PriorVersionLocation SET Status = 'Imported';"), QStringLiteral("Update Status"));
    } else {
        ui::ListBox* list = lstCompany->Visible() ? lstCompany : lstCompanies;
        for (const PriorCompany& c : priorCompanies_) {
            if (c.present)
                continue;
            // The length tells the two layouts apart: dd-ddddddd has 10 characters and ddd-dd-dddd
            // has 11.
            if (c.tin.size() != 10 && c.tin.size() != 11)
                continue;   // neither an EIN nor an SSN: nothing to roll over under it
            // The TIN is filled up to 19 characters either way (10 + 9 or 11 + 8), so the names
            // line up. After them come the office code and the company number, each behind 50
            // blanks. lstCompany_Click and ImportSingleCompany cut the entry apart by these
            // positions, so a change here must be made there too.
            const QString entry = c.tin + QString(c.tin.size() == 10 ? 9 : 8, QLatin1Char(' ')) + QuoteToApostrophe(c.name) +
                                  QStringLiteral("  ") + QuoteToApostrophe(c.name2) + QString(50, QLatin1Char(' ')) + c.office +
                                  QString(50, QLatin1Char(' ')) + QString::number(c.id);
            list->AddItem(entry);
            // Last year's company number is also kept as the item's data; lstCompany_Click takes
            // the number from there and not from the text.
            list->SetItemData(list->NewIndex(), c.id);
        }
    }
    NarrowPath(true);
}

// Shows what an import of all companies will bring. The employees are counted with the same
// filters the staging uses, so the number agrees with what is staged.
void frmImport::ShowW2014Totals()
{
    const int n = lstCompanies->ListCount();
    // The employees that come over: those that pass the filters, of the companies that do.
    const long long m = CountOf(QStringLiteral("SELECT COUNT(*) FROM W2014PERSON WHERE %1 AND CompanyID IN (SELECT CompanyID FROM W2014COMPANY WHERE %2)")
                                    .arg(prior_year::Passes(prior_year::EmployeeFilters()), prior_year::Passes(prior_year::CompanyFilters())));
    ShowMessage(QStringLiteral("Total Companies:  ") + QString::number(n) + kCrLf + QStringLiteral("Total Employees:  ") + QString::number(m));
    lblTotalPayers->SetCaption(QString::number(n));
    lblTotalPayees->SetCaption(QString::number(m));
}

// Reads the file's companies again and lists them for the whole roll-over. The lists are switched
// before ListW2014Companies is called, because it fills whichever is visible.
void frmImport::optAllCompanies_Click()
{
    if (choosingOption_ || txtPath->Text().isEmpty())
        return;
    lstCompanies->SetVisible(true);
    lstCompany->SetVisible(false);
    lstCompany->Clear();
    ClearCompanyLists();
    CollectW2014Companies();
    ui::DoEvents();
    ListW2014Companies();
    ui::DoEvents();
    for (int i = 0; i < lstCompanies->ListCount(); ++i)
        lstCompanies->SetSelected(i, true);
    ShowW2014Totals();
    lblDatabase->SetCaption(QStringLiteral("Click Import to roll over all prior year data."));
}

void frmImport::optSingleCompany_Click()
{
    if (choosingOption_ || txtPath->Text().isEmpty())
        return;
    lstCompanies->SetVisible(false);
    lstCompanies->Clear();
    lstCompany->SetVisible(true);
    ClearCompanyLists();
    ui::DoEvents();
    CollectW2014Companies();
    ui::DoEvents();
    ListW2014Companies();
    ui::DoEvents();
    // Import stays off until lstCompany_Click has taken a company from the list, since its hidden
    // boxes are what ImportSingleCompany works from.
    cmdImport->SetEnabled(false);
    if (lstCompany->ListCount() == 0) {
        lblDatabase->SetCaption(QString());
        ShowMessage(QString());
    } else {
        lblDatabase->SetCaption(mSelectCompanyText);
        ShowMessage(QStringLiteral("Total Companies:  ") + QString::number(lstCompany->ListCount()));
    }
}

// In this mode the list is there to be read: any click selects every row again, and the focus
// moves off the list.
void frmImport::lstCompanies_Click()
{
    lstCompanies->SetListIndex(-1);
    for (int i = 0; i < lstCompanies->ListCount(); ++i)
        lstCompanies->SetSelected(i, true);
    txtPath->SetFocus();
    cmdImport->SetEnabled(true);
}

// Takes the clicked entry apart, checks that this year does not hold the company, and leaves its
// TIN and last year's number in the hidden boxes for ImportSingleCompany.
void frmImport::lstCompany_Click()
{
    lstCompanies->Clear();
    const int index = lstCompany->ListIndex();
    if (index < 0)
        return;
    const QString entry = lstCompany->List(index).trimmed();
    // Eleven characters hold either TIN: an SSN fills them, while an EIN brings one blank along
    // that the trimming removes.
    txtCompanyTaxID->SetText(entry.left(11).trimmed());
    txtCompID->SetText(QString::number(lstCompany->ItemData(index)));
    // For an entry ending in "0001", 50 blanks and "7", cutting 10 characters removes the 7 and
    // nine blanks, trimming removes the other blanks, and the last four characters are "0001".
    // This holds for numbers of up to ten digits, as the cut then stays within number and blanks.
    const QString office = entry.left(entry.size() - 10).trimmed().right(4).trimmed();
    const QString tin = txtCompanyTaxID->Text();
    // Stays empty for a TIN of another length, and the test for a present company is then passed
    // over.
    QString sql;
    if (tin.size() == 10)
        // An EIN, as its reader stores it.
        sql = QStringLiteral("SELECT COUNT(*) FROM Company WHERE Comp_ID = ? AND OFFICECODE = ?");
    else if (tin.size() == 11)
        // The owner's SSN by the one rule, whatever layout this year's company keeps it in (as its
        // text where it names nobody); an EIN above as its reader stores it.
        sql = QStringLiteral("SELECT COUNT(*) FROM Company WHERE ") + SsnOrTextSql(QStringLiteral("E_SSN"), tin)
            + QStringLiteral(" AND OFFICECODE = ?");
    if (!sql.isEmpty() && CountOf(sql, {tin, office}) > 0) {
        const QString present = QStringLiteral("This company is already in the current database.");
        ShowMessage(present);
        ui::MsgBox(present, ui::vbOKOnly + ui::vbInformation, kTitle);
        cmdImport->SetEnabled(false);
        return;
    }
    ShowMessage(QString());
    cmdImport->SetEnabled(!tin.isEmpty());
    const long long employees = CountOf(QStringLiteral("SELECT COUNT(*) FROM W2014PERSON WHERE COMPANYID = ? AND %1")
                                            .arg(prior_year::Passes(prior_year::EmployeeFilters())),
                                        {lstCompany->ItemData(index)});
    ShowMessage(QStringLiteral("Total Employees:  ") + QString::number(employees));
}

// Empties the staging tables and, with them, the error lists. It runs before staging, so no rows
// of an earlier import are numbered along, and again at the end, before ListFindings writes to the
// lists.
bool frmImport::ClearW2014Staging(QString& error)
{
    Steps steps(error);
    for (const char* table : {"v2014Company", "v2014Person", "v2014Recipient", "v2014EfileAccount", "RecipientTemp", "TempPayer", "TempPayee",
                              "TempPayerErr", "TempPayeeErr", "PayeeCntErr", "ErrorCount"})
        steps.Run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    return steps.ok();
}

// Empties this year's companies, employees, payees and forms as well as the staging. Only
// ImportAllCompanies calls it, within its transaction, so a later failure brings the rows back.
// The e-file account is not among the tables, since RollForwardW2014Data keeps one that is there.
bool frmImport::ClearCompany_and_Employees(QString& error)
{
    Steps steps(error);
    // The form tables stand in brackets because their names begin with a digit, which SQL does not
    // take as a plain name.
    for (const char* table : {"v2014Company", "v2014Person", "v2014StateID", "v2014FormAlign", "v2014ControlID", "v2014Recipient", "Person",
                              "Company", "Recipient", "RecipientTemp", "[1094B]", "[1094C]", "[1095B]", "[1095B2]", "[1095C]",
                              "[1095C2]", "StateID", "TxtPayer", "TxtPayee", "TxtStateID", "TempPayer", "TempPayee", "TempPayerErr",
                              "TempPayeeErr", "PayeeCntErr", "ErrorCount"})
        steps.Run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    return steps.ok();
}

namespace {

using prior_year::Carry;
using prior_year::CopyStatement;

// Last year's companies staged with every column the staging table shares with last year's, last
// year's number kept as Comp_Num; their new numbers are given after. All companies: those with a
// TIN; one company: the one picked, whatever it holds.
Carry CompanyStage(bool single)
{
    Carry c{QStringLiteral("W2014Company"), QStringLiteral("v2014Company")};
    c.set = {{QStringLiteral("Comp_Num"), QStringLiteral("[W2014Company].[CompanyID]")}};
    // The condition holds one placeholder, so the caller must pass last year's company number
    // along. The new number is set to 0 for now; ProcessW2014Data gives the real one.
    if (single) {
        c.set.append({QStringLiteral("CompanyID"), QStringLiteral("0")});
        c.where = QStringLiteral("CompanyID = ?");
    } else {
        // Left out of the copy so that last year's number does not pass for this year's;
        // ProcessW2014Data fills it in before the rows go on.
        c.unwritten << QStringLiteral("CompanyID");
        c.where = prior_year::Passes(prior_year::CompanyFilters());
    }
    return c;
}

// Last year's employees (of the one company) that pass the filters, in last year's order, which
// gives their new numbers; last year's numbers kept as CompNum and OldPersID.
Carry PersonStage(bool single)
{
    Carry c{QStringLiteral("W2014Person"), QStringLiteral("v2014Person")};
    c.set = {{QStringLiteral("CompNum"), QStringLiteral("[W2014Person].[CompanyID]")},
             {QStringLiteral("OldPersID"), QStringLiteral("[W2014Person].[PersID]")}};
    // Both are given later: the company's number through CompNum, the employee's by counting
    // within the company.
    c.unwritten << QStringLiteral("COMPANYID") << QStringLiteral("PERSID");
    // The placeholder is there only for one company, so the parameters must be passed in that case
    // and left out in the other.
    c.where = (single ? QStringLiteral("CompanyID = ? AND ") : QString()) + prior_year::Passes(prior_year::EmployeeFilters());
    // The order of the copy becomes the order of the rowids, and ProcessW2014Data numbers by
    // rowid.
    c.order = QStringLiteral("CompanyID, PersID");
    return c;
}

// Has no condition on the company, so an import of one company also stages each payee that passes
// the filters. Whether they go on to this year's table is decided by mRecipientsExist.
Carry PayeeStage()
{
    Carry payees{QStringLiteral("W2014Recipient"), QStringLiteral("v2014Recipient")};
    payees.where = prior_year::Passes(prior_year::PayeeFilters());
    return payees;
}

Carry AccountStage() { return {QStringLiteral("W2014EfileAccount"), QStringLiteral("v2014EfileAccount")}; }

// Whose a record of last year's is, in the words of a refusal.
const QString kCompanyWhose = QStringLiteral("'The company ' || IFNULL(NAME, '') || ' (' || IFNULL(COMP_ID, '') || ')'");
// Joining a null to a text gives null in SQL, so one missing part would blank the whole phrase
// without IFNULL. TRIM takes off the blank left by a missing name: no first name and "Lee" give
// "Lee", not " Lee".
const QString kPersonWhose =
    QStringLiteral("'The employee ' || TRIM(IFNULL(FNAME, '') || ' ' || IFNULL(LNAME, '')) || ' (' || IFNULL(SSN, '') || ')'");
const QString kPayeeWhose =
    QStringLiteral("'The payee ' || TRIM(IFNULL(FirstName, '') || ' ' || IFNULL(LastName, '')) || ' (' || IFNULL(SSN, '') || ')'");
// The doubled apostrophe is how an SQL text holds a single one.
const QString kAccountWhose = QStringLiteral("'Last year''s e-file account'");

// Runs the statement a builder makes; a builder that cannot read a table's columns fails the step.
void RunBuilt(Steps& steps, const std::function<QString()>& build, const std::vector<db::Value>& params = {})
{
    // The builder reads the tables' columns, so it is not even called once a step has failed;
    // otherwise its own error could take the place of the first.
    if (!steps.ok())
        return;
    QString sql;
    try {
        sql = build();
    } catch (const db::Error& e) {
        steps.Fail(QStringLiteral("Read the columns of the roll-over's tables: ") + e.text());
        return;
    }
    steps.Run(sql, params);
}

// A value of last year's that this year's column cannot take stops the roll-over before anything
// is staged: each is named with its record and column, and nothing is changed.
void RefuseTooLong(Steps& steps, const Carry& carry, const QString& like, const QString& whose, const std::vector<db::Value>& params = {})
{
    if (!steps.ok())
        return;
    try {
        const std::vector<prior_year::TooLong> found = prior_year::TooLongValues(*Db(), carry, like, whose, params);
        if (!found.empty())
            steps.Fail(prior_year::TooLongText(found));
    } catch (const db::Error& e) {
        steps.Fail(QStringLiteral("Read the lengths of last year's values: ") + e.text());
    }
}

// Stages the rows a carry picks, once every value of theirs fits this year's columns.
void Stage(Steps& steps, const Carry& carry, const QString& like, const QString& whose, const std::vector<db::Value>& params = {})
{
    // Must come before the copy: a value found too long fails the steps, and the copy below is
    // then passed over. Both get the same parameters because both use the carry's condition.
    // Companies staged before an employee is refused are taken back by the caller's rollback.
    RefuseTooLong(steps, carry, like, whose, params);
    RunBuilt(steps, [&] { return CopyStatement(*Db(), carry); }, params);
}

// The part both kinds of import share. It goes on with the caller's Steps, so after an earlier
// failure nothing is staged and only the captions change.
bool StageAccountsAndRecipients(frmImport& screen, Steps& steps)
{
    screen.lblMessage->SetCaption(QStringLiteral("Collecting Efile Account data..."));
    screen.lblMessage->Refresh();
    Stage(steps, AccountStage(), QStringLiteral("EfileAccount"), kAccountWhose);
    ui::DoEvents();
    screen.lblMessage->SetCaption(QStringLiteral("Collecting Employee data..."));
    screen.lblMessage->Refresh();
    Stage(steps, PayeeStage(), QStringLiteral("Recipient"), kPayeeWhose);
    ui::DoEvents();
    return steps.ok();
}

} // namespace

// The staging tables take every column this year's tables have, a column added later among them.
bool frmImport::PrepareStaging(QString& error)
{
    // Has to run before the first copy, because the copy carries the columns that source and
    // staging table share; a column missing from the staging table would be dropped without a
    // word.
    Steps steps(error);
    try {
        for (const auto& [table, staging] : {std::pair{"COMPANY", "v2014Company"}, std::pair{"PERSON", "v2014Person"},
                                             std::pair{"Recipient", "v2014Recipient"}, std::pair{"EfileAccount", "v2014EfileAccount"}})
            prior_year::CarryColumnsOf(*Db(), QLatin1String(table), QLatin1String(staging));
    } catch (const db::Error& e) {
        steps.Fail(QStringLiteral("Prepare the staging tables: ") + e.text());
    }
    return steps.ok();
}

// Stages the whole file. One Steps object runs through all four tables, so a failure at the
// companies keeps the employees, accounts and payees from being staged.
bool frmImport::ImportW2014Data(QString& error)
{
    Steps steps(error);
    ShowMessage(QStringLiteral("Collecting companies' data..."));
    Stage(steps, CompanyStage(false), QStringLiteral("COMPANY"), kCompanyWhose);
    ui::DoEvents();
    ShowMessage(QStringLiteral("Collecting employees' data..."));
    Stage(steps, PersonStage(false), QStringLiteral("PERSON"), kPersonWhose);
    ui::DoEvents();
    return StageAccountsAndRecipients(*this, steps);
}

bool frmImport::ImportW2014DataSingleComp(QString& error)
{
    Steps steps(error);
    // Last year's number of the company, as lstCompany_Click left it. It fills the placeholder in
    // both the company's and the employees' condition.
    const db::Value company(static_cast<long long>(Val(txtCompID->Text())));
    ShowMessage(QStringLiteral("Collecting companies' data..."));
    Stage(steps, CompanyStage(true), QStringLiteral("COMPANY"), kCompanyWhose, {company});
    ui::DoEvents();
    ShowMessage(QStringLiteral("Collecting employees' data..."));
    Stage(steps, PersonStage(true), QStringLiteral("PERSON"), kPersonWhose, {company});
    ui::DoEvents();
    StageAccountsAndRecipients(*this, steps);
    ShowMessage(QString());
    return steps.ok();
}

// Makes the staged rows ready for this year's tables, in an order that matters: companies are
// numbered first, employees then take their company's new number and are counted within it, and
// the values are laid out last, so that a refused one can be listed under this year's number.
bool frmImport::ProcessW2014Data(QString& error)
{
    Steps steps(error);
    SetMousePointer(ui::vbArrowHourglass);
    ShowMessage(QStringLiteral("Process companies' data..."));
    EmptyNulls(steps, QStringLiteral("v2014COMPANY"),
               {"OFFICECODE", "COMP_ID", "E_SSN", "Name", "Name2", "Address1", "Address2", "City", "PROVINCE", "POSTALCODE", "COUNTRYCODE",
                "COUNTRYNAME", "CONTACTNAME", "TELEPHONE", "FAX", "EMAIL", "TYPE", "KIND"});
    ui::DoEvents();
    Trim(steps, QStringLiteral("v2014COMPANY"), {"Name", "Name2", "Address1", "Address2", "City", "CONTACTNAME"});
    ui::DoEvents();
    // New company numbers: 1, 2, 3 for all companies; after the highest present one for one.
    if (steps.ok()) {
        try {
            long long next = optSingleCompany->Value()
                                 ? Db()->Scalar(QStringLiteral("SELECT IFNULL(MAX(CompanyID), 0) FROM COMPANY")).toLongLong() + 1
                                 : 1;
            // The rowid follows the order in which the companies were staged, so the same file
            // gives the same numbers each time.
            auto rs = Db()->OpenRecordset(QStringLiteral("SELECT rowid FROM v2014COMPANY ORDER BY rowid"), db::dbOpenSnapshot);
            for (; !rs->Eof() && steps.ok(); rs->MoveNext())
                steps.Run(QStringLiteral("UPDATE v2014COMPANY SET CompanyID = ? WHERE rowid = ?"), {next++, rs->Fields(0).value()});
        } catch (const db::Error& e) {
            steps.Fail(QStringLiteral("Number the companies: ") + e.text());
        }
    }
    ShowMessage(QStringLiteral("Process employees' data..."));
    EmptyNulls(steps, QStringLiteral("v2014Person"),
               {"LName", "MNAME", "FName", "Name2", "Address1", "Address2", "City", "State", "Zip", "PROVINCE", "POSTALCODE", "COUNTRYCODE",
                "COUNTRYNAME", "ControlID", "NameList"});
    ui::DoEvents();
    // The first and last names are trimmed by the name reader with the other values (LayOutStagedValues),
    // which names a name that holds nothing printed instead of emptying it unseen.
    Trim(steps, QStringLiteral("v2014Person"), {"Name2", "Address1", "Address2", "City"});
    ui::DoEvents();
    // A company that was 7 last year and is 1 now is found by Comp_Num 7, and its employees get 1.
    // The EXISTS leaves employees without a staged company untouched, where the subquery alone
    // would write null; RollForwardW2014Data leaves those behind.
    steps.Run(QStringLiteral("UPDATE v2014Person SET COMPANYID = (SELECT c.CompanyID FROM v2014COMPANY c WHERE c.Comp_Num = v2014Person.CompNum "
                             "LIMIT 1) WHERE EXISTS (SELECT 1 FROM v2014COMPANY c WHERE c.Comp_Num = v2014Person.CompNum)"));
    ui::DoEvents();
    ShowMessage(QStringLiteral("Create employees' index.... Please wait."));
    if (steps.ok()) {
        try {
            auto companies = Db()->OpenRecordset(QStringLiteral("SELECT DISTINCT CompanyID FROM v2014Person"), db::dbOpenSnapshot);
            for (; !companies->Eof() && steps.ok(); companies->MoveNext()) {
                const db::Value company = companies->Fields(0).value();
                txtCompanyID->SetText(company.isNull() ? QStringLiteral("0") : company.toString());
                // IS also matches null, where = would find no row, so employees without a company
                // are numbered as a group of their own.
                auto people = Db()->OpenRecordset(QStringLiteral("SELECT rowid FROM v2014Person WHERE COMPANYID IS ? ORDER BY rowid"), {company},
                                                  db::dbOpenSnapshot);
                // Starts again for each company: three employees of company 1 become 1, 2 and 3,
                // and the first of company 2 is 1 again. An employee is therefore identified by
                // both numbers together.
                long long persId = 1;
                for (; !people->Eof() && steps.ok(); people->MoveNext())
                    steps.Run(QStringLiteral("UPDATE v2014Person SET PERSID = ? WHERE rowid = ?"), {persId++, people->Fields(0).value()});
            }
        } catch (const db::Error& e) {
            steps.Fail(QStringLiteral("Number the employees: ") + e.text());
        }
    }
    // Last year's states, ZIP codes, telephone numbers and names as this year's readers take them.
    refused_.clear();
    if (steps.ok()) {
        try {
            refused_ = prior_year::LayOutStagedValues(*Db());
        } catch (const db::Error& e) {
            steps.Fail(QStringLiteral("Read the values by this year's rules: ") + e.text());
        }
    }
    // Reached after a failure as well, because the steps are passed over and not returned from;
    // the pointer is so restored either way.
    SetMousePointer(ui::vbDefault);
    ShowMessage(QString());
    return steps.ok();
}

// Copies the staged rows into this year's tables and fills in what a row must not lack. It relies
// on ProcessW2014Data having given the numbers, and on the caller's transaction to undo a copy
// that stops halfway.
bool frmImport::RollForwardW2014Data(QString& error)
{
    Steps steps(error);
    SetMousePointer(ui::vbArrowHourglass);
    ShowMessage(QStringLiteral("Roll forward companies' data..."));
    RunBuilt(steps, [] { return CopyStatement(*Db(), {QStringLiteral("v2014COMPANY"), QStringLiteral("COMPANY")}); });
    ui::DoEvents();
    ShowMessage(QStringLiteral("Roll forward employees' data..."));
    // Employees of a company that was not staged (no TIN) have no company to go to; they are
    // listed as left behind. A new year starts without forms: the form marks take their default.
    RunBuilt(steps, [] {
        Carry people{QStringLiteral("v2014PERSON"), QStringLiteral("PERSON")};
        people.unwritten << QStringLiteral("1095B") << QStringLiteral("1095C");
        people.where = QStringLiteral("COMPANYID IN (SELECT CompanyID FROM v2014COMPANY)");
        return CopyStatement(*Db(), people);
    });
    ui::DoEvents();
    // Nulls become blank first, so the next statement can turn both a null and a blank office code
    // into '0001'. Both statements cover the whole table, companies that were there before
    // included.
    steps.Run(QStringLiteral("UPDATE COMPANY SET OFFICECODE = '' WHERE OFFICECODE IS NULL"));
    steps.Run(QStringLiteral("UPDATE COMPANY SET OFFICECODE = '0001' WHERE OFFICECODE = ''"));
    EmptyNulls(steps, QStringLiteral("COMPANY"), {"PROVINCE", "POSTALCODE", "COUNTRYCODE", "COUNTRYNAME", "TYPE", "KIND"});
    ui::DoEvents();
    EmptyNulls(steps, QStringLiteral("PERSON"), {"PROVINCE", "POSTALCODE", "COUNTRYCODE", "COUNTRYNAME"});
    ui::DoEvents();
    // The e-file account is the user's own setting, not last year's company data: an account this
    // year holds stays as it is, whatever it holds; last year's is taken only where this year has none.
    if (steps.ok()) {
        try {
            // Read inside the transaction, just before the copy, so last year's account cannot be
            // added beside one this year already has.
            if (Db()->Scalar(QStringLiteral("SELECT COUNT(*) FROM EfileAccount")).toLongLong() == 0) {
                RunBuilt(steps, [] { return CopyStatement(*Db(), {QStringLiteral("v2014EfileAccount"), QStringLiteral("EfileAccount")}); });
                steps.Run(QStringLiteral("UPDATE EfileAccount SET PRODUCTNAME = 'ACA' WHERE PRODUCTKEY <> ''"));
            }
        } catch (const db::Error& e) {
            steps.Fail(QStringLiteral("Roll forward the e-file account: ") + e.text());
        }
    }
    ui::DoEvents();
    steps.Run(QStringLiteral("UPDATE PERSON SET SUFFIX = '' WHERE SUFFIX IS NULL"));
    steps.Run(QStringLiteral("UPDATE PERSON SET ControlID = '' WHERE ControlID IS NULL"));
    ui::DoEvents();
    // Payees are copied only into an empty table. For all companies the table has just been
    // cleared and the mark is false; for one company cmdImport_Click has counted the rows, so a
    // second company does not bring the same payees again.
    if (!mRecipientsExist) {
        RunBuilt(steps, [] { return CopyStatement(*Db(), {QStringLiteral("v2014Recipient"), QStringLiteral("Recipient")}); });
        EmptyNulls(steps, QStringLiteral("Recipient"),
                   {"FirstName", "Initial", "LastName", "Suffix", "NameLine2", "AddressType", "Address1", "Address2", "City", "State", "Zip",
                    "EMail", "ControlID"});
    }
    ui::DoEvents();
    ShowMessage(QString());
    SetMousePointer(ui::vbDefault);
    return steps.ok();
}

// Every prior-year company at once: this year's companies, employees and forms are replaced, in one
// unit of work, so that a failure leaves the database as it was.
bool frmImport::ImportAllCompanies()
{
    ShowMessage(QStringLiteral("Import 2014 Data..."));
    QString error;
    {
        // The block ends the transaction's life before the links are dropped and the result is
        // shown.
        db::Transaction work(Db());
        // Each step runs only if those before it succeeded, and the first failure's reason stays
        // in error. The staging tables get their columns first, then this year's data and the
        // staging are emptied, and only then are last year's rows read in.
        bool ok = PrepareStaging(error) && ClearCompany_and_Employees(error) && ClearW2014Staging(error) && ImportW2014Data(error);
        ui::DoEvents();
        ok = ok && ProcessW2014Data(error) && FindLeftBehind(error);
        ui::DoEvents();
        ok = ok && RollForwardW2014Data(error);
        ui::DoEvents();
        // The clearing comes before the listing because it also empties the error lists; the other
        // way round the findings would be wiped out again.
        ok = ok && ClearW2014Staging(error) && ListFindings(error);
        if (ok && !work.Commit()) {
            ok = false;
            error = work.Error();
        }
        // A refused commit ends here too. The rollback comes before the message box, so the
        // database is already as it was when the user reads that nothing was changed.
        if (!ok) {
            work.Rollback();
            SetMousePointer(ui::vbDefault);
            ShowMessage(QString());
            ui::MsgBox(QStringLiteral("The prior year data could not be imported (") + error + QStringLiteral("). Nothing was changed."),
                       ui::vbOKOnly + ui::vbCritical, kTitle);
            return false;
        }
    }
    // Clears openedPath_ but not the path box, whose text is still needed for the status below.
    DeleteW2014Data();
    ShowMessage(QStringLiteral("Prior year data has been imported."));
    ui::DoEvents();
    gDatabase().Run(QStringLiteral("UPDATE PriorVersionLocation SET DirectoryName = ?, Status = 'Imported' WHERE SoftwareName = 'ACA for 2014'"),
                    {txtPath->Text()}, QStringLiteral("Update Status"));
    ui::DoEvents();
    ShowCompletionPanel();
    ShowResult();
    return true;
}

// The completion panel says what was brought over and what was not; its OK answers Enter and Esc.
void frmImport::ShowCompletionPanel()
{
    const QString header = prior_year::ResultHeader(left_, refused_);
    // A heading that names what was left or refused is longer: it takes a smaller size to fit.
    lblHeader->SetFontSize(header.size() > kLongHeader ? 9.75 : 14.25);
    lblHeader->SetCaption(header);
    // Counts the left-behind records of one kind; the payees among them do not enter the two
    // totals.
    const auto leftOf = [this](prior_year::LeftBehind::Kind kind) {
        return static_cast<long long>(
            std::count_if(left_.begin(), left_.end(), [kind](const prior_year::LeftBehind& l) { return l.kind == kind; }));
    };
    lblTotalPayers->SetCaption(prior_year::TotalText(companiesBroughtOver_, leftOf(prior_year::LeftBehind::Kind::Company)));
    lblTotalPayees->SetCaption(prior_year::TotalText(employeesBroughtOver_, leftOf(prior_year::LeftBehind::Kind::Employee)));
    picImport[0]->SetVisible(false);
    picImport[1]->SetVisible(true);
    // The result panel ends with its button at 2805 (2400 + 405), so the form is made lower to fit
    // it.
    SetHeight(3700);
    cmdDone->SetDefault(true);
    cmdDone->SetCancel(true);
    cmdDone->SetFocus();
}

// What the filters left behind, read before the staging tables are cleared, and how many companies
// and employees come over.
bool frmImport::FindLeftBehind(QString& error)
{
    Steps steps(error);
    left_.clear();
    try {
        prior_year::RollOverScope scope;
        // 0 stands for the whole file; for a single company it is last year's number, the same one
        // the staging was limited to.
        scope.company = optSingleCompany->Value() ? static_cast<long long>(Val(txtCompID->Text())) : 0;
        // Payees are looked at only when they are being brought over; if this year has its own,
        // none of last year's counts as left behind.
        scope.payees = !mRecipientsExist;
        left_ = prior_year::FindLeftBehind(*Db(), scope);
        companiesBroughtOver_ = Db()->Scalar(QStringLiteral("SELECT COUNT(*) FROM v2014COMPANY")).toLongLong();
        // The same condition as the copy of the employees, so the total shown equals the rows that
        // reach this year's table.
        employeesBroughtOver_ =
            Db()->Scalar(QStringLiteral("SELECT COUNT(*) FROM v2014Person WHERE COMPANYID IN (SELECT CompanyID FROM v2014COMPANY)")).toLongLong();
    } catch (const db::Error& e) {
        steps.Fail(QStringLiteral("Name the records left behind: ") + e.text());
    }
    return steps.ok();
}

// After the staging tables (the error lists among them) are cleared: the records left behind and
// the values brought over empty or kept go on the error list, in the same unit of work.
bool frmImport::ListFindings(QString& error)
{
    Steps steps(error);
    try {
        prior_year::ListFindings(*Db(), left_, refused_);
    } catch (const db::Error& e) {
        steps.Fail(QStringLiteral("List what was not brought over: ") + e.text());
    }
    return steps.ok();
}

// An empty message means there is nothing to tell beyond the success already shown, and no box
// appears.
void frmImport::ShowResult()
{
    const QString message = prior_year::ResultMessage(left_, refused_);
    if (!message.isEmpty())
        ui::MsgBox(message, ui::vbOKOnly + ui::vbExclamation, kTitle);
}

// Adds the picked company to this year's data, then lists the rest again so that another can be
// picked. Unlike the import of all companies it clears none of this year's tables, and it keeps
// the file linked because the new list is read from it.
bool frmImport::ImportSingleCompany()
{
    const int index = lstCompany->ListIndex();
    if (txtCompID->Text().isEmpty() || index < 0 || lstCompany->List(index).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select a company from the list to import."), ui::vbOKOnly + ui::vbInformation, kTitle);
        return false;
    }
    // The name part of the entry: its TIN, company number and location code cut away.
    QString payer = lstCompany->List(index).trimmed().mid(txtCompanyTaxID->Text().size()).trimmed();
    payer = payer.left(payer.size() - 10).trimmed();
    payer = payer.left(payer.size() - 6).trimmed();

    QString error;
    {
        db::Transaction work(Db());
        bool ok = PrepareStaging(error) && ClearW2014Staging(error) && ImportW2014DataSingleComp(error);
        ui::DoEvents();
        ok = ok && ProcessW2014Data(error) && FindLeftBehind(error);
        ui::DoEvents();
        ok = ok && RollForwardW2014Data(error);
        ui::DoEvents();
        ok = ok && ClearW2014Staging(error) && ListFindings(error);
        if (ok && !work.Commit()) {
            ok = false;
            error = work.Error();
        }
        if (!ok) {
            work.Rollback();
            SetMousePointer(ui::vbDefault);
            ShowMessage(QString());
            ui::MsgBox(QStringLiteral("The company could not be imported (") + error + QStringLiteral("). Nothing was changed."),
                       ui::vbOKOnly + ui::vbCritical, kTitle);
            return false;
        }
    }
    ui::DoEvents();
    ClearCompanyLists();
    ui::DoEvents();
    ui::MsgBox(QStringLiteral("Payer: ") + payer + QStringLiteral(" has been imported."), ui::vbOKOnly + ui::vbInformation, kTitle);
    ShowResult();
    ShowMessage(QString());
    gDatabase().Run(QStringLiteral("UPDATE PriorVersionLocation SET DirectoryName = ?, Status = 'Imported' WHERE SoftwareName = 'ACA for 2014'"),
                    {txtPath->Text()}, QStringLiteral("Update Status"));
    ui::DoEvents();
    // The imported company is now found present and drops out of the list. When it was the last
    // one, ListW2014Companies says that everything has been imported.
    CollectW2014Companies();
    ui::DoEvents();
    ListW2014Companies();
    ui::DoEvents();
    ShowMessage(QStringLiteral("Total Companies:  ") + QString::number(lstCompany->ListCount()));
    return true;
}

void frmImport::cmdImport_Click()
{
    // A path typed since the last file was opened is opened first; the user then sees its companies.
    if (openedPath_.isEmpty() || txtPath->Text() != openedPath_) {
        OpenTypedPath();
        return;
    }
    // Drops the mark Form_Activate may have set: an import of all companies clears the payees
    // first, so last year's can be copied.
    mRecipientsExist = false;
    mImportDone = false;
    if (optAllCompanies->Value()) {
        mImportDone = ImportAllCompanies();
        return;
    }
    if (!optSingleCompany->Value())
        return;   // nothing chosen: nothing imported
    // Counted at the time of the import, as an earlier single import on this screen may have
    // brought the payees over.
    mRecipientsExist = CountOf(QStringLiteral("SELECT COUNT(*) FROM Recipient")) > 0;
    mImportDone = ImportSingleCompany();
}

// The common way out of the screen: lets the file go, records how it ended when asked to, closes
// the form, and then goes on with the password check and the offer to roll over.
void frmImport::EndScreen(bool writeStatus)
{
    DeleteW2014Data();
    // A finished import has already stored its status. The test on 'Imported' in the statement
    // guards that status too when mImportDone is false again, as after one company was imported
    // and the next one failed.
    if (writeStatus && !mImportDone) {
        gDatabase().Execute(QStringLiteral("UPDATE PriorVersionLocation SET Status = 'Not Now' WHERE SoftwareName = 'ACA for 2014' "
                                           "AND Status <> 'Imported';"),
                            QStringLiteral("Update Status"));
        if (cmdBrowse->Visible())
            gDatabase().Execute(QStringLiteral("UPDATE PriorVersionLocation SET Status = 'Not Found' WHERE SoftwareName = 'NoName';"),
                                QStringLiteral("Update Status"));
    }
    if (writeStatus)
        ui::Pause(300);
    Unload();
    RunEntry(entryScreens().checkEfilePasswordStrength);
    ui::DoEvents();
    OfferPriorYearRollOver();
}

// Close may come with nothing imported, so it records the status; it also answers Esc on the first
// panel.
void frmImport::cmdClose_Click() { EndScreen(true); }

// OK is on the result panel, which is shown only after an import has stored its own status, so
// none is written here.
void frmImport::cmdDone_Click() { EndScreen(false); }
