/*
 * Resolves display texts against per-language key maps held in a fixed number of slots, all
 * guarded by one reader-writer lock. AddLanguage takes the XML as given or reads it through the
 * file source, parses it outside the lock, and only then appends a slot under the exclusive lock
 * and makes it current. Lookups take the shared lock and fall back to the key itself. Line-break
 * expansion is applied to every resolved text, and TextWithValue builds on the global catalogue's
 * lookup.
 */
#include "app/TextCatalog.h"

#include <mutex>

#include "app/MiniXml.h"

namespace norvane {

// A function-local static, so the catalogue is built on first use and its construction is
// thread-safe.
TextCatalog& TextCatalog::Global() {
    static TextCatalog catalog;
    return catalog;
}

void TextCatalog::SetFileSource(FileSource source) {
    std::unique_lock lock(mMutex);
    mSource = std::move(source);
}

bool TextCatalog::AddLanguage(const std::string& fileOrXml, const std::string& name,
                              std::string* error) {
    auto setError = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    {
        std::shared_lock lock(mMutex);
        // Early check so a full catalogue fails before any file is read or parsed; it is repeated
        // under the exclusive lock below because another thread may fill the last slot in between.
        if (static_cast<int>(mSlots.size()) >= kMaxLanguages)
            return setError("all language slots are in use");
    }

    std::string document;
    if (!fileOrXml.empty() && fileOrXml[0] == '<') {
        document = fileOrXml;
    } else {
        FileSource source;
        {
            std::shared_lock lock(mMutex);
            // The source is copied out so the file is read without holding the lock.
            source = mSource;
        }
        std::optional<std::string> read = source ? source(fileOrXml) : std::nullopt;
        if (!read) return setError("cannot read " + fileOrXml);
        document = std::move(*read);
    }

    std::string parseError;
    std::optional<xml::Element> root = xml::Parse(document, &parseError);
    if (!root) return setError(parseError);

    Slot slot;
    slot.name = name;
    for (const xml::Element& el : root->children) {
        if (!xml::EqualsIgnoreCase(el.name, "Text")) continue;
        const std::string* id = el.attribute("id");
        const std::string* value = el.attribute("value");
        // A later Text with the same id replaces an earlier one; elements lacking id or value are
        // skipped.
        if (id && value) slot.texts.insert_or_assign(*id, *value);
    }

    std::unique_lock lock(mMutex);
    if (static_cast<int>(mSlots.size()) >= kMaxLanguages)
        return setError("all language slots are in use");
    mSlots.push_back(std::move(slot));
    mCurrent = static_cast<int>(mSlots.size()) - 1;
    return true;
}

bool TextCatalog::SetLanguage(std::string_view name) {
    std::unique_lock lock(mMutex);
    // The first slot whose name matches wins.
    for (size_t i = 0; i < mSlots.size(); ++i) {
        if (xml::EqualsIgnoreCase(mSlots[i].name, name)) {
            mCurrent = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

std::string TextCatalog::GetLanguage() const {
    std::shared_lock lock(mMutex);
    return mCurrent >= 0 ? mSlots[static_cast<size_t>(mCurrent)].name : std::string();
}

std::string TextCatalog::GetText(const char* text) const {
    return text ? GetText(std::string_view(text)) : std::string();
}

std::string TextCatalog::GetText(std::string_view text) const {
    // substr clamps, so texts shorter than two characters come back as they are; "Tips" is
    // returned unchanged while "${tips}" is looked up.
    if (text.substr(0, 2) != "${") return std::string(text);
    std::shared_lock lock(mMutex);
    if (mCurrent >= 0) {
        const auto& texts = mSlots[static_cast<size_t>(mCurrent)].texts;
        if (auto it = texts.find(text); it != texts.end()) return ExpandLineBreaks(it->second);
    }
    // A missing key is shown as the key itself, e.g. "${tips}", still with its line breaks
    // expanded.
    return ExpandLineBreaks(text);
}

std::vector<std::string> TextCatalog::Keys(std::string_view language) const {
    std::shared_lock lock(mMutex);
    std::vector<std::string> keys;
    for (const Slot& slot : mSlots) {
        if (!xml::EqualsIgnoreCase(slot.name, language)) continue;
        for (const auto& entry : slot.texts) keys.push_back(entry.first);
        // Only the first slot with a matching name is listed.
        break;
    }
    return keys;
}

void TextCatalog::Clear() {
    std::unique_lock lock(mMutex);
    mSlots.clear();
    mCurrent = -1;
}

std::string ExpandLineBreaks(std::string_view text) {
    static constexpr std::string_view kBreak = "{\\n}";
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        // For a{\n}b the marker is found at 1, "a" and a line break are appended, pos moves to 5,
        // and the tail "b" is appended after the loop.
        const size_t at = text.find(kBreak, pos);
        if (at == std::string_view::npos) break;
        out.append(text.substr(pos, at - pos));
        out += '\n';
        pos = at + kBreak.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string TextWithValue(std::string_view key, std::string_view value) {
    std::string text = TextCatalog::Global().GetText(key);
    const size_t at = text.find("%s");
    // Only the first %s is replaced; a text without one comes back without the value.
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace norvane
