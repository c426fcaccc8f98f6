// The apostrophes of a transmittal's texts around its report. Stored text keeps a double quote for
// each apostrophe; the transmittal templates read the print work rows (TempPrint1094B,
// TempPrint1094C), so the swap works on those rows and never on the company's stored 1094-B or
// 1094-C rows: a run that fails half-way leaves nothing stored converted.
//
// Restore after the work table is built and before the report; Escape after the report brings the
// work rows back to the stored form. The 1095 pairs have nothing to do: the 1095 print rows are
// shown with their apostrophes by the query step of the print run.
#pragma once
#include <QString>
#include <QStringList>

// The columns each transmittal pair treats, in order.
const QStringList& SwapColumns1094B();
const QStringList& SwapColumns1094C();

// Each returns false, with the cause logged and given back in error, when the rows could not be
// changed; nothing is changed then.
bool RestoreApostrophes1094B(QString* error = nullptr);
bool EscapeApostrophes1094B(QString* error = nullptr);
bool RestoreApostrophes1094C(QString* error = nullptr);
bool EscapeApostrophes1094C(QString* error = nullptr);
inline bool RestoreApostrophes1095B(QString* = nullptr) { return true; }
inline bool EscapeApostrophes1095B(QString* = nullptr) { return true; }
inline bool RestoreApostrophes1095C(QString* = nullptr) { return true; }
inline bool EscapeApostrophes1095C(QString* = nullptr) { return true; }
