#pragma once
// The program's languages: the two language files of the skin package, and the mapping from
// the configuration value "lan" to a language name.

#include <string>

namespace norvane {

class TextCatalog;

inline constexpr const char* kLanguageEnglish = "en";
inline constexpr const char* kLanguageChinese = "cn_zh";
// Offered by the menu; no file exists for it, so selecting it keeps the current language.
inline constexpr const char* kLanguageRussian = "ru";

inline constexpr const char* kLanguageFileEnglish = "lan/lan_en.xml";
inline constexpr const char* kLanguageFileChinese = "lan/lan_cn.xml";

// The configuration key of the language and its stored values.
inline constexpr const char* kConfigKeyLanguage = "lan";
inline constexpr int kLanEnglish = 0;
inline constexpr int kLanChinese = 1;
inline constexpr int kLanRussian = 2;

// The language name for a stored "lan" value: 0 "en", 1 "cn_zh", 2 "ru", anything else null.
const char* LanguageNameForConfig(int lan);

// Registers the two language files ("en" first, then "cn_zh", which is then current) and
// selects the language stored as `lan`. A value naming no loaded language (2, or any unknown
// value) leaves "cn_zh" current. Returns false when a language file could not be loaded.
bool LoadLanguages(TextCatalog& catalog, int lan, std::string* error = nullptr);

}  // namespace norvane
