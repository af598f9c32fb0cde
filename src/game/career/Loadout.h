#pragma once

#include <cstdint>
#include <vector>

#include "engine/utils/maths/Point.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"
#include "game/sims/weapons/WeaponLink.h"

class FcFont;
class icMagazine;
class icMissileLauncher;
class icShip;

/// How the player's ship is fitted out for the next mission. A customised loadout is one the player has
/// chosen on the loadout screen; EndCustomisedLoadout goes back to the mission's own. Fitting a ship, it groups
/// weapons of one kind under one trigger, loads magazines into a launcher link, and reads what a program's or a
/// mount point's template names.
class icLoadout : public iiSingleton<icLoadout> {
    ZELK_CLASS(icLoadout, iiSingleton<icLoadout>)

public:
    /// Becomes the instance.
    icLoadout() = default;
    ~icLoadout() override = default;

    void EndCustomisedLoadout() { m_customised = false; }

    /// Links those of the weapons that are of the link's kind (guns, beam projectors or magazines) and fits the
    /// link to the ship. A weapon already linked, or mounted on another ship, stays out. Null, with nothing fitted,
    /// when no weapon fits.
    icWeaponLink* CreateWeaponLink(icShip& ship, icWeaponLink::eLinkType type, const std::vector<iiWeapon*>& weapons);
    /// Hangs a magazine made from the template on the ship's launcher, where it takes the launcher's place and
    /// muzzle. Null, with nothing fitted, when the launcher is on another ship or the template makes no magazine.
    icMagazine* LoadLauncher(icShip& ship, icMissileLauncher& launcher, const FcString& magazine_template);
    /// The program bit a program's template names; 0 when the template makes no program.
    static int ProgramID(const FcString& program_template);
    /// The key and the player's name of the kind of place a mount point's template describes; false, with both
    /// empty, when the template makes no mount point.
    static bool MountPointNames(const FcString& mount_template, FcString& type_name, FcString& localised_name);

    /// A line on the developers' panel, moving the cursor below it.
    void RenderLoadoutDebugInfo(FcFont* font, FcPoint<float>& cursor) const;

    void Serialise(FcArchive& archive) override;

private:
    bool m_customised = false;
};
