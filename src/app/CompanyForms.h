// A company's tax forms as a question that deletes them names them: how many of each kind, how many
// of those were printed, e-filed (by the program's one rule, FormEfiled) or sent by an e-file run
// whose outcome is not known, and the forms themselves with those states, so that the step that
// deletes them can tell whether they are still the forms the user was told of. Every question that
// deletes or replaces a company's forms (the employee list's Overwrite, Reset Database of each
// list, the form imports' Overwrite) reads and names them here.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace app {

// The kinds of forms a question names, to be joined: k1095C | k1094C.
enum TaxFormKinds : unsigned {
    k1095C = 1,
    k1095B = 2,
    k1094C = 4,
    k1094B = 8,
    kAllTaxForms = k1095C | k1095B | k1094C | k1094B,
};

// A company's forms of the kinds read. Of the 1095s: those printed, those e-filed (marked so on the
// form) and those an e-file run recorded as being sent or sent with the outcome not known (and not
// marked); of the transmittals those printed with their forms.
struct CompanyTaxForms {
    long long forms1095C = 0, printed1095C = 0, efiled1095C = 0, sending1095C = 0;
    long long forms1095B = 0, printed1095B = 0, efiled1095B = 0, sending1095B = 0;
    long long forms1094C = 0, printed1094C = 0;
    long long forms1094B = 0, printed1094B = 0;
    // Each form, one line: its table, its key, its print marks and its e-file states as stored.
    QStringList forms;

    bool Any() const { return forms1095C + forms1095B + forms1094C + forms1094B > 0; }
    bool operator==(const CompanyTaxForms&) const = default;
};

// The company's forms of the kinds now; nothing when they cannot be read.
std::optional<CompanyTaxForms> ReadCompanyTaxForms(long long companyId, unsigned kinds = kAllTaxForms);

// The forms in words: "2 Forms 1095-C (1 printed, 1 e-filed), 1 Form 1095-B and 1 Form 1094-C
// (1 printed)"; a form recorded by an e-file run and not marked is "sent by e-file with the
// outcome not known". The empty text for none.
QString CompanyTaxFormsText(const CompanyTaxForms& forms);

} // namespace app
