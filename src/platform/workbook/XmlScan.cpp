/*
 * Reads XML one token at a time from a pair of pointers into the caller's bytes. Next hands out
 * text itself and passes each '<' to ScanTag, which moves the position past the whole tag and
 * records its name, attributes or CDATA text. The stack of open names ties the calls together: it
 * checks end tags, bars text outside the root and tells a complete end from a cut one. Names,
 * values and text are views, so those bytes must outlive the scanner and whatever it returned.
 * Once anything fails, every later Next returns Error.
 */
#include "platform/workbook/XmlScan.h"
#include <cstring>

namespace wb::detail {

namespace {

// Counts the root too: with 256 elements open, a further start tag is refused, even a self-closing
// one.
constexpr size_t kMaxDepth = 256;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Cuts at the first colon, so "x:row" gives "row" and a name without a prefix comes back whole.
std::string_view LocalName(std::string_view qualified)
{
    const size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The first place `what` stands wholly before `end`, or null. The bytes need not end in a zero, so
// the search goes by length; the first test also keeps the subtraction from wrapping when `from`
// has reached `end`.
const char* Find(const char* from, const char* end, std::string_view what)
{
    if (from >= end || size_t(end - from) < what.size())
        return nullptr;
    const void* hit = memmem(from, size_t(end - from), what.data(), what.size());
    return static_cast<const char*>(hit);
}

// Expects a code point already checked by the caller. The lead byte tells the length and each
// later byte carries six bits: 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Raw characters with their entity and character references decoded, appended as UTF-8, and line
// ends made "\n"; false on a bad reference.
bool AppendDecoded(std::string_view raw, std::string& out)
{
    size_t i = 0;
    while (i < raw.size()) {
        size_t stop = i;
        // Plain characters are copied as one run up to the next '&' or CR, the only two that need
        // work.
        while (stop < raw.size() && raw[stop] != '&' && raw[stop] != '\r')
            ++stop;
        out.append(raw.data() + i, stop - i);
        i = stop;
        if (i >= raw.size())
            break;
        if (raw[i] == '\r') {
            out += '\n';  // CR LF and a lone CR read as one line end
            i += (i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        const size_t semi = raw.find(';', i);
        // A reference may hold at most 11 characters between '&' and ';', enough for "#x10FFFF"
        // with a few leading zeros. A bare '&' in the text fails here or as an unknown name.
        if (semi == std::string_view::npos || semi - i > 12)
            return false;
        const std::string_view ref = raw.substr(i + 1, semi - i - 1);
        if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "amp")
            out += '&';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() >= 2 && ref[0] == '#') {
            // Only a small 'x' marks hexadecimal, as in XML; in "&#X41;" the 'X' is taken for a
            // digit and refused.
            const bool hex = ref[1] == 'x';
            char32_t c = 0;
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty())
                return false;
            for (char d : digits) {
                int v;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                else
                    return false;
                c = c * (hex ? 16 : 10) + char32_t(v);
                // Tested after each digit, so c cannot overflow: at most 0x10FFFF goes into the
                // next step, and 16 times that plus 15 still fits in 32 bits.
                if (c > 0x10FFFF)
                    return false;
            }
            // The characters XML allows.
            if (c == 0 || (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
                return false;
            // Appended as it is, so a CR written as "&#13;" stays a CR; only raw ones become line
            // ends.
            AppendUtf8(out, c);
        } else {
            return false;
        }
        i = semi + 1;
    }
    return true;
}

} // namespace

// `out` is added to, not cleared, so the pieces of a text split by comments or CDATA sections can
// be gathered in one string. After a false return it may already hold the part before the bad
// reference.
bool XmlScan::AppendText(std::string& out) const
{
    if (cdata_) {
        // A CDATA section keeps its characters, but XML reads its line ends as "\n" too.
        if (text_.find('\r') == std::string_view::npos) {
            out.append(text_);
            return true;
        }
        for (size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\r') {
                out += '\n';
                if (i + 1 < text_.size() && text_[i + 1] == '\n')
                    ++i;
            } else {
                out += text_[i];
            }
        }
        return true;
    }
    return AppendDecoded(text_, out);
}

// The first match in document order wins, prefixes ignored; `value` is left alone when there is
// none. The attributes stay until the next start tag is scanned, so they can still be read after
// later text or end tokens.
bool XmlScan::Attribute(std::string_view localName, std::string_view& value) const
{
    for (const Attr& a : attrs_) {
        if (a.name == localName) {
            value = a.value;
            return true;
        }
    }
    return false;
}

XmlScan::Token XmlScan::Next()
{
    if (failed_)
        return Error;
    if (pendingEnd_) {
        // The self-closing element was put on the stack like any other, so Depth counts it at its
        // StartElement and no longer at its EndElement.
        pendingEnd_ = false;
        stack_.pop_back();
        return EndElement;  // name_ still holds the element's name
    }
    for (;;) {
        if (p_ >= end_) {
            if (!stack_.empty() || !rootSeen_)
                return Fail();  // cut short, or no element at all
            return End;
        }
        if (*p_ != '<') {
            const char* lt = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
            const char* stop = lt ? lt : end_;
            if (stack_.empty()) {
                // Outside the root only blanks may stand.
                for (const char* c = p_; c < stop; ++c)
                    if (!IsSpace(*c))
                        return Fail();
                p_ = stop;
                continue;
            }
            // References are not checked here: a bad one shows only when AppendText is called.
            text_ = std::string_view(p_, size_t(stop - p_));
            cdata_ = false;
            p_ = stop;
            return Text;
        }
        const Token t = ScanTag();
        if (t != Text || !text_.empty() || failed_)
            return t;
        // Comments and processing instructions give nothing: scan on.
    }
}

// At '<': an element's start or end, a CDATA section (as Text), or a comment or processing
// instruction (skipped: Text with no characters).
XmlScan::Token XmlScan::ScanTag()
{
    const char* p = p_ + 1;
    if (p >= end_)
        return Fail();
    if (*p == '?' || (*p == '!' && end_ - p >= 3 && p[1] == '-' && p[2] == '-')) {
        // The search starts behind the opening marks, so the dashes of "<!-->" cannot serve as its
        // close as well.
        const char* close = *p == '?' ? Find(p + 1, end_, "?>") : Find(p + 3, end_, "-->");
        if (!close)
            return Fail();
        p_ = close + (*p == '?' ? 2 : 3);
        text_ = {};
        cdata_ = false;
        return Text;
    }
    if (*p == '!') {
        // Outside the root a CDATA section is refused, as other text is there.
        if (end_ - p >= 8 && std::memcmp(p, "![CDATA[", 8) == 0 && !stack_.empty()) {
            const char* close = Find(p + 8, end_, "]]>");
            if (!close)
                return Fail();
            text_ = std::string_view(p + 8, size_t(close - (p + 8)));
            cdata_ = true;
            p_ = close + 3;
            return Text;  // an empty section is passed over by Next
        }
        return Fail();  // a document type declaration, or worse
    }
    if (*p == '/') {
        const char* n = ++p;
        while (p < end_ && *p != '>' && !IsSpace(*p))
            ++p;
        const std::string_view qname(n, size_t(p - n));
        while (p < end_ && IsSpace(*p))
            ++p;
        // Compares the name with its prefix, so "</b:row>" does not close "<a:row>", though both
        // have the local name "row".
        if (p >= end_ || *p != '>' || stack_.empty() || stack_.back() != qname)
            return Fail();
        stack_.pop_back();
        name_ = LocalName(qname);
        p_ = p + 1;
        return EndElement;
    }
    const char* n = p;
    while (p < end_ && *p != '>' && *p != '/' && !IsSpace(*p))
        ++p;
    if (p == n)
        return Fail();
    const std::string_view qname(n, size_t(p - n));
    if (stack_.empty() && rootSeen_)
        return Fail();  // a second root
    if (stack_.size() >= kMaxDepth)
        return Fail();  // no workbook part nests so deep: a file built to exhaust memory
    // Clearing keeps the vector's memory, so later tags can reuse it without allocating.
    attrs_.clear();
    for (;;) {
        while (p < end_ && IsSpace(*p))
            ++p;
        if (p >= end_)
            return Fail();
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 >= end_ || p[1] != '>')
                return Fail();
            p += 2;
            pendingEnd_ = true;
            break;
        }
        const char* an = p;
        while (p < end_ && *p != '=' && *p != '>' && *p != '/' && !IsSpace(*p))
            ++p;
        const std::string_view aname(an, size_t(p - an));
        while (p < end_ && IsSpace(*p))
            ++p;
        if (aname.empty() || p >= end_ || *p != '=')
            return Fail();
        ++p;
        while (p < end_ && IsSpace(*p))
            ++p;
        if (p >= end_ || (*p != '"' && *p != '\''))
            return Fail();
        const char quote = *p++;
        const char* close = static_cast<const char*>(std::memchr(p, quote, size_t(end_ - p)));
        if (!close)
            return Fail();
        const std::string_view value(p, size_t(close - p));
        // XML allows no raw '<' in a value; this also catches many a forgotten closing quote that
        // would swallow the next tag.
        if (value.find('<') != std::string_view::npos)
            return Fail();
        if (aname.substr(0, 5) != "xmlns")  // namespace declarations are no attributes to look up
            attrs_.push_back({LocalName(aname), value});
        p = close + 1;
    }
    // Done only once the whole tag has been read, and for self-closing elements too, since Next
    // pops one for the pending end.
    stack_.push_back(qname);
    rootSeen_ = true;
    name_ = LocalName(qname);
    p_ = p;
    return StartElement;
}

} // namespace wb::detail
