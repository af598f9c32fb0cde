#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "game/career/Log.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "tests/game/support/PlayerFixture.h"
#include "tests/support/FakeSoundDevice.h"

/// The player's pilot in its fighter with a HUD that holds the three list pages, and the event log. Input goes
/// in as the mapper would send it; Cues lists the menu's sounds since the last call.
class MenuFixture : public PlayerFixture {
protected:
    explicit MenuFixture(FcArray<FcString> elements = {"icHUDLog", "icHUDObjectives", "icHUDScore"}) {
        icHUD::SetElementNames(std::move(elements));
        hud = std::make_unique<icHUD>();
    }
    ~MenuFixture() override {
        hud.reset();
        icHUD::SetElementNames({});
    }

    void Input(uint32_t command, uint32_t event) { hud->OnMessage(FcPtr<FmBase>(new FmInputButton(command, event))); }
    /// A direction tapped: pressed and let go.
    void Tap(uint32_t command) {
        Input(command, FcInputMapper::PRESSED);
        Input(command, FcInputMapper::RELEASED);
    }
    void DrawFrame(float seconds = 0.1f) { hud->DrawFor(own, seconds); }

    FcString Current() const {
        const iiHUDMenuNode* node = hud->CurrentNode();
        return node ? node->CaptionKey() : FcString("(closed)");
    }
    /// "valid" and "invalid" for the menu's two cues, in the order they played.
    std::vector<std::string> Cues() {
        std::vector<std::string> cues;
        for (const std::string& request : sound->played) {
            if (request.ends_with("/valid_input"))
                cues.push_back("valid");
            else if (request.ends_with("/invalid_input"))
                cues.push_back("invalid");
        }
        sound->played.clear();
        return cues;
    }

    ScopedDevice<FakeSoundDevice> sound;
    icLog log;
    std::unique_ptr<icHUD> hud;
};
