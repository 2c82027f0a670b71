/*
 * Parses a small XML subset into an Element tree by recursive descent over a string_view and a
 * position. document() skips a UTF-8 byte order mark, allows comments and processing instructions
 * around exactly one root element, and reports the first error prefixed with its line. fail()
 * keeps only the first message, so errors raised further up while unwinding cannot replace it.
 * References are decoded to UTF-8, document type declarations are rejected, comments and
 * processing instructions inside content are dropped, and all text and CDATA of an element,
 * including white space between children, is joined into one string.
 */
#include "app/MiniXml.h"

#include <cstdint>

#include "app/Utf8.h"

namespace norvane::xml {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above are accepted, so UTF-8 names pass through without being decoded.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

class Parser {
public:
    explicit Parser(std::string_view doc) : mDoc(doc) {}

    std::optional<Element> document(std::string* error) {
        if (mDoc.substr(0, 3) == "\xEF\xBB\xBF") mPos = 3;
        std::optional<Element> root;
        // The second misc() runs with mRootSeen set, so a further '<' element after the root is
        // rejected there.
        if (!misc() || !(root = element(1)) || !misc()) {
            if (error) *error = "line " + std::to_string(line()) + ": " + mError;
            return std::nullopt;
        }
        // Catches plain text after the root, which misc() stops at without failing.
        if (mPos != mDoc.size()) {
            if (error)
                *error = "line " + std::to_string(line()) + ": content after the root element";
            return std::nullopt;
        }
        return root;
    }

private:
    std::string_view mDoc;
    size_t mPos = 0;
    std::string mError;
    bool mRootSeen = false;

    bool fail(const char* message) {
        if (mError.empty()) mError = message;
        return false;
    }
    std::optional<Element> failed(const char* message) {
        fail(message);
        return std::nullopt;
    }
    // Counts the newlines before the stop position on each call; it is used only when an error is
    // reported, giving the line where parsing stopped.
    int line() const {
        int n = 1;
        for (size_t i = 0; i < mPos && i < mDoc.size(); ++i) n += mDoc[i] == '\n';
        return n;
    }
    bool atEnd() const { return mPos >= mDoc.size(); }
    bool startsWith(std::string_view s) const { return mDoc.substr(mPos, s.size()) == s; }
    void skipSpace() {
        while (!atEnd() && isSpace(mDoc[mPos])) ++mPos;
    }
    // Moves past the next occurrence of `end`; false when there is none.
    bool skipPast(std::string_view end) {
        const size_t at = mDoc.find(end, mPos);
        if (at == std::string_view::npos) return false;
        mPos = at + end.size();
        return true;
    }

    // Whitespace, comments and processing instructions before or after the root element.
    bool misc() {
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                if (!skipPast("?>")) return fail("unterminated processing instruction");
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return fail("unterminated comment");
            } else if (startsWith("<!")) {
                return fail("document type declarations are not supported");
            } else if (!mRootSeen || atEnd() || mDoc[mPos] != '<') {
                return true;
            } else {
                return fail("content after the root element");
            }
        }
    }

    bool name(std::string& out) {
        if (atEnd() || !isNameStart(mDoc[mPos])) return fail("a name was expected");
        const size_t start = mPos;
        while (!atEnd() && isNameChar(mDoc[mPos])) ++mPos;
        out.assign(mDoc.substr(start, mPos - start));
        return true;
    }

    // Decodes the reference that starts at '&' and appends its character.
    bool reference(std::string& out) {
        const size_t semi = mDoc.find(';', mPos);
        // The ';' must come within 12 characters of the '&', so a bare "&" without a nearby ';'
        // fails.
        if (semi == std::string_view::npos || semi - mPos > 12) return fail("bad entity reference");
        const std::string_view ref = mDoc.substr(mPos + 1, semi - mPos - 1);
        mPos = semi + 1;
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
        else if (ref.size() > 1 && ref[0] == '#') {
            // Only a lowercase 'x' selects hex: "&#X41;" is read as decimal digits and fails on
            // the 'X'.
            const bool hex = ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty()) return fail("bad character reference");
            uint32_t value = 0;
            for (char c : digits) {
                int d;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                else
                    return fail("bad character reference");
                value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
                // Checked after every digit, so the value cannot overflow 32 bits.
                if (value > 0x10FFFF) return fail("character reference out of range");
            }
            // Zero and the surrogate range are rejected; "&#x41;" gives 65 and appends "A".
            if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
                return fail("character reference out of range");
            appendUtf8(out, value);
        } else {
            return fail("unknown entity");
        }
        return true;
    }

    bool attributeValue(std::string& out) {
        if (atEnd() || (mDoc[mPos] != '"' && mDoc[mPos] != '\''))
            return fail("quoted value expected");
        const char quote = mDoc[mPos++];
        while (!atEnd() && mDoc[mPos] != quote) {
            const char c = mDoc[mPos];
            if (c == '<') return fail("'<' in an attribute value");
            if (c == '&') {
                if (!reference(out)) return false;
                continue;
            }
            // Tabs, CR and LF written literally become blanks, while one written as a reference
            // such as "&#10;" stays as it is, because reference() appends directly.
            out += isSpace(c) ? ' ' : c;  // attribute values normalise white space to blanks
            ++mPos;
        }
        if (atEnd()) return fail("unterminated attribute value");
        ++mPos;
        return true;
    }

    std::optional<Element> element(int depth) {
        // The root is depth 1; the limit bounds the recursion, so deep nesting fails with an error
        // rather than using up the stack.
        if (depth > kMaxDepth) return failed("elements nested too deeply");
        if (atEnd() || mDoc[mPos] != '<') return failed("an element was expected");
        ++mPos;
        mRootSeen = true;
        Element el;
        if (!name(el.name)) return std::nullopt;
        for (;;) {
            // Noted before the blanks are skipped, so two attributes need white space between
            // them: "<a x='1'y='2'>" fails.
            const bool spaced = !atEnd() && isSpace(mDoc[mPos]);
            skipSpace();
            if (atEnd()) return failed("unterminated start tag");
            if (startsWith("/>")) {
                mPos += 2;
                return el;
            }
            if (mDoc[mPos] == '>') {
                ++mPos;
                break;
            }
            if (!spaced) return failed("white space expected between attributes");
            std::string attrName, value;
            if (!name(attrName)) return std::nullopt;
            skipSpace();
            if (atEnd() || mDoc[mPos] != '=') return failed("'=' expected");
            ++mPos;
            skipSpace();
            if (!attributeValue(value)) return std::nullopt;
            // Duplicates are found only after the second value has been read, so the error points
            // past that value.
            if (el.attribute(attrName)) return failed("duplicate attribute");
            el.attributes.emplace_back(std::move(attrName), std::move(value));
        }
        // Content up to the matching end tag.
        for (;;) {
            if (atEnd()) return failed("unclosed element");
            const char c = mDoc[mPos];
            if (c == '&') {
                if (!reference(el.text)) return std::nullopt;
            } else if (c != '<') {
                // Text is collected around child elements too, so "<a>x<b/>y</a>" gives a the text
                // "xy".
                el.text += c;
                ++mPos;
            } else if (startsWith("</")) {
                mPos += 2;
                std::string endName;
                if (!name(endName)) return std::nullopt;
                // The end tag must match the start tag exactly, including case.
                if (endName != el.name) return failed("mismatched end tag");
                skipSpace();
                if (atEnd() || mDoc[mPos] != '>') return failed("'>' expected");
                ++mPos;
                return el;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return failed("unterminated comment");
            } else if (startsWith("<![CDATA[")) {
                const size_t start = mPos + 9;
                const size_t end = mDoc.find("]]>", start);
                if (end == std::string_view::npos) return failed("unterminated CDATA");
                // CDATA is copied as is, without decoding references.
                el.text.append(mDoc.substr(start, end - start));
                mPos = end + 3;
            } else if (startsWith("<?")) {
                if (!skipPast("?>")) return failed("unterminated processing instruction");
            } else if (startsWith("<!")) {
                return failed("declarations are not allowed here");
            } else {
                std::optional<Element> child = element(depth + 1);
                if (!child) return std::nullopt;
                el.children.push_back(std::move(*child));
            }
        }
    }
};

}  // namespace

// A linear search with case-sensitive names; the parser rejects duplicates, so only one can match.
const std::string* Element::attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return &value;
    return nullptr;
}

std::optional<Element> Parse(std::string_view document, std::string* error) {
    return Parser(document).document(error);
}

// Only A to Z are folded; every other byte, including UTF-8, must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace norvane::xml
