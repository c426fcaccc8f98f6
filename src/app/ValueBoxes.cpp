/*
 * Reads, lays out and refuses the values of entry boxes, and shapes keys as they are typed.
 * ValueBoxes keeps the list: Add hooks a box's leave step to ReadValueBox, and ReadAll runs the
 * same function over the list at the save, there also refusing empty required boxes. The key
 * functions work without the list: they set keyAscii to 0 to drop a key and write the resulting
 * text themselves, while pasted text waits for the leave step or the save.
 */
#include "app/ValueBoxes.h"
#include "app/RequiredFields.h"
#include "data/TinRoutines.h"
#include "platform/ui/Ui.h"

namespace app {

void EnterText(ui::TextBox* box)
{
    if (!box || box->Locked())
        return;
    const QString entered = EnteredText(box->Text());
    if (entered != box->Text())
        box->SetText(entered);
}

void EnterText(ui::ComboBox* box)
{
    if (!box)
        return;
    const QString entered = EnteredText(box->Text());
    if (entered != box->Text())
        box->SetText(entered);
}

void EnterTextWhenLeft(ui::TextBox* box)
{
    std::function<void()> before = box->OnLostFocus;
    // The earlier handler runs first, so the entry step sees whatever text it leaves in the box.
    box->OnLostFocus = [box, before] {
        if (before)
            before();
        EnterText(box);
    };
}

bool ReadValueBox(const ValueBox& vb, bool atSave)
{
    // Comes before the null check below, because EnterText tests the box itself.
    if (vb.entryOnly) {
        EnterText(vb.box);
        return true;
    }
    if (!vb.box || (vb.judged && !vb.judged()))
        return true;
    const QString text = vb.text ? vb.text(vb.box->Text()) : vb.box->Text();
    ValueReading r = ReadValue(vb.kind, text);
    // The length is that of the laid-out value, not of the typed text: with most at 30, a stored
    // value of 34 characters is refused and the message names both numbers.
    if (r.taken && vb.most > 0 && r.stored.size() > vb.most) {
        ValueReading tooLong;
        tooLong.refusal = ValueRefusal::AboveRange;
        tooLong.reason = QStringLiteral("The %1 is %2 characters long; the form has room for %3")
                             .arg(ValueKindName(vb.kind))
                             .arg(r.stored.size())
                             .arg(vb.most);
        r = tooLong;
    }
    // Leaving an empty required box passes, since atSave is false then; only the save refuses it.
    // A text laid out as nothing is refused at both, where emptiedRefused is set.
    const bool missing = r.none && atSave && vb.required && vb.required();
    const bool emptied = vb.emptiedRefused && r.taken && !r.none && r.stored.isEmpty();
    // Asked only once no other rule refuses, so refusedBeside always gets a stored layout the
    // reader took.
    const QString beside = r.taken && !missing && !emptied && vb.refusedBeside ? vb.refusedBeside(r.stored) : QString();
    if (r.taken && !missing && !emptied && beside.isEmpty()) {
        // Only a text the reader lays out otherwise is replaced: an unchanged box raises no Change,
        // and a box whose own text reads as none (a placeholder) keeps it.
        if (vb.box->Text() != r.shown && !(r.none && text.isEmpty()))
            vb.box->SetText(r.shown);
        return true;
    }
    // This message goes ahead of the box's own refuse handler, which is not called for a value the
    // reader took and only refusedBeside rejects.
    if (!beside.isEmpty()) {
        ui::MsgBox(beside, ui::vbOKOnly + (vb.icon ? vb.icon : int(ui::vbCritical)), vb.title);
    } else if (vb.refuse) {
        vb.refuse(r);
    } else {
        const QString message = vb.withReason ? MessageWithReason(vb.message, r) : vb.message;
        ui::MsgBox(message, ui::vbOKOnly + (vb.icon ? vb.icon : int(ui::vbCritical)), vb.title);
    }
    if (vb.showPage)
        vb.showPage();
    CursorToRefused(vb.box);
    return false;
}

QString MessageWithReason(const QString& message, const ValueReading& reading)
{
    // A reading can be taken and the box still refused, as for a text laid out as nothing; the
    // message then stands alone.
    if (reading.taken || reading.reason.isEmpty())
        return message;
    return message + QStringLiteral("\n\n") + reading.reason + QLatin1Char('.');
}

void ValueBoxes::Add(ValueBox vb, bool onLeave)
{
    // A kind whose reader has a length of its own takes a paste whole, for the reader to refuse
    // one too long rather than the box cutting it into another value. A street, city or name has
    // no length but its box's.
    if (vb.box && !vb.entryOnly && vb.kind != ValueKind::Street && vb.kind != ValueKind::City && vb.kind != ValueKind::Name)
        vb.box->SetPastesWhole(true);
    if (onLeave && vb.box) {
        std::function<void()> before = vb.box->OnLostFocus;
        // The handler keeps the index, not an address, because a later push_back may move the
        // entries. It is the slot the push_back below fills, so nothing may be added in between.
        // The handler also holds this, so the list must stay in place for as long as the box can
        // lose the focus.
        const size_t index = boxes_.size();
        vb.box->OnLostFocus = [this, before, index] {
            if (before)
                before();
            ReadValueBox(boxes_[index]);
        };
    }
    boxes_.push_back(std::move(vb));
}

void ValueBoxes::AddText(ui::TextBox* box)
{
    ValueBox vb;
    vb.box = box;
    vb.entryOnly = true;
    Add(std::move(vb));
}

bool ValueBoxes::ReadAll() const
{
    // Stops at the first refusal, so the user gets one message at a time and the boxes after it
    // are not yet read or laid out.
    for (const ValueBox& vb : boxes_)
        if (!ReadValueBox(vb, true))
            return false;
    return true;
}

void ValueBoxes::EnterTexts() const
{
    for (const ValueBox& vb : boxes_)
        if (vb.entryOnly)
            EnterText(vb.box);
}

const ValueBox* ValueBoxes::Find(const ui::TextBox* box) const
{
    // The pointer returned points into the vector, so it holds only until the next Add.
    for (const ValueBox& vb : boxes_)
        if (vb.box == box)
            return &vb;
    return nullptr;
}

std::optional<ValueKind> ValueBoxes::KindOf(const ui::Control* box) const
{
    for (const ValueBox& vb : boxes_)
        if (vb.box == box && !vb.entryOnly)
            return vb.kind;
    return std::nullopt;
}

std::vector<ui::Control*> ValueBoxes::KindBoxes() const
{
    std::vector<ui::Control*> out;
    for (const ValueBox& vb : boxes_)
        if (!vb.entryOnly)
            out.push_back(vb.box);
    return out;
}

bool IsEditingKey(int keyAscii)
{
    return keyAscii == ui::kCharBack || keyAscii == ui::kCharCopy || keyAscii == ui::kCharPaste || keyAscii == ui::kCharCut;
}

namespace {

void PutTyped(ui::TextBox* box, const TypedText& t)
{
    // The text goes in before the caret, whose position counts in the new text. With no selection
    // left, the next key inserts rather than replaces.
    box->SetText(t.text);
    box->SetSelStart(t.caret);
    box->SetSelLength(0);
}

} // namespace

void MarkBoxKeys(ui::TextBox* box)
{
    static const QString mark = QStringLiteral("X");
    box->OnKeyPress = [box](int& keyAscii) {
        const int typed = keyAscii;
        if (typed == ui::kCharCopy)
            return;
        // Dropped before the click runs: the click sets the mark itself, and the key must not put
        // in a character of its own.
        keyAscii = 0;
        const bool space = typed == ' ';
        // X counts only in an empty box, since on a marked one the click might take the mark off.
        // Space runs the click either way.
        const bool x = (typed == 'X' || typed == 'x') && box->Text().isEmpty();
        if ((space || x) && box->OnClick)
            box->OnClick();
    };
    box->OnKeyDown = [box](int& keyCode, int shift) {
        if (keyCode != ui::vbKeyDelete || shift != 0)
            return;
        // Delete is dropped even when the box holds no mark, so the box's own editing does not act
        // on it.
        keyCode = 0;
        if (box->Text() != mark)
            return;
        // A click that takes the mark off brings what goes with it; one that only sets the mark
        // (CORRECTED, a line-21 answer, a month's yes or no) leaves it, and the key takes it off.
        if (box->OnClick)
            box->OnClick();
        if (box->Text() == mark)
            box->SetText(QString());
    };
}

void TypedMarkKeys(ui::TextBox* box)
{
    // Unlike EnterTextWhenLeft, this replaces any key handler the box has already.
    box->OnKeyPress = [box](int& keyAscii) {
        const int typed = keyAscii;
        if (typed == ui::kCharCopy)
            return;
        keyAscii = 0;
        if ((typed == 'X' || typed == 'x') && box->Text().isEmpty())
            box->SetText(QStringLiteral("X"));
    };
    box->OnKeyDown = [box](int& keyCode, int shift) {
        if (keyCode != ui::vbKeyDelete || shift != 0)
            return;
        keyCode = 0;
        box->SetText(QString());
    };
}

void TypePhoneKey(ui::TextBox* box, int& keyAscii)
{
    if (IsEditingKey(keyAscii))
        return;
    const int typed = keyAscii;
    keyAscii = 0;
    // The bounds keep the code within one 16-bit QChar; a code outside them becomes the null
    // character.
    const QChar c = typed > 0 && typed <= 0xFFFF ? EnteredKey(QChar(typed)) : QChar();
    // A "." is a separator too ("614.555.0100"): it is taken as the layout's dash.
    const QChar key = c == QLatin1Char('.') ? QLatin1Char('-') : c;
    // A "+" only leads the number, as the country code's sign.
    const bool leadingPlus = key == QLatin1Char('+') && box->SelStart() == 0 && !box->Text().contains(key);
    if (!IsPhoneBoxKey(key) && !leadingPlus)
        return;
    PutTyped(box, TypeIntoPhone(box->Text(), box->SelStart(), box->SelLength(), key));
}

void TypeFormattedKey(ui::TextBox* box, int& keyAscii, ValueKind kind)
{
    if (IsEditingKey(keyAscii))
        return;
    const int typed = keyAscii;
    keyAscii = 0;
    const QChar c = typed > 0 && typed <= 0xFFFF ? EnteredKey(QChar(typed)) : QChar();
    if (!IsFormattedBoxKey(c, QLatin1Char('-')))
        return;
    switch (kind) {
    case ValueKind::Ein: PutTyped(box, TypeIntoEin(box->Text(), box->SelStart(), box->SelLength(), c)); break;
    case ValueKind::Ssn: PutTyped(box, TypeIntoSsn(box->Text(), box->SelStart(), box->SelLength(), c)); break;
    // Any kind but Ein and Ssn lands here, so a new kind without a case of its own would be laid
    // out as a ZIP code.
    default: PutTyped(box, SpliceFormatted(box->Text(), box->SelStart(), box->SelLength(), c, &FormatZip)); break;
    }
}

QString BoxText(const ui::Control* c)
{
    // A cast of a null pointer gives null, so a null control reads as empty text.
    if (auto* t = dynamic_cast<const ui::TextBox*>(c))
        return t->Text();
    if (auto* b = dynamic_cast<const ui::ComboBox*>(c))
        return b->Text();
    return QString();
}

void SetBoxText(ui::Control* c, const QString& text)
{
    if (auto* t = dynamic_cast<ui::TextBox*>(c))
        t->SetText(text);
    else if (auto* b = dynamic_cast<ui::ComboBox*>(c))
        b->SetText(text);
}

} // namespace app
