// The drivers as the import screen calls them: the company from txtCompID, the steps in SSPanel.
#include "StagingFixture.h"
#include "import/modCleanUp1095B.h"
#include "import/modCleanUp1095C.h"

using namespace import_test;

namespace {

// Runs both clean-up drivers on one form, 1095-C first, and checks their counts and the last step
// caption each leaves in SSPanel.
TEST_F(StagingTest, DriversReadTheCompanyAndShowTheirStepsOnTheScreen)
{
    // Names and values pair up by position, and both inserts share them, so the two 1095-C rows
    // differ only in SSN and last name.
    const char* recipient = "R_FNAME, R_ADDR, R_CITY, R_STATE, R_POSTALCODE";
    const char* values = "'Pat', '1 Oak Rd', 'Springfield', 'IL', '62701'";
    Db().Execute(QStringLiteral("INSERT INTO y151095C (R_SSN, R_LNAME, CODE_14_ALL, %1, COMPFEDID) VALUES "
                                "('234567890', 'Doe', '1A', %2, 7), ('12', 'Two', '1A', %2, 7)").arg(recipient, values));
    const import_staging::CleanUpResult c = CleanUpStaging1095C(*form);
    ASSERT_TRUE(c.ok) << c.message.toStdString();
    // Two rows go in; the one with SSN '12' is counted as the error, which leaves 2 - 1 = 1.
    EXPECT_EQ(c.original, 2);
    EXPECT_EQ(c.errors, 1);
    EXPECT_EQ(c.total, 1);
    EXPECT_EQ(form->SSPanel->Caption(), "Check TIN errors...");

    Db().Execute(QStringLiteral("INSERT INTO y151095B (R_SSN, R_LNAME, POLICY_ORIGIN, %1, COMPFEDID) VALUES ('234567890', 'Doe', 'G', %2, 7)")
                     .arg(recipient, values));
    const import_staging::CleanUpResult b = CleanUpStaging1095B(*form);
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    EXPECT_EQ(b.total, 1);
    EXPECT_EQ(form->SSPanel->Caption(), "Check Box 8 Code errors...");

    // Blanked last, since the runs above need the company; without one the driver must report
    // failure.
    form->txtCompID->SetText("");
    EXPECT_FALSE(CleanUpStaging1095B(*form).ok);
}

} // namespace
