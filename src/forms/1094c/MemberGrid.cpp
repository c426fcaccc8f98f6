#include "forms/1094c/MemberGrid.h"
#include "forms/1094c/frm1094C.h"
#include "data/TinRoutines.h"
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
        ein->OnKeyPress = [this, ein](int& k) { EinKeyPress(ein, k); };
        ein->OnLostFocus = [this, ein] { EinLeave(ein); };
    }
}

void MemberGrid::EinKeyPress(ui::TextBox* box, int& keyAscii)
{
    // Backspace deletes as usual; the text is brought into form by the next character or the leave.
    if (keyAscii == ui::kCharBack)
        return;
    const int typed = keyAscii;
    keyAscii = 0;
    if ((typed < '0' || typed > '9') && typed != '-')
        return;
    const TypedText result = TypeIntoEin(box->Text(), box->SelStart(), box->SelLength(), QChar(typed));
    box->SetText(result.text);
    box->SetSelStart(result.caret);
    box->SetSelLength(0);
}

void MemberGrid::EinLeave(ui::TextBox* box)
{
    if (reporting_ && reporting_ != box)
        return;
    if (box->Text().isEmpty()) {
        screen_.SetInvalidEin(false);
        return;
    }
    box->SetText(FormatEin(box->Text()));
    if (IsValidEin(box->Text()))
        return;
    screen_.SetInvalidEin(true);
    reporting_ = box;
    ShowInvalidEinMessage();
    // Inside a leave the cursor comes back once the leave is over, so the box it was moving to is
    // never entered and never checked.
    box->TrySetFocus();
    reporting_ = nullptr;
    screen_.SetInvalidEin(false);
}

ui::TextBox* MemberGrid::FirstInvalidEin() const
{
    for (int line = frm1094C::kFirstPart4Line; line <= frm1094C::kLastPart4Line; ++line) {
        ui::TextBox* box = screen_.Part4Ein(line);
        if (!box->Text().isEmpty() && !IsValidEin(box->Text()))
            return box;
    }
    return nullptr;
}
