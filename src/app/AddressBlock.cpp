/*
 * Maps a country reading to one of three address layouts, places the region and postal boxes to
 * match, and builds the value entries that check a form's single street box. Both AddressKindOf
 * overloads end in the one that takes a reading, so they share one decision. The street entries
 * keep raw pointers to the boxes and read them when judged runs, so those boxes must still exist
 * then.
 */
#include "app/AddressBlock.h"
#include "platform/ui/ComboBox.h"
#include "data/StreetLines.h"
#include "data/TextRoutines.h"
#include "platform/ui/TextBox.h"

namespace app {

AddressKind AddressKindOf(const CountryReading& country)
{
    if (!country.abroad())
        return AddressKind::US;
    // A refused reading is Foreign here even if its code says CA.
    return country.taken && country.code == QLatin1String("CA") ? AddressKind::Canada : AddressKind::Foreign;
}

AddressKind AddressKindOf(const QString& country)
{
    // The text is tried as a country code first and as a name only if that is refused.
    CountryReading read = ReadCountry(country, QString());
    if (!read.taken)
        read = ReadCountry(QString(), country);
    return AddressKindOf(read);
}

void AddressBlock::LayOut(AddressKind kind) const
{
    const bool us = kind == AddressKind::US;
    const bool canada = kind == AddressKind::Canada;
    // For the US the province list stays on its row and only loses its tab stop; it is parked for
    // foreign countries alone.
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
    // The outer trim removes the joining blank when either line is empty.
    return (line1.trimmed() + QLatin1Char(' ') + line2.trimmed()).trimmed();
}

ValueBox StreetLineBox(ui::TextBox* box, const QString& message, std::function<bool(const QString&)> ownLines,
                       std::function<bool()> judged)
{
    ValueBox vb;
    vb.box = box;
    vb.kind = ValueKind::StreetLine;
    vb.message = message;
    vb.withReason = true;
    vb.judged = [box, ownLines = std::move(ownLines), judged = std::move(judged)] {
        if (judged && !judged())
            return false;
        const ValueReading street = ReadValue(ValueKind::Street, box->Text());
        // A refused text gives false and a short one true; only a taken text over the limit goes
        // on to the own-lines test.
        if (!street.taken || street.stored.size() <= kStreetLineMost)
            return street.taken;
        return !(ownLines && ownLines(ApostropheToQuote(street.stored)));
    };
    return vb;
}

ValueBox EmployeeStreetLineBox(ui::TextBox* box, const QString& message, const ui::TextBox* companyId,
                               const ui::TextBox* persId, std::function<bool()> judged)
{
    return StreetLineBox(
        box, message,
        [companyId, persId](const QString& street) {
            // The numbers are read at each judgement, so a changed key box counts at once.
            return IsEmployeesOwnStreet(KeyNumber(companyId->Text()), KeyNumber(persId->Text()), street);
        },
        std::move(judged));
}

long long KeyNumber(const QString& text)
{
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    // Empty, non-numeric and overflowing texts all give -1.
    return ok ? n : -1;
}

} // namespace app
