#pragma once
// A small, strict XML reader for the program's own data files (language files, the skin index,
// menu layouts). It builds a tree of elements with their attributes and character data.
//
// Supported: the XML declaration and processing instructions (skipped), comments, CDATA
// sections, the five predefined entities and numeric character references, a UTF-8 byte-order
// mark. Refused: document type declarations (so no entity can expand), nesting deeper than
// kMaxDepth, duplicate attributes, unescaped '<' in attribute values, mismatched or unclosed
// tags, anything but whitespace, comments and processing instructions after the root element.
// Text is kept as UTF-8 bytes; the reader does not check the encoding beyond that.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvane::xml {

inline constexpr int kMaxDepth = 64;

struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    std::vector<Element> children;
    std::string text;  // character data directly inside this element, concatenated

    // The value of the attribute named exactly `attributeName`, or null.
    const std::string* attribute(std::string_view attributeName) const;
};

// Parses a whole document. On failure returns nothing and, when `error` is given, a message
// with the line number.
std::optional<Element> Parse(std::string_view document, std::string* error = nullptr);

// ASCII case-insensitive comparison, for element names that the formats compare that way.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace norvane::xml
