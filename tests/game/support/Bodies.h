#pragma once

#include <cstring>

#include "engine/sim/world/World.h"
#include "game/career/SaveGame.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/Geography.h"
#include "game/world/system/PlayerShip.h"
#include "game/world/system/SolarSystem.h"
#include "tests/support/Resources.h"

/// A named star system with the save game and the factions of a career, for tests of the fixed bodies. Bodies are
/// added with an index and a parent index, as the loader adds them; the system is the active world only when a test
/// makes it so.
class BodiesTest : public ResourceTest {
protected:
    BodiesTest() { system.SetName("map:/geog/test/home"); }
    ~BodiesTest() override { icPlayerShip::Set(nullptr); }

    template <typename T>
    T& AddBody(int16_t index, int16_t parent = icGeography::kNoIndex) {
        auto* body = new T;
        body->SetGeographyIndexDirect(static_cast<uint16_t>(index));
        body->SetGeographyParentIndex(static_cast<uint16_t>(parent));
        system.AddSim(body);
        return *body;
    }

    void Activate() { system.SetAsActiveWorld(); }

    /// A record of a system file whose payload the test fills.
    struct cRecord : icSystemFile::sEntity {
        void Byte(uint32_t offset, uint8_t value) { bytes[offset] = value; }
        void Float(uint32_t offset, float value) { std::memcpy(&bytes[offset], &value, sizeof value); }
        void Colour(uint32_t offset, float r, float g, float b) {
            Float(offset, r);
            Float(offset + 4, g);
            Float(offset + 8, b);
        }
    };

    icFactions factions;
    icSaveGame save_game;
    icSolarSystem system;
};
