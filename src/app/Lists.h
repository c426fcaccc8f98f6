// Filling the screens' combo boxes from the database, and the type-ahead pick every combo shares.
#pragma once
#include <QString>
#include <optional>

namespace ui {
class ComboBox;
class ListBox;
}

namespace app {

// An empty entry, then the distinct non-empty values of table.column in sort order (the state and
// province lists). False, with the combo left as it was, when the table cannot be read.
bool FillDistinctList(const QString& table, const QString& column, ui::ComboBox* combo);

// The countries of SSA_Country in their list order, each entry "NAME    --  CODE     ": the name
// shows, and the code stays in the entry's last 9 characters, out of the list's sight.
bool FillCountryList(ui::ComboBox* combo);
// The entry of one country as FillCountryList writes it.
QString CountryEntry(const QString& code, const QString& name);

struct Country {
    QString code;
    QString name;
};
// The code and name of a country entry; none for a text too short to hold a code.
std::optional<Country> ParseCountryEntry(const QString& entry);

// How every company list names a company, from the COMPANY row as stored: the office code (which
// tells two branches of one employer apart), three blanks, the name, a blank, the second name
// line, blanks up to 120 characters past the name, and the COMPANYID, which the entry's last nine
// characters always hold. Stored double quotes show as apostrophes.
QString CompanyEntry(const QString& officeCode, const QString& name, const QString& name2, long long companyId);

// Lets a company box (ui::PickBox) pick the entry at index by the company's office code and name
// as stored: a typed code equal to the office code picks it before entries the code merely
// begins, and the start of its name picks a company without a code (never one with a code).
void KeyCompanyEntry(ui::ComboBox* combo, int index, const QString& officeCode, const QString& name);

// The first entry that begins with the text (letter case ignored), or -1.
int FindEntryStartingWith(const ui::ComboBox* combo, const QString& text);

// Long lists open showing up to 16 entries without scrolling.
void WidenDropDown(ui::ComboBox* combo);

// The list scrolls sideways as far as its widest entry.
void ScrollToWidestEntry(ui::ListBox* list);

} // namespace app
