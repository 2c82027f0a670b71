// Feeds arbitrary text to both profile readers, as a file chosen by the user reaches them, and
// checks that whatever a reader accepts is written back to a file that reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "model/ProfileFile.h"

namespace {

using namespace norvane;

// A record read from a file, written and read again, must give the same text: the reader
// stores nothing the writer cannot reproduce (no band count beyond the row, no non-finite
// number, no value outside what the file format can carry).
void checkScene(const TuningModel& live) {
    const std::string text = SceneProfileText(live);
    auto again = std::make_unique<TuningModel>(live);
    if (!ReadSceneProfileText(text, *again).ok) std::abort();
    if (SceneProfileText(*again) != text) std::abort();
}

void checkWhole(const TuningRecords& records) {
    const std::string text = WholeProfileText(records);
    auto again = std::make_unique<TuningRecords>(records);
    if (!ReadWholeProfileText(text, *again).ok) std::abort();
    if (WholeProfileText(*again) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The records keep what earlier inputs left in them, as the program's records do.
    static TuningRecords* records = new TuningRecords;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const ProfileResult scene = ReadSceneProfileText(text, records->currentProfile);
    if (scene.ok != scene.messageKey.empty()) std::abort();
    if (scene.ok) checkScene(records->currentProfile);

    const ProfileResult whole = ReadWholeProfileText(text, *records);
    if (whole.ok != whole.messageKey.empty()) std::abort();
    if (whole.ok) checkWhole(*records);
    return 0;
}
