// One segment of a binder's SQL template (the text before a placeholder and the placeholder's
// field), one held text, and the failure a binder raises to its caller where the caller's own
// error handling has to decide.
#pragma once
#include <QString>
#include <stdexcept>
#include <vector>

// Raised for programming faults of a screen's binder use (a field declared twice, a second
// template of one kind, a grid field with no grid attached, a control without the property its
// display type uses, no record set open). Numbers follow the original runtime's error numbers.
class BinderError : public std::runtime_error {
public:
    enum : int {
        errInvalidCall = 5,
        errOverflow = 6,
        errSubscript = 9,
        errObjectNotSet = 91,
        errNoSuchProperty = 438,
        errKeyInUse = 457,
    };
    BinderError(int number, const QString& text);
    int number() const { return number_; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    int number_;
};

class CSQL {
public:
    QString SQL() const { return sql_; }
    void SetSQL(const QString& v) { sql_ = v; }
    QString SeqNum() const { return seqNum_; }
    void SetSeqNum(const QString& v) { seqNum_ = v; }
    bool Insert() const { return insert_; }
    void SetInsert(bool v) { insert_ = v; }
    bool Grid() const { return grid_; }
    void SetGrid(bool v) { grid_ = v; }
    QString FName() const { return fName_; }
    void SetFName(const QString& v) { fName_ = v; }
    QString GridName() const { return gridName_; }
    void SetGridName(const QString& v) { gridName_ = v; }

    // Fills the whole segment; a grid name with content marks it a grid segment.
    void AddData(const QString& strTemp, bool bInsert, const QString& strGrid, const QString& strField,
                 const QString& strSeq);

private:
    QString sql_;
    QString seqNum_;
    bool insert_ = false;
    bool grid_ = false;
    QString fName_;
    QString gridName_;
};

// The segments of one template, keyed "1" to "n" in template order. Adding under a key already
// in use (a second template of the same kind) raises BinderError 457.
class CSQLList {
public:
    void add(const CSQL& segment);
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const CSQL& item(int seq) const;          // 1-based, as the keys are; raises 5 when missing
    std::vector<CSQL>::const_iterator begin() const { return items_.begin(); }
    std::vector<CSQL>::const_iterator end() const { return items_.end(); }

private:
    std::vector<CSQL> items_;
};

// One text, as the insert parser keeps each item of a values list.
class CString {
public:
    QString str() const { return str_; }
    void Setstr(const QString& v) { str_ = v; }

private:
    QString str_;
};
