// The SSN rule's quick ways give the rule's own answers: a plain SSN's key taken without the entry
// step, the statements' function answering from the text's bytes, and the look-up of a person by
// SSN that reads the stretches of the SSN's index where his texts can stand instead of every row.
#include "DataFixture.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "platform/db/Recordset.h"
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <set>

namespace {

QString Digits(QRandomGenerator& r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(char16_t(u'0' + r.bounded(10)));
    return s;
}

// The nine digits whose SsnKey the value table's SSN reader decides: issued or never issued.
bool TakenAsIssued(const QString& digits) { return ReadValue(ValueKind::Ssn, digits).refusal != ValueRefusal::NotIssued; }

} // namespace

// Whether a number was ever issued is decided as the value table's SSN reader decides it, for the
// numbers at every edge of its rule and for any other.
TEST(SsnKey, ANumberNamesSomebodyWhereTheSsnReaderTakesItAsIssued)
{
    QStringList numbers = {"000123456", "001010001", "665999999", "666123456", "667123456", "899123456", "900123456",
                           "999123456", "123001234", "123011234", "123990000", "123990001", "219099999", "219099998",
                           "078051120", "078051121", "123456789", "123456788", "000000000"};
    for (char d = '1'; d <= '9'; ++d)
        numbers << QString(9, QLatin1Char(d));
    QRandomGenerator r(7);
    for (int i = 0; i < 20000; ++i) {
        // Random numbers, half of them with a group or serial of zeros or an area of the edges.
        QString n = Digits(r, 9);
        switch (r.bounded(6)) {
        case 0: n.replace(0, 3, QStringList{"000", "666", "665", "667"}.at(r.bounded(4))); break;
        case 1: n.replace(3, 2, QStringLiteral("00")); break;
        case 2: n.replace(5, 4, QStringLiteral("0000")); break;
        default: break;
        }
        numbers << n;
    }
    for (const QString& n : numbers) {
        const QString dashed = n.left(3) + QLatin1Char('-') + n.mid(3, 2) + QLatin1Char('-') + n.mid(5);
        const QString key = TakenAsIssued(n) ? n : QString();
        // Plain, dashed, and in layouts the entry step reads first.
        for (const QString& text : {n, dashed, QLatin1Char(' ') + dashed, n.left(3) + QLatin1Char('.') + n.mid(3, 2) + QLatin1Char('.') + n.mid(5)})
            ASSERT_EQ(SsnKey(text), key) << "'" << text.toStdString() << "'";
    }
}

// The statements' function answers a plain SSN from its bytes as SsnKey answers it, and leaves
// every other text to SsnKey.
TEST(SsnKey, APlainSsnIsAnsweredFromItsBytesAsSsnKeyAnswersIt)
{
    const QStringList plain = {"301-22-3333", "301223333", "000-00-0000", "666123456", "123-45-6789", "900-12-3456"};
    for (const QString& text : plain) {
        const QByteArray bytes = text.toUtf8();
        char key[9];
        const int n = PlainSsnKey(bytes.constData(), bytes.size(), key);
        ASSERT_GE(n, 0) << text.toStdString();
        EXPECT_EQ(QString::fromLatin1(key, n), SsnKey(text)) << text.toStdString();
    }
    const QStringList others = {"",          " 301-22-3333", "301-22-3333 ", "301 22 3333", "301.22.3333", "30-1223333",
                                "301-223333", "30122-3333",  "3012233334",   "301-22-333",  "APPLIED FOR", "301-22-333O",
                                QString::fromUtf8("３01-22-3333"), QString::fromUtf8("301\u201322-3333")};
    for (const QString& text : others) {
        const QByteArray bytes = text.toUtf8();
        char key[9];
        EXPECT_EQ(PlainSsnKey(bytes.constData(), bytes.size(), key), -1) << text.toStdString();
    }
}

// The statements' entry step gives a text of ASCII with nothing to trim at its ends back as it is,
// as EnteredText does, and leaves every other text to EnteredText.
TEST(EnteredText, ATextOfAsciiWithNothingToTrimIsAnsweredAsItIs)
{
    QRandomGenerator r(11);
    const QString pool = QStringLiteral("aZ09 -.'/\t\n\r\x01\x7f~") + QChar(char16_t(0x00A0)) + QChar(char16_t(0x200B))
        + QChar(char16_t(0x2013)) + QChar(char16_t(0xFF11)) + QChar(char16_t(0x00E9));
    for (int i = 0; i < 20000; ++i) {
        QString t;
        for (int n = r.bounded(6); n > 0; --n)
            t += pool.at(r.bounded(int(pool.size())));
        const QByteArray bytes = t.toUtf8();
        const bool ascii = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 0x80; });
        const auto blank = [](QChar c) { return c == QLatin1Char(' ') || (c.unicode() >= 0x09 && c.unicode() <= 0x0D); };
        const bool asItIs = EntersAsItIs(bytes.constData(), bytes.size());
        ASSERT_EQ(asItIs, ascii && (t.isEmpty() || (!blank(t.front()) && !blank(t.back())))) << "'" << t.toStdString() << "'";
        if (asItIs)
            ASSERT_EQ(EnteredText(t), t) << "'" << t.toStdString() << "'";
    }
}

namespace {

// Texts an SSN column may hold: the people's SSNs in every layout the rule reads (and some it
// reads as other keys), numbers never issued, EINs, "applied for", blanks and other text.
class StoredTexts {
public:
    explicit StoredTexts(quint32 seed) : r_(seed) {}

    // Nine digits: one of the people's, or one that shares its start with one of them.
    QString Number(const QStringList& people)
    {
        if (people.isEmpty() || r_.bounded(4) == 0)
            return Digits(r_, 9);
        const QString p = people.at(r_.bounded(int(people.size())));
        const int kept = r_.bounded(10);
        return p.left(kept) + Digits(r_, 9 - kept);
    }

    // The number in a layout: plain, or with blanks, dots, word processors' dashes, full-width
    // digits, characters that take no room, blanks of every kind around it, or spoilt by a
    // letter, a tenth digit or a second dash.
    QString Layout(const QString& n)
    {
        const QString a = n.left(3), b = n.mid(3, 2), c = n.mid(5);
        static const QStringList seps = {"-", "", " ", ".", " - ", ". ", "  ", QString::fromUtf8("\u2013"), "--", "/"};
        QString t = a + seps.at(r_.bounded(int(seps.size()))) + b + seps.at(r_.bounded(int(seps.size()))) + c;
        if (r_.bounded(2) == 0)
            t = r_.bounded(2) == 0 ? a + QLatin1Char('-') + b + QLatin1Char('-') + c : n;
        const int changes = r_.bounded(3);
        for (int i = 0; i < changes; ++i) {
            const int at = r_.bounded(int(t.size()) + 1);
            switch (r_.bounded(9)) {
            case 0: t.insert(at, QChar(char16_t(0x200B))); break;   // a zero-width space
            case 1:
                if (at < t.size() && t.at(at).isDigit())
                    t[at] = QChar(char16_t(0xFF10 + t.at(at).digitValue()));   // a full-width digit
                break;
            case 2: t = QStringLiteral(" ") + t + QStringLiteral("\t"); break;
            case 3: t = QChar(char16_t(0x00A0)) + t; break;
            case 4: t += QChar(char16_t(0x200E)); break;               // a direction mark at the end
            case 5: t.insert(at, QLatin1Char('O')); break;
            case 6: t.insert(at, QChar(char16_t(u'0' + r_.bounded(10)))); break;
            case 7: t.insert(at, QLatin1Char(' ')); break;
            case 8: t.insert(at, QChar(char16_t(0x200E))); break;      // a direction mark inside
            }
        }
        return t;
    }

    // One stored value; Null as a Null value.
    db::Value Stored(const QStringList& people)
    {
        switch (r_.bounded(12)) {
        case 0: return db::Value();
        case 1: return db::Value(QStringList{"", "   ", "APPLIED FOR", "applied for", "000-00-0000", "666-12-3456"}.at(r_.bounded(6)));
        case 2: {
            const QString n = Number(people);
            return db::Value(n.left(2) + QLatin1Char('-') + n.mid(2, 7));   // an EIN
        }
        case 3: return db::Value(QStringLiteral("X") + Digits(r_, 4));
        default: return db::Value(Layout(Number(people)));
        }
    }

    QRandomGenerator& Random() { return r_; }

private:
    QRandomGenerator r_;
};

std::set<long long> RowIds(db::Database& d, const QString& where, const std::vector<db::Value>& params)
{
    std::set<long long> ids;
    auto rs = d.OpenRecordset(QStringLiteral("SELECT rowid FROM People WHERE ") + where, params, db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        ids.insert(rs->Fields(0).toLongLong());
    return ids;
}

void MakePeople(db::Database& d)
{
    d.Execute(QStringLiteral("CREATE TABLE People (COMPANYID INTEGER, PERSID INTEGER, SSN TEXT(20) COLLATE NOCASE)"));
    d.Execute(QStringLiteral("CREATE INDEX People_CompanyPerson ON People (COMPANYID, PERSID)"));
    d.Execute(QStringLiteral("CREATE INDEX People_SSN ON People (SSN)"));
}

} // namespace

using data_tests::OpenDatabaseTest;

// The look-up by SSN finds, for any SSN given in any layout, exactly the rows whose SsnKey is its
// key, among texts of every layout the rule reads, texts that are another key only by a character
// (a letter, a tenth digit, a second dash), and the people who share the start of the number.
TEST_F(OpenDatabaseTest, TheLookUpBySsnFindsTheRowsOfItsKeyAmongTextsOfEveryLayout)
{
    db::Database& d = handle();
    MakePeople(d);
    for (quint32 seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StoredTexts texts(seed);
        d.Execute(QStringLiteral("DELETE FROM People"));
        QStringList people;
        for (int i = 0; i < 12; ++i)
            people << Digits(texts.Random(), 9);
        d.Execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < 300; ++i)
            d.Execute(QStringLiteral("INSERT INTO People (COMPANYID, PERSID, SSN) VALUES (1, ?, ?)"), {i, texts.Stored(people)});
        d.Execute(QStringLiteral("COMMIT"));
        std::vector<QString> asked;
        for (const QString& p : people)
            asked.push_back(texts.Layout(p));
        for (int i = 0; i < 12; ++i)
            asked.push_back(texts.Stored(people).toString());
        for (const QString& ssn : asked) {
            const BoundSql same = SameSsn(QStringLiteral("SSN"), ssn);
            const auto found = RowIds(d, same.sql, same.params);
            const auto expected = RowIds(d, QStringLiteral("SsnKey(SSN) <> '' AND SsnKey(SSN) = SsnKey(?)"), {ssn});
            ASSERT_EQ(found, expected) << "'" << ssn.toStdString() << "'";
            const BoundSql orText = SsnOrText(QStringLiteral("SSN"), ssn);
            const auto expectedOrText = SsnKey(ssn).isEmpty() ? RowIds(d, QStringLiteral("SSN = ?"), {ssn}) : expected;
            ASSERT_EQ(RowIds(d, orText.sql, orText.params), expectedOrText) << "'" << ssn.toStdString() << "'";
        }
    }
}

// The look-up of a person by SSN reads the SSN's index, the company's number beside it compared
// apart, never every row of the table.
TEST_F(OpenDatabaseTest, TheLookUpBySsnReadsTheSsnIndex)
{
    db::Database& d = handle();
    MakePeople(d);
    for (const QString& ssn : {QStringLiteral("301-22-3333"), QStringLiteral("301223333"), QStringLiteral(" 301 22 3333")}) {
        const BoundSql same = SameSsn(QStringLiteral("SSN"), ssn);
        std::vector<db::Value> params = same.params;
        params.push_back(1);
        auto plan = d.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN SELECT COUNT(*) FROM People WHERE ") + same.sql
                                        + QStringLiteral(" AND +COMPANYID = ?"),
                                    params, db::dbOpenSnapshot);
        int steps = 0;
        for (; !plan->Eof(); plan->MoveNext(), ++steps) {
            const QString step = plan->Fields(3).toString();
            EXPECT_FALSE(step.contains(QLatin1String("SCAN"))) << step.toStdString();
            if (step.contains(QLatin1String("TABLE People")))
                EXPECT_TRUE(step.contains(QLatin1String("People_SSN"))) << step.toStdString();
        }
        EXPECT_GT(steps, 0);
    }
}
