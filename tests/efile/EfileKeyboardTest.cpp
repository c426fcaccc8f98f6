// The e-file screen by keyboard alone: after the company is picked, Tab goes through the controls
// the user sees, in reading order, and the one with the cursor shows it.
#include "TaxEfileFixture.h"
#include "support/Screenshots.h"
#include "support/TabWalk.h"

using namespace testing_support;
using namespace efile_test;

namespace {

class EfileKeyboardTest : public TaxEfileTest {};

TEST_F(EfileKeyboardTest, AfterTheCompanyPickTabGoesThroughTheControlsInSightEachShowingTheCursor)
{
    frmTaxEfile* f = OpenFor(false);
    Pick(f->cboPayer, 0);
    const auto steps = WalkByTab(f->cboPayer);
    EXPECT_EQ(Names(steps), "cboSort lstPayees lstEfiled cmdAvailSelectAll cmdSelectAll cmdHelp cmdVideo optMultiple optSingle "
                            "cboTaxForms cboPayer");
    EXPECT_EQ(Unseen(steps), "");
    EXPECT_EQ(Unmarked(steps), "");
    Focus(f->lstPayees);
    SaveScreenshot(f, QStringLiteral("efile-screen-by-keyboard"));
}

} // namespace
