#include "app/AddressBlock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TextBox.h"

namespace app {

AddressKind AddressKindOf(const CountryReading& country)
{
    if (!country.abroad())
        return AddressKind::US;
    return country.taken && country.code == QLatin1String("CA") ? AddressKind::Canada : AddressKind::Foreign;
}

AddressKind AddressKindOf(const QString& country)
{
    CountryReading read = ReadCountry(country, QString());
    if (!read.taken)
        read = ReadCountry(QString(), country);
    return AddressKindOf(read);
}

void AddressBlock::LayOut(AddressKind kind) const
{
    const bool us = kind == AddressKind::US;
    const bool canada = kind == AddressKind::Canada;
    cboProvince->SetTop(us || canada ? provinceRow : parkedRegionRow);
    cboProvince->SetTabStop(canada);
    txtLocale->SetTop(us || canada ? parkedRegionRow : localeRow);
    txtLocale->SetTabStop(!us && !canada);
    txtZip->SetTop(us ? zipRow : parkedZipRow);
    txtZip->SetTabStop(us);
    txtPostal->SetTop(us ? parkedZipRow : zipRow);
    txtPostal->SetTabStop(!us);
    if (!us)
        cboState->SetText(QString());
    cboState->SetEnabled(us);
}

QString JoinStreetLines(const QString& line1, const QString& line2)
{
    return (line1.trimmed() + QLatin1Char(' ') + line2.trimmed()).trimmed();
}

} // namespace app
