// The e-file benchmarks' forms: every 1095-C of the big company finished for e-filing, with
// Part II set and every covered-individual line filled on both pages.
#pragma once
#include "BigCompany.h"
#include <QStringList>
#include <cstdio>

namespace bench {

// Every covered-individual line filled: name, SSN, birth date, all 12 months ticked; Part II set.
inline void FillForms()
{
    const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUNE", "JULY", "AUG", "SEPT", "OCT", "NOV", "DEC"};
    auto lines = [&](int from, int to) {
        QStringList sets;
        for (int line = from; line <= to; ++line) {
            const QString p = QStringLiteral("PART3_%1").arg(line);
            sets << QStringLiteral("%1A = 'Dependent %2 ' || PERSID").arg(p).arg(line)
                 // An SSN the IRS issues, one per line and person (area 200 + line, serial 1 to 9999).
                 << QStringLiteral("%1B = '%2-45-' || substr('000' || (1 + (PERSID - 1) % 9999), -4)").arg(p).arg(200 + line)
                 << QStringLiteral("%1C = '01/02/2003'").arg(p)
                 << QStringLiteral("%1D = 'X'").arg(p);
            for (const char* m : months)
                sets << QStringLiteral("%1_%2 = ''").arg(p, QLatin1String(m));
        }
        return sets.join(QStringLiteral(", "));
    };
    db::Transaction work(gDatabase().GetDBHandle());
    QStringList partTwo{QStringLiteral("MONTH_START = '01'"), QStringLiteral("CODE_14_ALL = '1E'"),
                        QStringLiteral("AMT_15_ALL = '125.00'"), QStringLiteral("CODE_16_ALL = '2C'"),
                        QStringLiteral("PART3_COVERAGE = 'X'"), QStringLiteral("FEDERALID = '20-1234567'"),
                        QStringLiteral("P_ADDRLN1 = '1 Main St'"), QStringLiteral("P_CITY = 'Albany'"),
                        QStringLiteral("P_STATE = 'NY'"), QStringLiteral("P_POSTALCODE = '12207'"),
                        QStringLiteral("R_MNAME = 'Q'"), QStringLiteral("R_SUFFIX = ''"),
                        QStringLiteral("R_ADDR = '2 Elm St'"), QStringLiteral("R_CITY = 'Albany'"),
                        QStringLiteral("R_STATE = 'NY'"), QStringLiteral("R_POSTALCODE = '12207'"),
                        QStringLiteral("EFILE = 'N'")};
    gDatabase().GetDBHandle()->Execute(QStringLiteral("UPDATE [1095C] SET ") + partTwo.join(QStringLiteral(", ")) + QStringLiteral(", ") + lines(17, 22));
    gDatabase().GetDBHandle()->Execute(QStringLiteral("UPDATE [1095C2] SET ") + lines(23, 34));
    if (!work.Commit())
        std::fprintf(stderr, "the forms could not be filled: %s\n", qPrintable(work.Error()));
}

} // namespace bench
