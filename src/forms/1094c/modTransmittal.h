// The transmittal records of a filer: the uncorrected and the corrected Form 1094-C of its
// finished Forms 1095-C, and the Form 1094-B of its finished Forms 1095-B.
//
// A build derives the record in its one-row work table (Temp1094C, Temp1094B) from the company
// row and the count of counting forms, then creates, refreshes or deletes the stored row. An open
// copies (1094-C) or derives (1094-B) the company's record into the work table, from which the
// transmittal screen loads it.
//
// Each build and each open is one unit of work: it is stored whole or not at all. The company is
// the one chosen on the data list (its txtCompID); a build for another key (the import's company)
// takes it as argument. No operation here processes pending window messages, so a click arriving
// meanwhile cannot run another build over the same work table.
//
// Every operation returns false after a failure, which it has logged and shown to the user;
// "nothing to do" (no company chosen) is not a failure.
#pragma once
#include <QString>

// The uncorrected 1094-C (CORRECTED '') of the data list's company.
bool Build1094C();
// The same for the company with this key (digits of its COMPANYID); an empty key does nothing.
bool Build1094CForCompany(const QString& key);
// The corrected 1094-C (CORRECTED 'X') of the data list's company.
bool Build1094CCorrected();
// The 1094-B of the data list's company.
bool Build1094B();

// Copies the company's uncorrected (corrected) 1094-C into Temp1094C and loads the 1094-C screen;
// without a stored row it says so and clears the screen.
bool Open1094C();
bool Open1094CCorrected();
// Derives the company's 1094-B into Temp1094B and loads the 1094-B screen; without counting forms
// it says so, clears the screen, deletes the stored 1094-B and resets the data list's company.
// Does nothing while no 1094-B screen is open.
bool Open1094B();

// Installs the builders and openers as the data list's and the main window's entries.
void InstallTransmittalEntries();
