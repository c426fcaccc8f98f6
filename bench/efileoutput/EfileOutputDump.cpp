// Writes what the e-file data step produces from the benchmark's forms into a folder, so that two
// builds can be compared byte for byte: the transfer rows of IRS_1095C and IRS_1095C2 (each value
// with its storage class) and the upload workbook. Some forms are varied first so that values the
// copy lays out, trims, turns into apostrophes or leaves empty all pass through it, and some forms
// have no continuation page or two of them.
//
//   FILARION_BENCH_ROWS=2000 build/rel/bench_efileoutput <folder>
//   bench/efileoutput/compare.sh <folder of one build> <folder of the other>
#include "../common/EfileForms.h"
#include "../common/ProgramRun.h"
#include "efile/modCreateEfileIRS.h"
#include "efile/modEfileExport.h"
#include <QFile>
#include <sqlite3.h>
#include <cstdio>

namespace {

db::Database& Db() { return *gDatabase().GetDBHandle(); }

void VaryForms()
{
    db::Transaction work(gDatabase().GetDBHandle());
    const char* const changes[] = {
        // Laid out by their readers: letter case, a birth date without leading zeros, a suffix.
        "UPDATE [1095C] SET R_STATE = 'ny', R_SUFFIX = 'jr.' WHERE PERSID % 5 = 0",
        "UPDATE [1095C] SET PART3_18C = '1/2/1980', CODE_14_ALL = '1e' WHERE PERSID % 6 = 0",
        // Stored apostrophes (a double quote in the database), blanks at the ends, empty middles.
        "UPDATE [1095C] SET R_LNAME = 'O\"Brien ', R_MNAME = '', P_NAME = ' ACME \"S\" HOLDINGS' WHERE PERSID % 7 = 0",
        "UPDATE [1095C] SET R_CITY = ' Albany  ', R_ADDR = '2  Elm St.' WHERE PERSID % 8 = 0",
        // Empty covered-individual lines and months.
        "UPDATE [1095C] SET PART3_20A = NULL, PART3_20B = NULL, PART3_20C = NULL, PART3_20D = NULL, PART3_20_MAY = 'X' "
        "WHERE PERSID % 9 = 0",
        "UPDATE [1095C2] SET PART3_30A = '', PART3_30B = '', PART3_30C = '', PART3_30D = '' WHERE PERSID % 9 = 0",
        // Part II by month instead of all twelve months.
        "UPDATE [1095C] SET CODE_14_ALL = '', AMT_15_ALL = '', CODE_16_ALL = '', CODE_14_MAR = '1B', AMT_15_MAR = '99.5', "
        "CODE_16_JUNE = '2F' WHERE PERSID % 10 = 0",
        // No continuation page; two continuation pages (the workbook sends the first).
        "DELETE FROM [1095C2] WHERE PERSID % 11 = 0",
        "INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT, PART3_23A) SELECT COMPFEDID, PERSID, ID_CLIENT, 'Second page' "
        "FROM [1095C2] WHERE PERSID % 13 = 0",
        // Forms the copy passes over.
        "UPDATE [1095C] SET FINISHED = 0 WHERE PERSID % 17 = 0",
        "UPDATE [1095C] SET EFILE = 'Y' WHERE PERSID % 19 = 0",
    };
    for (const char* sql : changes)
        Db().Execute(QString::fromUtf8(sql));
    if (!work.Commit())
        std::fprintf(stderr, "the forms could not be varied: %s\n", qPrintable(work.Error()));
}

// Every row of a table in stored order, one line per row, each value with its storage class.
bool DumpTable(const char* table, const QString& path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    sqlite3* h = Db().handle();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT * FROM ") + table + " ORDER BY rowid";
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    const int n = sqlite3_column_count(st);
    QByteArray line;
    for (int c = 0; c < n; ++c)
        line += QByteArray(sqlite3_column_name(st, c)) + '\t';
    out.write(line + '\n');
    while (sqlite3_step(st) == SQLITE_ROW) {
        line.clear();
        for (int c = 0; c < n; ++c) {
            const int type = sqlite3_column_type(st, c);
            line += QByteArray::number(type) + ':';
            if (type != SQLITE_NULL)
                line += QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)).toPercentEncoding();
            line += '\t';
        }
        out.write(line + '\n');
    }
    sqlite3_finalize(st);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <empty folder for the output>\n", argv[0]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int programArgc = 1;   // the folder is no benchmark flag
    bench::ProgramRun run(programArgc, argv);
    if (!run.ArgumentsOk())
        return 1;
    bench::MakeBigCompanyFolder(run.Folder(), bench::RowsToUse());
    if (!OpenProgramDatabase()) {
        std::fprintf(stderr, "the database did not open\n");
        run.Finish(1);
    }
    bench::FillForms();
    VaryForms();
    IRSRecordInput in;
    in.formLink = QStringLiteral("1095C");
    in.companyId = bench::kCompanyId;
    in.mode = EfileMode::MultipleCompanies;
    const IRSRecordResult r = CreateIRSRecord(in);
    if (r.status != IRSRecordStatus::Copied) {
        std::fprintf(stderr, "the copy stopped: %s\n", qPrintable(r.error));
        run.Finish(1);
    }
    QString error;
    if (!FinishIRSRecords(QStringLiteral("1095C"), {}, &error)) {
        std::fprintf(stderr, "the finishing pass failed: %s\n", qPrintable(error));
        run.Finish(1);
    }
    int rows = 0;
    if (!SaveAsExcel(QStringLiteral("1095-C"), &error, &rows)) {
        std::fprintf(stderr, "no workbook: %s\n", qPrintable(error));
        run.Finish(1);
    }
    const bool dumped = DumpTable("IRS_1095C", folder + QStringLiteral("/IRS_1095C.txt"))
                        && DumpTable("IRS_1095C2", folder + QStringLiteral("/IRS_1095C2.txt"))
                        && QFile::copy(UploadWorkbookPath(QStringLiteral("1095-C")), folder + QStringLiteral("/1095-C.xlsx"));
    if (!dumped)
        std::fprintf(stderr, "the output could not be written into %s\n", qPrintable(folder));
    else
        std::printf("%zu forms copied, %d workbook rows, written into %s\n", r.copied.size(), rows, qPrintable(folder));
    run.Finish(dumped ? 0 : 1);
}
