// The 1095-C side of the e-file copy: page 1 into IRS_1095C, the continuation page into
// IRS_1095C2, and the finishing pass over both. Called through CreateIRSRecord and
// FinishIRSRecords (modCreateEfileIRS.h), inside their unit of work.
#pragma once
#include "efile/TransferSql.h"
#include "efile/modCreateEfileIRS.h"

// Page-1 copy of the call's eligible forms and its two fix-ups (the company's telephone, the
// employee's country). False with the reason in error when a statement is refused.
// A value too long for its transfer column stops the copy before anything is written (stop.tooLong).
bool CreateIRS1095CRecord(const IRSRecordInput& input, efile::CopyStop& stop);
// The continuation pages of exactly those forms, paired by company, employee and form number.
bool CreateIRS1095C2Record(const IRSRecordInput& input, efile::CopyStop& stop);
// Telephone layout ("(555) 123-4567" gives "555-123-4567") and form type "1095-C" in every row,
// then both check conversions.
// showMessage gets the pass's progress captions ("Updating Company's info...", "Preparing tax
// data ...").
bool PrepareIRS1095CData(QString& error, const std::function<void(const QString&)>& showMessage = {});
bool ConvertIRS1095CChecks(QString& error);
bool ConvertIRS1095C2Checks(QString& error);
