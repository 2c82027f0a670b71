/*
 * Runs each exchange of a read-back or push, sending a refused or unanswered one once more and
 * noting by name each that still fails or is skipped, and folds such name lists into one line of
 * text.
 */
#include "control/ExchangeTally.h"

#include <algorithm>
#include <utility>

#include "app/Log.h"

namespace norvane {

namespace {

// Only these two results earn a second try; any other failure is noted after the first.
bool failedForNow(LinkResult r) {
    return r == LinkResult::Refused || r == LinkResult::NoAnswer;
}

}  // namespace

bool ExchangeTally::run(const std::string& name, const std::function<LinkResult()>& exchange) {
    // Checked before every exchange and latched: once mGone is set, nothing more is sent.
    if (!mGone && (!mLink.IsDeviceOpen() || mLink.IsDeviceGone())) {
        DebugLogA("the device went away: nothing more is sent\n");
        mGone = true;
    }
    // NoAnswer stands for a skipped exchange, so it falls through to being noted as failed.
    LinkResult result = LinkResult::NoAnswer;
    if (!mGone) {
        result = exchange();
        if (failedForNow(result)) {
            DebugLogA("%s: %s, asked once more\n", name.c_str(), toString(result));
            result = exchange();
        }
    }
    if (result == LinkResult::Acknowledged || result == LinkResult::Queued) return true;
    DebugLogA("%s: %s\n", name.c_str(),
              mGone ? "not sent, the device went away" : toString(result));
    mFailed.push_back(name);
    return false;
}

std::string listNames(const std::vector<std::string>& names, size_t limit) {
    std::vector<std::pair<std::string, int>> counted;
    for (const std::string& n : names) {
        // A linear search keeps the order of first appearance.
        auto it = std::find_if(counted.begin(), counted.end(),
                               [&](const auto& c) { return c.first == n; });
        if (it == counted.end()) {
            counted.emplace_back(n, 1);
        } else {
            ++it->second;
        }
    }
    std::string text;
    // Example: names a, b, a, c with limit 2 give "a (2 times), b and 1 more".
    for (size_t i = 0; i < counted.size() && i < limit; ++i) {
        if (i > 0) text += ", ";
        text += counted[i].first;
        if (counted[i].second > 1) text += " (" + std::to_string(counted[i].second) + " times)";
    }
    if (counted.size() > limit) {
        text += " and " + std::to_string(counted.size() - limit) + " more";
    }
    return text;
}

}  // namespace norvane
