/*
 * Loads the shipped key schemes and checks that they name the pilot's commands, that a key with a
 * modifier reaches its own command and not the plain one, and that keys on a fake keyboard work a
 * ship's yoke and guns. The mapper is one shared instance which each load destroys and makes anew.
 * Listeners and pilots are therefore made after the load, or their registrations would go with the
 * old mapper.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/frame/input/InputCodes.h"
#include "engine/frame/input/InputMapper.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "tests/engine/frame/input/MapperFixture.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/FakeInputDevice.h"

namespace {

/// The shipped schemes with a fake keyboard, and no pilot until the test has loaded one.
class InputSchemeTest : public ShipFixture {
protected:
    // The player pilot and the mapper are global and would otherwise carry over into the next
    // test.
    ~InputSchemeTest() override {
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }

    static void LoadShippedScheme(const char* name) {
        // A fresh mapper keeps nothing of the scheme before it. The scheme is then copied into the
        // working directory and loaded from there by its bare name; overwriting lets several tests
        // load the same one.
        FcInputMapper::Destroy();
        std::filesystem::copy_file(BesideProgram(std::string("../content/configs/") + name), name,
                                   std::filesystem::copy_options::overwrite_existing);
        FcInputMapper::Instance().LoadScheme(name);
    }

    ScopedDevice<FakeInputDevice> input;
};

TEST_F(InputSchemeTest, BothShippedSchemesNameEveryCommand) {
    for (const char* scheme : {"default.ini", "keyboard_only.ini"}) {
        LoadShippedScheme(scheme);
        // No message is sent before an update, so any identifier will do.
        constexpr uint32_t kProbe = 0x7FFF0001;
        // One probe serves for the whole table, and Register's result tells whether the scheme
        // knows the command.
        for (const icPlayerPilot::sCommand& command : icPlayerPilot::m_commands)
            EXPECT_TRUE(FcInputMapper::Instance().Register(kProbe, command.name, command.number, command.events))
                << scheme << " " << command.name;
        FcInputMapper::Instance().UnregisterRecipient(kProbe);
    }
}

TEST_F(InputSchemeTest, AKeyHeldWithCtrlOrShiftGoesToItsOwnCommandAloneFromTheFirstFrame) {
    // A command with the key alone that came first would take the press, or the turn, before the other had the key.
    struct sCase {
        FeKey modifier;
        FeKey key;
        // The command bound to the key with its modifier held; the next is the one bound to the
        // key alone.
        const char* own;
        const char* plain;
        bool own_axis;
        bool plain_axis;
    };
    const sCase cases[] = {
        {kKeyLeftControl, kKeyF, "icPlayerPilot.DevFreezeAI", "icPlayerPilot.FreeToggle", false, false},
        {kKeyLeftControl, kKeyD, "icPlayerPilot.DevDamageSelf", "icPlayerPilot.AutopilotDock", false, false},
        {kKeyLeftControl, kKeyX, "Game.Quit", "icPlayerPilot.FreeHold", false, false},
        {kKeyLeftControl, kKeyF11, "icDirector.DevCycleAllCameras", "HUD.Engineering", false, false},
        {kKeyLeftShift, kKeyH, "HUD.MenuCancel", "HUD.MenuSelect", false, false},
        {kKeyLeftShift, kKeyUp, "HUD.MenuUp", "icPlayerPilot.Pitch", false, true},
        {kKeyLeftControl, kKeyRight, "icDirector.Pan", "icPlayerPilot.Yaw", true, true},
        {kKeyLeftControl, kKeyE, "icDirector.Roll", "icPlayerPilot.Roll", true, true},
    };
    // An axis command is listened to with AXIS and a button with PRESSED, and one key can have
    // both: Shift and Up is the button HUD.MenuUp, while Up alone is the axis icPlayerPilot.Pitch.
    const auto flags = [](bool axis) { return axis ? FcInputMapper::AXIS : FcInputMapper::PRESSED; };
    for (const char* scheme : {"default.ini", "keyboard_only.ini"}) {
        LoadShippedScheme(scheme);
        for (const sCase& test : cases) {
            SCOPED_TRACE(std::string(scheme) + " " + test.own);
            Listener own(test.own, flags(test.own_axis));
            Listener plain(test.plain, flags(test.plain_axis));
            // Both keys go down before the frame runs, so there is no frame in which the key is
            // held alone.
            input->Press(test.modifier);
            input->Press(test.key);
            input->RunFrame();
            EXPECT_FALSE(own.Take().empty());
            // The plain command may be sent a value, such as an axis at rest, but it has to be
            // zero.
            for (const float value : plain.Take())
                EXPECT_EQ(value, 0.0f);
            input->Release(test.key);
            input->Release(test.modifier);
            input->RunFrame();
        }
    }
}

TEST_F(InputSchemeTest, KeysFlyTheShipThroughTheMapper) {
    LoadShippedScheme("keyboard_only.ini");
    icPlayerContactList list;
    icPlayerPilot pilot;
    icShip& ship = SpawnShip();
    ship.AttachPilot(&pilot);
    // Nothing is heard until input is enabled.
    input->Press(kKeySpace);
    input->RunFrame();
    Tick();
    EXPECT_FALSE(pilot.CurrentWeaponFire());
    // The key is let go for a frame, so that the press after input is enabled is a new one.
    input->Release(kKeySpace);
    input->RunFrame();
    pilot.DisableInput(false);
    input->Press(kKeySpace);
    input->Press(kKeyUp);
    input->RunFrame();
    Tick();
    EXPECT_TRUE(pilot.CurrentWeaponFire());
    EXPECT_FLOAT_EQ(pilot.Yoke().angular.pitch, 1.0f);
    input->Release(kKeySpace);
    input->Release(kKeyUp);
    input->RunFrame();
    Tick();
    EXPECT_FALSE(pilot.CurrentWeaponFire());
    EXPECT_EQ(pilot.Yoke().angular.pitch, 0);
    // The pilot is a local of this test and is about to be destroyed, so the ship has to let go of
    // it first.
    ship.DetachPilot();
}

}  // namespace
