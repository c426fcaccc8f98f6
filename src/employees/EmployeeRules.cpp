#include "employees/EmployeeRules.h"
#include "data/ValueRules.h"
#include "data/AddressRoutines.h"
#include "data/TextRoutines.h"
#include "app/ValueBoxes.h"
#include "platform/ui/TextBox.h"
#include <algorithm>

namespace employee_rules {

bool NamePartMissing(const QString& part)
{
    // A name the rule refuses ("Lee & Co") is given: its own check names it.
    const ValueReading r = ReadValue(ValueKind::Name, part);
    return r.taken && r.stored.isEmpty();
}

bool NameOfSymbolsAlone(const QString& part) { return !TrimWhiteSpace(part).isEmpty() && NamePartMissing(part); }

// The second name line is no person's name, which the name rule reads: blanks alone are none.
bool FullNameMissing(const QString& lastName, const QString& name2)
{
    return NamePartMissing(lastName) && TrimWhiteSpace(name2).isEmpty();
}

bool FullOrCompanyNameMissing(const QString& firstName, const QString& lastName, const QString& name2)
{
    return NamePartMissing(firstName) && FullNameMissing(lastName, name2);
}

bool HasRefusedNameCharacter(const QString& name)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|@!$%^=+~`[]{};&()_");
    return std::any_of(name.begin(), name.end(), [](QChar c) { return refused.contains(c); });
}

QString NameNotPrintedReason(const QString& part)
{
    if (!HoldsUnprintedCharacter(part))
        return QString();
    return ReadValue(ValueKind::Name, part).reason;
}

// What the entry step empties (blanks, direction marks alone) is no value given.
bool StreetMissing(const QString& street) { return TrimWhiteSpace(street).isEmpty(); }

bool CityMissing(const QString& city)
{
    const QString c = TrimWhiteSpace(city);
    return c.isEmpty() || c.toUpper() == QLatin1String("CITY");
}

bool StateMissing(const QString& state)
{
    const QString s = TrimWhiteSpace(state);
    return s.isEmpty() || s == QLatin1String("ST");
}

bool IsKnownState(const QString& state)
{
    const ValueReading r = ReadValue(ValueKind::State, state);
    return r.taken && !r.none;
}

QString StateProblem(const QString& state)
{
    if (StateMissing(state))
        return kStateMissing;
    return IsKnownState(state) ? QString() : kStateUnknown;
}

bool ZipMissing(const QString& zip)
{
    // As stored: the employee screen lays a ZIP code out by the table before its checks, all but
    // a stored one in full-width digits, which is kept as stored and read through the entry step.
    const ValueReading r = ReadValue(ValueKind::Zip, zip);
    return !r.taken || r.none || r.stored != EnteredText(zip, ValueKind::Zip);
}

bool IsUnitedStates(const QString& countryCode, const QString& countryName)
{
    return !IsAbroad(countryCode, countryName);
}

bool PostalCodeMissing(const QString& countryCode, const QString& postalCode)
{
    const CountryReading country = ReadCountry(countryCode, QString());
    return country.abroad() && country.code != QLatin1String("HK") && TrimWhiteSpace(postalCode).isEmpty();
}

QStringList UsAddressProblems(const QString& street, const QString& city, const QString& state, const QString& zip)
{
    QStringList problems;
    if (StreetMissing(street))
        problems << kStreetMissing;
    if (CityMissing(city))
        problems << kCityMissing;
    if (const QString p = StateProblem(state); !p.isEmpty())
        problems << p;
    if (ZipMissing(zip))
        problems << kZipMissing;
    return problems;
}

QStringList AddressProblems(const QString& street, const QString& city, const QString& state, const QString& zip,
                            const QString& countryCode, const QString& postalCode)
{
    if (IsUnitedStates(countryCode)) {
        // A territory is the state of its address: none given is the territory, another refused;
        // a postal code given without a ZIP code is the ZIP code.
        const CountryReading country = ReadCountry(countryCode, QString());
        QStringList problems = UsAddressProblems(street, city, country.StateOf(state), country.ZipOf(zip, postalCode));
        if (const QString why = country.StateRefusal(state); !why.isEmpty())
            problems << why;
        return problems;
    }
    QStringList problems;
    if (StreetMissing(street))
        problems << kStreetMissing;
    if (CityMissing(city))
        problems << kCityMissing;
    if (PostalCodeMissing(countryCode, postalCode))
        problems << kPostalCodeMissing;
    return problems;
}

void AddNameBoxChecks(app::ValueBoxes& boxes, ui::TextBox* first, ui::TextBox* last, const QString& title, int icon,
                      const std::function<void()>& showPage)
{
    for (const auto& [box, message] : {std::pair{first, kFirstNameMissing}, std::pair{last, kFullNameMissing}}) {
        app::ValueBox vb;
        vb.box = box;
        vb.kind = ValueKind::Name;
        vb.message = message;
        vb.title = title;
        vb.icon = icon;
        vb.judged = [box] { return NameOfSymbolsAlone(box->Text()); };
        vb.showPage = showPage;
        vb.emptiedRefused = true;
        boxes.Add(std::move(vb));
    }
    for (ui::TextBox* box : {first, last}) {
        app::ValueBox vb;
        vb.box = box;
        vb.kind = ValueKind::Name;
        vb.message = kNameNotPrinted;
        vb.title = title;
        vb.icon = icon;
        vb.judged = [box] { return HoldsUnprintedCharacter(box->Text()); };
        vb.showPage = showPage;
        vb.withReason = true;
        boxes.Add(std::move(vb));
    }
}

} // namespace employee_rules
