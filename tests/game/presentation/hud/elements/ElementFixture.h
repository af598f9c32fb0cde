#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/frame/input/InputMapper.h"
#include "engine/resources/manager/ResourceManager.h"
#include "game/pilots/player/PlayerPilot.h"
#include "tests/game/support/HUDFixture.h"

/// The HUD of HUDFixture with the player's own pilot flying the fighter, so that elements find the player's ship
/// as they do in flight. Add puts an element into the HUD; Frame runs the HUD's update and draw on a cleared
/// recording device.
class ElementFixture : public HUDFixture {
protected:
    ElementFixture() {
        // The HUD's fonts, as a sample face, loaded again over the defaults that the HUD found.
        for (const char* name : {"fonts/ocrb_8pt.zrf", "fonts/ocrb_10pt.zrf", "fonts/ocrb_18pt.zrf"})
            WriteFile(name, TestFont().Bytes());
        iiHUDElement::ReleaseResources();
        FcResourceManager::Instance().PurgeUnreferencedResources();
        iiHUDElement::LoadResources();
        pilot->DisableInput(false);
        player.AttachPilot(pilot.get());
    }
    ~ElementFixture() override {
        pilot.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }

    template <typename Element>
    Element& Add() {
        auto element = std::make_unique<Element>();
        Element& added = *element;
        hud.AddElement(std::move(element));
        return added;
    }

    /// The world's camera comes first, as the director sets it each frame before the HUD updates.
    void Frame() {
        Device().Clear();
        Engine().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.2f);
        Engine().SetClipPlanes(1, 100000);
        hud.Update();
        hud.Draw();
    }

    /// The sprites drawn, by the top left of their place on a sheet, in order.
    static std::vector<std::pair<float, float>> SpriteTops() {
        std::vector<std::pair<float, float>> tops;
        for (const auto& draw : Draws()) {
            if (draw.type != FcGraphicsEngine::PT_Triangles)
                continue;
            for (size_t i = 0; i + 5 < draw.vertices.size(); i += 6)
                tops.emplace_back(draw.vertices[i].state.u, draw.vertices[i].state.v);
        }
        return tops;
    }
    /// How often the sprite was drawn from its own texture.
    static size_t CountOf(uint32_t sprite) {
        static constexpr std::array<const char*, iiHUDElement::TX_Count> kSheets{"/sprites", "/lcd", "/reticle",
                                                                                 "/tri"};
        const auto& s = iiHUDElement::m_sprites[sprite];
        size_t count = 0;
        for (const auto& draw : Draws()) {
            if (draw.type != FcGraphicsEngine::PT_Triangles || !draw.state.texture.View().ends_with(kSheets[s.texture]))
                continue;
            for (size_t i = 0; i + 5 < draw.vertices.size(); i += 6)
                count += draw.vertices[i].state.u == s.left && draw.vertices[i].state.v == s.top ? 1 : 0;
        }
        return count;
    }
    /// Whether every vertex sent lies at a finite place with a finite alpha.
    static bool AllFinite() {
        for (const auto& draw : Draws()) {
            for (const auto& vertex : draw.vertices) {
                if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.state.alpha))
                    return false;
            }
        }
        return true;
    }

    std::unique_ptr<icPlayerPilot> pilot = std::make_unique<icPlayerPilot>();
};
