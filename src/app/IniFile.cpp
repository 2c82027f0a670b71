/*
 * Keeps an INI file as its raw lines and edits them in place. Load and Parse split text into
 * lines, Serialize joins them with '\n', and Save writes them through a temporary file and a
 * rename. Get and Set find a section's body with findSection and a key inside that range with
 * findKey, and Set changes or inserts exactly one line. ParseIniInt supplies the integer reading
 * used by GetInt.
 */
#include "app/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/MiniXml.h"

namespace norvane {
namespace {

// Only blanks and tabs are removed; a trailing '\r' has already been dropped by Parse.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The name of a "[section]" line, or nothing.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Text after ']' is ignored, so "[a] x" names section "a"; "[]" gives an empty name.
    return trim(line.substr(1, close - 1));
}

bool isComment(std::string_view line) {
    line = trim(line);
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

}  // namespace

// Digits stop at the first non-digit: " 12ab" gives 12, "x" gives 0, and "-5" gives -5.
int ParseIniInt(std::string_view value) {
    value = trim(value);
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    long long n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Capping the magnitude at INT_MAX + 1 keeps the long long from overflowing on long digit
        // strings and lets "-2147483648" come out exactly; a positive value that large is clamped
        // to INT_MAX below.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(n);
}

void IniFile::Parse(std::string_view text) {
    mLines.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A final '\n' adds no empty line, because the loop ends once pos reaches the text size.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // One '\r' is removed, so CRLF files read like LF files; Serialize writes '\n' only, so a
        // saved file ends up with LF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        mLines.emplace_back(line);
        pos = end + 1;
    }
}

std::string IniFile::Serialize() const {
    std::string out;
    for (const std::string& line : mLines) {
        out += line;
        out += '\n';
    }
    return out;
}

bool IniFile::Load(const std::string& path) {
    mLines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
    return true;
}

bool IniFile::Save(const std::string& path) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    // A failure here is ignored; a folder that still does not exist makes the temporary file fail
    // to open.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        const std::string text = Serialize();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // The rename replaces any existing file; if it fails, the temporary file is deleted and the
    // old file is left as it was.
    fs::rename(temp, target, ec);
    if (!ec) return true;
    fs::remove(temp, ec);
    return false;
}

std::optional<IniFile::Range> IniFile::findSection(std::string_view section) const {
    for (size_t i = 0; i < mLines.size(); ++i) {
        const auto name = sectionName(mLines[i]);
        // The first section with a matching name wins; a later section of the same name is never
        // read or written.
        if (!name || !xml::EqualsIgnoreCase(*name, section)) continue;
        size_t end = i + 1;
        while (end < mLines.size() && !sectionName(mLines[end])) ++end;
        return Range{i + 1, end};
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::findKey(const Range& range, std::string_view key) const {
    for (size_t i = range.first; i < range.last; ++i) {
        const std::string_view line = mLines[i];
        // Comment lines are skipped, so "; key=1" never matches; within the range the first
        // matching key wins.
        if (isComment(line)) continue;
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos && xml::EqualsIgnoreCase(trim(line.substr(0, eq)), key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    const auto range = findSection(section);
    if (!range) return std::nullopt;
    const auto at = findKey(*range, key);
    if (!at) return std::nullopt;
    const std::string_view line = mLines[*at];
    // The value is everything after the first '=', so "a=b=c" reads as "b=c".
    return std::string(trim(line.substr(line.find('=') + 1)));
}

int IniFile::GetInt(std::string_view section, std::string_view key, int def) const {
    const auto value = Get(section, key);
    return value ? ParseIniInt(*value) : def;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    // Written without spaces around '='; the value is not escaped, so a line break in it would
    // split the line.
    std::string line = std::string(key) + "=" + std::string(value);
    const auto range = findSection(section);
    if (!range) {
        // A blank line separates the new section from the previous content, unless the file is
        // empty or already ends with a blank line.
        if (!mLines.empty() && !trim(mLines.back()).empty()) mLines.emplace_back();
        mLines.push_back("[" + std::string(section) + "]");
        mLines.push_back(std::move(line));
        return;
    }
    if (const auto at = findKey(*range, key)) {
        mLines[*at] = std::move(line);
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    size_t insertAt = range->last;
    while (insertAt > range->first && trim(mLines[insertAt - 1]).empty()) --insertAt;
    mLines.insert(mLines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
}

void IniFile::SetInt(std::string_view section, std::string_view key, int value) {
    Set(section, key, std::to_string(value));
}

}  // namespace norvane
