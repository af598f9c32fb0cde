#pragma once

#include <cstdint>

#include "engine/utils/maths/Point.h"
#include "engine/utils/object/Object.h"
#include "game/Singleton.h"

class FcFont;

/// How the player's ship is fitted out for the next mission. A customised loadout is one the player has
/// chosen on the loadout screen; EndCustomisedLoadout goes back to the mission's own. The weapon links and the
/// program and mount-point templates come with the weapons.
class icLoadout : public iiSingleton<icLoadout> {
    ZELK_CLASS(icLoadout, iiSingleton<icLoadout>)

public:
    /// Becomes the instance.
    icLoadout() = default;
    ~icLoadout() override = default;

    void BeginCustomisedLoadout() { m_customised = true; }
    void EndCustomisedLoadout() { m_customised = false; }
    bool IsCustomised() const { return m_customised; }

    /// A line on the developers' panel, moving the cursor below it.
    void RenderLoadoutDebugInfo(FcFont* font, FcPoint<float>& cursor) const;

    void Serialise(FcArchive& archive) override;

private:
    bool m_customised = false;
};
