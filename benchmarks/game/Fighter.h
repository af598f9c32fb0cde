#pragma once

#include <string>

#include "tests/support/Files.h"

// The fighter that the game's benchmarks fight with, written into the current folder as "ini:/ships/fighter".

inline std::string FighterPart(const char* class_name, const std::string& properties) {
    return std::string("[Class]\nname = ") + class_name + "\n[Properties]\nhit_points = 100\n" + properties;
}

/// A fighter of 20 by 10 by 5 metres with the systems it fights with: power, drive, thrusters, a sensor to see its
/// enemies, a CPU and a cannon firing bolts of 1500 m/s for 2 s, four a second, so that at 500 ships some 3,000 bolts
/// are in flight. Its hull of 200 hit points takes ten hits of a fresh bolt, and ships die while the battle
/// is measured.
inline void WriteFighter() {
    WriteFile("systems/reactor.ini", FighterPart("icReactor", "output_power = 500\nramp_up_time = 0\n"));
    WriteFile("systems/drive.ini", FighterPart("icDrive", "power = 50\n"));
    WriteFile("systems/thrusters.ini", FighterPart("icThrusters", "power = 20\n"));
    WriteFile("systems/sensor.ini", FighterPart("icSensor", "range = 20000\n"));
    WriteFile("systems/cpu.ini", FighterPart("icCPU", ""));
    WriteFile("ordnance/bolt.ini",
              "[Class]\nname = icBullet\n[Properties]\nspeed = 1500\nlifetime = 2\n"
              "damage = 20\nhalf_time = 1\nlength = 5\n");
    WriteFile("weapons/cannon.ini", FighterPart("icCannon",
                                                "projectile_template = ini:/ordnance/bolt\nrefire_delay = 0.25\n"
                                                "horizontal_fire_arc = 30\nvertical_fire_arc = 30\n"));
    WriteFile("ships/fighter.ini",
              "[Class]\nname = icShip\n[Properties]\nhit_points = 200\nthreat = 1\nwidth = 10\nheight = 5\n"
              "length = 20\nacceleration = (20, 20, 50)\nspeed = (50, 50, 200)\n"
              "yaw_rate = 90\npitch_rate = 60\nroll_rate = 120\nyaw_accel = 180\npitch_accel = 120\n"
              "roll_accel = 240\ntype = T_Fighter\n"
              "[Subsims]\ntemplate[0] = ini:/systems/reactor\ntemplate[1] = ini:/systems/drive\n"
              "template[2] = ini:/systems/thrusters\ntemplate[3] = ini:/systems/sensor\n"
              "template[4] = ini:/systems/cpu\ntemplate[5] = ini:/weapons/cannon\n");
}
