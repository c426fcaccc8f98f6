// The address block of the entry screens (company, employee and the forms after them): a country
// decides which boxes take the region and the postal code. The United States use the state list
// and the ZIP box; Canada the province list and the postal-code box; every other country a
// free-text locale and the postal-code box. A box the country does not use is parked out of
// sight and out of the tab order.
#pragma once
#include "app/ValueBoxes.h"
#include "data/ValueRules.h"
#include <QString>
#include <functional>

namespace ui {
class ComboBox;
class TextBox;
}

namespace app {

enum class AddressKind { US, Canada, Foreign };

// The layout of a country as the value table's country reader reads it: the United States, Canada,
// or any other country (a country the reader refuses included).
AddressKind AddressKindOf(const CountryReading& country);
// From a country code ("US", "uk") or, failing that, a name of the list ("UNITED STATES", "CANADA"),
// by the same reader; the empty text is the United States.
AddressKind AddressKindOf(const QString& countryCodeOrName);

// The street address of a form's one street box: both stored street lines joined by a blank, as
// the transmittal and the imported forms carry them ("1 MAIN ST" and "SUITE 200" give
// "1 MAIN ST SUITE 200"; an empty line adds no blank).
QString JoinStreetLines(const QString& line1, const QString& line2);

// The e-file's street line rule for a form's one street box (the employee's street, or the
// company's lines the form names): the box is read as a StreetLine, at most kStreetLineMost
// characters, unless what it holds is the record's own two stored lines, which the e-file sends
// apart (IsEmployeesOwnStreet, IsCompanysOwnStreet). A text the Street kind refuses is left to the
// box's Street entry, so one leave shows one message. ownLines answers for the text as the form
// stores it (trimmed, an apostrophe as the database's double quote); judged (null: always) says
// whether the form judges the box now. The caller sets the title, icon and page.
ValueBox StreetLineBox(ui::TextBox* box, const QString& message, std::function<bool(const QString&)> ownLines,
                       std::function<bool()> judged);

// A form's recipient street box as a StreetLineBox whose own lines are those stored for the
// employee that the form's company and employee number boxes name.
ValueBox EmployeeStreetLineBox(ui::TextBox* box, const QString& message, const ui::TextBox* companyId,
                               const ui::TextBox* persId, std::function<bool()> judged);

// Whole numbers of a screen's key box (a company or employee number), or -1.
long long KeyNumber(const QString& text);

struct AddressBlock {
    ui::ComboBox* cboState = nullptr;
    ui::ComboBox* cboProvince = nullptr;
    ui::TextBox* txtLocale = nullptr;
    ui::TextBox* txtZip = nullptr;
    ui::TextBox* txtPostal = nullptr;

    // The screen's rows, in twips: where each box stands when its country uses it, and where the
    // unused ones are parked.
    int provinceRow = 0;
    int localeRow = 0;
    int zipRow = 0;
    int parkedRegionRow = 0;
    int parkedZipRow = 0;

    // Moves the boxes for the country; the state is emptied and disabled outside the US.
    void LayOut(AddressKind kind) const;
};

} // namespace app
