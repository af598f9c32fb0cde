#pragma once

#include <memory>
#include <vector>

#include "engine/utils/native/Time.h"
#include "engine/utils/object/Message.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/director/cameras/Camera.h"
#include "tests/game/support/ShipFixture.h"

/// An object that keeps what it is sent.
class DirectorInbox : public FcObject {
    ZELK_CLASS(DirectorInbox, FcObject)

public:
    void OnMessage(FcPtr<FmBase> message) override { received.push_back(message); }

    std::vector<FcPtr<FmBase>> received;
};

/// A running world of ships with a director over it; Frame runs a world tick and a director tick of 100 ms.
class DirectorFixture : public ShipFixture {
protected:
    DirectorFixture() { director = std::make_unique<icDirector>(); }
    ~DirectorFixture() override {
        director.reset();
        iiSim::SetPlayerPilot(nullptr);
    }

    /// A ship that the player flies.
    icShip& SpawnPlayer(const FcDoubleVector& position = {}) {
        icShip& ship = SpawnShip("ini:/ships/fighter", position);
        player_pilot = &Fly(ship);
        iiSim::SetPlayerPilot(player_pilot);
        return ship;
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.RunFrames(1, kFrame);
            world->Tick();
            director->Tick();
        }
    }

    /// Director mode, filming `focus` (and `second`) on camera 11 with no shot running.
    void Direct(const iiSim& focus, const iiSim* second = nullptr) {
        ASSERT_TRUE(director->ChangeMode(icDirector::MODE_DIRECTOR, true));
        director->SetFocus(&focus);
        director->SetSecondaryFocus(second);
        Frame();
    }

    std::unique_ptr<icDirector> director;
    TestPilot* player_pilot = nullptr;
};
