// The e-file tables' upkeep at each visit of the e-file screen: the four 1095 transfer tables are
// dropped and made again empty, the state-code table IRS_Postal is made again with its 33 rows,
// and the e-file status table EfileLog is made when the database lacks it (its rows are kept).
#pragma once
#include <QString>
#include <vector>

// Drops IRS_1095B, IRS_1095B2, IRS_1095C and IRS_1095C2. A table that is not there is logged in
// SQLErrors ("Delete Efile Table") and passed over.
void DropEfileTables();

// Makes IRS_Postal again (dropped, created, filled, trimmed) and creates each of EfileLog,
// IRS_1095B, IRS_1095B2, IRS_1095C and IRS_1095C2 that is missing. The state codes change as one
// unit: when IRS_Postal or EfileLog cannot be created, everything of the pass is undone, the
// failure is logged, and the answer is false with the reason in error. A transfer table that
// cannot be made is passed over, as its creator answers false quietly.
bool RebuildEfileTables(QString* error = nullptr);

// The two steps of the state rows, run by RebuildEfileTables only: 62 inserts, then 29 deletes,
// each through Execute under "Fillup States".
void FillPostalStates();
void TrimPostalStates();

// One row of IRS_Postal.
struct PostalState {
    const char* name;
    const char* state;
    const char* stateCode;
};
// The 33 rows IRS_Postal holds after a pass, in the order of insertion.
const std::vector<PostalState>& KeptPostalStates();
