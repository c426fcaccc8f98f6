// What a question that deletes or unmarks tax forms says of those that went out: how many of the
// forms it takes were printed and how many e-filed (by the program's one rule, FormEfiled), in a
// sentence of its own after the question's text.
#pragma once
#include "platform/db/Value.h"
#include <QString>
#include <vector>

namespace app {

// The forms of one kind a step takes, and how many of them were printed and e-filed.
struct FormsOut {
    QString kind;            // as the user knows it: "1095-C"
    long long forms = 0;
    long long printed = 0;
    long long efiled = 0;
};

// Counts the rows of a 1095 form table that a condition picks (over the table's columns, the
// table named f in it: "f.COMPFEDID = ? AND f.PERSID = ?"). Zero counts where the table or the
// database is missing.
FormsOut CountFormsOut(const QString& table, const QString& kind, const QString& where, const std::vector<db::Value>& params);

// The 1095-C and 1095-B forms a condition picks in both tables (as CountFormsOut).
std::vector<FormsOut> Count1095FormsOut(const QString& where, const std::vector<db::Value>& params);

// The sentences naming the printed and e-filed forms among them, one per kind, each forms' owner
// named ("this employee's": "This employee's 1095-C was printed and e-filed.", "2 of this
// employee's 1095-C forms were printed and 1 was e-filed."); empty when none went out.
QString WentOutSentence(const std::vector<FormsOut>& forms, const QString& owner);

} // namespace app
