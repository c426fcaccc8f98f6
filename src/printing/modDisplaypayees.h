// The recipient pick-lists of the print and e-file screens: each filler empties its list and adds
// one entry per form of the chosen company that meets the list's conditions. An entry shows the
// employee's name and, at its right end, PERSID and ID_CLIENT; the keys themselves travel with the
// entry (PERSID as its item data, the whole key in the list's key store), so that a reader never
// has to cut them out of the text.
#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace ui {
class ListBox;
}

namespace taxprint {

// The form a recipient list is filled for.
enum class ListForm { F1095B, F1095C, F1094B, F1094C };

// The stored form behind one entry.
struct RecipientKey {
    long long persId = 0;
    QString idClient;
    long long companyId = 0;
    bool operator==(const RecipientKey&) const = default;
};

// What the print screen's lists are filled for.
struct PrintListChoice {
    std::optional<ListForm> form;   // none: nothing is listed
    bool continuation = false;      // chkContinuation (1095 forms only)
    bool corrected = false;         // chkCorrected
    QString companyId;              // txtCompID
    QString sort;                   // cboSort's text
};

// What the e-file screen's lists are filled for (1095-B or 1095-C only).
struct EfileListChoice {
    std::optional<ListForm> form;
    bool corrected = false;         // read by the not-yet-e-filed list only
    QString companyId;
    QString sort;
};

// Two spaces, the name (double quotes shown as apostrophes), three TABs, twelve spaces, PERSID, a
// comma and ID_CLIENT.
QString RecipientEntry(const QString& nameList, long long persId, const QString& idClient);

// The fillers. Each returns false when nothing could be listed (no form chosen, a company id that
// is not one, a database failure, which is logged); the list is then empty.
bool DisplayPayeesToPrint(ui::ListBox* list, const PrintListChoice& choice);
bool DisplayPayeesPrinted(ui::ListBox* list, const PrintListChoice& choice);
bool DisplayPayeesToEfile(ui::ListBox* list, const EfileListChoice& choice);
bool DisplayPayeesEfiled(ui::ListBox* list, const EfileListChoice& choice);

// What the print screen shows over its lists when the fillers list nothing for the choice: the
// first reason, read from the stored forms, why neither list has an entry (no form chosen, no
// forms of the kind, none of the chosen correction or with a continuation page, none finished,
// no transmittal saved, its forms not printed yet, its forms to be e-filed), two line breaks
// and what to do.
QString EmptyListsMessage(const PrintListChoice& choice);

// The key of an entry a filler added; none for an index out of range or a list the fillers did
// not fill as it stands.
std::optional<RecipientKey> RecipientKeyAt(const ui::ListBox* list, int index);
// The keys of the selected entries, in list order.
std::vector<RecipientKey> SelectedRecipientKeys(const ui::ListBox* list);
// Forgets the keys of a list that goes away.
void ForgetRecipientKeys(const ui::ListBox* list);

// The statements behind the print lists (for the tests and the readers of the logs): '?' stands
// for the company id.
QString PrintListSql(bool topList, const PrintListChoice& choice);
QString EfileListSql(bool efiledList, const EfileListChoice& choice);

} // namespace taxprint
