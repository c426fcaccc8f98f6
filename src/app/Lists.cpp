/*
 * Fills combo boxes from database tables, and writes, keys, finds and takes apart the text entries
 * they show. Both fill functions go through ReadRows, which gathers the whole result before an
 * entry is added. CountryEntry and ParseCountryEntry share one fixed layout, so a change to the
 * blanks or dashes in one must be matched in the other. The last two functions measure the entries
 * already in the list, so they belong after the filling.
 */
#include "app/Lists.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include <QFontMetrics>
#include <algorithm>

namespace app {

namespace {

// Reads every row first, so that a failure part way leaves the combo as it was.
bool ReadRows(const QString& sql, int columns, std::vector<std::vector<db::Value>>& rows)
{
    db::Database* db = gDatabase().GetDBHandle();
    if (!db)
        return false;
    try {
        auto rs = db->OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::vector<db::Value> row;
            for (int i = 0; i < columns; ++i)
                row.push_back(rs->Fields(i).value());
            rows.push_back(std::move(row));
        }
        return true;
    } catch (const db::Error& e) {
        // Rows read before the failure stay in the vector; both callers return on false without
        // using them.
        WriteErrorLog(false, QStringLiteral("Fill list: %1 | %2").arg(e.text(), sql));
        return false;
    }
}

} // namespace

QString CompanyEntry(const QString& officeCode, const QString& name, const QString& name2, long long companyId)
{
    const QString shownName = QuoteToApostrophe(name);
    // The blanks are counted from the name alone: a name of 20 characters gets 100 of them, placed
    // after the second name. For a name of over 120 the max keeps the count from going negative.
    return QuoteToApostrophe(officeCode) + QStringLiteral("   ") + shownName + QLatin1Char(' ') + QuoteToApostrophe(name2)
           + QString(std::max<qsizetype>(0, 120 - shownName.size()), QLatin1Char(' ')) + QString::number(companyId);
}

void KeyCompanyEntry(ui::ComboBox* combo, int index, const QString& officeCode, const QString& name)
{
    // A company with a code is picked by its code; one without, by the start of its name.
    const QString code = QuoteToApostrophe(officeCode).trimmed();
    combo->SetItemKey(index, code, code.isEmpty() ? QuoteToApostrophe(name) : QString());
}

bool FillDistinctList(const QString& table, const QString& column, ui::ComboBox* combo)
{
    const QString col = table + QLatin1Char('.') + column;
    std::vector<std::vector<db::Value>> rows;
    // Count of a column skips Nulls, so the HAVING clause drops the Null group.
    if (!ReadRows(QStringLiteral("SELECT DISTINCT (%1) FROM %2 GROUP BY %1 HAVING (((Count(%1))>0)) ORDER BY %1")
                      .arg(col, table),
                  1, rows))
        return false;
    combo->AddItem(QString());
    for (const auto& row : rows)
        if (!row[0].isNull())
            combo->AddItem(row[0].toString());
    return true;
}

bool FillCountryList(ui::ComboBox* combo)
{
    std::vector<std::vector<db::Value>> rows;
    if (!ReadRows(QStringLiteral("SELECT SSA_Country.CountryName, SSA_Country.CountryCode, SSA_Country.IDNumber "
                                 "FROM SSA_Country ORDER BY SSA_Country.IDNumber"),
                  2, rows))
        return false;
    for (const auto& row : rows)
        combo->AddItem(CountryEntry(QuoteToApostrophe(row[1].toString()), QuoteToApostrophe(row[0].toString())));
    return true;
}

QString CountryEntry(const QString& code, const QString& name)
{
    return name + QStringLiteral("    --  ") + code + QStringLiteral("     ");
}

std::optional<Country> ParseCountryEntry(const QString& entry)
{
    const QString trimmed = entry.trimmed();
    if (trimmed.size() < 8)
        return std::nullopt;
    // Read from the untrimmed entry, since the code is found by the five blanks after it: the last
    // 9 characters of "CANADA    --  CA     " trim to CA. Cutting 8 from the trimmed text takes
    // off CA, the dashes and two blanks on each side of them, which leaves CANADA.
    const QString code = entry.right(9).trimmed();
    if (code.isEmpty())
        return std::nullopt;
    return Country{code, trimmed.chopped(8).trimmed()};
}

int FindEntryStartingWith(const ui::ComboBox* combo, const QString& text)
{
    // An empty text matches the first entry.
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->List(i).left(text.size()).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void WidenDropDown(ui::ComboBox* combo)
{
    if (combo->ListCount() > 8)
        combo->SetDropDownRows(std::min(combo->ListCount(), 16));
}

void ScrollToWidestEntry(ui::ListBox* list)
{
    const QFontMetrics metrics(list->Font());
    int widest = 0;
    for (int i = 0; i < list->ListCount(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->List(i)));
    list->SetHorizontalExtent(ui::PixelsToTwips(widest));
}

} // namespace app
