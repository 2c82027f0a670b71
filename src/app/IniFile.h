#pragma once
// An INI file held as its lines, so that writing one key keeps every other section, key,
// comment and blank line as it was. Section and key names compare without regard to ASCII case;
// values are the text after the first '=', with surrounding blanks removed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

class IniFile {
public:
    // Replaces the contents with `text` ("\n" or "\r\n" line ends).
    void Parse(std::string_view text);
    std::string Serialize() const;

    // Reads the file; false (and empty contents) when it cannot be read.
    bool Load(const std::string& path);
    // Writes the file through a temporary file in the same folder and a rename, so that a
    // failed write never leaves a half-written file. Creates missing parent folders.
    bool Save(const std::string& path) const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // Reads an integer the way the program's settings are read: a missing key gives `def`;
    // otherwise leading blanks, an optional sign and decimal digits (saturated to int); a value
    // without digits gives 0.
    int GetInt(std::string_view section, std::string_view key, int def) const;

    // Sets a key, replacing its line in place, or adding it at the end of its section (the
    // section is appended when missing).
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int value);

private:
    // Index range of a section's body lines [first, last), or nothing.
    struct Range {
        size_t first, last;
    };
    std::optional<Range> findSection(std::string_view section) const;
    std::optional<size_t> findKey(const Range& range, std::string_view key) const;

    std::vector<std::string> mLines;
};

// The integer rule of IniFile::GetInt applied to one value text.
int ParseIniInt(std::string_view value);

}  // namespace norvane
