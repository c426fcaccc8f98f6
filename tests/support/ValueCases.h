// The good and bad values every route is tried with: one list, the one place a new value or kind
// is added. Each case names the kind of value, the text as a box, a file or a stored row gives it,
// and what every route must make of it: the stored layout, none (empty), or refused. The reader
// table's own test runs them through ReadValue; the tests of each route (the form screens' boxes
// and saves, the imports, the employee list, the roll-over, the e-file copy) draw their values
// from here.
#pragma once
#include "data/ValueRules.h"
#include <QString>
#include <algorithm>
#include <limits>
#include <optional>
#include <QStringList>
#include <vector>

namespace value_cases {

struct ReadCase {
    ValueKind kind;
    QString text;
    QString stored;   // "!" for refused; "" for none
    QString reasonPart = {};
    // What a one-line box stores when the text is pasted into it, where that differs: a row of
    // cells copied from a spreadsheet ("Ann<tab>Lee") gives the box its first cell. Null: stored.
    QString pasted = {};
};

// What a one-line box stores of a case's text pasted into it.
inline QString StoredWhenPasted(const ReadCase& c) { return c.pasted.isNull() ? c.stored : c.pasted; }

inline const QString kRefused = QStringLiteral("!");
inline const QString kNbsp = QString(QChar(0x00A0));

inline std::vector<ReadCase> Cases()
{
    using K = ValueKind;
    return {
        // state: any letter case is read as the code; names, unknown codes and provinces refused
        {K::State, "OH", "OH"}, {K::State, "oh", "OH"}, {K::State, " mp ", "MP"}, {K::State, "dc", "DC"},
        {K::State, "AE", "AE"}, {K::State, "OH" + kNbsp, "OH"}, {K::State, "Ohio", kRefused, "state code"},
        {K::State, "ZZ", kRefused}, {K::State, "ON", kRefused}, {K::State, "O H", kRefused}, {K::State, "", ""},
        {K::State, "\t", ""},
        // ZIP code
        {K::Zip, "62701", "62701"}, {K::Zip, "627011234", "62701-1234"}, {K::Zip, "62701-1234", "62701-1234"},
        {K::Zip, "00501", "00501"}, {K::Zip, "2134", "02134"}, {K::Zip, "02134-0000", "02134-0000"},
        {K::Zip, "123", kRefused, "5 or 9 digits"}, {K::Zip, "1234567", kRefused}, {K::Zip, "M5V 2T6", kRefused},
        {K::Zip, "62701-", kRefused}, {K::Zip, "6270-11234", kRefused}, {K::Zip, "62701 1234", "62701-1234"},
        {K::Zip, QString::fromUtf8("٦٢٧٠١"), kRefused},
        // the four digits after the five may follow a blank, as they do a dash; anything more is refused
        {K::Zip, "02134 1234", "02134-1234"}, {K::Zip, "02134  1234", kRefused}, {K::Zip, "02134 123", kRefused},
        // a state written with a look-alike of a Latin letter is none of the list's codes
        // (the full-width forms of ASCII letters are those letters: "ＯＨ" is OH)
        {K::State, QStringLiteral("\u212AS"), kRefused, "state code"}, {K::State, QStringLiteral("\uFF2F\uFF28"), "OH"},
        // EINs and SSNs the IRS never gives, and a digit too many
        {K::Ein, "00-0000000", kRefused, "prefix"}, {K::Ein, "031-4567890", kRefused, "nine digits"},
        {K::Ein, "12 3456789", kRefused}, {K::Ssn, "000-00-0000", kRefused, "IRS issues"},
        {K::Ssn, "234-56-7890", "234-56-7890"}, {K::Ssn, "234-56-78901", kRefused},
        // a telephone says what it lacks or what does not belong
        {K::Phone, "614-555-0100 x123", kRefused, "x123"}, {K::Phone, "555-0100", kRefused, "7 digits"},
        // leading zeros add nothing to an amount
        {K::Line15Amount, "00150.00", "150.00"}, {K::Line15Amount, "01234", "1234.00"},
        {K::Line15Amount, "0009999.99", "9999.99"}, {K::Line15Amount, "010000", kRefused, "9,999.99"},
        // a date written month first that is no day of the calendar is said to be no real date
        {K::BirthDate, "02/29/1981", kRefused, "not a real date"}, {K::BirthDate, "02/29/1980", "02/29/1980"},
        // street and city keep what is written, "#" and "/" included
        {K::Street, "12 Main St #4", "12 Main St #4"}, {K::Street, " 1/2 Oak Rd ", "1/2 Oak Rd"},
        {K::Street, "PO Box 12", "PO Box 12"}, {K::Street, QStringLiteral("1 Oak\u202ERd"), kRefused},
        // a street line as a record keeps it and the e-file sends it: 40 characters at most, never cut
        {K::StreetLine, QString(40, QLatin1Char('a')), QString(40, QLatin1Char('a'))},
        {K::StreetLine, " " + QString(40, QLatin1Char('b')) + " ", QString(40, QLatin1Char('b'))},
        {K::StreetLine, QString(41, QLatin1Char('c')), kRefused, "at most 40"},
        {K::StreetLine, "1234 North Meadowbrook Industrial Parkway", kRefused, "41 characters"},
        {K::StreetLine, "1234 North Meadowbrook Industrial Park Way #", kRefused, "44 characters long; the e-file takes at most 40"},
        {K::StreetLine, "", ""}, {K::StreetLine, QStringLiteral("1 Oak\u202ERd"), kRefused},
        {K::City, "Dayton", "Dayton"}, {K::City, "", ""},
        // telephone: ten digits, a leading country code 1 read as such; words and other counts refused
        {K::Phone, "614-555-0100", "(614) 555-0100"}, {K::Phone, "(614) 555-0100", "(614) 555-0100"},
        {K::Phone, "614.555.0100", "(614) 555-0100"}, {K::Phone, "614 5550100", "(614) 555-0100"},
        {K::Phone, "+1 614 555 0100", "(614) 555-0100"}, {K::Phone, "16145550100", "(614) 555-0100"},
        {K::Phone, "1-614-555-0100", "(614) 555-0100"}, {K::Phone, "614-555-0100 x123", kRefused, "ten digits"},
        {K::Phone, "555-0100", kRefused}, {K::Phone, "+44 20 7946 0958", kRefused}, {K::Phone, "26145550100", kRefused},
        {K::Phone, "+614 555 0100", kRefused},
        // EIN
        {K::Ein, "12-3456789", "12-3456789"}, {K::Ein, "123456789", "12-3456789"},
        {K::Ein, "07-1234567", kRefused, "prefix"}, {K::Ein, "12-345678", kRefused}, {K::Ein, "1-23456789", kRefused},
        // a mistyped EIN (a letter for a digit, a letter too many) is refused, never read as something else
        {K::Ein, "12-345678O", kRefused, "nine digits"}, {K::Ein, "12-3456789x", kRefused}, {K::Ein, "I2-3456789", kRefused},
        // SSN
        {K::Ssn, "123-45-6780", "123-45-6780"}, {K::Ssn, "123456780", "123-45-6780"},
        {K::Ssn, "666-12-3456", kRefused, "IRS issues"}, {K::Ssn, "12345678901", kRefused},
        {K::Ssn, "123-456780", kRefused}, {K::Ssn, "123-45-678O", kRefused},
        {K::Ssn, "234-56-789x", kRefused, "nine digits"}, {K::Ssn, "234 56 7890", kRefused},
        // date of birth: month first, four-digit year, 1915 to 2015
        {K::BirthDate, "1/2/1980", "01/02/1980"}, {K::BirthDate, "01/02/1980", "01/02/1980"},
        {K::BirthDate, "1-2-1980", "01/02/1980"}, {K::BirthDate, "1980-01-02", kRefused, "month first"},
        {K::BirthDate, "13/01/1980", kRefused}, {K::BirthDate, "02/30/1980", kRefused},
        {K::BirthDate, "1/15/2004 18:00", kRefused, "time of day"}, {K::BirthDate, "1/2/1914", kRefused, "1915"},
        {K::BirthDate, "1/2/80", kRefused},
        // plan start month
        {K::PlanStartMonth, "7", "07"}, {K::PlanStartMonth, "00", "00"}, {K::PlanStartMonth, "12", "12"},
        {K::PlanStartMonth, "13", kRefused}, {K::PlanStartMonth, "1e", kRefused}, {K::PlanStartMonth, "\t", ""},
        // codes
        {K::Line14Code, "1a", "1A"}, {K::Line14Code, "1I", "1I"}, {K::Line14Code, "1J", kRefused},
        {K::Line14Code, "2A", kRefused}, {K::Line16Code, "2c", "2C"}, {K::Line16Code, "1A", kRefused},
        // line 15 amount
        {K::Line15Amount, "1234.5", "1234.50"}, {K::Line15Amount, "$1,234.56", "1234.56"},
        {K::Line15Amount, "9999.99", "9999.99"}, {K::Line15Amount, "0", "0.00"}, {K::Line15Amount, ".5", "0.50"},
        {K::Line15Amount, "-1", kRefused, "less than zero"}, {K::Line15Amount, "- 5", kRefused, "less than zero"},
        {K::Line15Amount, "1e5", kRefused, "not an amount"}, {K::Line15Amount, "9999.995", kRefused, "9,999.99"},
        {K::Line15Amount, "10,000", kRefused}, {K::Line15Amount, "1 234,50", kRefused}, {K::Line15Amount, "1,23", kRefused},
        {K::Line15Amount, ".", kRefused},
        // names
        {K::Name, "O\"Brien", "O\"Brien"}, {K::Name, "Smith-Jones", "Smith-Jones"}, {K::Name, "De La Cruz", "De La Cruz"},
        {K::Name, "Lee & Co", kRefused}, {K::Name, "Ann/Bo", kRefused},
        // names: the symbols no name holds are dropped, hyphens, periods and apostrophes stay
        {K::Name, "O'Brien-Lee (Jr.) #2", "O'Brien-Lee Jr. 2"}, {K::Name, "St. John", "St. John"},
        {K::Name, "@Ann!", "Ann"}, {K::Name, "Ann (Bo) \\ Lee", kRefused},
        // suffix: periods dropped, letter case kept
        {K::Suffix, "Jr.", "Jr"}, {K::Suffix, "Jr", "Jr"}, {K::Suffix, "III", "III"}, {K::Suffix, "sr.", "sr"},
        {K::Suffix, "J&r", kRefused, "suffix"}, {K::Suffix, "Jr 2", kRefused}, {K::Suffix, "Esq.Jr", kRefused},
        // country code: one of the program's list in any letter case, "UK" read as GB; names and other codes refused
        {K::Country, "CA", "CA"}, {K::Country, " ca ", "CA"}, {K::Country, "GB", "GB"}, {K::Country, "UK", "GB"},
        {K::Country, "uk", "GB"}, {K::Country, "MX", "MX"}, {K::Country, "US", "US"}, {K::Country, "", ""},
        {K::Country, "XX", kRefused, "country code"}, {K::Country, "CANADA", kRefused}, {K::Country, "U K", kRefused},
        // province of an address abroad: at most the two characters the e-file takes
        {K::Province, "ON", "ON"}, {K::Province, "NL", "NL"}, {K::Province, "", ""},
        {K::Province, "JAL", kRefused, "at most 2"}, {K::Province, "Ontario", kRefused, "7 characters"},

        // ---- values copied from a spreadsheet, a word processor or a web page: what the user saw
        // is what is stored. A line break, blanks, no-break spaces, tabs, zero-width spaces and a
        // byte-order mark at either end go; a no-break space inside is a blank, a zero-width space
        // inside goes; a curly apostrophe is an apostrophe; full-width digits and letters are
        // those digits and letters; a dash of a word processor in a value with a layout is its
        // dash. A row of cells (a tab inside) is no value of one box: a file or a stored row
        // holding one is refused, and a one-line box takes the first cell of a paste.
        {K::State, "MA\r\n", "MA"}, {K::State, "  MA  ", "MA"}, {K::State, "MA" + kNbsp, "MA"},
        {K::State, kNbsp + "MA\t", "MA"}, {K::State, QStringLiteral("\u200BMA"), "MA"},
        {K::State, QStringLiteral("\uFEFFMA"), "MA"}, {K::State, "MA\tMassachusetts", kRefused, "state code", "MA"},
        {K::Zip, "02134\r\n", "02134"}, {K::Zip, QStringLiteral("\uFF10\uFF12\uFF11\uFF13\uFF14"), "02134"},
        {K::Zip, QStringLiteral("02134\u20131234"), "02134-1234"}, {K::Zip, QStringLiteral("02134\u20141234"), "02134-1234"},
        {K::Zip, "02134" + kNbsp + "1234", "02134-1234"}, {K::Zip, QStringLiteral("021\u200B34"), "02134"},
        {K::Phone, QStringLiteral("614\u2013555\u20130100"), "(614) 555-0100"},
        {K::Phone, QStringLiteral("(614)\u00A0555\u20140100"), "(614) 555-0100"},
        {K::Phone, QStringLiteral("\uFF16\uFF11\uFF14-\uFF15\uFF15\uFF15-\uFF10\uFF11\uFF10\uFF10"), "(614) 555-0100"},
        {K::Phone, "614-555-0100\r\n", "(614) 555-0100"},
        {K::Ssn, QStringLiteral("123\u201345\u20136780"), "123-45-6780"}, {K::Ssn, QStringLiteral("123\u201445\u20146780"), "123-45-6780"},
        {K::Ssn, QStringLiteral("123\u221245\u22126780"), "123-45-6780"},
        {K::Ssn, QStringLiteral("\uFF11\uFF12\uFF13-\uFF14\uFF15-\uFF16\uFF17\uFF18\uFF10"), "123-45-6780"},
        {K::Ssn, QStringLiteral("\uFEFF123-45-6780\r\n"), "123-45-6780"},
        {K::Ssn, QStringLiteral("123\u201345\u2013678"), kRefused, "nine digits"},
        {K::Ein, QStringLiteral("\uFF11\uFF12-\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF19"), "12-3456789"},
        {K::Ein, QStringLiteral("12\u20133456789"), "12-3456789"}, {K::Ein, "12-3456789" + kNbsp, "12-3456789"},
        {K::BirthDate, QStringLiteral("1\u20132\u20131980"), "01/02/1980"}, {K::BirthDate, "01/02/1980\r\n", "01/02/1980"},
        {K::BirthDate, QStringLiteral("\uFF10\uFF11/\uFF10\uFF12/\uFF11\uFF19\uFF18\uFF10"), "01/02/1980"},
        {K::Line15Amount, QStringLiteral("\u22125.00"), kRefused, "less than zero"},
        {K::PlanStartMonth, QStringLiteral("\uFF10\uFF17"), "07"}, {K::Line14Code, QStringLiteral("\uFF11\uFF21"), "1A"},
        {K::Name, QStringLiteral("O\u2019Brien"), "O'Brien"}, {K::Name, QStringLiteral("O\u2018Brien"), "O'Brien"},
        {K::Name, QStringLiteral("O\u02BCBrien"), "O'Brien"}, {K::Name, "Ann\r\n", "Ann"},
        {K::Name, kNbsp + " Ann " + kNbsp, "Ann"}, {K::Name, "De" + kNbsp + "La Cruz", "De La Cruz"},
        {K::Name, QStringLiteral("Ann\u200B"), "Ann"}, {K::Name, QStringLiteral("\uFEFFAnn"), "Ann"},
        {K::Name, QStringLiteral("\uFF2A\uFF4F\uFF48\uFF4E"), "John"}, {K::Name, "Ann\tLee", kRefused, "", "Ann"},
        {K::City, "Dayton\r\n", "Dayton"}, {K::City, kNbsp + "Dayton ", "Dayton"},
        {K::City, "Winston" + kNbsp + "Salem", "Winston Salem"}, {K::City, QStringLiteral("Day\u200Bton"), "Dayton"},
        {K::City, QStringLiteral("Coeur d\u2019Alene"), "Coeur d'Alene"}, {K::City, "Dayton\tOH", kRefused, "", "Dayton"},
        {K::Street, QStringLiteral("12 O\u2019Connell St"), "12 O'Connell St"}, {K::Street, "12" + kNbsp + "Main St\r\n", "12 Main St"},
        {K::Street, "12 Main St\tApt 4", kRefused, "", "12 Main St"},
        {K::StreetLine, QStringLiteral("\u200B12 Main St "), "12 Main St"},
        {K::Suffix, "Jr." + kNbsp, "Jr"},
        // the invisible and line-breaking characters a copy brings: a direction mark at an end
        // goes (inside it is no printed character, refused by name), a line or paragraph
        // separator at an end goes and inside is a blank
        {K::Name, QStringLiteral("Ann\u200E"), "Ann"}, {K::Name, QStringLiteral("\u202BO\u2019Brien\u202C"), "O'Brien"},
        {K::Name, QStringLiteral("\u2067Lee\u2069"), "Lee"}, {K::Name, QStringLiteral("Mary\u2028Kate"), "Mary Kate"},
        {K::Name, QStringLiteral("An\u200Fn"), kRefused, "\"Ann\" holds a writing-direction mark (after \"An\")"},
        {K::Name, QStringLiteral("Ann\u200FMarie"), kRefused, "writing-direction mark (after \"Ann\")"},
        {K::Name, QStringLiteral("O\u061CBrien"), kRefused, "writing-direction mark"},
        // a direction mark inside a value of any kind is named for what it is; marks alone are none
        {K::State, QStringLiteral("O\u200EH"), kRefused, "writing-direction mark"},
        {K::Zip, QStringLiteral("021\u202E34"), kRefused, "writing-direction mark"},
        {K::Ssn, QStringLiteral("123-45\u2066-6780"), kRefused, "writing-direction mark"},
        {K::Country, QStringLiteral("C\u200FA"), kRefused, "writing-direction mark"},
        {K::Country, QStringLiteral("\u200FCA\u200E"), "CA"}, {K::Country, QStringLiteral("\u200E"), ""},
        {K::Country, QStringLiteral("\u202A\u202C"), ""}, {K::Name, QStringLiteral("\u2067\u2069"), ""},
        {K::State, QStringLiteral("\u061C"), ""}, {K::PlanStartMonth, QStringLiteral("\u200F \u200E"), ""},
        {K::Street, QStringLiteral("12 Main St\u2029"), "12 Main St"},
        {K::Street, QStringLiteral("12 Main St\u2028Apt 4"), "12 Main St Apt 4"},
        {K::Street, QStringLiteral("\u200F1 Oak Rd\u200E"), "1 Oak Rd"},
        {K::City, QStringLiteral("Winston\u2028Salem"), "Winston Salem"}, {K::City, QStringLiteral("Dayton\u200E"), "Dayton"},
        {K::State, QStringLiteral("OH\u200E"), "OH"}, {K::Zip, QStringLiteral("\u202A02134\u202C"), "02134"},
        {K::Ssn, QStringLiteral("123-45-6780\u200F"), "123-45-6780"},
    };
}

// An address's stored country (code and name, as PERSON and COMPANY keep them) and what the one
// country reader makes of it: the list's code and name, or refused ("!"). The foreign employees
// every route is run with are drawn from here.
struct CountryCase {
    QString code;
    QString name;
    QString readCode;   // "!" for refused
    QString readName = {};
};

inline std::vector<CountryCase> CountryCases()
{
    return {
        {"CA", "CANADA", "CA", "CANADA"},
        {"GB", "UNITED KINGDOM", "GB", "UNITED KINGDOM"},
        {"UK", "", "GB", "UNITED KINGDOM"},         // an alias the employee list brings, no name
        {"ca", "", "CA", "CANADA"},
        {"MX", "MEXICO", "MX", "MEXICO"},
        {"", "", "US", "UNITED STATES"},            // no country at all: the United States
        {"", "CANADA", "CA", "CANADA"},             // a name without its code, as the roll-over brings it
        {"", "Canada", "CA", "CANADA"},
        {"US", "UNITED STATES", "US", "UNITED STATES"},
        {"CI", "COTE D\"IVOIRE", "CI", "COTE D'IVOIRE"},
        {"XX", "", kRefused},
        {"", "NARNIA", kRefused},
        // a code of writing-direction marks alone (pasted from a page of mixed writing direction)
        // is no code: the country of the name, or the United States
        {QStringLiteral("\u200E"), "", "US", "UNITED STATES"},
        {QStringLiteral("\u2067\u2069"), "CANADA", "CA", "CANADA"},
    };
}

// The marks of the writing direction (left-to-right, right-to-left, the Arabic letter mark, the
// embeddings, overrides and their end, the isolates): a text copied from a page of mixed writing
// direction brings them, invisible.
inline std::vector<QChar> DirectionMarks()
{
    std::vector<QChar> marks = {QChar(0x200E), QChar(0x200F), QChar(0x061C)};
    for (char16_t u = 0x202A; u <= 0x202E; ++u)
        marks.emplace_back(u);
    for (char16_t u = 0x2066; u <= 0x2069; ++u)
        marks.emplace_back(u);
    return marks;
}

// A country as one text gives it (a country box typed, a file's country column): a code or a name
// of the list in any letter case, and what the one country reader (ReadCountryText) makes of it:
// the list's code and name and, for a territory of the United States, the state it stands for
// (an address there is one in the United States); or refused ("!").
struct CountryTextCase {
    QString text;
    QString code;          // "!" for refused
    QString name = {};
    QString state = {};    // a territory's state; empty for every other country
};

inline std::vector<CountryTextCase> CountryTextCases()
{
    return {
        {"CA", "CA", "CANADA"}, {"ca", "CA", "CANADA"}, {"Canada", "CA", "CANADA"}, {" canada ", "CA", "CANADA"},
        {"United Kingdom", "GB", "UNITED KINGDOM"}, {"UNITED KINGDOM", "GB", "UNITED KINGDOM"},
        {"Great Britain", "GB", "UNITED KINGDOM"}, {"UK", "GB", "UNITED KINGDOM"}, {"u.k.", "GB", "UNITED KINGDOM"},
        {"mexico", "MX", "MEXICO"}, {"Cote d'Ivoire", "CI", "COTE D'IVOIRE"},
        {"us", "US", "UNITED STATES"}, {"United States", "US", "UNITED STATES"}, {"U.S.A.", "US", "UNITED STATES"},
        {"", "US", "UNITED STATES"},
        // the territories of the United States, by code and by name
        {"PR", "PR", "PUERTO RICO", "PR"}, {"Puerto Rico", "PR", "PUERTO RICO", "PR"},
        {"gu", "GU", "GUAM", "GU"}, {"Guam", "GU", "GUAM", "GU"},
        {"VI", "VI", "VIRGIN ISLANDS (U.S.)", "VI"}, {"Virgin Islands", "VI", "VIRGIN ISLANDS (U.S.)", "VI"},
        {"U.S. Virgin Islands", "VI", "VIRGIN ISLANDS (U.S.)", "VI"},
        {"as", "AS", "AMERICAN SAMOA", "AS"}, {"American Samoa", "AS", "AMERICAN SAMOA", "AS"},
        {"MP", "MP", "NORTHERN MARIANA ISLANDS", "MP"},
        {"Northern Mariana Islands", "MP", "NORTHERN MARIANA ISLANDS", "MP"},
        // other islands are other countries
        {"Virgin Islands (British)", "VG", "VIRGIN ISLANDS (BRITISH)"}, {"Samoa", "WS", "SAMOA"},
        // anything else is refused, never read as the United States
        {"XX", kRefused}, {"Narnia", kRefused}, {"England", kRefused}, {"U K", kRefused}, {"Canad", kRefused},
    };
}

// Texts of no kind of their own (a company's name, a contact, a name box without the name rule)
// as they are copied from a spreadsheet, a word processor or a web page, and what every box stores
// of them through the entry step alone: what it shows once left. A row of cells pasted gives the
// box its first cell (pasted). Stored as the database keeps text: an apostrophe as a double quote.
struct EnteredCase {
    QString text;
    QString entered;
    QString pasted = {};   // what a one-line box holds once the text is pasted and left; null: entered
};

inline std::vector<EnteredCase> EnteredCases()
{
    return {
        {"  Acme Tools  ", "Acme Tools"},
        {kNbsp + "Acme Tools" + kNbsp, "Acme Tools"},
        {"Acme Tools\r\n", "Acme Tools"},
        {QStringLiteral("\u200BAcme\u200B Tools\uFEFF"), "Acme Tools"},
        {QStringLiteral("\uFEFFAcme Tools"), "Acme Tools"},
        {"Acme" + kNbsp + "Tools", "Acme Tools"},
        {QStringLiteral("O\u2019Brien & Sons"), "O'Brien & Sons"},
        {QStringLiteral("\uFF2A\uFF4F\uFF48\uFF4E \uFF2C\uFF45\uFF45"), "John Lee"},
        {"Ann\tLee\tBoston", "Ann\tLee\tBoston", "Ann"},
        {QStringLiteral("Acme Tools\u200E"), "Acme Tools"},
        {QStringLiteral("Acme\u2029Tools\u2028"), "Acme Tools"},
    };
}

// The cases of one kind.
inline std::vector<ReadCase> CasesOf(ValueKind kind)
{
    std::vector<ReadCase> out;
    for (const ReadCase& c : Cases())
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

// ---- Texts as stored, for the "open and Save unchanged" and "printed" columns ------------------
// Each text as the database holds it (an apostrophe as a double quote) and as a screen shows it
// and a print prints it. A screen that opens a record holding them and is saved unchanged writes
// every column back as it was; a print shows the apostrophe and leaves the stored text alone.
struct StoredText {
    ValueKind kind;    // Street (a street line), City, Name (a person's name or a covered individual's)
    QString stored;
    QString shown;
};

inline std::vector<StoredText> StoredTexts()
{
    using K = ValueKind;
    return {
        // a house number keeps its fraction and its unit; symbols of a street stay as written
        {K::Street, "12 1/2 Main St", "12 1/2 Main St"}, {K::Street, "Calle 5 #12-34", "Calle 5 #12-34"},
        {K::Street, "P.O. Box 123", "P.O. Box 123"}, {K::Street, "12 O\"Connell St", "12 O'Connell St"},
        {K::Street, "55 Maple Dr #2", "55 Maple Dr #2"},
        // a unit number alone, as a second street line holds it ("12 1/2 Main St" / "#4")
        {K::Street, "#4", "#4"},
        {K::City, "St. John\"s", "St. John's"}, {K::City, "Winston-Salem", "Winston-Salem"},
        {K::City, "Coeur d\"Alene", "Coeur d'Alene"},
        // names keep hyphens, periods and apostrophes
        {K::Name, "Smith-Jones", "Smith-Jones"}, {K::Name, "D\"Arcy", "D'Arcy"}, {K::Name, "O\"Brien", "O'Brien"},
        {K::Name, "Mary-Kate", "Mary-Kate"}, {K::Name, "St. John", "St. John"},
    };
}

// The stored texts of one kind.
inline std::vector<StoredText> StoredTextsOf(ValueKind kind)
{
    std::vector<StoredText> out;
    for (const StoredText& t : StoredTexts())
        if (t.kind == kind)
            out.push_back(t);
    return out;
}

// The stored text of a kind for round "round" of a screen's run; the kinds' lists are walked side
// by side, a shorter one starting over, so that every text is stored in each column of its kind.
inline StoredText StoredTextFor(ValueKind kind, int round)
{
    const std::vector<StoredText> texts = StoredTextsOf(kind);
    return texts.at(size_t(round) % texts.size());
}

// The number of rounds that stores every text of every kind once.
inline int StoredTextRounds()
{
    size_t most = 0;
    for (ValueKind k : {ValueKind::Street, ValueKind::City, ValueKind::Name})
        most = std::max(most, StoredTextsOf(k).size());
    return int(most);
}

// ---- Values stored in another layout that reads alike ---------------------------------------
// A value as an older version, an import or another tool may have stored it: not in the layout the
// screen shows, but read by its kind's reader (or, for a text of no kind, by the entry step) as
// the value shown. A screen opened and saved unchanged writes each back byte for byte.

// The text with its letters and digits in their full-width forms ("ＮＹ", "１２２０７").
inline QString FullWidth(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += c.isLetterOrNumber() && c.unicode() < 0x80 ? QChar(char16_t(c.unicode() + 0xFEE0)) : c;
    return out;
}

// The layouts of one value as the screen shows it ("shown"): with a leading blank, in full-width
// letters and digits, with a zero-width space after its first character, and the kind's own short
// or loose layouts (an SSN without dashes, a date without its zeros, a code in small letters, an
// amount without cents, a telephone of digits alone). A kind of none: a text of no kind.
inline std::vector<QString> OtherLayouts(std::optional<ValueKind> kind, const QString& shown)
{
    std::vector<QString> out{QStringLiteral(" ") + shown, FullWidth(shown),
                             shown.left(1) + QChar(0x200B) + shown.mid(1)};
    const auto digits = [&] {
        QString d;
        for (QChar c : shown)
            if (c.isDigit())
                d += c;
        return d;
    };
    if (!kind)
        return out;
    switch (*kind) {
    case ValueKind::Ssn:
    case ValueKind::Ein:
    case ValueKind::Phone:
        out.push_back(digits());
        break;
    case ValueKind::BirthDate: {
        QStringList parts = shown.split(QLatin1Char('/'));
        for (QString& part : parts)
            part = QString::number(part.toInt());
        out.push_back(parts.join(QLatin1Char('/')));
        break;
    }
    case ValueKind::PlanStartMonth:
        out.push_back(QString::number(shown.toInt()));
        break;
    case ValueKind::State:
    case ValueKind::Line14Code:
    case ValueKind::Line16Code:
        out.push_back(shown.toLower());
        break;
    case ValueKind::Line15Amount:
        out.push_back(shown.endsWith(QLatin1String(".00")) ? shown.chopped(3) : shown.chopped(1));
        break;
    default:
        break;
    }
    return out;
}

// The layout of round "round" of a screen's run: the kinds' lists are walked side by side, a
// shorter one starting over. Only layouts a column of "width" characters holds are walked (a
// state's column holds "ＮＹ" and "ny", not " NY"); where none fits, the value as shown.
inline QString OtherLayoutFor(std::optional<ValueKind> kind, const QString& shown, int round,
                              int width = std::numeric_limits<int>::max())
{
    std::vector<QString> layouts = OtherLayouts(kind, shown);
    layouts.erase(std::remove_if(layouts.begin(), layouts.end(), [&](const QString& l) { return l.size() > width; }),
                  layouts.end());
    if (layouts.empty())
        return shown;
    return layouts.at(size_t(round) % layouts.size());
}

// The number of rounds that stores every layout of every kind once.
inline int OtherLayoutRounds() { return 4; }

} // namespace value_cases
