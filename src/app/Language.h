#pragma once
// The program's languages: the three language files of the skin package, and the mapping from
// the configuration value "lan" to a language name.

#include <string>

namespace norvane {

class TextCatalog;

inline constexpr const char* kLanguageEnglish = "en";
inline constexpr const char* kLanguageChinese = "cn_zh";
inline constexpr const char* kLanguageRussian = "ru";

inline constexpr const char* kLanguageFileEnglish = "lan/lan_en.xml";
inline constexpr const char* kLanguageFileChinese = "lan/lan_cn.xml";
inline constexpr const char* kLanguageFileRussian = "lan/lan_ru.xml";

// The configuration key of the language and its stored values.
inline constexpr const char* kConfigKeyLanguage = "lan";
inline constexpr int kLanEnglish = 0;
inline constexpr int kLanChinese = 1;
inline constexpr int kLanRussian = 2;

// The language name for a stored "lan" value: 0 "en", 1 "cn_zh", 2 "ru", anything else null.
const char* LanguageNameForConfig(int lan);

// Registers the language files ("en" first, "ru", then "cn_zh", which is then current) and
// selects the language stored as `lan`. A value naming no loaded language (an unknown value, or
// a language whose file could not be loaded) leaves "cn_zh" current. Returns false when a
// language file could not be loaded.
bool LoadLanguages(TextCatalog& catalog, int lan, std::string* error = nullptr);

}  // namespace norvane
