#include "import/LoadTextFile.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace text_import {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the five it leaves undefined keep their own code.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr qint64 kChunk = 64 * 1024;

bool IsBlank(QChar c) { return c == QLatin1Char(' '); }

// The text of [from, to) without its leading and trailing blanks.
QString Trimmed(const QString& line, qsizetype from, qsizetype to)
{
    while (from < to && IsBlank(line[from]))
        ++from;
    while (to > from && IsBlank(line[to - 1]))
        --to;
    return line.mid(from, to - from);
}

bool IsNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

QChar DecodeByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

QString Decode1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = DecodeByte(static_cast<unsigned char>(bytes[i]));
    return text;
}

Encoding EncodingOf(const QByteArray& head)
{
    if (head.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (head.startsWith("\xFE\xFF"))
        return Encoding::Utf16BE;
    return Encoding::Bytes;
}

void Utf8Check::Feed(unsigned char b)
{
    if (!ok_)
        return;
    if (pending_ > 0) {
        if (b < lowest_ || b > highest_) {
            ok_ = false;
            return;
        }
        --pending_;
        lowest_ = 0x80;
        highest_ = 0xBF;
        return;
    }
    if (b < 0x80)
        return;
    if (b >= 0xC2 && b <= 0xDF) {
        pending_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        pending_ = 2;
        if (b == 0xE0)
            lowest_ = 0xA0;
        else if (b == 0xED)
            highest_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        pending_ = 3;
        if (b == 0xF0)
            lowest_ = 0x90;
        else if (b == 0xF4)
            highest_ = 0x8F;
    } else {
        ok_ = false;
    }
}

namespace {

QStringDecoder Utf16Decoder(Encoding encoding)
{
    // The byte-order mark is skipped before the first byte is decoded: a second one is a character.
    return QStringDecoder(encoding == Encoding::Utf16BE ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                          QStringConverter::Flag::ConvertInitialBom);
}

} // namespace

TextJudge::TextJudge(Encoding encoding) : encoding_(encoding)
{
    if (encoding_ != Encoding::Bytes)
        decoder_ = Utf16Decoder(encoding_);
}

void TextJudge::Feed(const QByteArray& bytes)
{
    if (head_.size() < 3)
        head_ += bytes.left(3 - head_.size());
    if (encoding_ != Encoding::Bytes) {
        // The byte-order mark is no character of the text.
        const qint64 skip = std::max<qint64>(0, std::min<qint64>(2 - rawBytes_, bytes.size()));
        rawBytes_ += bytes.size();
        const QString units = decoder_(bytes.mid(skip));
        feedUnits(units);
        return;
    }
    size_ += bytes.size();
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b == '\n' || b == '\r') {
            // Each line is read as UTF-8 or else as Windows-1252 on its own.
            if (!line_.Valid()) {
                utf8_ = false;
                undefined1252_ += lineUndefined_;
            }
            line_ = Utf8Check();
            lineUndefined_ = 0;
            continue;
        }
        if (b == 0)
            ++nul_;
        else if ((b < 0x20 && b != '\t' && b != '\f') || b == 0x7F)
            ++controls_;
        else if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            ++lineUndefined_;
        line_.Feed(b);
    }
}

void TextJudge::feedUnits(const QString& text)
{
    size_ += text.size();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (highPending_) {
            highPending_ = false;
            if (c.isLowSurrogate())
                continue;   // a pair: a character of the supplementary planes, taken as text
            ++unreadable_;
        }
        if (c.isHighSurrogate()) {
            highPending_ = true;
            continue;
        }
        if (u == 0)
            ++nul_;
        else if ((u < 0x20 && u != '\t' && u != '\n' && u != '\f' && u != '\r') || (u >= 0x7F && u <= 0x9F))
            ++controls_;
        else if (c.isLowSurrogate() || u == 0xFFFD || c.isNonCharacter())
            ++unreadable_;
        else if (const QChar::Category category = c.category(); category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse)
            ++unreadable_;
    }
}

TextKind TextJudge::Verdict() const
{
    TextKind kind;
    kind.encoding = encoding_;
    if (encoding_ != Encoding::Bytes) {
        // Random bytes read as UTF-16 are mostly lone surrogates, private-use and unassigned
        // characters; text written as UTF-16 holds next to none.
        kind.bom = 2;
        const qint64 unreadable = unreadable_ + controls_ + (highPending_ ? 1 : 0) + (rawBytes_ % 2);
        kind.text = nul_ == 0 && unreadable * 20 <= size_;
        return kind;
    }
    const bool lastLine = line_.Valid();
    kind.utf8 = utf8_ && lastLine;
    kind.bom = head_.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // A name with a stray control character is a finding of its row; a file of which more than
    // one byte in twenty is a control character is no text (random bytes hold about one in eight).
    const qint64 controls = controls_ + undefined1252_ + (lastLine ? 0 : lineUndefined_);
    kind.text = nul_ == 0 && controls * 20 <= size_;
    return kind;
}

QString NotTextMessage(const QString& path)
{
    return QStringLiteral("The file %1 is not a text file. Nothing was imported.").arg(path);
}

LineReader::LineReader(const QString& path) : file_(path) {}

bool LineReader::Open(QString* error)
{
    if (QFileInfo(file_.fileName()).isDir() || !file_.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file_.errorString();
        return false;
    }
    // The whole file is judged before its first line is read.
    const Encoding encoding = EncodingOf(file_.peek(2));
    TextJudge judge(encoding);
    for (;;) {
        const QByteArray chunk = file_.read(kChunk);
        if (chunk.isEmpty())
            break;
        judge.Feed(chunk);
    }
    kind_ = judge.Verdict();
    size_ = encoding == Encoding::Bytes ? file_.size() : (file_.size() - kind_.bom) / 2;
    if (encoding != Encoding::Bytes)
        decoder_ = Utf16Decoder(encoding);
    if (!kind_.text || !file_.seek(kind_.bom)) {
        if (error)
            *error = kind_.text ? file_.errorString() : NotTextMessage(file_.fileName());
        file_.close();
        return false;
    }
    return true;
}

bool LineReader::fill()
{
    if (eof_)
        return false;
    if (at_ > 0) {
        buffer_.remove(0, at_);
        at_ = 0;
    }
    for (;;) {
        const QByteArray more = file_.read(kChunk);
        if (more.isEmpty()) {
            eof_ = true;
            if (heldHigh_.isEmpty())
                return false;
            buffer_ += std::exchange(heldHigh_, QString()).toUtf8();
            return true;
        }
        if (kind_.encoding == Encoding::Bytes) {
            buffer_ += more;
            return true;
        }
        // UTF-16 is kept as UTF-8, so that lines are found and decoded as in any other file; a
        // pair of surrogates cut by the chunk is joined first.
        const QString decoded = decoder_(more);
        QString text = std::exchange(heldHigh_, QString()) + decoded;
        if (!text.isEmpty() && text.back().isHighSurrogate()) {
            heldHigh_ = text.back();
            text.chop(1);
        }
        // Half of a pair alone is no character: it is kept as the replacement character, which
        // the import names, never as the "?" UTF-8 would make of it unseen.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
        if (!text.isEmpty()) {
            buffer_ += text.toUtf8();
            return true;
        }
    }
}

QString LineReader::decode(qsizetype from, qsizetype to) const
{
    const QByteArray bytes = QByteArray::fromRawData(buffer_.constData() + from, to - from);
    Utf8Check check;
    for (const char ch : bytes)
        check.Feed(static_cast<unsigned char>(ch));
    return check.Valid() ? QString::fromUtf8(bytes) : Decode1252(bytes);
}

bool LineReader::OpenForImport(QString* message)
{
    QString why;
    if (Open(&why))
        return true;
    if (message)
        *message = kind_.text ? QStringLiteral("The file %1 cannot be read: %2").arg(file_.fileName(), why) : why;
    return false;
}

bool LineReader::Empty() const { return (kind_.encoding == Encoding::Bytes ? file_.size() - kind_.bom : size_) == 0; }

QString EmptyFileMessage(const QString& path) { return QStringLiteral("The file %1 is empty. Nothing was imported.").arg(path); }

bool LineReader::Next(QString& line)
{
    if (!file_.isOpen())
        return false;
    qsizetype searchFrom = at_;
    for (;;) {
        qsizetype end = searchFrom;
        const char* data = buffer_.constData();
        while (end < buffer_.size() && data[end] != '\r' && data[end] != '\n')
            ++end;
        if (end < buffer_.size()) {
            // A line feed right after a carriage return belongs to the same line end; it may be
            // the first byte of the next chunk.
            if (data[end] == '\r' && end + 1 >= buffer_.size() && !eof_) {
                const qsizetype offset = end - at_;
                fill();
                searchFrom = at_ + offset;
                continue;
            }
            line = decode(at_, end);
            at_ = end + 1;
            if (buffer_[end] == '\r' && at_ < buffer_.size() && buffer_[at_] == '\n') {
                ++at_;
                lineEnd_ = QStringLiteral("\r\n");
            } else {
                lineEnd_ = QString(QLatin1Char(buffer_[end]));
            }
            return true;
        }
        const qsizetype searched = buffer_.size() - at_;
        if (!fill()) {
            if (at_ >= buffer_.size())
                return false;
            line = decode(at_, buffer_.size());
            at_ = buffer_.size();
            lineEnd_.clear();
            return true;
        }
        searchFrom = at_ + searched;
    }
}

namespace {

// Splits a line into values, when values is given, and tells whether it ends inside a qualified
// value; inside: the line goes on a qualified value that an earlier line left open. The one rule
// by which the load splits a record and the record reader finds where a record ends.
bool Split(const QString& line, const SplitRule& rule, bool inside, QStringList* values)
{
    const QString& d = rule.delimiter;
    const QString& q = rule.qualifier;
    const qsizetype n = line.size();
    auto add = [values](const QString& value) {
        if (values)
            *values << value;
    };
    auto full = [&rule, values] { return values && rule.maxValues > 0 && values->size() >= rule.maxValues; };
    if (d.isEmpty()) {
        add(Trimmed(line, 0, n));
        return false;
    }
    qsizetype at = 0;
    for (;;) {
        if (full())
            return false;
        qsizetype pos = 0;
        if (!inside) {
            if (rule.trimRest)
                while (at < n && IsBlank(line[at]))
                    ++at;
            qsizetype start = at;
            while (start < n && IsBlank(line[start]))
                ++start;
            if (q.isEmpty() || line.mid(start, q.size()) != q) {
                const qsizetype end = line.indexOf(d, at);
                if (values) {
                    QString value = Trimmed(line, at, end < 0 ? n : end);
                    if (!q.isEmpty())
                        value.remove(q);
                    add(value);
                }
                if (end < 0)
                    return false;
                at = end + d.size();
                continue;
            }
            pos = start + q.size();
        }
        inside = false;
        // A qualified value: up to the closing qualifier (a doubled one stands for itself), then
        // whatever follows it up to the next delimiter.
        QString value;
        bool closed = false;
        while (pos < n) {
            const qsizetype next = line.indexOf(q, pos);
            if (next < 0)
                break;
            if (values)
                value += line.mid(pos, next - pos);
            pos = next + q.size();
            if (line.mid(pos, q.size()) == q) {
                if (values)
                    value += q;
                pos += q.size();
                continue;
            }
            closed = true;
            break;
        }
        if (!closed) {
            if (values)
                add(value + line.mid(pos));
            return true;
        }
        const qsizetype end = line.indexOf(d, pos);
        if (values)
            add(value + Trimmed(line, pos, end < 0 ? n : end).remove(q));
        if (end < 0)
            return false;
        at = end + d.size();
    }
}

// The most characters a spreadsheet cell holds: a qualified value open longer is no cell.
constexpr qsizetype kMaxSpannedChars = 32767;

} // namespace

QStringList SplitLine(const QString& line, const SplitRule& rule)
{
    QStringList values;
    Split(line, rule, false, &values);
    return values;
}

RecordReader::RecordReader(LineReader& lines, const SplitRule& rule) : lines_(lines), rule_(rule) {}

bool RecordReader::take(Line& line)
{
    if (!ahead_.empty()) {
        line = std::move(ahead_.front());
        ahead_.pop_front();
        return true;
    }
    if (!lines_.Next(line.text))
        return false;
    line.end = lines_.LineEnd();
    return true;
}

bool RecordReader::Next(QString& record)
{
    Line first;
    if (!take(first))
        return false;
    record = first.text;
    if (rule_.qualifier.isEmpty() || !Split(first.text, rule_, false, nullptr))
        return true;
    std::vector<Line> more;
    qsizetype spanned = 0;
    bool open = true;
    while (open && spanned <= kMaxSpannedChars) {
        Line next;
        if (!take(next))
            break;
        spanned += next.text.size() + 2;
        open = Split(next.text, rule_, true, nullptr);
        more.push_back(std::move(next));
    }
    if (open) {
        // The qualifier opened no value: its line stands alone, and the lines after it are read
        // again as they come.
        for (auto line = more.rbegin(); line != more.rend(); ++line)
            ahead_.push_front(std::move(*line));
        return true;
    }
    QString end = first.end;
    for (const Line& line : more) {
        record += end + line.text;
        end = line.end;
    }
    return true;
}

QString ProgressText(qint64 charsRead, qint64 fileLength)
{
    // (read / length * 100 - 1) as the exact fraction (read * 100 - length) / length, so that a half
    // is a half: in floating point 35 of 1000 would come out a little above 2.5.
    long long percent = -1;
    if (fileLength > 0) {
        const long long numerator = static_cast<long long>(charsRead) * 100 - fileLength;
        long long whole = numerator / fileLength;
        long long rest = numerator % fileLength;
        if (rest < 0) {
            rest += fileLength;
            --whole;
        }
        // Halves go to the even number, as the progress always showed.
        if (2 * rest > fileLength || (2 * rest == fileLength && whole % 2 != 0))
            ++whole;
        percent = whole;
    }
    return QString::number(percent < 0 ? -percent : percent) + QStringLiteral("% Complete");
}

LoadOutcome LoadTextFile(db::Database& target, const LoadRequest& request, const LoadProgress& progress)
{
    LoadOutcome out;
    auto fail = [&out](const QString& why) {
        out.ok = false;
        out.error = why;
        return out;
    };
    const QFileInfo source(request.textPath);
    if (request.textPath.isEmpty() || !source.isFile())
        return fail(QStringLiteral("Bad File Name"));
    db::TableDef table;
    try {
        table = target.GetTableDef(request.table.trimmed());
    } catch (const db::Error&) {
        return fail(QStringLiteral("The table '%1' is not in the database.").arg(request.table.trimmed()));
    }
    if (table.fields.empty())
        return fail(QStringLiteral("The table '%1' has no fields.").arg(table.name));
    LineReader reader(request.textPath);
    QString why;
    if (!reader.OpenForImport(&why))
        return fail(why);
    const qint64 length = reader.Size();
    SplitRule rule;
    rule.delimiter = request.delimiter;
    rule.qualifier = request.qualifier;

    // The field each value fills, by the value's place.
    std::vector<size_t> order(table.fields.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    FileLayout layout;
    if (request.layout) {
        FileSurvey survey;
        LineReader again(request.textPath);
        if (!again.OpenForImport(&why))
            return fail(why);
        RecordReader all(again, rule);
        QString record;
        bool first = true;
        while (all.Next(record)) {
            QStringList values;
            Split(record, rule, false, &values);
            if (values.size() > record.size())
                values.resize(record.size());
            if (first)
                survey.first = values;
            else
                survey.widestAfterFirst = std::max(survey.widestAfterFirst, static_cast<int>(values.size()));
            first = false;
        }
        layout = request.layout(survey);
        if (!layout.refusal.isEmpty())
            return fail(layout.refusal);
        if (!layout.fields.isEmpty()) {
            order.clear();
            for (const QString& name : layout.fields) {
                const auto field = std::find_if(table.fields.begin(), table.fields.end(),
                                                [&name](const db::FieldDef& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
                if (field == table.fields.end())
                    return fail(QStringLiteral("The table '%1' has no field %2.").arg(table.name, name));
                order.push_back(static_cast<size_t>(field - table.fields.begin()));
            }
        }
    }

    RecordReader records(reader, rule);
    QString line;
    if (request.firstRowNames && !records.Next(line))
        return fail(QStringLiteral("The file %1 is empty: it has no first row of field names.").arg(request.textPath));
    if (!request.firstRowNames && layout.skipFirst)
        records.Next(line);

    auto fieldAt = [&table, &order](qsizetype place) -> const db::FieldDef& { return table.fields[order[static_cast<size_t>(place)]]; };
    const int fieldCount = static_cast<int>(order.size());
    const QString tableName = QStringLiteral("[") + table.name + QLatin1Char(']');
    std::map<int, QString> statements;   // by the number of fields a row fills
    auto statementFor = [&](int count) -> const QString& {
        auto found = statements.find(count);
        if (found != statements.end())
            return found->second;
        QStringList names, marks;
        for (int i = 0; i < count; ++i) {
            names << QStringLiteral("[") + fieldAt(i).name + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        const QString sql = count == 0 ? QStringLiteral("INSERT INTO ") + tableName + QStringLiteral(" DEFAULT VALUES")
                                       : QStringLiteral("INSERT INTO ") + tableName + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                                             QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        return statements.emplace(count, sql).first->second;
    };

    db::Transaction work(target);
    qint64 charsRead = 0;
    std::vector<db::Value> params;
    const bool prepared = static_cast<bool>(request.prepare);
    QStringList rowFaults;
    auto fault = [&rowFaults](const QString& code) {
        if (!code.isEmpty() && !rowFaults.contains(code))
            rowFaults << code;
    };
    while (records.Next(line)) {
        rowFaults.clear();
        QStringList values;
        const bool unclosed = Split(line, rule, false, &values);
        // A line fills at most as many fields as it has characters: an empty line sets no field,
        // and its row holds no value but the table's defaults.
        if (values.size() > line.size())
            values.resize(line.size());
        charsRead += line.size() - (rule.qualifier.isEmpty() ? 0 : line.count(rule.qualifier) * rule.qualifier.size());
        if (layout.passOver && layout.passOver(values)) {
            if (progress)
                progress(ProgressText(charsRead, length));
            continue;
        }
        params.clear();
        const int used = std::min<int>(fieldCount, static_cast<int>(values.size()));
        if (values.size() > fieldCount)
            for (qsizetype k = fieldCount; k < values.size(); ++k)
                if (!values[k].isEmpty()) {
                    if (prepared)
                        fault(request.extraValuesFault);
                    else
                        ++out.valuesNotStored;
                }
        // A quote that opened a value and never closed leaves the rest of the line in that value:
        // what the file meant there is not known.
        if (prepared && unclosed && !request.unclosedFault.isEmpty() && values.size() <= fieldCount)
            fault(request.unclosedFault.arg(fieldAt(values.size() - 1).name));
        for (int k = 0; k < used; ++k) {
            const db::FieldDef& field = fieldAt(k);
            if (prepared) {
                PreparedValue p = request.prepare(field.name, values[k]);
                fault(p.fault);
                values[k] = std::move(p.value);
            }
            const QString& value = values[k];
            db::Value bound;   // Null: the field stays empty
            if (value.isEmpty()) {
                if (field.type == db::FieldType::Text || field.type == db::FieldType::Memo)
                    bound = field.allowZeroLength ? db::Value(value) : db::Value();
            } else {
                switch (field.type) {
                case db::FieldType::Text:
                    if (value.size() <= field.size) {
                        bound = value;
                    } else if (prepared) {
                        // Kept cut, so that the error list can show what the row was; the row
                        // itself goes no further than the list.
                        QString cut = value.left(field.size);
                        if (!cut.isEmpty() && cut.back().isHighSurrogate())
                            cut.chop(1);
                        bound = cut;
                        fault(request.tooLongFault.arg(field.name));
                    } else {
                        ++out.valuesNotStored;
                    }
                    break;
                case db::FieldType::Memo:
                    bound = value;
                    break;
                case db::FieldType::Date: {
                    const db::Value date(value);
                    if (date.toDateTime().isValid())
                        bound = date.isoText();
                    else
                        ++out.valuesNotStored;
                    break;
                }
                case db::FieldType::Boolean: {
                    const QString v = value.trimmed().toLower();
                    if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("-1") || v == QLatin1String("1"))
                        bound = db::Value::Bool(true);
                    else if (v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("0"))
                        bound = db::Value::Bool(false);
                    else
                        ++out.valuesNotStored;
                    break;
                }
                default: {
                    double number = 0;
                    const bool whole = field.type != db::FieldType::Currency && field.type != db::FieldType::Single &&
                                       field.type != db::FieldType::Double;
                    if (!IsNumber(value, number) || (whole && (number != std::floor(number) || std::fabs(number) > 2147483647.0)))
                        ++out.valuesNotStored;
                    else if (whole)
                        bound = static_cast<long long>(number);
                    else
                        bound = number;
                    break;
                }
                }
            }
            params.push_back(bound);
        }
        try {
            target.Execute(statementFor(used), params);
            ++out.rows;
            const long long rowid = target.LastInsertId();
            for (const QString& code : rowFaults)
                out.faults.push_back({rowid, code});
        } catch (const db::Error&) {
            ++out.rowsDropped;
        }
        if (progress)
            progress(ProgressText(charsRead, length));
    }
    if (!work.Commit())
        return fail(QStringLiteral("The rows could not be stored: ") + work.Error());
    return out;
}

} // namespace text_import
