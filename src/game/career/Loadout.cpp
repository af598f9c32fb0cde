/*
 * Builds weapon links and magazines for a ship and reads names out of subsim templates. The two
 * fitting methods work alike: they make the part under a unique_ptr, return null while it is still
 * theirs if it cannot be used, and otherwise hand it to the ship and return a plain pointer that
 * the caller does not own. ProgramID and MountPointNames make a subsim only to question it, and it
 * is destroyed on return. Only m_customised is saved.
 */
#include "game/career/Loadout.h"

#include <memory>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/archive/Archive.h"
#include "engine/utils/text/String.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/MountPoint.h"
#include "game/sims/systems/Program.h"
#include "game/sims/weapons/BeamProjector.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/Magazine.h"

ZELK_REGISTER(icLoadout);

namespace {

constexpr float kLeftMargin = 10;
constexpr float kLineHeight = 10;

/// Whether the weapon is of the kind a link of that type holds.
bool IsOfKind(const iiWeapon& weapon, icWeaponLink::eLinkType type) {
    switch (type) {
        case icWeaponLink::LT_Guns: return FCast<iiGun>(&weapon) != nullptr;
        case icWeaponLink::LT_Beams: return FCast<icBeamProjector>(&weapon) != nullptr;
        case icWeaponLink::LT_Magazines: return FCast<icMagazine>(&weapon) != nullptr;
    }
    // A type outside the three matches no weapon, so CreateWeaponLink then returns null.
    return false;
}

}  // namespace

icWeaponLink* icLoadout::CreateWeaponLink(icShip& ship, icWeaponLink::eLinkType type,
                                          const std::vector<iiWeapon*>& weapons) {
    auto link = std::make_unique<icWeaponLink>(type);
    for (iiWeapon* weapon : weapons)
        if (weapon && weapon->Ship() == &ship && !weapon->IsLinked() && IsOfKind(*weapon, type))
            link->AddWeapon(weapon);
    if (link->WeaponCount() == 0)
        return nullptr;
    // Taken now because release() leaves the unique_ptr empty.
    icWeaponLink* fitted = link.get();
    ship.AddSubsim(link.release());
    return fitted;
}

icMagazine* icLoadout::LoadLauncher(icShip& ship, icMissileLauncher& launcher, const FcString& magazine_template) {
    if (launcher.Ship() != &ship)
        return nullptr;
    // The cast also gives null when the template makes some other subsim.
    std::unique_ptr<icMagazine> magazine = FCast<icMagazine>(FcSubsim::Create(magazine_template));
    if (!magazine)
        return nullptr;
    icMagazine* fitted = magazine.get();
    ship.AddSubsim(magazine.release());
    launcher.AddMagazine(fitted);
    return fitted;
}

int icLoadout::ProgramID(const FcString& program_template) {
    const std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(program_template);
    const auto* program = FCast<icProgram>(subsim.get());
    return program ? program->ProgramID() : 0;
}

bool icLoadout::MountPointNames(const FcString& mount_template, FcString& type_name, FcString& localised_name) {
    // Cleared first, so a failed call leaves no names from an earlier one.
    type_name = FcString();
    localised_name = FcString();
    const std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(mount_template);
    const auto* mount = FCast<icMountPoint>(subsim.get());
    if (!mount)
        return false;
    type_name = mount->MountPointTypeName();
    localised_name = mount->LocalisedMountPointName();
    return true;
}

void icLoadout::RenderLoadoutDebugInfo(FcFont* font, FcPoint<float>& cursor) const {
    cursor.x = kLeftMargin;
    // Steps down before and after the text: from y = 100 it draws at 110 and leaves 120.
    cursor.y += kLineHeight;
    FcGraphicsEngine::Instance().DrawText(cursor, m_customised ? "Loadout: customised" : "Loadout: mission", font);
    cursor.y += kLineHeight;
}

void icLoadout::Serialise(FcArchive& archive) {
    archive << m_customised;
}
