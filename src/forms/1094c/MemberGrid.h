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

    // The first EIN box that is not blank and holds no EIN the value table takes, or null. The
    // EINs taken before it are laid out as they are stored ("123456789" as 12-3456789).
    ui::TextBox* FirstInvalidEin() const;

private:
    // Reads the box by the EIN reader: taken (laid out, or blank) or not.
    static bool ReadEin(ui::TextBox* box);
    void EinKeyPress(ui::TextBox* box, int& keyAscii);
    void EinLeave(ui::TextBox* box);

    frm1094C& screen_;
    // The box whose failed check is being reported; no other box is checked meanwhile.
    ui::TextBox* reporting_ = nullptr;
};
