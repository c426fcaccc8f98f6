// The clean-up and checks under test: a program folder with the delivered database open, rows
// staged directly in y151095C or y151095B (only the columns a case names, the rest empty), and
// readers of the staged rows and of the import error list.
#pragma once
#include "data/DBObj.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QStringList>
#include <map>
#include <memory>
#include <ostream>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace cleanup_test {

using Cells = std::map<QString, QString>;

inline db::Database& Db() { return *gDatabase().GetDBHandle(); }
inline long long Count(const QString& sql) { return Db().Scalar(sql).toLongLong(); }

// One list row as the error-list screen shows it.
struct ListRow {
    QString ssn, lastName, fileType, notes;
    bool operator==(const ListRow& o) const
    {
        return ssn == o.ssn && lastName == o.lastName && fileType == o.fileType && notes == o.notes;
    }
    friend std::ostream& operator<<(std::ostream& os, const ListRow& r)
    {
        return os << "{" << r.ssn.toStdString() << ", " << r.lastName.toStdString() << ", "
                  << r.fileType.toStdString() << ", " << r.notes.toStdString() << "}";
    }
};

class CleanUpTest : public testing_support::ScreenTest {
protected:
    static constexpr long long kCompany = 7;

    void SetUp() override
    {
        folder = std::make_unique<testing_support::ProgramFolder>(false);
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder->file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
    }

    void TearDown() override
    {
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
    }

    // Stages one row of the company; returns its rowid.
    long long Stage(const QString& table, const Cells& cells, long long company = kCompany)
    {
        QString columns = QStringLiteral("COMPFEDID");
        QString marks = QStringLiteral("?");
        std::vector<db::Value> params = {company};
        for (const auto& [column, value] : cells) {
            columns += QStringLiteral(", ") + column;
            marks += QStringLiteral(", ?");
            params.emplace_back(value);
        }
        Db().Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns + QStringLiteral(") VALUES (")
                         + marks + QStringLiteral(")"),
                     params);
        return Db().LastInsertId();
    }

    // A staged cell of the row with that rowid.
    QString Cell(const QString& table, long long rowid, const QString& column)
    {
        return Db().Scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE rowid = ?"),
                           {rowid}).toString();
    }
    bool Staged(const QString& table, long long rowid)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE rowid = ") + QString::number(rowid)) == 1;
    }

    // The list rows, ordered by SSN, last name and message.
    std::vector<ListRow> List(const QString& where = QStringLiteral("1 = 1"))
    {
        std::vector<ListRow> rows;
        auto rs = Db().OpenRecordset(QStringLiteral("SELECT SSN, LastName, FILETYPE, NOTES FROM TempPayeeErr WHERE ") + where
                                         + QStringLiteral(" ORDER BY SSN, LastName, NOTES"),
                                     db::dbOpenSnapshot);
        while (!rs->Eof()) {
            rows.push_back({rs->Fields(0).toString(), rs->Fields(1).toString(), rs->Fields(2).toString(), rs->Fields(3).toString()});
            rs->MoveNext();
        }
        return rows;
    }
    QStringList Notes()
    {
        QStringList notes;
        for (const ListRow& r : List())
            notes << r.notes;
        return notes;
    }

    // A row listed earlier (another import, another form type or company).
    void ListedBefore(long long company, const QString& ssn, const QString& fileType, const QString& notes)
    {
        Db().Execute(QStringLiteral("INSERT INTO TempPayeeErr (CompanyID, SSN, LastName, FILETYPE, NOTES) VALUES (?, ?, 'Old', ?, ?)"),
                     {company, ssn, fileType, notes});
    }

    std::unique_ptr<testing_support::ProgramFolder> folder;
};

} // namespace cleanup_test
