#pragma once
// The builders that `call` can run, by name, with their arguments in the order of the payload
// fields. Parsing happens before the device is opened, so a usage error never touches it.

#include <functional>
#include <string>
#include <vector>

#include "cli/Args.h"
#include "device/DeviceLink.h"

namespace norvane::cli {

// A parsed call, ready to run: returns the builder's result (1 answered, 0 not).
using Invocation = std::function<int(DeviceLink&)>;

struct CallEntry {
    const char* name;
    const char* synopsis;  // the arguments, for --help
    Invocation (*parse)(ArgCursor& args);
};

const std::vector<CallEntry>& callCatalog();
const CallEntry* findCall(const std::string& name);

}  // namespace norvane::cli
