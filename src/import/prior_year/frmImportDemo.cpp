/*
 * Replaces this database's companies, people, forms and related rows with those of a testing
 * database the user picks. Browse puts the path in the text box, and Process reads it from there,
 * so the box is the only state passed between the two. Process has the file checked, drops old
 * links, links the ten tables, empties and refills this database's tables in one transaction, then
 * drops the links again. The order matters: the links must exist before the copy, and nothing is
 * deleted until they all do.
 */
#include "import/prior_year/frmImportDemo.h"
#include "data/DatabaseFile.h"
#include "app/MainWindowParts.h"
#include "data/DBObj.h"
#include "data/LinkedTables.h"
#include "data/Services.h"
#include "import/prior_year/RollOverCopy.h"
#include <QFileInfo>
#include <cmath>

namespace {

// The name the testing file is attached under; creating and dropping the links must both use it.
const QString kAlias = QStringLiteral("qmb");

// The ten tables, in the order they are linked and copied; the program's name of each.
struct DemoTable {
    // source is the table's name in the testing file and also forms the link's name; target is the
    // table here that receives the rows.
    const char* source;
    const char* target;
};
// ImportDemoFiles copies this list by position, 0 to 5 and then 6 to 9, so a table added or moved
// here needs those bounds changed too. A new table also belongs in kEmptied, or its old rows stay
// beside the copied ones.
const DemoTable kTables[] = {{"Company", "COMPANY"},     {"Person", "PERSON"},   {"Recipient", "Recipient"}, {"StateID", "StateID"},
                             {"ControlID", "ControlID"}, {"FormAlignment", "FormAlignment"}, {"1095B", "1095B"},
                             {"1095C", "1095C"},         {"1094B", "1094B"},     {"1094C", "1094C"}};
// Emptied in this order; the continuation pages and e-file status rows go too, since the forms and
// companies they belong to are replaced.
const char* const kEmptied[] = {"Recipient", "Person",  "Company",   "[1095B]",       "[1095B2]", "[1095C]", "[1095C2]",
                                "[1094B]",   "[1094C]", "StateID", "ControlID", "FormAlignment", "EfileLog"};

// The prefix keeps a link apart from this database's own table of the same name: Company is linked
// as QMBCompany.
QString LinkName(const DemoTable& t) { return QStringLiteral("QMB") + QLatin1String(t.source); }

// Built from kTables, so the links dropped are the same set that cmdProcess_Click creates.
QStringList LinkNames()
{
    QStringList names;
    for (const DemoTable& t : kTables)
        names << LinkName(t);
    return names;
}

// Rounds to a whole twip and stops at 0, so a small main window can't push the form off the top or
// left edge. A window 5000 high and a form 1400 high give 1800 - 2000 = -200, which becomes 0.
int Placed(double twips) { return std::max(0, static_cast<int>(std::nearbyint(twips))); }

} // namespace

frmImportDemo* frmImportDemoForm() { return ui::Forms::Get<frmImportDemo>(); }

frmImportDemo::frmImportDemo() : ui::Form(QStringLiteral("frmImportDemo"))
{
    SetCaption(QStringLiteral("Import Testing Data"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(7320, 960);
    cmdOpen = new ui::CommandButton(this, QStringLiteral("cmdOpen"), QStringLiteral("&Browse"));
    cmdOpen->Move(60, 60, 1035, 345);
    txtPath = new ui::TextBox(this, QStringLiteral("txtPath"));
    txtPath->Move(1155, 75, 6105, 315);
    lblMessage = new ui::Label(this, QStringLiteral("lblMessage"), QStringLiteral("Click BROWSE to locate current year testing data "));
    lblMessage->Move(60, 540, 4920, 255);
    lblMessage->SetForeColor(QColor(0, 0, 0xFF));
    lblMessage->SetFontSize(8.25);
    cmdProcess = new ui::CommandButton(this, QStringLiteral("cmdProcess"), QStringLiteral("&Process"));
    cmdProcess->Move(5100, 480, 1035, 375);
    cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    cmdClose->Move(6225, 480, 1035, 375);

    OnLoad = [this] { Form_Load(); };
    cmdOpen->OnClick = [this] { cmdOpen_Click(); };
    cmdProcess->OnClick = [this] { cmdProcess_Click(); };
    cmdClose->OnClick = [this] { cmdClose_Click(); };
}

void frmImportDemo::Form_Load()
{
    // Without a main window the form keeps its default position.
    if (app::MainWindowParts* main = app::MainWindow()) {
        const ui::Form& w = main->Window();
        SetTop(Placed((w.Height() - Height()) / 2.0 - 2000));
        SetLeft(Placed((w.Width() - 6400 - Width()) / 2.0));
    }
}

void frmImportDemo::ShowMessage(const QString& text)
{
    lblMessage->SetCaption(text);
    // Repaints at once, because the import that follows holds the thread and the new text would
    // otherwise not show until it ended.
    lblMessage->Refresh();
}

void frmImportDemo::cmdOpen_Click()
{
    ui::FileDialogOptions options;
    options.title = QStringLiteral("Open Testing Database ");
    options.defaultExt = QStringLiteral(".mdb");
    options.initialDir = AppPath();
    options.filter = QStringLiteral("Access Database (*.mdb) |*.mdb|");
    options.fileMustExist = true;
    const QString path = ui::dialogs().GetOpenFileName(options);
    // A cancelled dialog returns an empty path; the earlier choice and the buttons stay as they
    // were.
    if (path.isEmpty())
        return;
    txtPath->SetText(path);
    ShowMessage(QStringLiteral(" Click PROCESS to continue . . ."));
    // A successful import disables Process, so choosing another file has to enable it again.
    cmdProcess->SetEnabled(true);
    cmdClose->SetCaption(QStringLiteral("&Cancel"));
}

void frmImportDemo::cmdClose_Click()
{
    // The caption is the state: while it reads Cancel, a click only forgets the chosen path and
    // turns the button back to Close. The next click unloads the form. Changing the caption text
    // elsewhere means changing this test.
    if (cmdClose->Caption() == QLatin1String("&Cancel")) {
        txtPath->SetText(QString());
        ShowMessage(QStringLiteral(" Import Testing Data Process is canceled."));
        cmdClose->SetCaption(QStringLiteral("&Close"));
        return;
    }
    Unload();
}

// Runs both before linking, to free the link names left by an interrupted run, and after the
// import. A failure to drop is logged and not passed on, so it doesn't change the import's result.
void frmImportDemo::DeleteDemoTables()
{
    SetMousePointer(ui::vbArrowHourglass);
    ShowMessage(QStringLiteral("Delete temp files..."));
    if (db::Database* db = gDatabase().GetDBHandle()) {
        try {
            data::DropLinks(*db, kAlias, LinkNames());
        } catch (const db::Error& e) {
            LogSkippedFailure(QStringLiteral("Drop testing links"), e);
        }
    }
    SetMousePointer(ui::vbDefault);
}

// Needs the links in place. Returns false with the reason in error, and the transaction is then
// left uncommitted.
bool frmImportDemo::ImportDemoFiles(QString& error)
{
    db::Database* db = gDatabase().GetDBHandle();
    SetMousePointer(ui::vbArrowHourglass);
    db::Transaction work(db);
    bool ok = true;
    // After the first failure the later statements are skipped, so error keeps the message of the
    // one that failed.
    auto run = [&](const QString& sql) {
        if (ok)
            ok = gDatabase().Run(sql, {}, QStringLiteral("Import testing data"), &error);
    };
    // Each table's rows come over whole, by the columns the testing file's table and this one share.
    auto copy = [&](const DemoTable& t) {
        if (!ok)
            return;
        // Building the statement can throw as well as running it; the exception is turned into the
        // same ok and error result, so the caller has one kind of failure to handle.
        try {
            run(prior_year::CopyStatement(*db, {LinkName(t), QLatin1String(t.target)}));
        } catch (const db::Error& e) {
            ok = false;
            error = e.text();
        }
    };
    // All the deletes come before the first copy, so the incoming rows don't meet old ones.
    for (const char* table : kEmptied)
        run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    ShowMessage(QStringLiteral("Collecting companies' and employees' data..."));
    for (int i = 0; i < 6; ++i)
        copy(kTables[i]);
    ShowMessage(QStringLiteral("Collecting tax data..."));
    for (int i = 6; i < 10; ++i)
        copy(kTables[i]);
    // Reached with ok still true only if every delete and copy succeeded; a failed commit is
    // reported like any other failure.
    if (ok && !work.Commit()) {
        ok = false;
        error = work.Error();
    }
    SetMousePointer(ui::vbDefault);
    return ok;
}

// The testing file is linked and checked before anything is emptied; then the ten tables are
// replaced in one unit of work, so that a failure leaves them as they were.
void frmImportDemo::cmdProcess_Click()
{
    // The box can be empty here, since Process is enabled when the form opens and Cancel clears
    // the path without disabling it.
    if (txtPath->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select the testing database to import."), ui::vbOKOnly + ui::vbInformation,
                   QStringLiteral("Testing DB Need"));
        return;
    }
    // Read first by the checker in a process of its own, as every database file the user chooses.
    if (QFileInfo(txtPath->Text()).isFile()) {
        QString detail;
        const QString problem = ReadChosenFileApart(txtPath->Text(), QString::fromLatin1(kDatabasePassword), &detail);
        if (!problem.isEmpty()) {
            // The log gets the checker's detail, while the user sees the shorter problem text.
            WriteErrorLog(false, QStringLiteral("Import of testing data refused ") + txtPath->Text() + QStringLiteral(": ") + detail);
            ShowMessage(QStringLiteral(" Import Testing Data Process is canceled."));
            ui::MsgBox(problem + QStringLiteral(" Nothing was changed."), ui::vbOKOnly + ui::vbCritical, QStringLiteral("Import Testing Data"));
            return;
        }
    }
    ShowMessage(QStringLiteral("Import Testing Data..."));
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return;
    DeleteDemoTables();
    QString error;
    try {
        data::AttachLinkedFile(*db, txtPath->Text(), QString::fromLatin1(kDatabasePassword), kAlias);
        // One failed link ends the loop and leaves the earlier ones in place; the DeleteDemoTables
        // call after the import removes them.
        for (const DemoTable& t : kTables)
            data::CreateLink(*db, kAlias, {LinkName(t), QLatin1String(t.source)}, QFileInfo(txtPath->Text()).fileName());
    } catch (const db::Error& e) {
        if (e.number() == db::errObjectExists)
            ui::MsgBox(QStringLiteral("The table is already linked to the database."), ui::vbOKOnly);
        error = e.text() + (e.detail().isEmpty() ? QString() : QStringLiteral(" (") + e.detail() + QLatin1Char(')'));
    }
    // If linking failed, error is already filled and ImportDemoFiles isn't called, so no table is
    // emptied.
    const bool ok = error.isEmpty() && ImportDemoFiles(error);
    ui::DoEvents();
    // Comes before the result is tested, so the links go whether the import worked or not.
    DeleteDemoTables();
    if (!ok) {
        ShowMessage(QStringLiteral(" Import Testing Data Process is canceled."));
        ui::MsgBox(QStringLiteral("The testing data could not be imported: ") + error + QStringLiteral(". Nothing was changed."),
                   ui::vbOKOnly + ui::vbCritical, QStringLiteral("Import Testing Data"));
        return;
    }
    ShowMessage(QStringLiteral(" Testing data has been imported."));
    SetMousePointer(ui::vbDefault);
    // Stops the same file from being imported twice by a second click; Browse enables the button
    // again.
    cmdProcess->SetEnabled(false);
    cmdClose->SetCaption(QStringLiteral("&Close"));
}
