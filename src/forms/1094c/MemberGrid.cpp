#include "forms/1094c/MemberGrid.h"
#include "forms/1094c/frm1094C.h"
#include "app/RequiredFields.h"
#include "app/ValueBoxes.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "platform/ui/Ui.h"

MemberGrid::MemberGrid(frm1094C& screen) : screen_(screen)
{
    for (int line = frm1094C::kFirstPart4Line; line <= frm1094C::kLastPart4Line; ++line) {
        for (ui::TextBox* box : {screen.Part4Name(line), screen.Part4Ein(line)})
            box->OnGotFocus = [box] {
                box->SetSelStart(0);
                box->SetSelLength(int(box->Text().size()));
            };
        ui::TextBox* ein = screen.Part4Ein(line);
        // Room for a pasted EIN with one digit too many, so that the reader refuses it whole
        // instead of the box cutting it to a nine-digit EIN that was never given.
        ein->SetMaxLength(11);
        ein->SetPastesWhole(true);
        ein->OnKeyPress = [this, ein](int& k) { EinKeyPress(ein, k); };
        ein->OnLostFocus = [this, ein] { EinLeave(ein); };
    }
}

void MemberGrid::EinKeyPress(ui::TextBox* box, int& keyAscii)
{
    // Backspace and the clipboard keys work as usual; the text is brought into form by the next
    // character or the leave.
    app::TypeFormattedKey(box, keyAscii, ValueKind::Ein);
}

bool MemberGrid::ReadEin(ui::TextBox* box)
{
    const ValueReading r = ReadValue(ValueKind::Ein, box->Text());
    if (!r.taken)
        return false;
    if (box->Text() != r.shown)
        box->SetText(r.shown);
    return true;
}

void MemberGrid::EinLeave(ui::TextBox* box)
{
    if (reporting_ && reporting_ != box)
        return;
    if (box->Text().isEmpty()) {
        screen_.SetInvalidEin(false);
        return;
    }
    if (ReadEin(box))
        return;
    // A refused EIN of digits and dashes that is not too long is shown in the EIN layout, as the
    // typing rule shows it ("12345" as 12-345, a lone dash as nothing); one with a digit too many
    // or other characters stays whole, so that nothing given is dropped unseen.
    const QString text = box->Text();
    const QString digits = DigitsOnly(text);
    if (digits.size() <= 9 && digits.size() + text.count(QLatin1Char('-')) == text.size())
        box->SetText(FormatEin(digits));
    screen_.SetInvalidEin(true);
    reporting_ = box;
    ShowInvalidEinMessage();
    // Inside a leave the cursor comes back once the leave is over, so the box it was moving to is
    // never entered and never checked.
    app::CursorToRefused(box);
    reporting_ = nullptr;
    screen_.SetInvalidEin(false);
}

ui::TextBox* MemberGrid::FirstInvalidEin() const
{
    for (int line = frm1094C::kFirstPart4Line; line <= frm1094C::kLastPart4Line; ++line) {
        ui::TextBox* box = screen_.Part4Ein(line);
        if (!ReadEin(box))
            return box;
    }
    return nullptr;
}
