// The 1095-B side of the e-file copy: page 1 into IRS_1095B, the continuation page into
// IRS_1095B2, and the finishing pass over both. Called through CreateIRSRecord and
// FinishIRSRecords (modCreateEfileIRS.h), inside their unit of work.
#pragma once
#include "efile/TransferSql.h"
#include "efile/modCreateEfileIRS.h"

// Page-1 copy of the call's eligible forms and its three fix-ups: the company's telephone where
// the issuer EIN is filled, the company's country, the employee's country.
// A value too long for its transfer column stops the copy before anything is written (stop.tooLong).
bool CreateIRS1095BRecord(const IRSRecordInput& input, efile::CopyStop& stop);
// The continuation pages of exactly those forms, paired by company, employee and form number.
bool CreateIRS1095B2Record(const IRSRecordInput& input, efile::CopyStop& stop);
// Issuer telephone layout ("(555) 123-4567" gives "555-123-4567", "(555)123-4567" gives
// "555)123-4567"), form type "1095-B", a Null issuer EIN made empty, no employer country without
// an employer EIN, then both check conversions.
// showMessage gets the pass's progress captions ("Updating Company's info...", "Preparing tax
// data ...").
bool PrepareIRS1095BData(QString& error, const std::function<void(const QString&)>& showMessage = {});
bool ConvertIRS1095BChecks(QString& error);
bool ConvertIRS1095B2Checks(QString& error);
