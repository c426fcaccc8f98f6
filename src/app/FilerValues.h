// The company values a form cannot go without, one list per form: the EIN of the employer (1095-C),
// the issuer (1095-B) or the filer (1094-C, 1094-B) and, for a company in the United States, its
// state and ZIP code. Abroad the state box holds a province a country may not have, and the ZIP box
// the country's name with its postal code: only the EIN is required there. The 1095-C save and the
// print of every form read a stored row against this one list, and say what is wrong in the same
// words, each value named by its box as the form numbers it.
#pragma once
#include "data/ValueRules.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace app {

enum class FilerForm { F1095C, F1095B, F1094C, F1094B };

struct FilerValue {
    const char* column;   // the form row's column: FEDERALID, P_STATE, P_POSTALCODE
    ValueKind kind;
    const char* words;    // the value and its box: "EIN (box 8)"
    bool inUsOnly;        // required only of a company in the United States
};

// The required values of the form, in the order they are judged.
const std::vector<FilerValue>& FilerValues(FilerForm form);

// What is wrong with one required value.
struct FilerValueProblem {
    const FilerValue* value = nullptr;
    QString text;   // the message: the value and its box, what is wrong, where to mend it, and then
};

// The first required value of the form that stored(column) does not give: one the entry step reads
// as none (empty, blanks or direction marks alone) and, when refusedToo, one its reader does not
// take. A company's EIN that is applied for ("APPLIED FOR") is not refused: the company screen keeps
// it so. The message ends "then <then>" ("save the form again", "print the form again"). Nothing
// when every value is given.
std::optional<FilerValueProblem> MissingFilerValue(FilerForm form, const std::function<QString(const char* column)>& stored,
                                                   bool inUnitedStates, bool refusedToo, const QString& then);

} // namespace app
