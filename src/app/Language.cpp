/*
 * Maps the stored language number to a language name and registers every language file with the
 * catalog. A file that fails is logged and the remaining files are still tried, so a single broken
 * file does not block the others.
 */
#include "app/Language.h"

#include "app/Log.h"
#include "app/TextCatalog.h"

namespace norvane {

const char* LanguageNameForConfig(int lan) {
    switch (lan) {
        case kLanEnglish:
            return kLanguageEnglish;
        case kLanChinese:
            return kLanguageChinese;
        case kLanRussian:
            return kLanguageRussian;
        default:
            return nullptr;
    }
}

bool LoadLanguages(TextCatalog& catalog, int lan, std::string* error) {
    bool ok = true;
    for (const auto& [file, name] : {std::pair{kLanguageFileEnglish, kLanguageEnglish},
                                     std::pair{kLanguageFileRussian, kLanguageRussian},
                                     std::pair{kLanguageFileChinese, kLanguageChinese}}) {
        std::string why;
        if (!catalog.AddLanguage(file, name, &why)) {
            DebugLogA("AddLanguage %s failed: %s\n", file, why.c_str());
            // Only the first failure's reason reaches the caller; later ones are only logged.
            if (error && error->empty()) *error = std::string(file) + ": " + why;
            ok = false;
        }
    }
    // When the value names no language, SetLanguage is skipped and the catalog keeps whatever
    // language it had after the files were added.
    if (const char* name = LanguageNameForConfig(lan)) catalog.SetLanguage(name);
    return ok;
}

}  // namespace norvane
