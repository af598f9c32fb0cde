// A module with two native packages.

#include "engine/frame/script/Natives.h"

namespace {

int32_t Subtract(int32_t a, int32_t b) {
    return a - b;
}

FcPackage abacus("Abacus", {ZELK_NATIVE(Subtract)});
FcPackage beads("Beads");
const FcPackage::cNativeRegistrar bead_natives(beads, {{"Take", FNative<Subtract>}});

}  // namespace
