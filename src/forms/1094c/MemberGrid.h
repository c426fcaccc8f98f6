// The rules of the Part IV page of the 1094-C screen: the names and EINs of the other members of
// the aggregated group, lines 36 to 65. Every box selects its text when entered; an EIN box keeps
// its text in EIN form while it is typed and checks the EIN when it is left. The screen loads,
// saves and clears the boxes.
#pragma once

class frm1094C;
namespace ui {
class TextBox;
}

class MemberGrid {
public:
    explicit MemberGrid(frm1094C& screen);

    // The first EIN box that is not blank and does not hold a valid EIN, or null.
    ui::TextBox* FirstInvalidEin() const;

private:
    void EinKeyPress(ui::TextBox* box, int& keyAscii);
    void EinLeave(ui::TextBox* box);

    frm1094C& screen_;
    // The box whose failed check is being reported; no other box is checked meanwhile.
    ui::TextBox* reporting_ = nullptr;
};
