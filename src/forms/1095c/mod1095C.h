// The rows of a Form 1095-C as the 1095-C screen makes them: the employee row of a recipient typed
// on the screen, and the page-one and continuation rows of a new form. Every value comes from the
// screen's boxes and is bound; each routine is one unit of work.
#pragma once
#include <QString>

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
