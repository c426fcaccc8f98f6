// The rules of the Part III monthly grid of the 1094-C screen: for each of its six columns one set
// of typing, clicking and leaving rules, attached to the column's thirteen boxes (line 23 for all
// twelve months, lines 24 to 35 for the months). Each column keeps line 23 and the month lines
// apart: a value on one side closes the other. The grid reads the screen's Part II answers
// (lines 21 and 22) and stores nothing itself; the screen loads, saves and clears the boxes.
#pragma once
#include <QString>

class frm1094C;
namespace ui {
class TextBox;
}

class MonthlyGrid {
public:
    explicit MonthlyGrid(frm1094C& screen);

    // The relief-code notice of column (e).
    static void CodeABNotice();
    // The first box of column (e) whose text is neither empty nor the code A or B (any case), or null.
    ui::TextBox* FirstInvalidReliefCode() const;

private:
    using KeyRule = void (MonthlyGrid::*)(int line, int column, int& keyAscii);
    using BoxRule = void (MonthlyGrid::*)(int line, int column);
    struct ColumnRules {
        KeyRule key;
        BoxRule click;
        BoxRule leave;
    };
    static const ColumnRules kRules[];

    ui::TextBox* Box(int line, int column) const;
    bool Marked(int line, int column) const;
    bool HasValue(int line, int column) const;
    bool AnyMonthValue(int column) const;
    // Whether the column's rules refuse typing (and, for column (d), clicks) into the box now.
    bool Closed(int line, int column) const;

    // (a) the offer-of-coverage pair.
    void CoverageClick(int line, int column);
    void ClearPair(int line);
    // (b), (c) the employee counts.
    void CountKey(int line, int column, int& keyAscii);
    void CountLeave(int line, int column);
    // (d) the aggregated-group mark.
    void GroupClick(int line, int column);
    void GroupLeave(int line, int column);
    // (e) the relief code.
    void ReliefKey(int line, int column, int& keyAscii);
    void ReliefLeave(int line, int column);

    frm1094C& screen_;
};

// The count as the form shows it: a string of digits loses its leading zeros ("007" is 7, "0000"
// is 0); an empty text stays empty and any other text is kept as it is for the save's checks.
QString NormalizedCount(const QString& text);
