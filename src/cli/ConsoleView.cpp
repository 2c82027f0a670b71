/*
 * Prints each message to standard error as English text while recording every message, every
 * setting not taken and the loader state, for the command's exit code.
 */
#include "cli/ConsoleView.h"

#include <cstdio>

#include "app/TextCatalog.h"

namespace norvane::cli {

std::string userText(const std::string& text) {
    return TextCatalog::Global().GetText(text);
}

void ConsoleView::showMessage(const std::string& text) {
    mMessages.push_back(text);
    std::fprintf(stderr, "%s\n", userText(text).c_str());
}

void ConsoleView::settingNotTaken(const std::string& setting) {
    // A refused setting goes into both lists: prefixed in the messages, bare in notTaken.
    mMessages.push_back("not taken: " + setting);
    mNotTaken.push_back(setting);
    std::fprintf(stderr, "the amplifier did not take: %s\n", setting.c_str());
}

void ConsoleView::deviceInLoader() {
    mInLoader = true;
    showMessage("${device_status_unnormal}");
}

}  // namespace norvane::cli
