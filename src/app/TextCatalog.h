#pragma once
// The process-wide text catalogue. Every text shown to the user is written as a key of the form
// "${key}" and resolved at display time in the current language; a key the current language
// lacks is shown as the key itself.
//
// A language file is an XML document whose root element holds `Text` elements (name compared
// without regard to case) with the attributes `id` (the whole key, "${tips}", matched exactly)
// and `value` (the text, UTF-8). Inside a value the four characters "{\n}" stand for a line
// break. Example:
//   <Language><Text id="${tips}" value="Tips"/></Language>
//
// Thread-safety: every member may be called from any thread; lookups share a reader lock.

#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

class TextCatalog {
public:
    static constexpr int kMaxLanguages = 3;

    // Reads a file by name from wherever language files live (the skin package); nothing when
    // the file cannot be read.
    using FileSource = std::function<std::optional<std::string>(const std::string& path)>;

    TextCatalog() = default;
    TextCatalog(const TextCatalog&) = delete;
    TextCatalog& operator=(const TextCatalog&) = delete;

    // The one catalogue of the program.
    static TextCatalog& Global();

    void SetFileSource(FileSource source);

    // Loads a language into the next free slot and makes it current. `fileOrXml` beginning
    // with '<' is the XML text itself, anything else a file name for the file source. Fails,
    // changing nothing, when the text cannot be read or parsed or all slots are in use.
    bool AddLanguage(const std::string& fileOrXml, const std::string& name,
                     std::string* error = nullptr);
    // Makes the slot named `name` (without regard to case) current. Returns false, changing
    // nothing, when no slot has that name.
    bool SetLanguage(std::string_view name);
    // The name of the current slot; empty before the first language is added.
    std::string GetLanguage() const;

    // Resolves a text: null or empty gives the empty text; a text not beginning with "${" is
    // returned as it is; otherwise the current language's value, or the key itself when it has
    // none, with every "{\n}" turned into a line break.
    std::string GetText(const char* text) const;
    std::string GetText(std::string_view text) const;

    // The keys of the named language, sorted (tests and checks).
    std::vector<std::string> Keys(std::string_view language) const;
    // Removes every language (tests).
    void Clear();

private:
    struct Slot {
        std::string name;
        std::map<std::string, std::string, std::less<>> texts;
    };

    mutable std::shared_mutex mMutex;  // guards everything below
    std::vector<Slot> mSlots;
    int mCurrent = -1;
    FileSource mSource;
};

// Replaces every "{\n}" by a line break.
std::string ExpandLineBreaks(std::string_view text);

// The text of `key` in the global catalogue's current language with `value` in place of its
// first "%s". The value is put in as it is, never read as a format, so that outside text (an
// address, a name) cannot change what the text says.
std::string TextWithValue(std::string_view key, std::string_view value);

}  // namespace norvane
