#include "import/LoadTextFile.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>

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

void TextJudge::Feed(const QByteArray& bytes)
{
    if (head_.size() < 3)
        head_ += bytes.left(3 - head_.size());
    size_ += bytes.size();
    for (const char ch : bytes) {
        const unsigned b = static_cast<unsigned char>(ch);
        if (b == 0)
            ++nul_;
        else if ((b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r') || b == 0x7F)
            ++controls_;
        else if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            ++undefined1252_;
        if (!utf8_)
            continue;
        // Well-formed UTF-8 as the Unicode standard lays it out: no overlong form, no surrogate,
        // nothing above U+10FFFF.
        if (pending_ > 0) {
            if (b < lowest_ || b > highest_) {
                utf8_ = false;
                continue;
            }
            --pending_;
            lowest_ = 0x80;
            highest_ = 0xBF;
            continue;
        }
        if (b < 0x80)
            continue;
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
            utf8_ = false;
        }
    }
}

TextKind TextJudge::Verdict() const
{
    TextKind kind;
    kind.utf8 = utf8_ && pending_ == 0;
    kind.bom = head_.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // A name with a stray control character is a finding of its row; a file of which more than
    // one byte in twenty is a control character is no text (random bytes hold about one in eight).
    const qint64 controls = controls_ + (kind.utf8 ? 0 : undefined1252_);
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
    size_ = file_.size();
    // The whole file is judged before its first line is read: its encoding holds for every line.
    TextJudge judge;
    for (;;) {
        const QByteArray chunk = file_.read(kChunk);
        if (chunk.isEmpty())
            break;
        judge.Feed(chunk);
    }
    kind_ = judge.Verdict();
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
    const QByteArray more = file_.read(kChunk);
    if (more.isEmpty()) {
        eof_ = true;
        return false;
    }
    buffer_ += more;
    return true;
}

QString LineReader::decode(qsizetype from, qsizetype to) const
{
    const QByteArray bytes = QByteArray::fromRawData(buffer_.constData() + from, to - from);
    return kind_.utf8 ? QString::fromUtf8(bytes) : Decode1252(bytes);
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
            if (buffer_[end] == '\r' && at_ < buffer_.size() && buffer_[at_] == '\n')
                ++at_;
            return true;
        }
        const qsizetype searched = buffer_.size() - at_;
        if (!fill()) {
            if (at_ >= buffer_.size())
                return false;
            line = decode(at_, buffer_.size());
            at_ = buffer_.size();
            return true;
        }
        searchFrom = at_ + searched;
    }
}

QStringList SplitLine(const QString& line, const SplitRule& rule)
{
    QStringList values;
    const QString& d = rule.delimiter;
    const QString& q = rule.qualifier;
    const qsizetype n = line.size();
    auto full = [&rule, &values] { return rule.maxValues > 0 && values.size() >= rule.maxValues; };
    if (d.isEmpty()) {
        values << Trimmed(line, 0, n);
        return values;
    }
    qsizetype at = 0;
    for (;;) {
        if (full())
            return values;
        if (rule.trimRest)
            while (at < n && IsBlank(line[at]))
                ++at;
        qsizetype start = at;
        while (start < n && IsBlank(line[start]))
            ++start;
        if (!q.isEmpty() && line.mid(start, q.size()) == q) {
            // A qualified value: up to the closing qualifier (a doubled one stands for itself), then
            // whatever follows it up to the next delimiter.
            QString value;
            qsizetype pos = start + q.size();
            bool closed = false;
            while (pos < n) {
                const qsizetype next = line.indexOf(q, pos);
                if (next < 0)
                    break;
                value += line.mid(pos, next - pos);
                pos = next + q.size();
                if (line.mid(pos, q.size()) == q) {
                    value += q;
                    pos += q.size();
                    continue;
                }
                closed = true;
                break;
            }
            if (!closed) {
                value += line.mid(pos);
                values << value;
                return values;
            }
            const qsizetype end = line.indexOf(d, pos);
            value += Trimmed(line, pos, end < 0 ? n : end).remove(q);
            values << value;
            if (end < 0)
                return values;
            at = end + d.size();
            continue;
        }
        const qsizetype end = line.indexOf(d, at);
        QString value = Trimmed(line, at, end < 0 ? n : end);
        if (!q.isEmpty())
            value.remove(q);
        values << value;
        if (end < 0)
            return values;
        at = end + d.size();
    }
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
    QString line;
    if (request.firstRowNames && !reader.Next(line))
        return fail(QStringLiteral("The file %1 is empty: it has no first row of field names.").arg(request.textPath));

    SplitRule rule;
    rule.delimiter = request.delimiter;
    rule.qualifier = request.qualifier;
    const int fieldCount = static_cast<int>(table.fields.size());
    const QString tableName = QStringLiteral("[") + table.name + QLatin1Char(']');
    std::map<int, QString> statements;   // by the number of fields a row fills
    auto statementFor = [&](int count) -> const QString& {
        auto found = statements.find(count);
        if (found != statements.end())
            return found->second;
        QStringList names, marks;
        for (int i = 0; i < count; ++i) {
            names << QStringLiteral("[") + table.fields[static_cast<size_t>(i)].name + QLatin1Char(']');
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
    while (reader.Next(line)) {
        rowFaults.clear();
        QStringList values = SplitLine(line, rule);
        // A line fills at most as many fields as it has characters: an empty line sets no field,
        // and its row holds no value but the table's defaults.
        if (values.size() > line.size())
            values.resize(line.size());
        charsRead += line.size() - (rule.qualifier.isEmpty() ? 0 : line.count(rule.qualifier) * rule.qualifier.size());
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
        for (int k = 0; k < used; ++k) {
            const db::FieldDef& field = table.fields[static_cast<size_t>(k)];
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
