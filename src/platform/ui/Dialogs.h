// Every modal interaction goes through one service: message boxes, input boxes, file and printer
// dialogs, modal forms and pop-up menus. Production shows Qt dialogs; tests install their own
// implementation (tests/support/ScriptedDialogs.h) with SetDialogs.
//
//   if (ui::MsgBox("Delete this company?", ui::vbYesNo + ui::vbQuestion, "Delete") == ui::vbYes) ...
#pragma once
#include <QString>
#include <QStringList>

namespace ui {

class Form;
class MenuItem;

enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
    // Escape and the close button give the default answer instead of the one that commits to
    // nothing: for a question whose default keeps what the user has (go back to unsaved entries).
    vbEscapeGivesDefault = 0x1000000,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The parts of a MsgBox style value.
inline int ButtonsOf(int style) { return style & 7; }
inline int IconOf(int style) { return style & 0x70; }
inline int DefaultButtonOf(int style) { return (style & 0x300) >> 8; } // 0-based

// A file dialog's settings. The filter is the original's form: "Excel Files (*.xls)|*.xls|All Files (*.*)|*.*".
struct FileDialogOptions {
    QString title;
    QString filter;
    int filterIndex = 1;           // 1-based
    QString fileName;              // default name (may hold a folder)
    QString initialDir;
    QString defaultExt;
    // save: ask before replacing an existing file (or a link) at the chosen name; on No the
    // dialog comes back for another choice. Every save box asks unless a caller says otherwise.
    bool overwritePrompt = true;
    bool fileMustExist = false;    // open: only existing files
    bool pathMustExist = false;
    // open: the files listed with their names and dates whole, the newest first (by the time each
    // was last written, then by the number a name ends in, "-2" before the one without)
    bool newestFirst = false;
};

// What a printer choice offers: the printers the printing system listed (in its order, asked by
// the caller through its own bounded requests: the dialog asks the printing system nothing), the
// one it names as its default (marked in the list), and the one chosen as the dialog opens.
struct PrinterChoice {
    QStringList printers;
    QString defaultPrinter;
    QString proposed;
    QString title;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A box without a title is titled with the application title. Returns vbOK ... vbNo.
    int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
    // A box with its own button captions; returns the 1-based number of the button chosen
    // (0 when closed without a choice).
    int MessageBoxEx(const QString& prompt, const QString& title, const QStringList& buttonCaptions,
                     int icon = 0, int defaultButton = 1);
    // The text entered, or the empty text when cancelled.
    QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
    // The chosen path, or the empty text when cancelled.
    QString GetOpenFileName(const FileDialogOptions& options);
    // A save dialog's path has the default extension when the name was given none.
    QString GetSaveFileName(const FileDialogOptions& options);
    // The chosen printer's name (one of the choice's printers), or the empty text when cancelled.
    QString ChoosePrinter(const PrinterChoice& choice);
    // Shows a loaded form modally; returns when it is hidden or unloaded.
    void ShowModal(Form& form);
    // Pops up a menu of a form; an entry chosen runs its Click before this returns.
    // Pops up a menu at a point of the form (twips from its inner top left); without a point, at
    // the mouse pointer.
    void PopupMenu(Form& form, MenuItem& menu, int xTwips = -1, int yTwips = -1);

protected:
    virtual int DoMsgBox(const QString& prompt, int style, const QString& title) = 0;
    virtual int DoMessageBoxEx(const QString& prompt, const QString& title, const QStringList& captions, int icon, int defaultButton) = 0;
    virtual QString DoInputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    virtual QString DoGetOpenFileName(const FileDialogOptions& options) = 0;
    virtual QString DoGetSaveFileName(const FileDialogOptions& options) = 0;
    virtual QString DoChoosePrinter(const PrinterChoice& choice) = 0;
    virtual void DoShowModal(Form& form) = 0;
    virtual void DoPopupMenu(Form& form, MenuItem& menu, int xTwips, int yTwips) = 0;
};

// The service in use (the Qt dialogs unless another is installed).
Dialogs& dialogs();
// Installs another implementation (not owned); null restores the Qt dialogs. Returns the previous one.
Dialogs* SetDialogs(Dialogs* dialogs);

// Shorthands for the service's calls.
inline int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString())
{
    return dialogs().MsgBox(prompt, style, title);
}
inline QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString())
{
    return dialogs().InputBox(prompt, title, defaultText);
}

} // namespace ui
