// A small pull scanner for the large XML parts of a workbook (the sheets and the shared strings),
// over UTF-8 bytes held in memory. It gives elements by their local name (any namespace prefix
// dropped), their attributes and their text as views into the bytes, so reading a cell allocates
// nothing until its text is made.
//
// It checks what a reader of these parts relies on and refuses the rest as an error: tags closed
// in order and by the right name, quoted attributes, known entity and character references, one
// root element, nothing cut short. Document type declarations (and with them entity definitions)
// are refused: no workbook part has one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace wb::detail {

class XmlScan {
public:
    enum Token { StartElement, EndElement, Text, End, Error };

    XmlScan(const char* begin, const char* end) : p_(begin), end_(end) {}

    Token Next();
    // The element's local name, for StartElement and EndElement (a self-closing element gives both).
    std::string_view Name() const { return name_; }
    // An attribute's raw value (entities not yet decoded) by its local name; false when absent.
    bool Attribute(std::string_view localName, std::string_view& value) const;
    // Elements open around the current token.
    int Depth() const { return int(stack_.size()); }
    // Appends a Text token's characters, entities decoded and line ends made "\n" as XML reads them;
    // false on a bad reference.
    bool AppendText(std::string& out) const;

private:
    Token Fail()
    {
        failed_ = true;
        return Error;
    }
    Token ScanTag();

    const char* p_;
    const char* end_;
    std::string_view name_;
    std::string_view text_;
    bool cdata_ = false;
    bool pendingEnd_ = false;  // a self-closing element's end comes next
    bool rootSeen_ = false;
    bool failed_ = false;
    std::vector<std::string_view> stack_;  // qualified names of the open elements
    struct Attr {
        std::string_view name;
        std::string_view value;
    };
    std::vector<Attr> attrs_;
};

} // namespace wb::detail
