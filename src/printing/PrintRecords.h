// What a print record holds of the job and of the form as they went: the job's title in the
// queue (one the program can tell apart from any other job: the form, its key and the send), and
// a fingerprint of the form's stored rows when its page was made, so that a job that completes
// after its form was changed, deleted or given to another employee marks nothing. Also the
// making ready of the record table on a database of an earlier build.
#pragma once
#include <QString>

namespace db {
class Database;
}

namespace taxprint {

struct FormKey;

// A stamp shared by the jobs of one send, unique to it: the moment it went and a counter.
QString NewSendStamp();

// The most a printing system keeps of a job's title, in UTF-8 bytes (CUPS keeps 255): a longer
// title comes back cut, and its job would not be found under the title it went with.
constexpr int kJobTitleBytes = 255;

// The title a job goes under: the form's label as the user knows it, then the form's code, key and
// the send ("Form 1095-C, Ann O'Neil [1095C 1-10-1 20261214T233507123-4]"; never a TIN). `part`
// tells a transmittal's templates apart (0 for a form's single job). The label is cut, between two
// letters, where the whole would exceed kJobTitleBytes; the key and the send stay whole.
QString PrintJobTitle(const QString& label, const QString& formCode, const FormKey& key, const QString& send, int part = 0);

// A hash over every column of the stored rows a print is made from, read from the tables as they
// are (a column added later counts): a 1095's page and continuation rows for "1095B"/"1095C"
// (the print and e-file marks aside, which the print itself and the e-file set), the company's
// transmittal rows for "1094B"/"1094C". Empty when it could not be read (throws nothing).
QString FormFingerprint(const QString& formCode, const FormKey& key);

// Gives the open database the print record table with every column and the triggers that take a
// record with its row. Throws db::Error; the caller holds the unit of work.
void MakePrintRecordsReady(db::Database& d);

} // namespace taxprint
