#pragma once
// Profile files: the scene profile (.spf, the live record) and the whole config profile (.wpf,
// the live record, the ten stored scenes and their names), as unformatted cJSON text.
//
// Every function is synchronous and touches no device and no window; the caller shows the
// message key of the result. Records are read and written in place, so the usual discipline
// of the tuning records holds: call from the thread that may write them (or while edits are
// blocked).
//
// Reading checks the whole shape of the file. On a fault the live record is reset to its
// defaults (a whole config profile keeps the scene names and the scene records that were
// already read in full); a file that cannot be read, or is not JSON, leaves every record as it
// was.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/TuningModel.h"
#include "model/TuningRecords.h"

struct cJSON;

namespace norvane {

// The message keys of the results, as the text catalogue resolves them.
inline constexpr char kProfileSaveOk[] = "${profile_save_ok}";
inline constexpr char kProfileCreateError[] = "${profile_create_error}";
inline constexpr char kProfileOpenError[] = "${profile_open_error}";
inline constexpr char kProfileLoadError[] = "${profile_load_error}";
inline constexpr char kSoftwareNotMatch[] = "${software_not_match}";

// The device model the files are written for and the only one they are accepted from.
inline constexpr int kProfileModel = kModelId;
inline constexpr char kProfileModelName[] = "DSP_K7_ULT";

// Files larger than this are not read (reported as an open error).
inline constexpr size_t kMaxProfileFileSize = 16u * 1024u * 1024u;

struct ProfileResult {
    ProfileResult() = default;
    ProfileResult(bool ok, std::string key, std::vector<std::string> changedValues = {})
        : ok(ok), messageKey(std::move(key)), changed(std::move(changedValues)) {}

    bool ok = false;
    // The ${key} to show: kProfileSaveOk after a write, empty after a successful read, else one
    // of the error keys above.
    std::string messageKey;
    // After a read: the values brought into the amplifier's ranges, one note each
    // (ProfileFit.h); on a refusal, why.
    std::vector<std::string> changed;
};

// The exact file text (no whitespace, no trailing newline). Float fields are widened to double
// and printed by cJSON, so a Q of 5.8f reads 5.8000001907348633. Empty only when memory ran
// out.
std::string SceneProfileText(const TuningModel& live);
std::string WholeProfileText(const TuningRecords& records);

// How a JSON text holds float fields: the exact value of the float widened to double (the
// files), or the shortest decimal that reads back as the same float (output for people).
enum class JsonFloats { Exact, Shortest };

// Output channel `channel` (0..kOutputCount-1) of `m` as the object a profile file holds in its
// "channels" array, keys in the file's order. The caller owns it (cJSON_Delete); null for a
// channel out of range or when memory ran out.
cJSON* ProfileChannelJson(const TuningModel& m, int channel, JsonFloats floats);

// Writes the text to `path` without ever leaving a partial file there: the text goes to a
// temporary file in the same folder, is flushed to disk and then renamed over `path`. An older
// file at `path` stays untouched unless the new one is complete. Returns kProfileSaveOk, or
// kProfileCreateError (the temporary file is removed).
ProfileResult WriteSceneProfile(const std::string& path, const TuningModel& live);
ProfileResult WriteWholeProfile(const std::string& path, const TuningRecords& records);

// Values outside the amplifier's ranges are brought into them and noted in `changed`; a role or
// secondary source that does not exist is a kProfileLoadError.
//
// Reads a scene profile into the live record. kProfileOpenError when the file cannot be read,
// is larger than kMaxProfileFileSize or is not JSON (records untouched); kSoftwareNotMatch
// when "model" is not 77 and kProfileLoadError for any other fault (live record reset).
ProfileResult ReadSceneProfile(const std::string& path, TuningModel& live);
ProfileResult ReadSceneProfileText(std::string_view text, TuningModel& live);

// Reads a whole config profile into the live record, the scene names and the scene records.
// kProfileOpenError when the file cannot be read or is too large; kProfileLoadError when it is
// not JSON (records untouched) or has any fault of shape or type; kSoftwareNotMatch when
// "model" is not 77. On those last two the live record is reset; names and the scenes read in
// full before the fault keep their new values, the scene at fault and those after it stay as
// they were. Stored scene k takes the (k+1)-th of the top-level vice triples (the first is the
// live record's).
ProfileResult ReadWholeProfile(const std::string& path, TuningRecords& records);
ProfileResult ReadWholeProfileText(std::string_view text, TuningRecords& records);

}  // namespace norvane
