/*
 * Checks that the force feedback singleton fills its slots from templates when it is created. Each
 * slot has a template file of its own, and a slot stays empty if that file is missing or makes an
 * object of another class. Templates therefore have to be written before Create is called.
 */
#include "game/world/effects/FFEffects.h"
#include "tests/support/Resources.h"

namespace {

class FFEffectsTest : public ResourceTest {
protected:
    // The singleton would outlast the test. Destroying it again after a test has done so itself
    // does no harm.
    ~FFEffectsTest() override { icFFEffects::Destroy(); }

    static void WriteTemplate(const std::string& effect, const std::string& class_name) {
        WriteFile("forcefeedback/" + effect + ".ini", "[Class]\r\nname = " + class_name + "\r\n");
    }
};

TEST_F(FFEffectsTest, EachSlotHoldsTheEffectOfItsTemplateOrNothing) {
    WriteTemplate("cannon", "FcForceFeedback");
    WriteTemplate("hit", "FcForceFeedback");
    // Another kind of object is no effect, however its template got there.
    WriteTemplate("shake", "icFFEffects");

    icFFEffects::Create();
    const icFFEffects* effects = icFFEffects::Instance();
    ASSERT_NE(effects, nullptr);
    EXPECT_NE(effects->Effect(icFFEffects::Cannon), nullptr);
    EXPECT_NE(effects->Effect(icFFEffects::Hit), nullptr);
    EXPECT_EQ(effects->Effect(icFFEffects::Shake), nullptr);
    // No file was written for these slots, and Create must get past them.
    for (const auto slot : {icFFEffects::Missile, icFFEffects::Beam, icFFEffects::LDS, icFFEffects::CapsuleEntry})
        EXPECT_EQ(effects->Effect(slot), nullptr) << slot;

    icFFEffects::Destroy();
    EXPECT_EQ(icFFEffects::Instance(), nullptr);
}

}  // namespace
