#include "game/career/Loadout.h"

#include <memory>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/archive/Archive.h"
#include "engine/utils/text/String.h"

ZELK_REGISTER(icLoadout);

namespace {

constexpr float kLeftMargin = 10;
constexpr float kLineHeight = 10;

}  // namespace

void icLoadout::RenderLoadoutDebugInfo(FcFont* font, FcPoint<float>& cursor) const {
    cursor.x = kLeftMargin;
    cursor.y += kLineHeight;
    FcGraphicsEngine::Instance().DrawText(cursor, m_customised ? "Loadout: customised" : "Loadout: mission", font);
    cursor.y += kLineHeight;
}

void icLoadout::Serialise(FcArchive& archive) {
    archive << m_customised;
}
