/*
 * Turns Qt's combo box signals into Click for a chosen entry and Change for edited text, and adds
 * picking an entry by typing its code, text or name. Qt reports a choice in an editable box twice,
 * first as new text and then as a new index; lastIndexSeen_ and lastText_ hold what was last
 * handled, so that only Click results. Code that alters the list or text raises suppress_ and then
 * brings these two fields up to date itself. Typed text stays provisional until Enter or leaving
 * the box, when TakeTyped chooses an entry or puts the old text back.
 */
#include "platform/ui/ComboBox.h"
#include "platform/ui/Internal.h"
#include "platform/ui/TextBox.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QComboBox>
#include <QAbstractItemView>
#include <QLineEdit>

namespace ui {

namespace {
// Calls dropDown before the list opens, so a handler can still fill or change the entries about to
// be shown.
class KitComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> dropDown;
    void showPopup() override
    {
        if (dropDown)
            dropDown();
        QComboBox::showPopup();
    }
};
// Counts instead of setting a flag, so nested scopes work: signals are handled again only when the
// outermost one ends, also when it ends by an exception.
struct Suppress {
    explicit Suppress(int& n) : n_(n) { ++n_; }
    ~Suppress() { --n_; }
    int& n_;
};
} // namespace

ComboBox::ComboBox(Container* parent, const QString& name, int style)
    : Control(parent, name, new KitComboBox(parent->ContentWidget())), combo_(static_cast<QComboBox*>(Widget())), style_(style)
{
    static_cast<KitComboBox*>(combo_)->dropDown = [this] { Raise(OnDropDown); };
    combo_->setFocusPolicy(Qt::StrongFocus);
    combo_->setMaxVisibleItems(8);
    if (style != vbComboDropdownList) {
        combo_->setEditable(true);
        auto* edit = new detail::LineEditor(combo_);
        combo_->setLineEdit(edit);
        combo_->setInsertPolicy(QComboBox::NoInsert);
        // Without this Qt's own completer would extend the typed text, and the text would no
        // longer be what the user typed.
        combo_->setCompleter(nullptr);
        edit->setMaxLength(1 << 28);
        Watch(edit);
        QObject::connect(edit, &QLineEdit::textChanged, combo_, [this](const QString&) { EditTextChanged(); });
        // The entry selection reaches the edit part through these callbacks. Only editable boxes
        // have one, which is why EventFilter tests entry_ first.
        detail::EntrySelection::Editor editor;
        editor.hasFocus = [this] { return HasFocus(); };
        editor.selStart = [this] { return SelStart(); };
        editor.selLength = [this] { return SelLength(); };
        editor.select = [edit](int start, int length) { edit->setSelection(start, length); };
        editor.caretAt = [edit](const QPoint& global) { edit->setCursorPosition(edit->cursorPositionAt(edit->mapFromGlobal(global))); };
        entry_ = std::make_unique<detail::EntrySelection>(std::move(editor));
        edit->afterMouse = [this](bool released) { entry_->AfterMouse(released); };
    }
    // Done before the index signal is connected, so building the box raises no Click.
    combo_->setCurrentIndex(-1);
    QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this](int i) { IndexChanged(i); });
    Move(0, 0, 1815, 315);
}

// Defaulted here, where the type entry_ owns is complete, as unique_ptr needs in order to delete
// it.
ComboBox::~ComboBox() = default;

bool ComboBox::EventFilter(QObject*, QEvent* event) { return entry_ && entry_->Filter(event); }

QWidget* ComboBox::FocusWidget() const { return combo_->isEditable() ? static_cast<QWidget*>(combo_->lineEdit()) : combo_; }

void ComboBox::IndexChanged(int index)
{
    if (suppress_)
        return;
    lastIndexSeen_ = index;
    typing_ = false;
    if (combo_->isEditable()) {
        lastText_ = combo_->lineEdit()->text();
        // A chosen entry shows from its start, as text put into a box does: a long entry (a company's
        // name with its TIN and id) would otherwise show only its far end. In a box the user is in,
        // the chosen entry is selected whole (typing replaces it), still shown from its start.
        QLineEdit* edit = combo_->lineEdit();
        // Selecting backwards from the end leaves the cursor at position 0, which keeps the start
        // of the text in view.
        if (edit->hasFocus())
            edit->setSelection(int(edit->text().size()), -int(edit->text().size()));
        else
            edit->setCursorPosition(0);
    }
    // As a list's pick (ListBox): what the pick loads is done before the next key or click.
    detail::InputHold hold;
    Raise(OnClick);
}

void ComboBox::EditTextChanged()
{
    if (suppress_)
        return;
    const QString now = combo_->lineEdit()->text();
    // Qt moves the index before it writes the entry's text and signals the index last, so at this
    // point a differing index means a choice under way.
    if (combo_->currentIndex() != lastIndexSeen_) {
        // The text follows an entry being chosen: Click (raised next) reports it, not Change.
        lastText_ = now;
        return;
    }
    if (now == lastText_)
        return;
    // Only the first edit saves the old text: with "Acme" shown, typing "B" and then "a" keeps
    // "Acme" as the text TakeTyped can put back.
    if (!typing_) {
        typing_ = true;
        textBeforeTyping_ = lastText_;
    }
    lastText_ = now;
    Raise(OnChange);
}

void ComboBox::CheckIndex(int index) const
{
    if (index < 0 || index >= combo_->count())
        throw ControlError(381, QStringLiteral("Invalid property array index"));
}

// Gives the place before the first entry that sorts after the item, ignoring case, so equal
// entries keep the order they were added in. With Adams, Baker, Cole in the list, "baker" gets
// position 2.
int ComboBox::SortedPosition(const QString& item) const
{
    int pos = combo_->count();
    for (int i = 0; i < combo_->count(); ++i) {
        if (QString::compare(combo_->itemText(i), item, Qt::CaseInsensitive) > 0) {
            pos = i;
            break;
        }
    }
    return pos;
}

void ComboBox::AddItem(const QString& item, int index)
{
    if (index < -1 || index > combo_->count())
        throw ControlError(5, QStringLiteral("Invalid procedure call or argument"));
    // In a sorted box the index asked for is checked for range but otherwise ignored.
    const int pos = sorted_ ? SortedPosition(item) : index < 0 ? combo_->count() : index;
    Suppress s(suppress_);
    // Qt may choose the first entry put into an empty list and signal it. Blocking the signals and
    // restoring the index below keep an insertion from looking like a choice.
    const QSignalBlocker block(combo_);
    const int before = combo_->currentIndex();
    const QString text = combo_->isEditable() ? combo_->lineEdit()->text() : QString();
    combo_->insertItem(pos, item);
    // The chosen entry stays chosen though its number may move: with entry 2 chosen, inserting at
    // 1 or 2 makes it 3, and inserting at 3 leaves it 2.
    const int keep = before < 0 ? -1 : (before >= pos ? before + 1 : before);
    combo_->setCurrentIndex(keep);
    if (combo_->isEditable()) {
        const QSignalBlocker blockEdit(combo_->lineEdit());
        // Setting the index wrote the entry's text into the edit part; this puts back what stood
        // there, such as half-typed text.
        combo_->lineEdit()->setText(text);
    }
    // Must follow the shifted index, or EditTextChanged would take the next key typed for a choice
    // and drop its Change.
    lastIndexSeen_ = keep;
    newIndex_ = pos;
}

void ComboBox::RemoveItem(int index)
{
    CheckIndex(index);
    Suppress s(suppress_);
    const QSignalBlocker block(combo_);
    const int before = combo_->currentIndex();
    const QString text = combo_->isEditable() ? combo_->lineEdit()->text() : QString();
    combo_->removeItem(index);
    // Removing the chosen entry leaves none chosen, though an editable box keeps its text. With
    // entry 3 chosen, removing entry 1 makes it 2.
    const int keep = before == index ? -1 : before > index ? before - 1 : before;
    combo_->setCurrentIndex(keep);
    if (combo_->isEditable()) {
        const QSignalBlocker blockEdit(combo_->lineEdit());
        combo_->lineEdit()->setText(text);
    }
    lastIndexSeen_ = keep;
}

// Empties list and text without raising Click or Change. Resetting typing_ also means that leaving
// the box afterwards has nothing to take.
void ComboBox::Clear()
{
    Suppress s(suppress_);
    const QSignalBlocker block(combo_);
    combo_->clear();
    combo_->setCurrentIndex(-1);
    if (combo_->isEditable()) {
        const QSignalBlocker blockEdit(combo_->lineEdit());
        combo_->lineEdit()->clear();
    }
    lastIndexSeen_ = -1;
    lastText_.clear();
    newIndex_ = -1;
    typing_ = false;
}

QString ComboBox::List(int index) const
{
    if (index < 0 || index >= combo_->count())
        return QString(); // reading past the end gives the empty text, as the original did
    return combo_->itemText(index);
}

void ComboBox::SetList(int index, const QString& item)
{
    CheckIndex(index);
    combo_->setItemText(index, item);
}

int ComboBox::ListCount() const { return combo_->count(); }
int ComboBox::ListIndex() const { return combo_->currentIndex(); }

int ComboBox::DropDownRows() const { return combo_->maxVisibleItems(); }
void ComboBox::SetDropDownRows(int rows) { combo_->setMaxVisibleItems(std::max(1, rows)); }

void ComboBox::SetListIndex(int index)
{
    if (index < -1 || index >= combo_->count())
        throw ControlError(380, QStringLiteral("Invalid property value"));
    // Setting the current index again raises no Click and leaves any typed text alone.
    if (index == combo_->currentIndex())
        return;
    combo_->setCurrentIndex(index);
    if (index == -1 && combo_->isEditable()) {
        Suppress s(suppress_);
        combo_->lineEdit()->clear();
        lastText_.clear();
    }
    // An error from the Click handler comes out here, to the code that set the index.
    detail::RethrowPending();
}

long long ComboBox::ItemData(int index) const
{
    CheckIndex(index);
    // An entry that was given no data reads as 0.
    return combo_->itemData(index).toLongLong();
}

void ComboBox::SetItemData(int index, long long data)
{
    CheckIndex(index);
    combo_->setItemData(index, data);
}

namespace {
// These roles differ from Qt::UserRole, where ItemData is kept, so an entry can have a number, a
// key and a name at once.
constexpr int kPickKeyRole = Qt::UserRole + 1;
constexpr int kPickNameRole = Qt::UserRole + 2;
}

void ComboBox::SetItemKey(int index, const QString& key, const QString& name)
{
    CheckIndex(index);
    combo_->setItemData(index, key.trimmed(), kPickKeyRole);
    combo_->setItemData(index, name.trimmed(), kPickNameRole);
}

QString ComboBox::Text() const
{
    if (combo_->isEditable())
        return combo_->lineEdit()->text();
    return combo_->currentIndex() >= 0 ? combo_->currentText() : QString();
}

// Looks for the first entry equal to the text, ignoring case. A plain list can only choose such an
// entry, or none for an empty text. An editable box takes any text as given and moves its index
// without a Click: with entries ME and NY, "ny" chooses entry 1 but shows "ny". Change is raised
// only if the text differs from the last one handled.
void ComboBox::SetText(const QString& text)
{
    int match = -1;
    for (int i = 0; i < combo_->count(); ++i) {
        if (QString::compare(combo_->itemText(i), text, Qt::CaseInsensitive) == 0) {
            match = i;
            break;
        }
    }
    if (!combo_->isEditable()) {
        if (match < 0 && !text.isEmpty())
            throw ControlError(383, QStringLiteral("'Text' property is read-only"));
        SetListIndex(match);
        return;
    }
    {
        Suppress s(suppress_);
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(match);
        combo_->lineEdit()->setText(text);
        combo_->lineEdit()->setCursorPosition(0);
        lastIndexSeen_ = match;
        typing_ = false;
    }
    if (text != lastText_) {
        lastText_ = text;
        Raise(OnChange);
    }
}

int ComboBox::SelStart() const
{
    if (!combo_->isEditable())
        return 0;
    const QLineEdit* e = combo_->lineEdit();
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void ComboBox::SetSelStart(int start)
{
    if (!combo_->isEditable())
        return;
    // Moving the start drops the selection, so callers set the start first and the length after
    // it.
    combo_->lineEdit()->deselect();
    combo_->lineEdit()->setCursorPosition(std::clamp(start, 0, int(combo_->lineEdit()->text().size())));
}

int ComboBox::SelLength() const { return combo_->isEditable() ? int(combo_->lineEdit()->selectedText().size()) : 0; }

void ComboBox::SetSelLength(int length)
{
    if (!combo_->isEditable())
        return;
    const int start = SelStart();
    // The length is cut at the end of the text: start 7 and length 9 in a text of 10 select 3.
    combo_->lineEdit()->setSelection(start, std::clamp(length, 0, int(combo_->lineEdit()->text().size()) - start));
}

bool ComboBox::DroppedDown() const { return combo_->view() && combo_->view()->isVisible(); }

// Picking by the keys ---------------------------------------------------------------------------

bool ComboBox::WantsReturn() const { return picks_ && typing_ && !DroppedDown(); }

// Text typed but not confirmed with Enter is settled here, so the box is not left showing half an
// entry.
void ComboBox::Leaving()
{
    if (picks_ && typing_)
        TakeTyped();
}

bool ComboBox::HandleChar(int keyAscii, bool replaced, QKeyEvent* event)
{
    // Ctrl+V and Shift+Insert paste into the edit part by the one-line boxes' rule (its first cell).
    const bool paste = keyAscii == kCharPaste || (keyAscii == 0 && event->matches(QKeySequence::Paste));
    if (paste && combo_->isEditable()) {
        if (picks_ && !typing_ && !DroppedDown())
            combo_->lineEdit()->selectAll(); // a paste, like the first key typed, replaces what the box shows
        combo_->lineEdit()->insert(FirstCellOfPaste(QApplication::clipboard()->text()));
        return true;
    }
    if (!picks_ || !combo_->isEditable() || DroppedDown())
        return Control::HandleChar(keyAscii, replaced, event);
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    if (plain && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        const int count = combo_->count();
        if (count > 0) {
            // A page is one row less than the list shows, so 8 rows give a step of 7.
            const int page = std::max(1, DropDownRows() - 1);
            const int step = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : key == Qt::Key_PageUp ? -page : page;
            const int at = combo_->currentIndex();
            // With nothing chosen, any of these keys chooses the first entry. Otherwise the step
            // stops at the ends: from entry 10 of 12, Page Down gives 17, cut to 11.
            ChooseByKey(at < 0 ? 0 : std::clamp(at + step, 0, count - 1));
        }
        return true;
    }
    if (keyAscii == kCharEnter) {
        if (typing_)
            TakeTyped();
        return true;
    }
    // Control characters such as Backspace (8) are below 32, so they edit the shown text instead
    // of replacing it.
    if (keyAscii >= 32 && !typing_)
        combo_->lineEdit()->selectAll(); // the first key typed replaces what the box shows
    return Control::HandleChar(keyAscii, replaced, event);
}

void ComboBox::TakeTyped()
{
    // Cleared before anything is chosen, so that a Click handler that moves the focus does not
    // make Leaving take the same text again.
    typing_ = false;
    const QString typed = combo_->lineEdit()->text();
    if (!typed.trimmed().isEmpty()) {
        const auto key = [this](int i) { return combo_->itemData(i, kPickKeyRole).toString(); };
        const auto name = [this](int i) { return combo_->itemData(i, kPickNameRole).toString(); };
        // A code typed whole is the user's choice, wherever its entry stands in the list.
        const auto exactCode = [&](int i) { return key(i).compare(typed.trimmed(), Qt::CaseInsensitive) == 0; };
        // The typed text is not trimmed here, so a space at its end counts: "New " fits "New York"
        // but not "Newark".
        const auto beginsEntry = [&](int i) {
            return combo_->itemText(i).startsWith(typed, Qt::CaseInsensitive) ||
                   (!key(i).isEmpty() && key(i).startsWith(typed, Qt::CaseInsensitive));
        };
        const auto beginsName = [&](int i) { return !name(i).isEmpty() && name(i).startsWith(typed.trimmed(), Qt::CaseInsensitive); };
        // Each test goes through the whole list before the next is tried. With codes 10 and 1 in
        // that order, typing 1 chooses code 1, although 10 also begins with it and comes first.
        for (const auto& picks : {std::function<bool(int)>(exactCode), std::function<bool(int)>(beginsEntry),
                                  std::function<bool(int)>(beginsName)}) {
            for (int i = 0; i < combo_->count(); ++i) {
                if (picks(i)) {
                    ChooseByKey(i);
                    return;
                }
            }
        }
    }
    // Blank text, or text that fits no entry, is replaced by what stood there before typing, with
    // no event raised.
    Suppress s(suppress_);
    const QSignalBlocker block(combo_);
    QLineEdit* edit = combo_->lineEdit();
    edit->setText(textBeforeTyping_);
    edit->setSelection(int(edit->text().size()), -int(edit->text().size()));
    lastText_ = textBeforeTyping_;
}

void ComboBox::ChooseByKey(int index)
{
    typing_ = false;
    // Qt signals nothing for an unchanged index, so the full text has to be written here over what
    // was typed.
    if (index == combo_->currentIndex()) {
        // The entry chosen already: its text shows again, and nothing new is chosen.
        Suppress s(suppress_);
        const QSignalBlocker block(combo_);
        QLineEdit* edit = combo_->lineEdit();
        edit->setText(combo_->itemText(index));
        edit->setSelection(int(edit->text().size()), -int(edit->text().size()));
        lastText_ = edit->text();
        return;
    }
    // The old value is kept and put back so that a choice made inside a Click handler does not
    // clear the flag for the outer one.
    const bool before = chosenByKey_;
    chosenByKey_ = true;
    combo_->setCurrentIndex(index); // raises Click
    chosenByKey_ = before;
}

} // namespace ui
