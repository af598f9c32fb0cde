/*
 * Builds a small world of moving ships around a player and drives a real HUD over it, one step per
 * call. The constructor fills the world, arms and crews the player's ship, then creates the HUD
 * from the element names. After that each Frame call advances the ships, refreshes the contact
 * list and runs the HUD on the result. The HUD, pilot and input state reach beyond this object, so
 * the destructor takes them down in a set order.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/frame/input/InputMapper.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/object/Value.h"
#include "game/career/Log.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerLDA.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Sensor.h"
#include "game/sims/weapons/Gun.h"
#include "tests/game/support/SensedContact.h"

/// A fight seen through the whole HUD: the player's ship, with a sensor, two point defences and a cannon,
/// among as many other ships as asked, spread ahead and about it and flying past, the first of them the target.
/// Frame moves them, senses them and runs the HUD's update and draw in the world's camera; the caller brackets it
/// with the graphics engine's frame. The HUD is made of the elements given, by default those of a fight.
class cHUDFight {
public:
    // Eye and look-at point are offsets from the player's ship, as Frame puts the world's graphics
    // focus on it before the HUD draws.
    static inline const FcVector kEye{0, 3, -12};
    static inline const FcVector kLookAt{0, 0, 200};

    static FcArray<FcString> FightElements() {
        return {"icHUDBrackets", "icHUDContrails",      "icHUDReferenceGrid", "icHUDOrbRadar",   "icHUDShields",
                "icHUDClock",    "icHUDWeapons",        "icHUDContactList",   "icHUDReticle",    "icHUDShipStatus",
                "icHUDDebug",    "icHUDEditBoxElement", "icHUDMessage",       "icHUDMenuReticle"};
    }

    explicit cHUDFight(uint32_t others, FcArray<FcString> elements = FightElements()) {
        m_world.SetAsActiveWorld();
        m_world.SetRenderingRange(100000);
        m_player = AddShip({0, 0, 0}, {}, {0, 0, 120});
        m_player->SetName("player");
        m_player->SetMaxHitPoints(1000);
        m_player->SetHitPoints(640);
        m_player->AddSubsim(new icSensor);
        for (int i = 0; i < 2; ++i) {
            auto* lda = new icPlayerLDA;
            lda->SetProperty("capacity", FcValue(100.0f));
            m_player->AddSubsim(lda);
        }
        m_cannon = new icCannon;
        m_cannon->SetName("cannon");
        m_cannon->SetProperty("capacity", FcValue(10.0f));
        m_player->AddSubsim(m_cannon);
        for (uint32_t i = 0; i < others; ++i) {
            // The cast to signed comes before the subtraction, since an unsigned 0 - 3 would wrap.
            // Columns run from -250 (i = 0) to 200 (i = 5), and the added 20 keeps the middle
            // column off the axis. Each six ships fill one of three heights, -60, 0 and 60, while
            // depth grows by 140 for every ship.
            const double x = double(int32_t(i % 6) - 3) * 90 + 20;
            const double y = double(int32_t(i / 6 % 3) - 1) * 60;
            const double z = 300 + double(i) * 140;
            icShip* ship = AddShip({x, y, z}, FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 0.3f * float(i)),
                                   {float(i % 3) * 6 - 6, 2, 40 + float(i % 5) * 20});
            ship->SetName(i == 0 ? "raider" : "escort");
            ship->SetMaxHitPoints(300);
            // Hull shares cycle through 300, 240, 180 and 120 of 300, so the bars differ between
            // ships.
            ship->SetHitPoints(300 - float(i % 4) * 60);
            m_ships.push_back(ship);
        }
        m_contacts.SetShip(m_player);
        m_pilot->DisableInput(false);
        m_player->AttachPilot(m_pilot.get());
        // Comes after the cannon is fitted and the pilot attached, so that the pilot's weapon list
        // can include it.
        m_pilot->RecacheWeapons();
        // The names are static state of the HUD class, so they are set before the HUD is made and
        // emptied again by the destructor.
        icHUD::SetElementNames(std::move(elements));
        m_hud = std::make_unique<icHUD>();
    }
    ~cHUDFight() {
        // The HUD goes first, while the pilot, contacts and world that it shows still exist.
        m_hud.reset();
        icHUD::SetElementNames({});
        m_pilot.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }
    cHUDFight(const cHUDFight&) = delete;
    cHUDFight& operator=(const cHUDFight&) = delete;

    void Frame(float seconds) {
        // Positions advance by velocity times the step. With 0.04 seconds the player moves 4.8
        // ahead and the raider 1.6, so the gap closes by 3.2 a frame.
        for (icShip* ship : m_ships)
            ship->SetPosition(ship->Position() + FcDoubleVector(ship->Velocity() * seconds));
        m_player->SetPosition(m_player->Position() + FcDoubleVector(m_player->Velocity() * seconds));
        m_world.SetGraphicsFocus(m_player->Position());
        Sense();
        // Targeting waits until the first Sense has put the raider among the contacts. It happens
        // once, so a later change of target stays.
        if (m_frames++ == 0 && !m_ships.empty())
            m_contacts.TargetSim(m_ships[0]->ID());
        Aim();
        m_hud->Update();
        m_hud->Draw();
    }

    // Static, so a test can set the same camera without a frame, for instance to project a point.
    static void Aim() {
        FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
        engine.SetPinholeCamera(kEye, kLookAt, {0, 1, 0}, 1.1f);
        engine.SetClipPlanes(0.5f, 200000);
    }

    icHUD& HUD() { return *m_hud; }
    icShip& Player() { return *m_player; }
    const std::vector<icShip*>& Others() const { return m_ships; }

private:
    void Sense() {
        m_contacts.PreProcess();
        for (const icShip* ship : m_ships) {
            icContact contact = SensedContact(*ship, *m_player);
            // The first ship alone gets feeling 0, which makes it the hostile one.
            contact.feeling = ship == m_ships[0] ? 0 : 3;
            m_contacts.Process(contact);
        }
        m_contacts.PostProcess();
    }

    icShip* AddShip(const FcDoubleVector& position, const FcUnitQuaternion& orientation, const FcVector& velocity) {
        auto* ship = new icShip;
        ship->SetRadius(12);
        ship->SetWidth(14);
        ship->SetHeight(5);
        ship->SetLength(18);
        ship->SetOrientation(orientation);
        ship->SetVelocity(velocity);
        ship->SetType(iiSim::T_Fighter);
        m_world.AddSim(ship);
        ship->SetPosition(position);
        return ship;
    }

    FcWorld m_world;
    // The ship and cannon pointers are never deleted here; ships are handed to the world and the
    // cannon to the player's ship.
    icShip* m_player = nullptr;
    icCannon* m_cannon = nullptr;
    std::vector<icShip*> m_ships;
    icPlayerContactList m_contacts;
    std::unique_ptr<icPlayerPilot> m_pilot = std::make_unique<icPlayerPilot>();
    icLog m_log;
    std::unique_ptr<icHUD> m_hud;
    int m_frames = 0;
};
