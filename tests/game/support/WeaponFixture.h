#pragma once

#include <string>

#include "game/career/ScoreTable.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/WeaponLink.h"
#include "tests/game/support/ShipFixture.h"

/// A world with the sim cache, a score table that counts, and the template of a bullet, "ini:/ordnance/bullet":
/// 1000 m/s for 2 s, 10 damage that halves every half second past the first, 5 m long. Ships come from
/// ShipFixture's templates; "ini:/ships/hulk" is a large bare ship of 300 hit points and 50 m across.
class WeaponFixture : public ShipFixture {
protected:
    static constexpr float kBulletSpeed = 1000;
    static constexpr float kBulletDamage = 10;

    WeaponFixture() {
        FiSim::CreateCache();
        WriteFile("ordnance/bullet.ini",
                  "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\ndamage = 10\n"
                  "half_time = 0.5\nlength = 5\n");
        WriteFile("ships/hulk.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 300\nwidth = 50\nheight = 50\nlength = 50\n"
                  "type = T_Freighter\n");
        scores->SetLoggingEnabled(true);
    }

    /// A gun of the class from a template with the property lines given, mounted on the ship.
    template <typename Gun>
    Gun& MountGun(FiSim& ship, const std::string& properties = {}) {
        const std::string name = "gun_" + std::to_string(m_guns++);
        WriteFile(name + ".ini", std::string("[Class]\nname = ") + Gun::m_static_class_name +
                                     "\n[Properties]\nhit_points = 100\nprojectile_template = ini:/ordnance/bullet\n"
                                     "horizontal_fire_arc = 30\nvertical_fire_arc = 30\n" +
                                     properties);
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString(("ini:/" + name).c_str()));
        auto* gun = FCast<Gun>(subsim.get());
        EXPECT_NE(gun, nullptr) << name;
        subsim->SetName(FcString("cannon"));
        ship.AddSubsim(subsim.release());
        return *gun;
    }

    /// The ship's gun fires by itself at the target.
    static void Aim(iiWeapon& weapon, const FiSim& target) {
        weapon.SetMode(iiWeapon::M_Automatic);
        weapon.SetTarget(target.ID());
    }

    /// The world's live bullets.
    int CountBullets() const {
        int count = 0;
        for (FiSim* sim : world->Sims())
            count += FCast<icBullet>(sim) && !sim->IsSimFlagSet(FiSim::kDestroyed) ? 1 : 0;
        return count;
    }

    std::unique_ptr<icScoreTable> scores = std::make_unique<icScoreTable>();

private:
    int m_guns = 0;
};
