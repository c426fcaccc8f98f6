// The layouts an SSN is found stored in (by this program, its older versions, other tools and the
// files users import), for tables of cases that run each layout over each route that finds,
// updates, counts or refuses a person by SSN: the employee save and Add, the company save, the data
// list's upkeep and pick list, the form saves, the imports, the reports and the e-file's lists.
//
// Each layout either names the person of the SSN 234-56-7890 (the same digits in another layout)
// or names nobody: nothing, blanks, Null, "applied for" in any case, a number never issued. An EIN
// of the same digits is another TIN. Every text fits the narrowest SSN column (11 characters).
#pragma once
#include "platform/db/Value.h"
#include <QString>
#include <string>
#include <vector>

namespace ssn_layouts {

// The person the layouts of one person name, dashed as the screens store it.
inline const QString kPerson = QStringLiteral("234-56-7890");

enum class Names {
    Person,    // the person of kPerson
    Nobody,    // no one: never one person with anything, itself included
    Another,   // a TIN of its own (an EIN of the same digits), one person with itself alone
};

struct Layout {
    std::string name;
    QString text;
    bool null = false;   // the column holds Null (text unused)
    Names names = Names::Nobody;

    db::Value Stored() const { return null ? db::Value() : db::Value(text); }
    bool IsPerson() const { return names == Names::Person; }
};

inline const std::vector<Layout>& All()
{
    static const std::vector<Layout> layouts = {
        {"dashed", QStringLiteral("234-56-7890"), false, Names::Person},
        {"undashed", QStringLiteral("234567890"), false, Names::Person},
        {"blanks", QStringLiteral("234 56 7890"), false, Names::Person},
        {"blanks around", QStringLiteral(" 234567890 "), false, Names::Person},
        {"dots", QStringLiteral("234.56.7890"), false, Names::Person},
        {"full-width digits", QString::fromUtf8("\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94-\xEF\xBC\x95\xEF\xBC\x96-"
                                                "\xEF\xBC\x97\xEF\xBC\x98\xEF\xBC\x99\xEF\xBC\x90"),
         false, Names::Person},
        {"applied for", QStringLiteral("APPLIED FOR"), false, Names::Nobody},
        {"applied for, small letters", QStringLiteral("applied for"), false, Names::Nobody},
        {"applied for, mixed case", QStringLiteral("Applied For"), false, Names::Nobody},
        {"empty", QString(), false, Names::Nobody},
        {"blanks alone", QStringLiteral("   "), false, Names::Nobody},
        {"Null", QString(), true, Names::Nobody},
        {"never issued", QStringLiteral("000-00-0000"), false, Names::Nobody},
        {"never issued, undashed", QStringLiteral("000000000"), false, Names::Nobody},
        {"never issued, 666", QStringLiteral("666-12-3456"), false, Names::Nobody},
        {"an EIN of the same digits", QStringLiteral("23-4567890"), false, Names::Another},
    };
    return layouts;
}

// Whether a record stored in layout a and one stored in layout b are one person.
inline bool OnePerson(const Layout& a, const Layout& b)
{
    if (a.names == Names::Person)
        return b.names == Names::Person;
    if (a.names == Names::Another)
        return b.names == Names::Another && a.text == b.text;
    return false;
}

} // namespace ssn_layouts
