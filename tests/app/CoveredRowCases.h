// The typing and leave-check cases that every covered-individual line answers to, whichever form
// it stands on. The 1095-C and the 1095-B screen tests run them on lines of their own, so both
// forms are held to one table. Where the forms set the row up differently, the case says what
// each setting gives and the row's own options choose: boxes 1 and 2 that wait for a name or not,
// and the title of the line's messages. The name box keeps the signs of a written name (',-.) on
// every line of every form, typed as pasted: the one name rule.
#pragma once
#include "app/CoveredRow.h"
#include "data/TextRoutines.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include "support/ScriptedDialogs.h"
#include "support/ValueCases.h"
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace covered_row_cases {

struct KeyCase {
    const char* what;
    int box;
    QString before;             // set by code first
    QString keys;               // typed one by one ("\b" is Backspace), or pasted whole
    QString after;
    bool emptyName = false;     // the line has no name while the keys arrive
    bool paste = false;
};

inline const std::vector<KeyCase>& KeyCases()
{
    static const std::vector<KeyCase> cases = {
        {"name keeps the signs of a written name", 0, "", "Ann-Marie O'Neil, Jr.", "Ann-Marie O'Neil, Jr."},
        {"name drops the other signs", 0, "", "AB#C(D)E@FG!H;I_J\"K", "ABCDEFGHIJK"},
        {"name keeps digits, blanks and accents", 0, "", QStringLiteral("Zo\u00eb 2"), QStringLiteral("Zo\u00eb 2")},
        {"name stops at 28", 0, "", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", "ABCDEFGHIJKLMNOPQRSTUVWXYZab"},
        {"name backspace", 0, "", "Ann\b", "An"},
        {"name pasted goes in whole, for its leave step to read", 0, "", "O'Neil (Bo)", "O'Neil (Bo)", false, true},
        {"ssn digits", 1, "", "123456789", "123-45-6789"},
        {"ssn tenth digit lost", 1, "", "1234567890", "123-45-6789"},
        {"ssn letters and blanks dropped", 1, "", "12a 3b", "123-"},
        {"ssn dash only re-lays", 1, "", "123-45", "123-45-"},
        {"ssn backspace takes the dash", 1, "", "123\b", "123"},
        {"ssn typed over the selection", 1, "123-45-6789", "5", "5"},
        {"ssn dash over the selection empties", 1, "123-45-6789", "-", ""},
        // A paste goes in whole, past the typing rule: its box's leave step or the save lays it out.
        {"ssn pasted without dashes", 1, "", "987654321", "987654321", false, true},
        {"ssn pasted with blanks and dashes as written", 1, "", "987 65-4321", "987 65-4321", false, true},
        {"ssn pasted over the selection", 1, "123-45-6789", "987654321", "987654321", false, true},
        {"ssn pasted with a digit too many goes in whole, for the leave step to refuse", 1, "", "987-65-43210", "987-65-43210", false, true},
        {"ssn paste with no name", 1, "", "987654321", "987654321", true, true},
        {"dob digits", 2, "", "12311990", "12/31/1990"},
        {"dob ninth digit lost", 2, "", "011520159", "01/15/2015"},
        {"dob slash and letters", 2, "", "1/2x", "01/2"},
        {"dob of one-digit month and day", 2, "", "1/2/1980", "01/02/1980"},
        {"dob backspace", 2, "", "12\b", "12"},
        {"dob pasted as written", 2, "", "1/2/1980", "1/2/1980", false, true},
        {"dob pasted with dashes over the selection", 2, "12/31/1990", "1-2-1980", "1-2-1980", false, true},
        {"dob typed with dashes: a dash ends the month and the day as a slash does", 2, "", "1-2-1980", "01/02/1980"},
        {"dob paste with no name", 2, "", "1/2/1980", "1/2/1980", true, true},
        // Without a company a mark's click does nothing, and so do its keys (MarkKeyCases).
        {"month x without a company", 4, "", "x", ""},
        {"month other keys", 9, "", "a1-", ""},
        {"month backspace keeps the mark", 15, "X", "\b", "X"},
        {"month X over X", 15, "X", "X", "X"},
        {"month paste takes nothing", 6, "", "X", "", false, true},
        {"all-12 space without a company", 3, "", " ", ""},
        {"ssn with no name", 1, "", "123", "123-", true},
        {"dob with no name", 2, "", "0102", "01/02/", true},
        {"dob backspace with no name", 2, "12/", "\b", "", true},   // entering the box selected it all
    };
    return cases;
}

// Runs the key cases on one line. row brings the line's page to the front and returns it;
// flag is the screen's unsaved-edits flag, which a case that changes the text raises (the
// screen's own condition for it is met). The leave checks must be out of the way (no company).
inline void RunKeyCases(const std::function<app::CoveredRow&()>& row, short& flag)
{
    for (const KeyCase& c : KeyCases()) {
        app::CoveredRow& r = row();
        SCOPED_TRACE(QStringLiteral("line %1: %2").arg(r.LineNumber()).arg(QLatin1String(c.what)).toStdString());
        testing_support::Focus(r[c.box == 0 ? 3 : 0]);   // each case enters its box afresh
        r.Clear();
        if (!c.emptyName && c.box != 0)
            r[0]->SetText(QStringLiteral("ANN"));
        r[c.box]->SetText(c.before);
        // A typed mark leaves the line's other marks alone.
        const int other = c.box == 3 ? 4 : 3;
        const bool marks = c.box == 3 || c.box == 4;
        if (marks)
            r[other]->SetText(QStringLiteral("X"));
        flag = 0;
        if (c.paste)
            testing_support::Paste(r[c.box], c.keys);
        else
            testing_support::Type(r[c.box], c.keys);

        QString expected = c.after;
        if (c.emptyName && r.Options().keysNeedName)
            expected = c.before;   // no key reaches boxes 1 to 15 before the name, Backspace included
        EXPECT_EQ(r[c.box]->Text(), expected);
        EXPECT_EQ(flag, expected != c.before ? -1 : 0) << "the change flag";
        if (marks) {
            EXPECT_EQ(r[other]->Text(), "X");
        }
    }
}

// The marks of a named line of a chosen company, by keys: Space and a typed X act as the click
// does, and with it the rule that the all-12-months mark and the month marks exclude each other.
// Space takes a mark off again, and so does Delete; a typed X never does, Backspace, a blank
// typed over a selection and every other key change nothing, and a line with no name takes no
// mark by keys, as it takes none by the mouse. The line's page must be enabled.
inline void RunMarkKeyCases(const std::function<app::CoveredRow&()>& row, short& flag)
{
    app::CoveredRow& r = row();
    SCOPED_TRACE(QStringLiteral("line %1: marks by keys").arg(r.LineNumber()).toStdString());
    const QString x = QStringLiteral("X");
    testing_support::Focus(r[0]);
    r.Clear();
    r[0]->SetText(QStringLiteral("ANN"));
    r[5]->SetText(x);
    r[6]->SetText(x);
    flag = 0;
    testing_support::Type(r[3], QStringLiteral(" "));
    EXPECT_EQ(r[3]->Text(), x) << "Space marks all 12 months";
    EXPECT_EQ(r[5]->Text(), "") << "and takes the month marks away, as the click does";
    EXPECT_EQ(r[6]->Text(), "");
    EXPECT_EQ(flag, -1);
    testing_support::Type(r[4], QStringLiteral("x"));
    EXPECT_EQ(r[4]->Text(), x) << "a typed x marks January";
    EXPECT_EQ(r[3]->Text(), "") << "and takes the all-12 mark away";
    for (const QString& keys : {QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("\b"), QStringLiteral("a1-.")}) {
        testing_support::Type(r[4], keys);
        EXPECT_EQ(r[4]->Text(), x) << "a mark stays under " << keys.toStdString();
    }
    testing_support::Type(r[4], QStringLiteral(" "));
    EXPECT_EQ(r[4]->Text(), "") << "Space takes the mark off";
    testing_support::Type(r[4], QStringLiteral("a1-.\b"));
    EXPECT_EQ(r[4]->Text(), "") << "no other key goes in";
    testing_support::Type(r[15], QStringLiteral("X"));
    ASSERT_EQ(r[15]->Text(), x);
    testing_support::PressKey(r[15], ui::vbKeyDelete);
    EXPECT_EQ(r[15]->Text(), "") << "Delete takes the mark off";
    testing_support::PressKey(r[15], ui::vbKeyDelete);
    EXPECT_EQ(r[15]->Text(), "") << "and puts none on";

    r.Clear();
    testing_support::Type(r[3], QStringLiteral(" x"));
    testing_support::Type(r[7], QStringLiteral("x "));
    EXPECT_EQ(r[3]->Text(), "") << "no name, no mark";
    EXPECT_EQ(r[7]->Text(), "");
    testing_support::Focus(r[0]);
    r.Clear();
}

// Ctrl+X and Ctrl+C in the SSN and the date-of-birth boxes cut and copy as in every value box:
// entering the box selects its text, Ctrl+X takes it to the clipboard (an edit of the line),
// Ctrl+C copies it and changes nothing, and Ctrl+V puts it into the other box of a line.
inline void RunClipboardKeys(const std::function<app::CoveredRow&()>& row, short& flag)
{
    app::CoveredRow& r = row();
    SCOPED_TRACE(QStringLiteral("line %1: clipboard keys").arg(r.LineNumber()).toStdString());
    for (int box : {1, 2}) {
        const QString text = box == 1 ? QStringLiteral("987-65-4321") : QStringLiteral("01/02/1980");
        testing_support::Focus(r[3]);
        r.Clear();
        r[0]->SetText(QStringLiteral("ANN"));
        r[box]->SetText(text);
        QApplication::clipboard()->clear();
        flag = 0;
        testing_support::Focus(r[box]);
        testing_support::PressKey(r[box], ui::vbKeyC, ui::vbCtrlMask);
        EXPECT_EQ(QApplication::clipboard()->text(), text) << "copied";
        EXPECT_EQ(r[box]->Text(), text);
        EXPECT_EQ(flag, 0) << "a copy is no edit";
        testing_support::PressKey(r[box], ui::vbKeyX, ui::vbCtrlMask);
        EXPECT_EQ(QApplication::clipboard()->text(), text) << "cut";
        EXPECT_EQ(r[box]->Text(), "");
        EXPECT_EQ(flag, -1) << "a cut is an edit";
        testing_support::PressKey(r[box], ui::vbKeyV, ui::vbCtrlMask);
        EXPECT_EQ(r[box]->Text(), text) << "pasted back";
    }
    testing_support::Focus(r[3]);
    r.Clear();
}

// What leaving the SSN or the date of birth of a named line does. Messages are named by the
// constants below; their titles are "Invalid SSN" for the SSN's own and the line's title
// otherwise.
inline const QString kInvalidSsnList = QStringLiteral("- SSN could not be: ");   // part of the list message
inline const QString kValidSsn = QStringLiteral("Please enter a valid SSN.");
inline const QString kValidDate = QStringLiteral("Please enter a valid Date of birth - XX/XX/XXXX.");
inline const QString kYearTooLate = QStringLiteral("The year cannot be greater than current year.");
inline const QString kSsnOrDate = QStringLiteral("Please enter the Date of birth if the SSN is blank.");

struct LeaveCase {
    const char* what;
    int box;                  // 1 the SSN, 2 the date of birth
    QString ssn;
    QString dob;
    std::vector<std::pair<QString, int>> messages;   // text and icon, in order
    QString ssnAfter;
    QString dobAfter;
    bool cursorBack;          // the cursor is back in the box left
};

inline const std::vector<LeaveCase>& LeaveCases()
{
    const int critical = ui::vbCritical;
    const int info = ui::vbInformation;
    static const std::vector<LeaveCase> cases = {
        {"ssn of dashes only: emptied without a word", 1, "---", "", {}, "", "", false},
        // What is not an SSN of nine digits is refused as written, never cut or emptied into another.
        {"ssn with a letter is refused as written, the date stays", 1, "12-AB", "01/02/1980", {{kValidSsn, critical}}, "12-AB",
         "01/02/1980", true},
        {"ssn with a letter O for a zero", 1, "123-45-678O", "", {{kValidSsn, critical}}, "123-45-678O", "", true},
        {"ssn of ten digits is refused, not cut to nine", 1, "9876543210", "", {{kValidSsn, critical}}, "9876543210", "",
         true},
        {"ssn with a dash out of place", 1, "987-654321", "", {{kValidSsn, critical}}, "987-654321", "", true},
        {"ssn of nine digits with blanks around", 1, " 987654321 ", "", {}, "987-65-4321", "", false},
        {"ssn the IRS never issues: the date stays", 1, "078051120", "01/02/1980", {{kInvalidSsnList, critical}},
         "078-05-1120", "01/02/1980", true},
        {"ssn in order 1 to 9 is refused too", 1, "123456789", "", {{kInvalidSsnList, critical}}, "123-45-6789", "", true},
        {"ssn of the wrong length beside a date: the date goes", 1, "12345", "01/02/1980",
         {{kValidSsn, critical}, {kSsnOrDate, info}}, "123-45-", "", true},
        {"valid ssn beside a date: the date goes", 1, "987-65-4321", "01/02/1980", {{kSsnOrDate, info}}, "987-65-4321", "",
         false},
        {"date laid out", 2, "", "1/2/1990", {}, "", "01/02/1990", false},
        {"date with dashes laid out", 2, "", "1-2-1990", {}, "", "01/02/1990", false},
        {"last year taken", 2, "", "12/31/2015", {}, "", "12/31/2015", false},
        {"first year taken", 2, "", "01/01/1915", {}, "", "01/01/1915", false},
        {"impossible month and day", 2, "", "13/45/1980", {{kValidDate, critical}}, "", "13/45/1980", true},
        {"impossible day", 2, "", "02/30/1990", {{kValidDate, critical}}, "", "02/30/1990", true},
        {"unreadable", 2, "", "abc", {{kValidDate, critical}}, "", "abc", true},
        {"year after the tax year", 2, "", "01/01/2016", {{kYearTooLate, info}}, "", "01/01/2016", true},
        {"year before 1915", 2, "", "12/31/1914", {{kValidDate, info}}, "", "12/31/1914", true},
        {"year 999", 2, "", "01/01/0999", {{kValidDate, info}}, "", "01/01/0999", true},
        {"a date with full stops is refused", 2, "", "01.02.1990", {{kValidDate, critical}}, "", "01.02.1990", true},
        {"a date year first is refused, the message says month first", 2, "", "1980-01-02", {{kValidDate, critical}}, "",
         "1980-01-02", true},
        {"valid date beside an ssn goes", 2, "987-65-4321", "2/3/1990", {{kSsnOrDate, info}}, "987-65-4321", "", false},
    };
    return cases;
}

// Runs the leave cases on one named line of a screen whose company is chosen.
inline void RunLeaveCases(const std::function<app::CoveredRow&()>& row, testing_support::ScriptedDialogs& dialogs)
{
    for (const LeaveCase& c : LeaveCases()) {
        app::CoveredRow& r = row();
        SCOPED_TRACE(QStringLiteral("line %1: %2").arg(r.LineNumber()).arg(QLatin1String(c.what)).toStdString());
        r.Clear();
        testing_support::Focus(r[3]);   // away from the boxes with checks, while the line is empty
        r[0]->SetText(QStringLiteral("ANN"));
        r[1]->SetText(c.ssn);
        r[2]->SetText(c.dob);
        const size_t shown = dialogs.Shown().size();
        for (const auto& m : c.messages)
            dialogs.ExpectMsgBox(m.first == kInvalidSsnList ? testing_support::Containing(m.first)
                                 : m.first == kValidDate && m.second == ui::vbCritical
                                     // a text not read as a date is told why: month first
                                     ? testing_support::Containing(kValidDate + "\n\n")
                                     : testing_support::TextMatch(m.first));
        testing_support::Focus(r[c.box]);
        testing_support::Leave(r[c.box], r[3]);
        dialogs.VerifyAndClear();
        ASSERT_EQ(dialogs.Shown().size(), shown + c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i) {
            const auto& box = dialogs.Shown()[shown + i];
            const bool ssnOwn = c.messages[i].first == kInvalidSsnList || c.messages[i].first == kValidSsn;
            EXPECT_EQ(box.title, ssnOwn ? QStringLiteral("Invalid SSN") : r.Options().title) << box.text.toStdString();
            EXPECT_EQ(box.icon, c.messages[i].second) << box.text.toStdString();
            EXPECT_EQ(box.buttons, ui::vbOKOnly);
        }
        EXPECT_EQ(r[1]->Text(), c.ssnAfter);
        EXPECT_EQ(r[2]->Text(), c.dobAfter);
        EXPECT_EQ(r[c.box]->HasFocus(), c.cursorBack);
        r.Clear();   // nothing left to check when the cursor moves on
    }
}

// What a screen gives the value-table run below: its stored form opened afresh (edits dropped), its
// Save as the user clicks it on the data list (the cursor stays in the box), a column of the stored
// form, a line with its page in front, and the title and text of its save notice.
struct Screen {
    std::function<void()> reload;
    std::function<void()> save;
    std::function<QString(const QString& table, const QString& column)> stored;
    std::function<app::CoveredRow&(int line)> row;
    QString title;
    QString saved = QStringLiteral("Tax form has been saved.");   // empty: a save that says nothing
};

// The message a covered line's box shows for a refused SSN or date of birth, and its title.
inline std::pair<testing_support::TextMatch, QString> RefusalMessage(ValueKind kind, const QString& text, const QString& title)
{
    const ValueReading r = ReadValue(kind, text);
    if (kind == ValueKind::Ssn)
        return {r.reason.contains(QLatin1String("IRS")) ? testing_support::Containing(kInvalidSsnList)
                                                         : testing_support::TextMatch(kValidSsn),
                QStringLiteral("Invalid SSN")};
    if (r.refusal == ValueRefusal::BelowRange)
        return {testing_support::TextMatch(kValidDate), title};
    if (r.refusal == ValueRefusal::AboveRange)
        return {testing_support::TextMatch(kYearTooLate), title};
    return {testing_support::Containing(kValidDate + "\n\n"), title};
}

// The SSN and date-of-birth cases of the value table (support/ValueCases.h) on one named line of a
// stored form: typed or pasted, then left before Save or saved without leaving the box. A value
// the table takes is stored, and shown, in its layout, and an unchanged save after opening the
// form again keeps it; a refused one shows the box's message (when left and again at the save),
// the cursor goes back into the box, the text stays as written and nothing of the line is stored.
// everyRoute false runs the route that needs the save's own reading alone: pasted, never left.
inline void RunValueCases(const Screen& s, testing_support::ScriptedDialogs& dialogs, int line, bool everyRoute)
{
    s.reload();
    for (const ValueKind kind : {ValueKind::Ssn, ValueKind::BirthDate}) {
        const int index = kind == ValueKind::Ssn ? 1 : 2;
        for (const value_cases::ReadCase& c : value_cases::CasesOf(kind)) {
            for (const bool pasted : {true, false}) {
                for (const bool left : {false, true}) {
                    if (!everyRoute && (!pasted || left))
                        continue;
                    SCOPED_TRACE(QStringLiteral("line %1: \"%2\" %3, %4")
                                     .arg(line)
                                     .arg(c.text, pasted ? QStringLiteral("pasted") : QStringLiteral("typed"),
                                          left ? QStringLiteral("left") : QStringLiteral("saved without leaving"))
                                     .toStdString());
                    app::CoveredRow& r = s.row(line);
                    const QString table = r.Options().table;
                    const QString column = r.Column(index);
                    const QString other = r.Column(3 - index);
                    const QString before = s.stored(table, column);
                    const QString otherBefore = s.stored(table, other);
                    // The line keeps one of its SSN and date of birth; what the case before left
                    // in the boxes goes before the cursor leaves them.
                    r[1]->SetText(QString());
                    r[2]->SetText(QString());
                    testing_support::Focus(r[3]);
                    ui::TextBox* box = r[index];
                    // A one-line box takes the first cell of a paste (a copied cell's line break
                    // is not pasted), and the table says what it stores of that.
                    const QString given = pasted ? ui::FirstCellOfPaste(c.text) : c.text;
                    const QString stored = pasted ? value_cases::StoredWhenPasted(c) : c.stored;
                    if (pasted) {
                        // Whole, past the box's length: one digit too many is refused, never cut.
                        testing_support::Paste(box, c.text);
                        EXPECT_EQ(box->Text(), given) << "a paste goes in whole";
                    } else {
                        testing_support::Type(box, c.text);
                        // Signs the typing rule drops or places itself reach the box by paste only.
                        if (box->Text() != c.text && box->Text() != c.stored)
                            continue;
                    }
                    const bool refused = stored == value_cases::kRefused;
                    const auto message = RefusalMessage(kind, given, s.title);
                    if (left) {
                        if (refused)
                            dialogs.ExpectMsgBox(message.first, ui::vbOK, message.second);
                        testing_support::Leave(box, r[3]);
                        dialogs.VerifyAndClear();
                        EXPECT_EQ(box->HasFocus(), refused) << "the cursor goes back into a refused box";
                    }
                    EXPECT_TRUE(box->HasFocus() || left) << "the save is clicked with the cursor in the box";
                    if (refused)
                        dialogs.ExpectMsgBox(message.first, ui::vbOK, message.second);
                    else
                        dialogs.ExpectMsgBox(s.saved, ui::vbOK, s.title);
                    s.save();
                    dialogs.VerifyAndClear();
                    if (refused) {
                        EXPECT_TRUE(box->HasFocus()) << "the cursor back in the box";
                        EXPECT_EQ(box->Text(), given) << "refused as written";
                        EXPECT_EQ(s.stored(table, column), before) << "nothing of a refused value is stored";
                        EXPECT_EQ(s.stored(table, other), otherBefore);
                        continue;
                    }
                    EXPECT_EQ(s.stored(table, column), stored);
                    EXPECT_EQ(s.stored(table, other), "");
                    EXPECT_EQ(box->Text(), stored) << "the box shows what was stored";
                    if (!pasted || left)
                        continue;
                    // Opened again and saved unchanged: nothing changes.
                    s.reload();
                    EXPECT_EQ(s.row(line)[index]->Text(), stored);
                    dialogs.ExpectMsgBox(s.saved, ui::vbOK, s.title);
                    s.save();
                    dialogs.VerifyAndClear();
                    EXPECT_EQ(s.stored(table, column), stored);
                }
            }
        }
    }
}

// Names as people write them, typed key by key into a covered individual's name box, and what the
// name rule stores of them (the database keeps an apostrophe as its double quote): typed, a name
// keeps exactly what it keeps pasted.
struct TypedName {
    QString typed;
    QString stored;
};

inline const std::vector<TypedName>& TypedNames()
{
    static const std::vector<TypedName> names = {
        {QStringLiteral("Kid O'Brien"), QStringLiteral("Kid O\"Brien")},
        {QStringLiteral("Mary-Kate Lee"), QStringLiteral("Mary-Kate Lee")},
        {QStringLiteral("Ann St. John"), QStringLiteral("Ann St. John")},
        {QStringLiteral("Lee, Ann Jr."), QStringLiteral("Lee, Ann Jr.")},
        {QStringLiteral("Zo\u00eb D'Arcy-N\u00fa\u00f1ez"), QStringLiteral("Zo\u00eb D\"Arcy-N\u00fa\u00f1ez")},
        // the signs no name holds are dropped as typed, as the rule drops them when pasted
        {QStringLiteral("Bo (Jr) #2"), QStringLiteral("Bo Jr 2")},
    };
    return names;
}

// The names of TypedNames typed into the name boxes of the lines, one name a line in turn (so that
// each name stands on every page the lines cover), each left, then one save: the box once left and
// the stored column hold the name as the rule keeps it. The lines' pages must be enabled.
inline void RunTypedNames(const Screen& s, testing_support::ScriptedDialogs& dialogs, const std::vector<int>& lines)
{
    const std::vector<TypedName>& names = TypedNames();
    s.reload();
    for (size_t i = 0; i < lines.size(); ++i) {
        app::CoveredRow& r = s.row(lines[i]);
        const TypedName& n = names[i % names.size()];
        // The line's date of birth and mark as a stored line holds them.
        r.Clear();
        r[2]->SetText(QStringLiteral("01/02/1980"));
        r[3]->SetText(QStringLiteral("X"));
        testing_support::Type(r[0], n.typed);
        testing_support::Leave(r[0], r[3]);
        EXPECT_EQ(r[0]->Text(), QuoteToApostrophe(n.stored)) << "line " << lines[i] << ": shown once left as stored";
    }
    if (!s.saved.isEmpty())
        dialogs.ExpectMsgBox(s.saved, ui::vbOK, s.title);
    s.save();
    dialogs.VerifyAndClear();
    for (size_t i = 0; i < lines.size(); ++i) {
        const TypedName& n = names[i % names.size()];
        SCOPED_TRACE(QStringLiteral("line %1: \"%2\" typed").arg(lines[i]).arg(n.typed).toStdString());
        app::CoveredRow& r = s.row(lines[i]);
        EXPECT_EQ(s.stored(r.Options().table, r.Column(0)), n.stored);
    }
}

// A name typed with a sign the name rule refuses ("&", "/", "\\") keeps the sign as typed, never
// dropped unseen with its blanks doubled: leaving the box refuses the name in the rule's words, the
// cursor back in the box; the save refuses it alike and stores nothing of the line.
inline void RunTypedJoiningSigns(const Screen& s, testing_support::ScriptedDialogs& dialogs, int line)
{
    s.reload();
    for (const QString& typed : {QStringLiteral("Bo & Cy Rossi"), QStringLiteral("Bo/Cy Rossi"), QStringLiteral("Bo \\ Cy")}) {
        SCOPED_TRACE(typed.toStdString());
        app::CoveredRow& r = s.row(line);
        r.Clear();
        r[2]->SetText(QStringLiteral("01/02/1980"));
        r[3]->SetText(QStringLiteral("X"));
        testing_support::Type(r[0], typed);
        EXPECT_EQ(r[0]->Text(), typed);
        const testing_support::TextMatch refusal = testing_support::Containing(
            QStringLiteral("Please correct the name of the covered individual on line %1.\n\n").arg(line)
            + ReadValue(ValueKind::Name, typed).reason);
        dialogs.ExpectMsgBox(refusal, ui::vbOK, s.title);
        testing_support::Leave(r[0], r[3]);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(r[0]->HasFocus());
        EXPECT_EQ(r[0]->Text(), typed);
    }
    dialogs.ExpectMsgBox(testing_support::Containing(QStringLiteral("Please correct the name of the covered individual on line %1.")
                                                         .arg(line)),
                         ui::vbOK, s.title);
    s.save();
    dialogs.VerifyAndClear();
    app::CoveredRow& r = s.row(line);
    EXPECT_NE(s.stored(r.Options().table, r.Column(0)), r[0]->Text());
}

} // namespace covered_row_cases
