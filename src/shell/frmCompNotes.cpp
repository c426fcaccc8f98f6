/*
 * Shows the note kept for one company and writes it back. The hidden box txtCompanyID carries the
 * company's number and must hold a whole number before the window is activated, since both loading
 * and saving take their key from it. Activation reads the note into txtNotes, and Save replaces
 * the stored row with the text shown. Quote characters are converted by a pair of routines, one on
 * saving and the other on loading, so the two must stay matched.
 */
#include "shell/frmCompNotes.h"
#include "shell/Globals.h"
#include "companies/frmCompany.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"

frmCompNotes* frmCompNotesForm() { return ui::Forms::Get<frmCompNotes>(); }

frmCompNotes::frmCompNotes() : ui::Form(QStringLiteral("frmCompNotes"))
{
    SetCaption(QStringLiteral("Notes"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(6000, 4320);
    txtNotes = new ui::TextBox(this, QStringLiteral("txtNotes"), true);
    txtNotes->Move(120, 120, 5760, 3480);
    txtNotes->SetFont(QFont(QStringLiteral("Arial"), 9));
    txtCompanyID = new ui::TextBox(this, QStringLiteral("txtCompanyID"));
    txtCompanyID->Move(120, 3780, 1000, 315);
    txtCompanyID->SetVisible(false);
    cmdSave = new ui::CommandButton(this, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    cmdSave->Move(3240, 3780, 1215, 375);
    cmdClose = new ui::CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    cmdClose->Move(4665, 3780, 1215, 375);
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    cmdSave->OnClick = [this] { cmdSave_Click(); };
    cmdClose->OnClick = [this] { Unload(); };
}

void frmCompNotes::Form_Load() { CenterInMainWindow(*this); }

// Judges by the company name on the company form, not by txtCompanyID. On false this window has
// already been unloaded, so a caller must return at once.
bool frmCompNotes::CompanyChosen()
{
    if (!frmCompanyForm()->txtCoName->Text().trimmed().isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("Please select a company first."), ui::vbOKOnly, QString::fromLatin1(kAppTitle));
    Unload();
    return false;
}

void frmCompNotes::Form_Activate()
{
    if (!CompanyChosen())
        return;
    ui::DoEvents();
    // Events handled by DoEvents can close this window or clear the company, so both are checked
    // again before the controls are used.
    if (IsUnloaded() || !CompanyChosen())
        return;
    bool ok = false;
    const long long id = txtCompanyID->Text().trimmed().toLongLong(&ok);
    // Empty or non-numeric text ends the load quietly, leaving the note box as it is.
    if (!ok)
        return;
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, QStringLiteral("SELECT Notes FROM CompanyNotes  WHERE CompanyID = ?"), {db::Value(id)}))
        return;
    // Only the first row is read; without a row the box keeps its text.
    if (!rs->Eof())
        txtNotes->SetText(QuoteToApostrophe(rs->Fields(0).toString()));
    gDatabase().CloseSnap(rs);
}

void frmCompNotes::cmdSave_Click()
{
    gQuote = QStringLiteral("'");
    if (!gDatabase().CanChange())
        return;
    bool ok = false;
    const long long id = txtCompanyID->Text().trimmed().toLongLong(&ok);
    // Stays null when the database is closed, which becomes a message below instead of a call
    // through a bad handle.
    db::Database* h = gDatabase().IsOpen() ? gDatabase().GetDBHandle() : nullptr;
    // The old note goes only together with the new one: both statements or neither.
    QString failure;
    if (!ok)
        failure = QStringLiteral("No company is chosen for this note.");
    else if (!h)
        failure = QStringLiteral("The database is not open.");
    else {
        try {
            db::Transaction work(h);
            // Deleting first lets one path serve both a company with a note and one without:
            // either way a single new row remains. An error in the insert skips Commit, on which
            // keeping the old note depends.
            h->Execute(QStringLiteral("DELETE FROM CompanyNotes  WHERE CompanyID = ?"), {db::Value(id)});
            h->Execute(QStringLiteral("INSERT INTO CompanyNotes (CompanyID, Notes) VALUES (?, ?)"),
                       {db::Value(id), db::Value(ApostropheToQuote(txtNotes->Text()))});
            // A failed commit is reported by return value, so it is turned into an exception to
            // share the logging and message of the failed statements.
            if (!work.Commit())
                throw db::Error(db::errInvalidOperation, work.Error());
        } catch (const db::Error& e) {
            WriteErrorLog(false, QStringLiteral("Create Notes: %1 %2").arg(e.number()).arg(e.text()));
            failure = QStringLiteral("The note could not be saved: ") + e.text();
        }
    }
    // A successful save shows nothing and leaves the window open.
    if (!failure.isEmpty())
        ui::MsgBox(failure + QStringLiteral("\r\n") + QStringLiteral("The note stored before is kept."), ui::vbCritical,
                   QString::fromLatin1(kAppTitle));
}
