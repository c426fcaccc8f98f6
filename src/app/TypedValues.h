// What a save writes back of a value it shows: the text the user typed into its box, as the box's
// reader lays it out, or, for a box that still shows what was loaded, the bytes as stored. A
// screen tells the two apart by the boxes the user typed, pasted or picked into since the record
// was shown (TypedBoxes); a save that changes nothing then changes no byte (a state of full-width
// letters stays as stored, a Null stays Null), and a value typed over one that reads alike ("02134"
// over "2134") is stored as typed wherever it is copied.
#pragma once
#include "data/ValueRules.h"
#include "platform/db/Value.h"
#include <QString>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace db {
class Recordset;
}
namespace ui {
class Control;
}

namespace app {

// Whether a stored value and a text read alike: the same text, Null and the empty text, or, for a
// value of a kind, two texts the kind's reader takes as one value ("ＮＹ" and "NY", "2134" and
// "02134"), or as none alike; for a text of no kind, two texts the entry step takes as one (" NY"
// and "NY", "Ａｃｍｅ" and "Acme", a name with a zero-width space and the name without it).
bool ReadsAlike(const db::Value& stored, const QString& text, std::optional<ValueKind> kind);

// Whether a value a save would write is, byte for byte, the one loaded (a Null only for a Null).
bool SameAsLoaded(const db::Value& loaded, const db::Value& value);

// What a save writes for a box's column: the text when the user typed into the box, when nothing
// was loaded, or when the text reads otherwise than the value loaded; else the value loaded, byte
// for byte (Null included).
db::Value ValueToStore(const std::optional<db::Value>& loaded, bool typed, const QString& text,
                       std::optional<ValueKind> kind);

// The values of one stored row as a screen loaded them (a row of a form table, found by PERSID,
// ID_CLIENT and COMPFEDID, or a record a screen shows), so that its save writes back, byte for
// byte, what the user left untouched (ValueToStore).
class LoadedRow {
public:
    // Reads the columns of the row; a row not found or not read remembers nothing.
    void Remember(const QString& table, const QStringList& columns, long long persId, const QString& idClient,
                  long long companyId);
    // Every column of the recordset's current row (a record the screen shows, its columns as the
    // table has them).
    void RememberRecord(db::Recordset& rs);
    void Forget();
    // What a save of the record remembered by RememberRecord writes for a column: ValueToStore
    // over the value loaded, or the text where nothing of the column was loaded.
    db::Value ToStore(const QString& column, bool typed, const QString& text, std::optional<ValueKind> kind) const;
    // Whether a value is, byte for byte, the one loaded for the column (a Null only for a Null); the
    // second for the form row of this key only.
    bool Keeps(const QString& column, const db::Value& value) const;
    bool Keeps(const QString& column, const db::Value& value, long long persId, const QString& idClient,
               long long companyId) const;
    // The value loaded for a column of the record remembered; nothing where none was loaded.
    std::optional<db::Value> Loaded(const QString& column) const;
    // What a save of the row with this key writes for a column (any letter case): ValueToStore over
    // the value loaded, or the text where nothing of this row's column was loaded.
    db::Value ToStore(const QString& column, long long persId, const QString& idClient, long long companyId, bool typed,
                      const QString& text, std::optional<ValueKind> kind) const;

private:
    QString key_;
    std::map<QString, db::Value> values_;   // by upper-case column
};

// One stored row, every column the table has, by upper-case column name.
using RowValues = std::map<QString, db::Value>;

// Reads the first row a bound statement selects, every column it gives (none when it selects no
// row). False, with the database's refusal in error, when the statement was refused.
bool ReadRowValues(const QString& sql, const std::vector<db::Value>& params, RowValues& row, QString& error);

// The columns (upper case) a write changed of one row, read before and after it: those whose
// value differs byte for byte (a Null only like a Null), every column the row has after it where
// it had none before (a row the write added).
std::set<QString> ColumnsChanged(const RowValues& before, const RowValues& after);

// Whether a write changed a value of one row, read before and after it: a column whose value
// differs, a Null and an empty text being one value (as to every screen, print and e-file); the
// columns of except (upper case) left aside. A row the write added or removed is a change.
bool ValuesChanged(const RowValues& before, const RowValues& after, const std::set<QString>& except = {});

// Whether a save of a 1095 changed the form: its page row and continuation row (the table and
// the table "2", found by keyWhere over key) read as the save finds them and as it leaves them. A
// value that differs (a Null and an empty text being one) is a change, and so is a form the save
// marks finished or not where it was not; the marks themselves (finished, printed, the print mark)
// are the save's to write after, and no value of the form.
class FormChange {
public:
    FormChange(const QString& table, const QString& keyWhere, std::vector<db::Value> key);
    // Reads the rows as the save finds them. False, with the engine's words in error, when refused.
    bool Before(QString& error);
    // Reads them as the save left them; changed tells whether it changed the form, finished being
    // what the save marks it. False, with the engine's words in error, when refused.
    bool After(bool finished, bool& changed, QString& error) const;

private:
    bool Read(RowValues& page, RowValues& continuation, QString& error) const;
    QString table_, keyWhere_;
    std::vector<db::Value> key_;
    RowValues page_, continuation_;
};

// The boxes of a screen the user changed since its record was shown. A change of a box that has
// the cursor is the user's (a key, a paste, a pick), but for the screen's own shaping: the steps
// run when the cursor enters or leaves a box, and whatever runs inside a Shaping (a load, a save).
class TypedBoxes {
public:
    TypedBoxes() = default;
    TypedBoxes(const TypedBoxes&) = delete;
    TypedBoxes& operator=(const TypedBoxes&) = delete;

    // Watches the boxes. Called once the screen has set their handlers: it wraps them.
    void Watch(std::initializer_list<ui::Control*> boxes) { Watch(std::vector<ui::Control*>(boxes)); }
    void Watch(const std::vector<ui::Control*>& boxes);
    bool Typed(const ui::Control* box) const;
    // A record shown afresh: nothing typed yet.
    void Forget() { typed_.clear(); }
    // A box the user had typed into, whose text is put back after a load (KeptEntries).
    void Retype(const ui::Control* box) { Note(box); }

    class Shaping {
    public:
        explicit Shaping(TypedBoxes& boxes) : boxes_(boxes) { ++boxes_.shaping_; }
        ~Shaping() { --boxes_.shaping_; }
        Shaping(const Shaping&) = delete;
        Shaping& operator=(const Shaping&) = delete;

    private:
        TypedBoxes& boxes_;
    };

private:
    void Note(const ui::Control* box);
    std::vector<const ui::Control*> typed_;
    int shaping_ = 0;
};

} // namespace app
