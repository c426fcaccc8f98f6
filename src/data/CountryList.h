// The 241 countries of the country list table SSA_Country, as the upkeep fills it, and the look-ups
// the country reader of the value table makes in it.
#pragma once
#include <QString>
#include <vector>

struct CountryRow {
    const char* name;      // as inserted; row "053" is stored afterwards with its apostrophe as a double quote
    const char* code;      // two letters
    const char* idNumber;  // "001" to "241"
};

// In IDNumber order.
const std::vector<CountryRow>& CountryList();

// The name as the screens show it from the table ("COTE D'IVOIRE" for row "053").
QString CountryListName(const CountryRow& row);
// The row of a code (any letter case), or null: a code not on the list, an empty one, and one of
// anything but two Latin letters are found nowhere. Every caller tests for null.
const CountryRow* FindCountryByCode(const QString& code);
// The row of the United States, the country of an address that names none.
const CountryRow& UnitedStatesRow();
// The row of a name (any letter case; an apostrophe, or the stored double quote, may stand in the
// name or not), or of one of the few other names a country is well known by ("GREAT BRITAIN",
// "U.K.", "USA", "VIRGIN ISLANDS" for those of the United States), or null.
const CountryRow* FindCountryByName(const QString& name);
