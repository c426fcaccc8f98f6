// A fresh program folder whose database the global database object has open, for the tests of
// the database object and the routines that read through it.
#pragma once
#include "data/DBObj.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include <gtest/gtest.h>

namespace data_tests {

// A program folder with an empty encrypted w2015.mdb holding the failure log, opened through
// gDatabase; closed again when the test ends.
class OpenDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Database& handle() { return *gDatabase().GetDBHandle(); }
    long long count(const QString& table);

    testing_support::ProgramFolder folder{false};
    testing_support::ScriptedDialogs boxes;
};

} // namespace data_tests
