// The dialogs service for tests: every box a screen shows is recorded, and answered from a queue
// of expected boxes that the test sets up beforehand. A box nobody expected, or an expected box
// that never came, fails the test.
//
//   testing_support::ScriptedDialogs dialogs;                  // installed until it goes away
//   dialogs.ExpectMsgBox("Save changes?", ui::vbYes);          // exact text, any title
//   dialogs.ExpectMsgBox(Containing("not valid"), ui::vbOK, "Company");   // text part, exact title
//   dialogs.ExpectMsgBox(Containing("delete"), ScriptedDialogs::kEnter);   // answered as Enter does
//   dialogs.ExpectSaveFile(folder.file("backup.mdb"));
//   dialogs.ExpectModal("frmAbout", [](ui::Form& f) { ... });   // runs while the form is shown
//   ... drive the screen ...
//   EXPECT_EQ(dialogs.Shown().back().text, "Saved.");
// Expectations are met in the order they were queued.
#pragma once
#include "platform/ui/Dialogs.h"
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ui {
class Form;
class MenuItem;
}

namespace testing_support {

// How an expected box's text or title is matched: the whole text, or a part of it.
struct TextMatch {
    QString text;
    bool part = false;
    TextMatch(const QString& exact) : text(exact) {}        // NOLINT: plain texts match exactly
    TextMatch(const char* exact) : text(QString::fromUtf8(exact)) {} // NOLINT
    TextMatch(const QString& t, bool isPart) : text(t), part(isPart) {}
    bool Matches(const QString& actual) const { return part ? actual.contains(text) : actual == text; }
    QString Describe() const { return part ? QStringLiteral("containing \"%1\"").arg(text) : QStringLiteral("\"%1\"").arg(text); }
};
inline TextMatch Containing(const QString& part) { return TextMatch(part, true); }

class ScriptedDialogs : public ui::Dialogs {
public:
    // What a box showed.
    struct Box {
        QString kind;        // "MsgBox", "MessageBoxEx", "InputBox", "OpenFile", "SaveFile", "Printer", "Modal", "Popup"
        QString title;
        QString text;        // prompt; for file dialogs the title; for modal forms and pop-ups the name
        int buttons = 0;     // MsgBox: vbOKOnly ... vbRetryCancel
        int icon = 0;        // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
        int defaultButton = 0;
        QStringList captions; // MessageBoxEx; a printer choice: the printers offered
        ui::FileDialogOptions file;
        int answer = 0;      // MsgBox: vbOK ... vbNo given back; MessageBoxEx: the button's number
    };

    // The answer of an expected message box that presses its default button, as Enter does: what
    // the box's style makes the default (MsgBox), or its default button's number (MessageBoxEx).
    static constexpr int kEnter = -1;

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // A message box; answer is vbOK ... vbNo, or kEnter. Without a title any title matches.
    void ExpectMsgBox(const TextMatch& text, int answer = ui::vbOK, const std::optional<TextMatch>& title = std::nullopt);
    // The same box held up while `meanwhile` runs (it may run the event loop, as a box the user
    // has not answered yet does), then answered.
    void HoldMsgBox(const TextMatch& text, std::function<void()> meanwhile, int answer = ui::vbOK,
                    const std::optional<TextMatch>& title = std::nullopt);
    // A box with own captions; answer is the 1-based button number, or kEnter.
    void ExpectMessageBoxEx(const TextMatch& text, int answer, const std::optional<TextMatch>& title = std::nullopt);
    void ExpectInputBox(const TextMatch& prompt, const QString& answer, const std::optional<TextMatch>& title = std::nullopt);
    // File dialogs answer a path (empty: cancelled).
    void ExpectOpenFile(const QString& path);
    void ExpectSaveFile(const QString& path);
    void ExpectPrinter(const QString& printerName);
    // A form shown modally: act runs while it is shown; afterwards the form is closed as the user
    // closing its window would (QueryUnload, Unload) unless act hid or unloaded it.
    void ExpectModal(const QString& formName, std::function<void(ui::Form&)> act = nullptr);
    // A pop-up menu: the entry named choose is chosen (empty: the menu is dismissed).
    void ExpectPopup(const QString& menuName, const QString& choose);

    // Every box shown so far, in order.
    const std::vector<Box>& Shown() const { return shown_; }
    // The texts of the message boxes shown so far.
    QStringList MessageTexts() const;
    // Fails the test for expectations not met yet, and forgets them.
    void VerifyAndClear();
    // Boxes not expected are answered with their default button instead of failing (for tests
    // that only look at Shown()).
    void SetLenient(bool lenient) { lenient_ = lenient; }

protected:
    int DoMsgBox(const QString& prompt, int style, const QString& title) override;
    int DoMessageBoxEx(const QString& prompt, const QString& title, const QStringList& captions, int icon, int defaultButton) override;
    QString DoInputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString DoGetOpenFileName(const ui::FileDialogOptions& options) override;
    QString DoGetSaveFileName(const ui::FileDialogOptions& options) override;
    QString DoChoosePrinter(const ui::PrinterChoice& choice) override;
    void DoShowModal(ui::Form& form) override;
    void DoPopupMenu(ui::Form& form, ui::MenuItem& menu, int xTwips, int yTwips) override;

private:
    struct Expectation {
        QString kind;
        std::optional<TextMatch> text;
        std::optional<TextMatch> title;
        int answer = 0;
        QString answerText;
        std::function<void(ui::Form&)> act;
        std::function<void()> meanwhile;
    };
    // The next expectation when it fits the box; otherwise reports the box and returns null.
    std::optional<Expectation> Take(const Box& box);
    static QString Describe(const Box& box);
    static QString Describe(const Expectation& e);

    std::deque<Expectation> expected_;
    std::vector<Box> shown_;
    ui::Dialogs* previous_ = nullptr;
    bool lenient_ = false;
};

} // namespace testing_support
