#pragma once

#include <memory>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "tests/game/support/ShipFixture.h"

/// A world with the player's contact list and pilot, as a game world has them, and a fighter for the player.
/// The pilot's input is enabled; Press, Release and Move post what the input mapper would.
class PlayerFixture : public ShipFixture {
protected:
    PlayerFixture() {
        pilot->DisableInput(false);
        own.AttachPilot(pilot.get());
    }
    ~PlayerFixture() override {
        pilot.reset();
        list.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }

    void Press(icPlayerPilot::eButton button) { Post(new FmInputButton(button, FcInputMapper::PRESSED)); }
    void Release(icPlayerPilot::eButton button) { Post(new FmInputButton(button, FcInputMapper::RELEASED)); }
    void Move(icPlayerPilot::eAxis axis, float value) { Post(new FmInputAxis(axis, value)); }
    void Post(FmBase* message) { pilot->OnMessage(FcPtr<FmBase>(message)); }

    /// A contact as a sensor would hand it over.
    static icContact Sensed(uint32_t id, float range, uint32_t flags = icContact::CraftOrStation) {
        icContact contact;
        contact.sim = id;
        contact.range = range;
        contact.offset = {0, 0, range};
        contact.flags = flags;
        return contact;
    }

    /// One pass of the list over these contacts.
    void Pass(std::initializer_list<icContact> contacts) {
        list->PreProcess();
        for (const icContact& contact : contacts)
            list->Process(contact);
        list->PostProcess();
    }

    std::unique_ptr<icPlayerContactList> list = std::make_unique<icPlayerContactList>();
    std::unique_ptr<icPlayerPilot> pilot = std::make_unique<icPlayerPilot>();
    icShip& own = SpawnShip();
};
