// The rows of a Form 1095-C as the 1095-C screen makes them: the employee row of a recipient typed
// on the screen, and the page-one and continuation rows of a new form. Every value comes from the
// screen's boxes and is bound; each routine is one unit of work. Also the checks a 1095-C must
// pass before it is stored, written over the texts of the screen's boxes so that they can be run
// and tested without a window.
#pragma once
#include "data/ValueRules.h"
#include <QString>
#include <array>
#include <optional>

// The PERSON row of the recipient shown on the 1095-C screen (no city, state or ZIP: the form
// rows carry them). False, with the reason in error, when it was not stored.
bool InsertEmp1095C(QString* error = nullptr);

// The rows of a further form of the employee shown: lblIDClient becomes the next form number of
// the employee, then the 1095C row with the screen's header and the 1095C2 key row are inserted
// together. False, with the reason in error, when neither was stored.
bool Create1095CRecords(QString* error = nullptr);

// The page-one row (header boxes, the given SSN and ID_CLIENT) and the continuation key row of the
// form keyed by the screen's txtPersID, txtCompanyID and lblIDClient, together or not at all.
bool InsertForm1095CRows(const QString& ssn, const QString& label, QString* error);

// The texts of a 1095-C that the save checks read, as the screen shows them.
struct Entries1095C {
    QString ssn;                          // the employee's SSN (Part I, line 2)
    std::array<QString, 13> code14;       // line 14: All 12 months, then January to December
    std::array<QString, 13> amount15;     // line 15, in the same order
    std::array<QString, 13> code16;       // line 16, in the same order
    QString monthStart;                   // the plan start month
    QString selfInsured;                  // "X" when the employer's coverage is self-insured
    // The covered-individual lines 17 to 34: 0 name, 1 SSN, 2 date of birth, 3 covered all
    // 12 months, 4 to 15 the month marks January to December.
    std::array<std::array<QString, 16>, 18> lines;
};

// Why a 1095-C may not be stored: the message box to show, and the box it names, where the
// cursor goes after it (every failure names exactly one).
struct CheckFailure1095C {
    QString message;
    QString title;
    int icon = 0;              // vbInformation, vbCritical or 0
    bool focusSsn = false;
    int focusAmount = -1;      // the line 15 box that gets the cursor: 0 All 12 months, 1 to 12 the months
    int focusCode14 = -1;      // the line 14 box that gets the cursor, numbered alike
    int focusCode16 = -1;      // the line 16 box that gets the cursor, numbered alike
    bool focusMonthStart = false;
    int focusLine = 0;         // the covered-individual line (17 to 34) whose box focusBox gets the cursor
    int focusBox = -1;
};

// The checks before a 1095-C is stored, in order; the first one that fails is returned, nothing
// when the form may be stored. Names of spaces count as no name, and a code or a mark of spaces
// counts as none where the form's rules say so. Every value a box or the import judges is judged
// here by the same rule, so that a value pasted into a box and saved without leaving it is never
// stored: the codes of lines 14 and 16 are codes of their lists (IsOfferOfCoverageCode,
// IsSafeHarborCode), and neither line has a code for All 12 months beside codes by month; a line 15
// amount, the plan start month, a covered individual's SSN and date of birth are read by the value
// table (ReadValue), as their boxes read them. Everything else is tested for emptiness only.
std::optional<CheckFailure1095C> Check1095C(const Entries1095C& entries);

// The amount box's message for a line 15 amount the value table refuses: less than zero, more
// than 9,999.99, or no amount at all ("1e5").
inline const QString kLine15NotAnAmount =
    QStringLiteral("Please enter the amount in digits, with at most two decimals (for example 1,234.50).");
QString Line15AmountMessage(const ValueReading& amount);
