// One table of the kinds of value the program stores, with one reader each. A reader takes a text
// as a box, a file or a stored row gives it and answers with the value laid out as the program
// stores it (capitals, dashes, two decimals) or with the reason it is refused. Every box declares
// its kind; its leave step, the screen's save, both imports, the employee list, the roll-over and
// the e-file copy call ReadValue and nothing else, so that a value one route refuses is never stored
// or sent by another, and a value read without doubt ("oh", "1/2/1980") is read alike everywhere.
//
// Each reader first takes the text through the entry step (EnteredText, below), the one first
// step every route shares, so that what is judged is exactly what is stored or sent.
// The empty text (after trimming) is "none": taken, stored empty. Whether a value is required is
// the route's own rule (a required-field list, the import's required values), not the reader's.
#pragma once
#include <QString>
#include <vector>

enum class ValueKind {
    State,           // a two-letter code of StateCodes, any letter case → capitals
    Zip,             // 5 or 9 digits (ddddd-dddd or without the dash); 4 digits get the leading zero back
    Street,          // street address: any printable text, no control characters
    City,            // city: as a street
    Phone,           // ten digits written with blanks, dots, dashes or parentheses, a leading +1 or 1
                     // allowed → "(ddd) ddd-dddd"
    Ein,             // nine digits (dd-ddddddd or without the dash), a prefix the IRS gives → "dd-ddddddd"
    Ssn,             // nine digits (ddd-dd-dddd or without dashes) the IRS issues → "ddd-dd-dddd"
    BirthDate,       // a date alone, month first, four-digit year, 1915 to 2015 → "mm/dd/yyyy"
    PlanStartMonth,  // 00 to 12 → two digits
    Line14Code,      // 1A .. 1I, any letter case → capitals
    Line16Code,      // 2A .. 2I, any letter case → capitals
    Line15Amount,    // 0 to 9,999.99, "$" and thousands commas allowed → plain "1234.50"
    Name,            // a person's first, middle or last name: the symbols $ # @ ! ( ) ... dropped,
                     // hyphens, periods and apostrophes kept; no "&", "/", "\" or control characters
    Suffix,          // a name's suffix: letters and digits, periods dropped, case kept, at most 3
                     // characters ("Jr." → "Jr", "III"), as the imports have always stored it
    Country,         // a two-letter code of the program's country list, any letter case → capitals; "UK"
                     // is read as GB. shown: the list's name of the country ("CANADA")
    Province,        // the province or region of an address abroad: printable text of at most 2
                     // characters, the most the e-file takes ("ON", "NL"; "JAL" refused)
    StreetLine,      // one line of a street address as a record keeps it and the e-file sends it:
                     // as Street, at most kStreetLineMost characters
};

// The longest street line the e-file sends (its address fields take 40 characters).
inline constexpr int kStreetLineMost = 40;
// The longest name of a covered individual the forms take: what column (a) of the printed
// 1095-C and 1095-B shows whole inside its box (two lines at its smallest size, the widest letters
// counted). A longer one is refused where it enters, never printed into column (b).
inline constexpr int kCoveredNameMost = 40;

// Why a text is refused, for a box that has a message of its own for each: the text is not of the
// kind at all, or it is of the kind but below or above its range (an amount below zero or above
// 9,999.99, a date of birth before 1915 or after 2015), or it has the kind's digits and layout but
// is a number the IRS never gives (an EIN of an unknown prefix, an SSN such as 666-12-3456).
enum class ValueRefusal { None, NotOfKind, BelowRange, AboveRange, NotIssued };

struct ValueReading {
    bool taken = false;   // the text is one the kind takes (the empty text is taken as none)
    bool none = false;    // nothing was given: the empty text or blanks alone
    QString stored;       // as stored and sent; empty for none and for a refused text
    QString shown;        // as a box shows it once left (an amount with thousands commas); else = stored
    QString reason;       // why the text is refused, a sentence for a message or an error list
    ValueRefusal refusal = ValueRefusal::None;   // which kind of refusal; None for a taken text
};

ValueReading ReadValue(ValueKind kind, const QString& text);

// The entry step: a text as the user saw it where it was copied from, before any reader of a kind
// judges it. Every value that enters (a box typed, pasted, left or saved, both imports on both
// routes, the employee list, the roll-over) is read through it; ReadValue begins with it, and a
// text of no kind of its own (a company's name, a contact, the 1094-C government entity's name) is
// stored as it gives it. The one rule:
//  - white space of every kind, the characters that take no room (TrimWhiteSpace) and the marks
//    of the writing direction a copied name ends with (U+200E, U+200F, U+061C, the embeddings,
//    overrides and isolates U+202A to U+202E and U+2066 to U+2069) go from both ends; a
//    zero-width space or joiner, a word joiner, a soft hyphen or a byte-order mark goes from
//    inside too. A direction mark inside is left for the reader of the kind to refuse by name, as
//    every character that is not printed is: it may turn the text around it as shown;
//  - a no-break space or another space of a word processor inside is a blank, and so is a line or
//    paragraph separator (U+2028, U+2029): a one-line value never holds one;
//  - a curly apostrophe or a look-alike of one (’ ‘ ‛ ʼ ′) is an apostrophe, which the database
//    keeps as its double quote like any apostrophe;
//  - the full-width forms of the ASCII signs, digits and letters ("１２-３４５６７８９", "ＯＨ") are
//    those characters, and the ideographic space a blank. Nothing else is read as another letter
//    (the Kelvin sign stays what it is, for a reader to refuse);
//  - a dash of a word processor (en dash, em dash, figure dash, non-breaking hyphen, minus sign) in
//    a number written with a layout is the dash it stands for: "123–45–6789" is 123-45-6789. A
//    value is such a number when its kind has a layout (ZIP code, telephone, EIN, SSN, date of
//    birth, an amount's minus), or, for a text whose kind the route does not know (a file's cell),
//    when it holds digits and the signs of those layouts alone. In a name or a street such a dash
//    stays as written;
//  - tabs and line breaks inside are left for the reader of the kind to refuse (a one-line box
//    never takes them from a paste: it takes the first cell).
// A text with nothing of the above in it is given back as it is, at the cost of one look at each
// character.
QString EnteredText(const QString& text);
// Whether the entry step gives a text back as it is, judged from its UTF-8 bytes alone: a text of
// ASCII with nothing to trim at its ends. False says only that the bytes do not tell (EnteredText
// reads such a text). The statements' function EnteredText answers the common texts by it.
bool EntersAsItIs(const char* utf8, qsizetype size);
// The entry step for a value of a kind (ReadValue's first step).
QString EnteredText(const QString& text, ValueKind kind);
// "APPLIED FOR", which the forms, the company and the imports keep in place of a TIN not yet known,
// in any letter case, as the entry step reads it.
bool IsAppliedFor(const QString& value);
// A key typed into a box of a kind with a layout, as the entry step reads it: a full-width digit
// is the digit, a word processor's dash the dash; any other key as it is.
QChar EnteredKey(QChar key);

// Whether a text holds, once through the entry step, a character that no print or e-file carries
// and every reader refuses by name: a mark of the writing direction inside the text (at its ends
// the entry step takes it away), or another control or format character (a tab, a line break). A
// route with checks of its own before the reader (a name's symbols, a required value) asks this to
// name such a character with the reader's reason rather than let it pass to the e-file.
bool HoldsUnprintedCharacter(const QString& text);

// A key typed into a name box (a person's first or last name, a covered individual's name), by
// the name rule: letters (accented ones too), digits, the blank and the apostrophe, hyphen, period
// and comma a name keeps are taken; the other signs of the keyboard, which the rule drops or
// refuses, are not. Control keys (Backspace, the clipboard's keys) are left to the box. Every
// name box's key filter is this one, so that a name typed is stored as the same name pasted.
bool IsNameKey(int keyAscii);

// The kind's name in a sentence ("state", "ZIP code", "telephone number", ...).
QString ValueKindName(ValueKind kind);

// Every kind, for tables of cases that run each kind over each route.
const std::vector<ValueKind>& AllValueKinds();

// A value that enters by a route which cannot ask the user (a copy from the employee or company
// record into a form): the reader's layout where the reader takes the text, else the text as the
// entry step leaves it, for the save's or the e-file's check to name.
QString EnteredValue(ValueKind kind, const QString& text);

// The country of an address as it is stored: a country code and a country name (PERSON and
// COMPANY keep both), read by the one country rule every screen, import, roll-over and the e-file
// share. The code is read by the Country kind and the name taken from the list; with no code, a
// name of the list (or one of the few other names it is known by: "GREAT BRITAIN") gives its code
// (the roll-over brings "CANADA" alone); with neither, the address is in the United States. A code
// not on the list (or a name alone not on it) is refused.
//
// The territories of the United States (Puerto Rico PR, Guam GU, the Virgin Islands VI, American
// Samoa AS, the Northern Mariana Islands MP) keep their code and name, but an address there is one
// in the United States, with a state and a ZIP code: the IRS takes the territory as a state. Where
// such an address comes without a state, the territory's code is its state.
struct CountryReading {
    bool taken = false;
    QString code;     // the list's code ("US", "CA", "GB", "PR"); what was given for a refused one
    QString name;     // the list's name, as the screens show it ("UNITED STATES", "COTE D'IVOIRE")
    QString reason;   // why the country is refused
    // A territory of the United States: the state its code stands for ("PR"); empty for every
    // other country, the United States included.
    QString territoryState;
    // An address outside the United States: a country other than US and its territories, a
    // refused one included.
    bool abroad() const { return !taken || (code != QLatin1String("US") && territoryState.isEmpty()); }
    // The state of an address of this country in the United States: the state given (trimmed),
    // or for a territory its code where none is given (an empty state or the placeholder "ST").
    QString StateOf(const QString& given) const;
    // The ZIP code of an address of this country in the United States: the ZIP code given
    // (trimmed), or for a territory where none is given (an empty one or the placeholder "ZIP")
    // the postal code such an address was stored with while it was kept as one abroad.
    QString ZipOf(const QString& given, const QString& postalCode) const;
    // Why a state given with this country is refused: a territory's address has the territory as
    // its state, so another state (NY with the Northern Mariana Islands) names two places and is
    // refused; a state the territory reads as its own (none, the placeholder "ST", its code in any
    // letter case) is taken. Empty where the state is taken, and for every other country.
    QString StateRefusal(const QString& given) const;
};
// Whether a code is one of the territories of the United States whose code is both a country code
// of the list and a state code (PR, GU, VI, AS, MP), in any letter case.
bool IsTerritoryCode(const QString& code);
CountryReading ReadCountry(const QString& code, const QString& name);
// Whether the stored country is one outside the United States, by ReadCountry alone.
bool IsAbroad(const QString& code, const QString& name);
// One text that names a country, as a country box or a file's country column gives it: a code of
// the list ("ca", "UK") or a name the list knows it by, in any letter case ("Canada", "United
// Kingdom", "Great Britain", "Puerto Rico"); the empty text is the United States. Any other text
// is refused, with a reason that quotes it whole.
CountryReading ReadCountryText(const QString& text);

// A form's "Country and ZIP or foreign postal code" column of an address abroad, as the paper form
// prints it: the country's name, a blank and the postal code ("CANADA M5V 2T6"; the name alone
// where the country has no postal code).
QString ForeignPostalColumn(const QString& countryName, const QString& postalCode);
// The postal code of such a column: the text less the country name it begins with (the name's
// letters and digits in order, whatever stands between them, and a comma or blanks after it), so
// that "CANADA M5V 2T6", "CANADA, M5V 2T6" and "M5V 2T6" all give "M5V 2T6".
QString PostalCodeOfColumn(const QString& column, const QString& countryName);

// The state column and the postal column of a form (a 1095-C's Boxes 5 and 6 or 12 and 13, a
// 1094-C's filer, ...) for a stored address of the country, as every copy of a company or an
// employee into a form writes them: abroad, the province and the country's name before the postal
// code (ForeignPostalColumn); in a territory of the United States, the state and the ZIP code by
// StateOf and ZipOf; elsewhere in the United States, the state and the ZIP code as given. The
// texts are taken as given: the caller keeps the database's double quote where it stores them.
struct FormStateAndPostal {
    QString state;
    QString postal;
};
FormStateAndPostal FormAddressOf(const CountryReading& country, const QString& state, const QString& zip,
                                 const QString& province, const QString& postalCode);
