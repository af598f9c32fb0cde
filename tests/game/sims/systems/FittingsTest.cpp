/*
 * Checks what processors, programs and mount points answer, and what a processor writes to the log
 * when it refuses a program. The log is a singleton that the fixture creates before each test and
 * destroys after it, so the entry counts start again from zero. The CPU tests mount a CPU, tick
 * the ship's systems and then ask for programs, comparing the log before and after. The other
 * tests read names and numbers straight from the objects, built by constructor or from template
 * files.
 */
#include "engine/resources/text/LocalisedText.h"
#include "game/career/Log.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/MountPoint.h"
#include "game/sims/systems/Program.h"
#include "tests/game/support/ShipSystems.h"

namespace {

class FittingsTest : public ShipSystemFixture {
protected:
    FittingsTest() { icLog::Create(); }
    ~FittingsTest() override { icLog::Destroy(); }

    static uint32_t Logged() { return icLog::Instance()->HistoryCount(); }
    // Needs at least one entry: on an empty log the index would fall outside the history.
    static icLog::eEvent LastEvent() {
        const icLog& log = *icLog::Instance();
        return log.HistoryEntry(log.HistoryCount() - 1).event;
    }
};

TEST_F(FittingsTest, AWorkingCPUAnswersForItsProgramsAndExplainsWhatItLacks) {
    icShip& ship = SpawnShip();
    auto& cpu = Mount<icCPU>(ship, "programs = 160\nhit_points = 10\n");  // Engine management and occlusion.
    RunSystems(ship);
    EXPECT_TRUE(cpu.HasProgram(icCPU::P_EngineManagement));
    EXPECT_EQ(Logged(), 0);

    struct sCase {
        icCPU::eProgram program;
        icLog::eEvent event;
    };
    for (const sCase c :
         {sCase{icCPU::P_Pursuit, icLog::E_NoPursuitProgram}, sCase{icCPU::P_Zoom, icLog::E_NoZoomProgram}}) {
        // Entries pile up over the loop, so each round counts from the number it finds.
        const uint32_t before = Logged();
        EXPECT_FALSE(cpu.HasProgram(c.program));
        EXPECT_EQ(Logged(), before + 1);
        EXPECT_EQ(LastEvent(), c.event);
    }
    const uint32_t before = Logged();
    // The mask 160 is 128 + 32, so bit 16 is missing too, but this refusal adds no entry.
    EXPECT_FALSE(cpu.HasProgram(icCPU::eProgram(16)));
    EXPECT_EQ(Logged(), before);
}

TEST_F(FittingsTest, ACPUThatDoesNotWorkHasNoProgramsButTheShipStillReadsTheMask) {
    icShip& ship = SpawnShip();
    auto& cpu = Mount<icCPU>(ship, "programs = 4\nhit_points = 10\n");
    cpu.InflictDamage(20, false);
    RunSystems(ship);
    // Asking twice shows that the refusal is logged each time: after the second ask the log holds
    // two entries.
    for (int ask = 1; ask <= 2; ++ask) {
        EXPECT_FALSE(cpu.HasProgram(icCPU::P_Pursuit));
        EXPECT_EQ(LastEvent(), icLog::E_CPUOffline);
        EXPECT_EQ(Logged(), uint32_t(ask));
    }
    // Both calls go by the mask, where 4 is the pursuit bit, so 20 points of damage on 10 hit
    // points do not change the answer.
    EXPECT_TRUE(ship.HasProgram(icCPU::P_Pursuit));
    EXPECT_TRUE(cpu.HoldsProgram(icCPU::P_Pursuit));
}

TEST_F(FittingsTest, MountPointsAreNamedByTheirKindOrHardpoint) {
    struct sCase {
        int type;
        int hardpoint;
        const char* name;
    };
    // Rows of type 4096 take their name from the hardpoint number, the others from the type. Each
    // of the two lookups has its own text for a number it does not know.
    const sCase cases[] = {
        {1, 0, "heatsink"},
        {2048, 0, "aggressor_shield"},
        {131072, 0, "dock_on_turret"},
        {8192, 0, "UNKNOWN MOUNT POINT TYPE"},
        {4096, 55, "large_external_weapon_mount"},
        {4096, 179, "pylon_mount"},
        {4096, 2, "UNKNOWN HARDPOINT TYPE"},
    };
    for (const sCase& c : cases) {
        const icMountPoint mount(c.type, c.hardpoint);
        EXPECT_EQ(mount.MountPointTypeName(), FcString(c.name)) << c.type << " " << c.hardpoint;
        EXPECT_EQ(mount.IsHardPoint(), c.type == icMountPoint::kHardPoint);
    }

    FcLocalisedText::Instance().AddField("mountpoint_reactor", "Reactor bay", FcLocalisedText::eFieldType::Second);
    EXPECT_EQ(icMountPoint(2, 0).LocalisedMountPointName(), FcString("Reactor bay"));
    // The text table is shared by the whole process, so the field must not outlive this test.
    FcLocalisedText::Instance().RemoveField("mountpoint_reactor");
}

TEST_F(FittingsTest, ProgramsAndMountPointsComeFromTemplates) {
    icShip& ship = SpawnShip();
    WriteFile("program.ini", "[Class]\nname = icProgram\n[Properties]\nprogram_id = 256\n");
    WriteFile("mount.ini", "[Class]\nname = icMountPoint\n[Properties]\ntype = 4096\nhardpoint = 48\n");
    auto program = FcSubsim::Create("ini:/program");
    auto mount = FcSubsim::Create("ini:/mount");
    ASSERT_NE(FCast<icProgram>(program.get()), nullptr);
    ASSERT_NE(FCast<icMountPoint>(mount.get()), nullptr);
    EXPECT_EQ(FCast<icProgram>(program.get())->ProgramID(), 256);
    const auto copy = mount->Clone();
    EXPECT_EQ(FCast<icMountPoint>(copy.get())->MountPointTypeName(), FcString("pylon_cannon_mount"));
    // Ownership leaves the pointer here, so the program's number has to be read before this line.
    ship.AddSubsim(program.release());
    RunSystems(ship);
}

}  // namespace
