#pragma once
// The builders that `call` can run, by name, with their arguments in the order of the payload
// fields. Parsing happens before the device is opened, so a usage error never touches it, and
// every argument is checked against its field's range in the codec (device/protocol/Fields.h).

#include <functional>
#include <string>
#include <vector>

#include "cli/Args.h"
#include "device/DeviceLink.h"

namespace norvane::cli {

// A parsed call, ready to run: returns the builder's result. PC_Connect, written without a
// wait, counts as acknowledged when its write succeeded.
using Invocation = std::function<LinkResult(DeviceLink&)>;

struct CallEntry {
    const char* name;
    const char* synopsis;  // the arguments, for --help
    Invocation (*parse)(ArgCursor& args);
};

const std::vector<CallEntry>& callCatalog();
const CallEntry* findCall(const std::string& name);

}  // namespace norvane::cli
