#include "app/ValueBoxes.h"
#include "data/TinRoutines.h"
#include "platform/ui/Ui.h"

namespace app {

bool ReadValueBox(const ValueBox& vb, bool atSave)
{
    if (!vb.box || (vb.judged && !vb.judged()))
        return true;
    const ValueReading r = ReadValue(vb.kind, vb.box->Text());
    const bool missing = r.none && atSave && vb.required && vb.required();
    if (r.taken && !missing) {
        // Only a text the reader lays out otherwise is replaced: an unchanged box raises no Change.
        if (vb.box->Text() != r.shown)
            vb.box->SetText(r.shown);
        return true;
    }
    QString message = vb.message;
    if (vb.withReason && !r.reason.isEmpty())
        message += QStringLiteral("\n\n") + r.reason + QLatin1Char('.');
    ui::MsgBox(message, ui::vbOKOnly + (vb.icon ? vb.icon : int(ui::vbCritical)), vb.title);
    if (vb.showPage)
        vb.showPage();
    if (vb.box->TrySetFocus()) {
        vb.box->SetSelStart(0);
        vb.box->SetSelLength(int(vb.box->Text().size()));
    }
    return false;
}

void ValueBoxes::Add(ValueBox vb, bool onLeave)
{
    if (onLeave && vb.box) {
        std::function<void()> before = vb.box->OnLostFocus;
        const size_t index = boxes_.size();
        vb.box->OnLostFocus = [this, before, index] {
            if (before)
                before();
            ReadValueBox(boxes_[index]);
        };
    }
    boxes_.push_back(std::move(vb));
}

bool ValueBoxes::ReadAll() const
{
    for (const ValueBox& vb : boxes_)
        if (!ReadValueBox(vb, true))
            return false;
    return true;
}

const ValueBox* ValueBoxes::Find(const ui::TextBox* box) const
{
    for (const ValueBox& vb : boxes_)
        if (vb.box == box)
            return &vb;
    return nullptr;
}

void TypePhoneKey(ui::TextBox* box, int& keyAscii)
{
    if (keyAscii == ui::kCharBack)
        return;
    const int typed = keyAscii;
    keyAscii = 0;
    if (typed < 32 || typed > 0xFFFF)
        return;
    const TypedText t = TypeIntoPhone(box->Text(), box->SelStart(), box->SelLength(), QChar(typed));
    box->SetText(t.text);
    box->SetSelStart(t.caret);
    box->SetSelLength(0);
}

} // namespace app
