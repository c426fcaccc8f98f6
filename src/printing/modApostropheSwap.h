// The apostrophes of the print work rows around a report. Stored text keeps a double quote for
// each apostrophe; the print shows the apostrophe. The templates read the print work tables
// (Print1095B/B2, Print1095C/C2, TempPrint1094B, TempPrint1094C), never the stored rows, so the
// turn works on those tables alone and a run that fails half-way leaves nothing stored changed.
//
// Which columns turn is read from the table's definition: every text column, so that a column
// added to a form later prints its apostrophes too.
//
// Restore after the work table is built and before the report; Escape after the report brings the
// work rows back to the stored form.
#pragma once
#include <QString>
#include <QStringList>

// The text columns of a print work table, in the table's order; empty when it cannot be read.
QStringList PrintedTextColumns(const QString& table);

// Every text column of every row of the work table shown with apostrophes (Restore) or with the
// stored double quotes (Escape), in one statement. False, with the cause logged and given back in
// error, when the rows could not be changed; nothing is changed then.
bool RestoreApostrophesIn(const QString& table, QString* error = nullptr);
bool EscapeApostrophesIn(const QString& table, QString* error = nullptr);

// The transmittal pairs, over TempPrint1094B and TempPrint1094C.
bool RestoreApostrophes1094B(QString* error = nullptr);
bool EscapeApostrophes1094B(QString* error = nullptr);
bool RestoreApostrophes1094C(QString* error = nullptr);
bool EscapeApostrophes1094C(QString* error = nullptr);
// The 1095 pairs, over the form's page and continuation work tables.
bool RestoreApostrophes1095B(QString* error = nullptr);
bool EscapeApostrophes1095B(QString* error = nullptr);
bool RestoreApostrophes1095C(QString* error = nullptr);
bool EscapeApostrophes1095C(QString* error = nullptr);
