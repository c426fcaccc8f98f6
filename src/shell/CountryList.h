// The 241 countries of the country list table SSA_Country, as the upkeep fills it.
#pragma once
#include <vector>

namespace shell {

struct Country {
    const char* name;      // as inserted; row "053" is stored afterwards with its apostrophe as a double quote
    const char* code;      // two letters
    const char* idNumber;  // "001" to "241"
};

// In IDNumber order.
const std::vector<Country>& CountryList();

} // namespace shell
