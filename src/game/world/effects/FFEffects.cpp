#include "game/world/effects/FFEffects.h"

ZELK_REGISTER(icFFEffects);

const std::array<const char*, icFFEffects::EffectCount> icFFEffects::EffectFiles = {
    "ini:/forcefeedback/cannon",        "ini:/forcefeedback/missile", "ini:/forcefeedback/beam",
    "ini:/forcefeedback/hit",           "ini:/forcefeedback/lds",     "ini:/forcefeedback/shake",
    "ini:/forcefeedback/capsule_entry",
};

icFFEffects::icFFEffects() {
    // A template that makes anything but a force-feedback effect is dropped at once.
    for (uint32_t slot = 0; slot < EffectCount; ++slot)
        m_effects[slot] = FCast<FcForceFeedback>(FcObject::Create(EffectFiles[slot]));
}
