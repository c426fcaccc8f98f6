// What the import tests share: a program folder with the delivered database open for each test,
// and small helpers that store a row, show a query's rows as one text and expect the error-list box.
#pragma once
#include "data/DBObj.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include <QString>
#include <QStringList>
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
// Every table an import stores into, each with all its rows and columns: what an import that
// stores nothing leaves as it was.
QStringList StoredTables();

// A fresh program folder with the delivered database, opened as the program opens it; closed after.
class ProgramDatabaseTest : public testing_support::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The box that says the rows that could not be stored went to the import error list.
    void ExpectErrorsFound() { dialogs.ExpectMsgBox(testing_support::Containing("There were errors found"), ui::vbOK, "Errors Found"); }

    std::unique_ptr<testing_support::ProgramFolder> folder;
};

} // namespace import_fixture
