/*
 * Counts a company's tax forms by kind and state, lists each as a line of text, and puts the
 * counts into a phrase. ReadCompanyTaxForms runs one reader per requested kind; each reader fills
 * its own counters and appends to the shared list of forms. Two results can be compared for
 * equality to see whether forms changed in between, which makes sense only if both were read with
 * the same kinds. CompanyTaxFormsText uses the counts alone and never touches the database.
 */
#include "app/CompanyForms.h"
#include "app/FormCopy.h"
#include "data/DBObj.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include <QLocale>

namespace app {

namespace {

// Null gets its own mark so that a line tells it from an empty text; otherwise a change between
// the two would go unnoticed in a comparison.
QString Shown(const db::Value& v) { return v.isNull() ? QStringLiteral("<Null>") : v.toString(); }

// One kind of 1095: its counts and its forms with their states.
void Read1095(db::Database& d, const QString& table, long long companyId, long long& forms, long long& printed, long long& efiled,
              long long& sending, QStringList& lines)
{
    // Without the table the caller's counters stay at zero and no lines are added.
    if (!d.TableExists(table))
        return;
    // Both conditions are built for this alias, so it must match the "AS f" in the query below.
    const QString f = QStringLiteral("f");
    const QString byRule = FormEfiled(table, f);
    const QString marked = FormEfileMarked(table, f);
    const db::Value company(companyId);
    // TOTAL gives 0 over no rows where SUM would give null. A form marked as e-filed counts only
    // as efiled; one that meets the wider rule without the mark counts only as sending, so no form
    // is in both.
    auto rs = d.OpenRecordset(QStringLiteral("SELECT COUNT(*), TOTAL(CASE WHEN IFNULL(f.PRINTED, 0) <> 0 THEN 1 ELSE 0 END), "
                                             "TOTAL(CASE WHEN %2 THEN 1 ELSE 0 END), TOTAL(CASE WHEN %3 AND NOT %2 THEN 1 ELSE 0 END) "
                                             "FROM [%1] AS f WHERE f.COMPFEDID = ?")
                                  .arg(table, marked, byRule),
                              {company}, db::dbOpenSnapshot);
    forms = rs->Fields(0).toLongLong();
    printed = rs->Fields(1).toLongLong();
    efiled = rs->Fields(2).toLongLong();
    sending = rs->Fields(3).toLongLong();
    rs->Close();
    // The e-file run's records of each form, as they stand.
    const QString sent = d.TableExists(QStringLiteral("EfileSending"))
                             ? QStringLiteral("(SELECT group_concat(s.State || '@' || IFNULL(s.SentAt, ''), ',') FROM EfileSending AS s "
                                              "WHERE s.FormLink = '%1' AND s.COMPANYID = f.COMPFEDID AND s.PERSID = f.PERSID "
                                              "AND s.ID_CLIENT = f.ID_CLIENT)")
                                   .arg(table)
                             : QStringLiteral("NULL");
    // The rowid settles ties between equal keys, so unchanged rows come back in the same order and
    // give an equal list.
    rs = d.OpenRecordset(QStringLiteral("SELECT f.PERSID, f.ID_CLIENT, f.PRINTED, f.YEAR, f.EFILE, %2 FROM [%1] AS f "
                                        "WHERE f.COMPFEDID = ? ORDER BY f.PERSID, f.ID_CLIENT, f.rowid")
                             .arg(table, sent),
                         {company}, db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        // The table name leads the line, since all kinds share one list and their keys may
        // coincide.
        QStringList line{table};
        for (int i = 0; i < 6; ++i)
            line << Shown(rs->Fields(i).value());
        lines << line.join(QLatin1Char('|'));
    }
}

// One kind of transmittal: printed when the print marked its company's forms of its kind as
// printed with it.
void Read1094(db::Database& d, const QString& table, const QString& formTable, const QString& mark, long long companyId,
              long long& forms, long long& printed, QStringList& lines)
{
    if (!d.TableExists(table))
        return;
    // The mark is looked for in the YEAR column of the company's 1095 rows. The test depends on
    // the company alone, so with two transmittals and one marked form both count as printed.
    // Without the form table none does.
    const QString withForms = d.TableExists(formTable)
                                  ? QStringLiteral("EXISTS (SELECT 1 FROM [%1] AS x WHERE x.COMPFEDID = t.COMPFEDID AND x.YEAR = '%2')")
                                        .arg(formTable, mark)
                                  : QStringLiteral("0");
    auto rs = d.OpenRecordset(QStringLiteral("SELECT t.CORRECTED, %2 FROM [%1] AS t WHERE t.COMPFEDID = ? ORDER BY t.rowid").arg(table, withForms),
                              {db::Value(companyId)}, db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        ++forms;
        const bool wasPrinted = rs->Fields(1).toLongLong() != 0;
        printed += wasPrinted ? 1 : 0;
        lines << QStringList{table, Shown(rs->Fields(0).value()), wasPrinted ? QStringLiteral("printed") : QString()}.join(QLatin1Char('|'));
    }
}

} // namespace

std::optional<CompanyTaxForms> ReadCompanyTaxForms(long long companyId, unsigned kinds)
{
    db::Database* d = gDatabase().GetDBHandle();
    // No open database gives nothing rather than zero counts, which would read as a company
    // without forms.
    if (!d)
        return std::nullopt;
    CompanyTaxForms t;
    try {
        // The fixed order of the kinds keeps the list comparable between two readings.
        if (kinds & k1095C)
            Read1095(*d, QStringLiteral("1095C"), companyId, t.forms1095C, t.printed1095C, t.efiled1095C, t.sending1095C, t.forms);
        if (kinds & k1095B)
            Read1095(*d, QStringLiteral("1095B"), companyId, t.forms1095B, t.printed1095B, t.efiled1095B, t.sending1095B, t.forms);
        if (kinds & k1094C)
            Read1094(*d, QStringLiteral("1094C"), QStringLiteral("1095C"), QStringLiteral("C94"), companyId, t.forms1094C, t.printed1094C,
                     t.forms);
        if (kinds & k1094B)
            Read1094(*d, QStringLiteral("1094B"), QStringLiteral("1095B"), QStringLiteral("B94"), companyId, t.forms1094B, t.printed1094B,
                     t.forms);
    } catch (const db::Error&) {
        // An error in any kind drops what was already read, so a partial count never passes for
        // the whole.
        return std::nullopt;
    }
    return t;
}

QString CompanyTaxFormsText(const CompanyTaxForms& forms)
{
    // A fixed locale groups digits the same way on every machine: 1234 shows as "1,234".
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QStringList kinds;
    const auto kind = [&](long long count, const char* form, long long printed, long long efiled, long long sending) {
        if (count == 0)
            return;
        QString text = us.toString(count) + (count == 1 ? QStringLiteral(" Form ") : QStringLiteral(" Forms ")) + QLatin1String(form);
        QStringList marks;
        if (printed > 0)
            marks << us.toString(printed) + QStringLiteral(" printed");
        if (efiled > 0)
            marks << us.toString(efiled) + QStringLiteral(" e-filed");
        if (sending > 0)
            marks << us.toString(sending) + QStringLiteral(" sent by e-file with the outcome not known");
        if (!marks.isEmpty())
            text += QStringLiteral(" (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        kinds << text;
    };
    kind(forms.forms1095C, "1095-C", forms.printed1095C, forms.efiled1095C, forms.sending1095C);
    kind(forms.forms1095B, "1095-B", forms.printed1095B, forms.efiled1095B, forms.sending1095B);
    // Transmittals carry no e-file counts, so zeros leave those marks out.
    kind(forms.forms1094C, "1094-C", forms.printed1094C, 0, 0);
    kind(forms.forms1094B, "1094-B", forms.printed1094B, 0, 0);
    // One phrase stands alone and none gives the empty text; from two on, the last is joined by
    // "and", as in "A, B and C".
    if (kinds.size() < 2)
        return kinds.join(QString());
    const QString last = kinds.takeLast();
    return kinds.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace app
