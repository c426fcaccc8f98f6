// How a spreadsheet shows a cell: the General rendering, the built-in formats, custom codes made
// of digit placeholders, separators, percent and literals, their sections for positive, negative
// and zero values and for text, conditions that choose a section ("[<=99999]00000;00000-0000"),
// and dates from serial numbers.
//
// A date is always given as mm/dd/yyyy (with " hh:mm:ss" when its format shows a time too), and a
// time alone as hh:mm:ss, whatever the format's own pattern: the importer reads dates in that one
// layout, and a short layout such as "1/2/80" would be read wrongly.
#pragma once
#include <QString>
#include <memory>

namespace wb {

// What a format code may make of a cell, whatever the workbook holds. A code repeats its '@' and
// its digit placeholders as often as it likes, so a small workbook could otherwise ask for a text
// of gigabytes in every cell. No column an import reads holds more than a few hundred characters:
// a cell's shown text is cut after kMaxShownLength characters, which is still too long for every
// such column, so the import refuses the cut value as it would the whole one. A code longer than
// kMaxCodeLength characters (spreadsheet programs write none longer than 255) is not followed:
// its cells show as General, numbers as the spreadsheet's plain value and texts as they are. The
// bound on the code bounds the count of '@' and of digit placeholders with it, and so the work
// of showing each cell. A text shown as it is keeps its own length: it makes no copy.
constexpr int kMaxShownLength = 1024;
constexpr int kMaxCodeLength = 1024;

// What a format code shows a number as.
enum class FormatKind { General, Number, Date, DateTime, Time, Text };

// The code of a built-in format number (the empty text for General and unknown numbers).
QString BuiltInFormatCode(int id);

// The kind of a format code, judged by its first section.
FormatKind ClassifyFormat(const QString& code);

// A number as General shows it: integers plain, other numbers to 15 significant digits, with an
// exponent only below 1E-9 or from 1E+15 on, so that an SSN or EIN stored as a number keeps all
// its digits.
QString FormatGeneral(double value);

// A date serial number (days since the epoch of the 1900 or 1904 date system, time as the
// fraction) as mm/dd/yyyy, mm/dd/yyyy hh:mm:ss or hh:mm:ss. The 1900 system counts the day
// 02/29/1900 that never was, as spreadsheets do. A serial outside the dates a spreadsheet can show
// gives the number as General.
QString FormatSerial(double serial, FormatKind kind, bool date1904);

// A format code read once, for showing many cells through it (General when the code is empty).
class NumberFormat {
public:
    explicit NumberFormat(const QString& code = QString());
    ~NumberFormat();
    NumberFormat(NumberFormat&&) noexcept;
    NumberFormat& operator=(NumberFormat&&) noexcept;
    // A number through the section its value takes.
    QString Format(double value, bool date1904) const;
    // A text cell through the code's text section ("\"ID \"@"); unchanged when it has none.
    QString FormatText(const QString& text) const;
    // True when text shows unchanged (no text section, or one of '@' alone).
    bool ShowsTextAsIs() const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> parsed_;  // null for General
};

} // namespace wb
