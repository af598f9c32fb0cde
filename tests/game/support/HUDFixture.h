#pragma once

#include <initializer_list>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/hud/core/HUD.h"
#include "tests/game/support/SensedContact.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/FakeSoundDevice.h"

/// The player's fighter at the origin looking along z, with its contact list and a HUD on a 640 by 480 screen.
/// Sense makes a sensor pass of the ships given, and Update rebuilds the HUD's contact records from it.
class HUDFixture : public ShipFixture {
protected:
    HUDFixture() {
        Engine().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.2f);
        Engine().SetClipPlanes(1, 100000);
        contacts.SetShip(&player);
    }

    void Sense(std::initializer_list<icShip*> ships, uint32_t flags = icContact::CraftOrStation) {
        contacts.PreProcess();
        for (icShip* ship : ships)
            contacts.Process(SensedContact(*ship, player, flags));
        contacts.PostProcess();
    }
    void UpdateContacts() { hud.UpdateContacts(contacts, player); }

    ScopedDevice<FakeSoundDevice> sound;
    icShip& player = SpawnShip();
    icPlayerContactList contacts;
    icHUD hud;
};
