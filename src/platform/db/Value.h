// A field value as the database engine hands it over: Null, integer, double, text or date.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class Value {
public:
    enum class Kind { Null, Integer, Double, Text, Date };

    Value() = default;                       // Null
    Value(bool v) : kind_(Kind::Integer), i_(v ? -1 : 0) {}   // yes/no: -1 and 0
    Value(int v) : kind_(Kind::Integer), i_(v) {}
    Value(long v) : kind_(Kind::Integer), i_(v) {}
    Value(long long v) : kind_(Kind::Integer), i_(v) {}
    Value(double v) : kind_(Kind::Double), d_(v) {}
    Value(const QString& v) : kind_(Kind::Text), s_(v) {}
    Value(const char* v) : kind_(Kind::Text), s_(QString::fromUtf8(v)) {}
    Value(const QDate& v);                   // stored as "yyyy-mm-dd"
    Value(const QDateTime& v);               // stored as "yyyy-mm-dd hh:mm:ss"
    static Value Bool(bool v) { return Value(v ? -1 : 0); }   // yes/no columns hold -1 and 0
    static Value Null() { return Value(); }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Conversions the way the original program's runtime converts: Null gives "", 0, false.
    // A date gives "m/d/yyyy" (and " h:mm:ss AM" when it has a time of day), as the runtime
    // turned a date into text; isoText() gives the stored form.
    QString toString() const;                // integers without decimals, doubles without a spurious ".0"
    QString isoText() const;                 // dates as stored ("yyyy-mm-dd[ hh:mm:ss]"); else toString()
    long long toLongLong() const;            // text is read as a number (Val rules), doubles are rounded
    int toInt() const { return static_cast<int>(toLongLong()); }
    double toDouble() const;
    bool toBool() const;                     // non-zero number, or the text "True"/"-1"/"Yes"
    QDateTime toDateTime() const;            // ISO text "yyyy-mm-dd[ hh:mm:ss]"; invalid when not a date
    QVariant toVariant() const;

    // The runtime's Val: leading number of a text, blanks skipped anywhere ("12abc" gives 12,
    // " 1 2" gives 12, "abc" gives 0).
    static double Val(const QString& text);

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Kind kind_ = Kind::Null;
    long long i_ = 0;
    double d_ = 0;
    QString s_;
};

} // namespace db
