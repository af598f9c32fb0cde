#include "game/app/skin/Version.h"

#include "engine/utils/config/Config.h"

namespace {

// The build names its release and commit; a build outside it still says which release it is.
#ifndef KAVRI_VERSION
#define KAVRI_VERSION "1.0.0"
#endif
#ifndef KAVRI_COMMIT
#define KAVRI_COMMIT ""
#endif

constexpr const char* kRelease = KAVRI_VERSION;
constexpr const char* kCommit = KAVRI_COMMIT;
constexpr const char* kKeySection = "icServer";
constexpr const char* kKeyName = "query_key";

}  // namespace

const FcString& GameVersionText() {
    static const FcString text = FcString("v") + kRelease + (*kCommit ? FcString(" (") + kCommit + ")" : FcString());
    return text;
}

FcString GameQueryKey() {
    return FcConfig::Instance().String(kKeySection, kKeyName);
}
