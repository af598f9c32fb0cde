#include "game/app/skin/Version.h"

#include "engine/utils/config/Config.h"

namespace {

constexpr const char* kVersion = "1.0.0";
constexpr const char* kKeySection = "icServer";
constexpr const char* kKeyName = "query_key";

}  // namespace

const FcString& GameVersionText() {
    static const FcString text = FcString("v") + kVersion;
    return text;
}

FcString GameQueryKey() {
    return FcConfig::Instance().String(kKeySection, kKeyName);
}
