/*
 * Answers the program's dialogs from a queue that the test fills. The Expect methods and
 * HoldMsgBox append to it, and each Do method describes its box, passes it to Take and turns the
 * entry it gets back into an answer. Take records the box and compares it with the front entry
 * alone, so the order of queueing is the order of the boxes. A box without an entry still gets an
 * answer, so the program under test runs on after the failure is reported. The object stands in
 * for the earlier dialogs service from construction to destruction.
 */
#include "support/ScriptedDialogs.h"
#include "support/Drivers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include <gtest/gtest.h>

namespace testing_support {

namespace {
const char* ButtonsName(int buttons)
{
    switch (buttons) {
    case ui::vbOKOnly: return "vbOKOnly";
    case ui::vbOKCancel: return "vbOKCancel";
    case ui::vbAbortRetryIgnore: return "vbAbortRetryIgnore";
    case ui::vbYesNoCancel: return "vbYesNoCancel";
    case ui::vbYesNo: return "vbYesNo";
    case ui::vbRetryCancel: return "vbRetryCancel";
    default: return "?";
    }
}
// The answer a box gives when its default button is pressed.
int DefaultAnswer(int style)
{
    // The answers stand in button order, so the default button's index picks one directly.
    std::vector<int> answers;
    switch (ui::ButtonsOf(style)) {
    case ui::vbOKCancel: answers = {ui::vbOK, ui::vbCancel}; break;
    case ui::vbAbortRetryIgnore: answers = {ui::vbAbort, ui::vbRetry, ui::vbIgnore}; break;
    case ui::vbYesNoCancel: answers = {ui::vbYes, ui::vbNo, ui::vbCancel}; break;
    case ui::vbYesNo: answers = {ui::vbYes, ui::vbNo}; break;
    case ui::vbRetryCancel: answers = {ui::vbRetry, ui::vbCancel}; break;
    default: answers = {ui::vbOK}; break;
    }
    // An index past the last button is held to the last one. With vbYesNo, index 1 gives vbNo, and
    // index 3 is cut to 1 and gives vbNo as well.
    return answers[std::min<size_t>(size_t(ui::DefaultButtonOf(style)), answers.size() - 1)];
}
} // namespace

// The service replaced here is kept for the destructor to put back, so objects of this class must
// end in the reverse order of their creation.
ScriptedDialogs::ScriptedDialogs() { previous_ = ui::SetDialogs(this); }

ScriptedDialogs::~ScriptedDialogs()
{
    // Entries still queued are reported here, so a test needs no closing call of its own.
    VerifyAndClear();
    ui::SetDialogs(previous_);
}

void ScriptedDialogs::ExpectMsgBox(const TextMatch& text, int answer, const std::optional<TextMatch>& title)
{
    expected_.push_back(Expectation{QStringLiteral("MsgBox"), text, title, answer, {}, nullptr, {}});
}

void ScriptedDialogs::HoldMsgBox(const TextMatch& text, std::function<void()> meanwhile, int answer, const std::optional<TextMatch>& title)
{
    // The callback goes into the meanwhile field, which DoMsgBox alone runs; act stays empty, as
    // it is meant for modal forms.
    expected_.push_back(Expectation{QStringLiteral("MsgBox"), text, title, answer, {}, nullptr, std::move(meanwhile)});
}

void ScriptedDialogs::ExpectMessageBoxEx(const TextMatch& text, int answer, const std::optional<TextMatch>& title)
{
    expected_.push_back(Expectation{QStringLiteral("MessageBoxEx"), text, title, answer, {}, nullptr, {}});
}

void ScriptedDialogs::ExpectInputBox(const TextMatch& prompt, const QString& answer, const std::optional<TextMatch>& title)
{
    expected_.push_back(Expectation{QStringLiteral("InputBox"), prompt, title, 0, answer, nullptr, {}});
}

void ScriptedDialogs::ExpectOpenFile(const QString& path)
{
    // With neither text nor title set, the entry fits whatever open dialog comes next; the path
    // travels as the answer text.
    expected_.push_back(Expectation{QStringLiteral("OpenFile"), std::nullopt, std::nullopt, 0, path, nullptr, {}});
}

void ScriptedDialogs::ExpectSaveFile(const QString& path)
{
    expected_.push_back(Expectation{QStringLiteral("SaveFile"), std::nullopt, std::nullopt, 0, path, nullptr, {}});
}

void ScriptedDialogs::ExpectPrinter(const QString& printerName)
{
    expected_.push_back(Expectation{QStringLiteral("Printer"), std::nullopt, std::nullopt, 0, printerName, nullptr, {}});
}

void ScriptedDialogs::ExpectModal(const QString& formName, std::function<void(ui::Form&)> act)
{
    // The form's name is matched as the box's text, because DoShowModal puts Name() there and the
    // caption in the title.
    expected_.push_back(Expectation{QStringLiteral("Modal"), TextMatch(formName), std::nullopt, 0, {}, std::move(act), {}});
}

void ScriptedDialogs::ExpectPopup(const QString& menuName, const QString& choose)
{
    expected_.push_back(Expectation{QStringLiteral("Popup"), TextMatch(menuName), std::nullopt, 0, choose, nullptr, {}});
}

QStringList ScriptedDialogs::MessageTexts() const
{
    QStringList out;
    for (const Box& b : shown_)
        if (b.kind == QLatin1String("MsgBox") || b.kind == QLatin1String("MessageBoxEx"))
            out << b.text;
    return out;
}

QString ScriptedDialogs::Describe(const Box& b)
{
    if (b.kind == QLatin1String("MsgBox"))
        return QStringLiteral("MsgBox \"%1\" titled \"%2\" (%3, icon %4)").arg(b.text, b.title, QString::fromLatin1(ButtonsName(b.buttons))).arg(b.icon);
    if (b.kind == QLatin1String("MessageBoxEx"))
        return QStringLiteral("MessageBoxEx \"%1\" titled \"%2\" [%3]").arg(b.text, b.title, b.captions.join(QStringLiteral(", ")));
    return QStringLiteral("%1 \"%2\"%3").arg(b.kind, b.text, b.title.isEmpty() ? QString() : QStringLiteral(" titled \"%1\"").arg(b.title));
}

QString ScriptedDialogs::Describe(const Expectation& e)
{
    QString s = e.kind;
    if (e.text)
        s += QLatin1Char(' ') + e.text->Describe();
    if (e.title)
        s += QStringLiteral(" titled ") + e.title->Describe();
    return s;
}

std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::Take(const Box& box)
{
    // Recorded before any matching, so Shown() also holds the boxes that nobody expected.
    shown_.push_back(box);
    if (!expected_.empty()) {
        const Expectation& e = expected_.front();
        // An entry without text or title accepts any. On a mismatch the entry stays at the front:
        // with "A" queued and "B" shown, "B" is reported, and "A" can still be met by a later box
        // or is reported by VerifyAndClear.
        const bool fits = e.kind == box.kind && (!e.text || e.text->Matches(box.text)) && (!e.title || e.title->Matches(box.title));
        if (fits) {
            // Copied before the pop, because e refers to the element that pop_front destroys.
            Expectation taken = e;
            expected_.pop_front();
            return taken;
        }
    }
    if (!lenient_) {
        ADD_FAILURE() << "Unexpected " << Describe(box).toStdString()
                      << (expected_.empty() ? std::string(" (nothing was expected)")
                                            : " (expected " + Describe(expected_.front()).toStdString() + ")");
    }
    return std::nullopt;
}

void ScriptedDialogs::VerifyAndClear()
{
    for (const Expectation& e : expected_)
        ADD_FAILURE() << "Expected box never shown: " << Describe(e).toStdString();
    // Emptied after reporting, so a second call, such as the destructor's, does not report the
    // same entries again.
    expected_.clear();
}

int ScriptedDialogs::DoMsgBox(const QString& prompt, int style, const QString& title)
{
    Box b;
    b.kind = QStringLiteral("MsgBox");
    b.title = title;
    b.text = prompt;
    b.buttons = ui::ButtonsOf(style);
    b.icon = ui::IconOf(style);
    b.defaultButton = ui::DefaultButtonOf(style);
    const auto e = Take(b);
    // The position is noted before meanwhile runs, since that callback may bring up further boxes.
    // They grow shown_, so back() would then be another box and a reference into the vector could
    // dangle.
    const std::size_t shown = shown_.size() - 1;
    if (e && e->meanwhile)
        e->meanwhile();
    // A box without an entry is answered like kEnter, with the default of its style.
    const int answer = e && e->answer != kEnter ? e->answer : DefaultAnswer(style);
    shown_[shown].answer = answer;
    return answer;
}

int ScriptedDialogs::DoMessageBoxEx(const QString& prompt, const QString& title, const QStringList& captions, int icon, int defaultButton)
{
    Box b;
    b.kind = QStringLiteral("MessageBoxEx");
    b.title = title;
    b.text = prompt;
    b.icon = icon;
    b.defaultButton = defaultButton;
    b.captions = captions;
    const auto e = Take(b);
    const int answer = e && e->answer != kEnter ? e->answer : defaultButton;
    // Nothing runs between Take and this line, so the last box is still this one.
    shown_.back().answer = answer;
    return answer;
}

QString ScriptedDialogs::DoInputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    Box b;
    b.kind = QStringLiteral("InputBox");
    b.title = title;
    b.text = prompt;
    const auto e = Take(b);
    // Without an entry the proposed text comes back unchanged, as if it had been accepted as it
    // stood.
    return e ? e->answerText : defaultText;
}

QString ScriptedDialogs::DoGetOpenFileName(const ui::FileDialogOptions& options)
{
    Box b;
    b.kind = QStringLiteral("OpenFile");
    b.text = options.title;
    b.file = options;
    const auto e = Take(b);
    return e ? e->answerText : QString();
}

QString ScriptedDialogs::DoGetSaveFileName(const ui::FileDialogOptions& options)
{
    Box b;
    b.kind = QStringLiteral("SaveFile");
    b.text = options.title;
    b.file = options;
    const auto e = Take(b);
    return e ? e->answerText : QString();
}

QString ScriptedDialogs::DoChoosePrinter(const ui::PrinterChoice& choice)
{
    Box b;
    b.kind = QStringLiteral("Printer");
    b.title = choice.title;
    b.text = choice.proposed;
    b.captions = choice.printers;
    const auto e = Take(b);
    return e ? e->answerText : QString();
}

void ScriptedDialogs::DoShowModal(ui::Form& form)
{
    Box b;
    b.kind = QStringLiteral("Modal");
    b.title = form.Caption();
    b.text = form.Name();
    // Taken before the form is shown and act runs, so boxes opened by act are matched with the
    // entries queued after this one.
    const auto e = Take(b);
    KitAccess::ShowTopLevel(form, true);
    // The form may already be unloaded once it has been shown, and act must not be given such a
    // form.
    if (e && e->act && !form.IsUnloaded()) {
        try {
            e->act(form);
        } catch (const std::exception& ex) {
            // A standard exception from the test's steps becomes a failure here, so the closing
            // below still happens.
            ADD_FAILURE() << "The test's steps on " << form.Name().toStdString() << " threw: " << ex.what();
        }
    }
    if (!form.IsUnloaded() && form.Visible()) {
        KitAccess::CloseByUser(form); // as the user closing the window
        // A form can stay open after the user's close. It is then reported and hidden, so that it
        // does not remain visible for the rest of the test.
        if (!form.IsUnloaded() && form.Visible()) {
            ADD_FAILURE() << "Modal form " << form.Name().toStdString() << " refused to close";
            form.Hide();
        }
    }
}

void ScriptedDialogs::DoPopupMenu(ui::Form&, ui::MenuItem& menu, int, int)
{
    Box b;
    b.kind = QStringLiteral("Popup");
    b.text = menu.Name();
    const auto e = Take(b);
    // No entry and an empty choice both dismiss the menu without choosing anything.
    if (!e || e->answerText.isEmpty())
        return;
    for (ui::MenuItem* item : menu.Items()) {
        // Entries are compared by name, not by caption, and only those directly in this menu are
        // searched.
        if (item->Name() == e->answerText) {
            if (!item->Enabled() || !item->Visible())
                ADD_FAILURE() << "Pop-up entry " << item->Name().toStdString() << " is disabled or hidden";
            else
                item->Choose();
            // The search ends at the first entry of that name, even one that was refused as
            // disabled or hidden.
            return;
        }
    }
    ADD_FAILURE() << "Pop-up menu " << menu.Name().toStdString() << " has no entry " << e->answerText.toStdString();
}

} // namespace testing_support
