#pragma once
// The controller's view for the command-line tool: messages go to standard error as the
// user-facing English texts, and what happened is remembered for the exit code. A console has
// no controls and asks no questions (QuietView).

#include <string>
#include <vector>

#include "control/QuietView.h"

namespace norvane::cli {

class ConsoleView : public QuietView {
public:
    void showMessage(const std::string& text) override;
    void settingNotTaken(const std::string& setting) override;
    void deviceInLoader() override;
    void forceUpdate() override { mForceUpdate = true; }

    // Every message shown, as given (${key} form).
    const std::vector<std::string>& messages() const { return mMessages; }
    // Every setting the amplifier did not take, as named to settingNotTaken.
    const std::vector<std::string>& notTaken() const { return mNotTaken; }
    bool inLoader() const { return mInLoader; }
    bool forceUpdateOffered() const { return mForceUpdate; }

private:
    std::vector<std::string> mMessages;
    std::vector<std::string> mNotTaken;
    bool mInLoader = false;
    bool mForceUpdate = false;
};

// The English text of a message given in ${key} form ("${device_not_match} 76" included).
std::string userText(const std::string& text);

}  // namespace norvane::cli
