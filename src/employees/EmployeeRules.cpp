#include "employees/EmployeeRules.h"

namespace employee_rules {

bool NamePartMissing(const QString& part) { return part.trimmed().isEmpty(); }

bool FullNameMissing(const QString& lastName, const QString& name2) { return NamePartMissing(lastName) && NamePartMissing(name2); }

bool FullOrCompanyNameMissing(const QString& firstName, const QString& lastName, const QString& name2)
{
    return NamePartMissing(firstName) && FullNameMissing(lastName, name2);
}

bool StreetMissing(const QString& street) { return street.isEmpty(); }

bool CityMissing(const QString& city) { return city.isEmpty() || city.toUpper() == QLatin1String("CITY"); }

bool StateMissing(const QString& state) { return state.trimmed().isEmpty() || state == QLatin1String("ST"); }

bool ZipMissing(const QString& zip) { return zip == QLatin1String("ZIP") || zip.size() < 5; }

QStringList UsAddressProblems(const QString& street, const QString& city, const QString& state, const QString& zip)
{
    QStringList problems;
    if (StreetMissing(street))
        problems << kStreetMissing;
    if (CityMissing(city))
        problems << kCityMissing;
    if (StateMissing(state))
        problems << kStateMissing;
    if (ZipMissing(zip))
        problems << kZipMissing;
    return problems;
}

} // namespace employee_rules
