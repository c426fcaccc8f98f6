// The shell's tests: a fresh program folder with the delivered database open through gDatabase,
// message boxes that must be expected, pauses that take no time, and helpers to read tables.
#pragma once
#include "data/DBObj.h"
#include "printing/TaxFormPrinter.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace shell_test {

// A machine with no printer installed, for the screens that list printers as they open.
class NoPrinters : public PrinterList {
public:
    std::vector<PrinterInfo> Installed() override { return {}; }
    std::optional<PrinterInfo> Default() override { return std::nullopt; }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the program database the way the start-up does (the delivered one when none exists).
    void OpenDatabase();
    db::Database& H() { return *gDatabase().GetDBHandle(); }

    // Runs a statement on the open database.
    void Sql(const QString& sql);
    void Sql(const QString& sql, const std::vector<db::Value>& params);
    // The first column of the first row as text ("" for Null or none).
    QString Text(const QString& sql);
    long long Count(const QString& table);
    // Every table's layout and rows, for before-and-after comparisons.
    QString Dump();
    // The column names of a table, in order.
    QStringList Columns(const QString& table);

    std::unique_ptr<testing_support::ProgramFolder> folder;
    testing_support::ScriptedDialogs dialogs;
};

} // namespace shell_test
