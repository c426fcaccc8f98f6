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

// An address in a territory of the United States (ReadCountry: Puerto Rico, Guam, ...), which the
// IRS takes as a state of a United States address: the form's state and ZIP code as the copy reads
// them, the territory's code where the form holds no state and the ZIP code without the
// territory's name that a form made when such an address was kept abroad holds before it
// ("PUERTO RICO 00901"). For any other country the form's own two.
struct UsStateAndZip {
    QString state;
    QString zip;
};
UsStateAndZip TerritoryStateAndZip(const CountryReading& country, const QString& state, const QString& zip);
// Once such an address is taken: its state and ZIP code as their readers lay them out and the
// country US go in place of the form's, under the transfer columns given (no country for an empty
// countryTarget). Nothing for any other country.
void SendTerritoryAsUnitedStates(const CountryReading& country, const UsStateAndZip& read, const QString& stateTarget,
                                 const QString& zipTarget, const QString& countryTarget, efile::SentValues& sent);
