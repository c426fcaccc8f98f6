// What the import tests share: a program folder with the delivered database open for each test,
// and small helpers that store a row and show a query's rows as one text.
#pragma once
#include "data/DBObj.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include <QString>
#include <map>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace import_fixture {

db::Database& Db();
// The first column of the first row as a whole number.
long long Count(const QString& sql, const std::vector<db::Value>& params = {});
// Each row's columns as texts joined by "|", the rows joined by ";".
QString Rows(const QString& sql, const std::vector<db::Value>& params = {});
// One row of a table, every value bound as text.
void Insert(const QString& table, const std::map<QString, QString>& row);

// A fresh program folder with the delivered database, opened as the program opens it; closed after.
class ProgramDatabaseTest : public testing_support::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<testing_support::ProgramFolder> folder;
};

} // namespace import_fixture
