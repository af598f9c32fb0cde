#include <gtest/gtest.h>

#include "game/pilots/Pilot.h"
#include "game/pilots/steering/AITarget.h"

namespace {

/// The least pilot there is: one that never asks anything of its ship.
class cIdlePilot : public iiPilot {
public:
    void Think(float) override {}
    void OnLDSDriveInhibition() override {}
    void OnLDSDriveScrambled() override {}
    void ClearLDSFlag() override {}
    const sYoke& Yoke() const override { return m_yoke; }
    void ResetUndock() override { m_yoke.undock = false; }
    bool LDSEngaged() const override { return false; }

private:
    sYoke m_yoke;
};

TEST(PilotTest, ANewPilotAsksNothingAndFliesNoShip) {
    cIdlePilot pilot;
    const iiPilot::sYoke& yoke = pilot.Yoke();
    EXPECT_EQ(yoke.angular, icEuler{});
    EXPECT_EQ(yoke.lateral, FcGenericVector<float>());
    EXPECT_EQ(yoke.throttle, 0);
    EXPECT_EQ(yoke.mode, iiPilot::sYoke::Throttle);
    EXPECT_FALSE(yoke.undock);
    EXPECT_FALSE(yoke.autopilot_off);
    EXPECT_EQ(pilot.Ship(), nullptr);
    EXPECT_FALSE(pilot.OnAttack(nullptr));
    EXPECT_FALSE(pilot.OnDamage(nullptr));
}

TEST(PilotTest, PanelNumbersHaveFiveDecimalsAndAnExponentWhenHuge) {
    const struct {
        float value;
        char label;
        const char* text;
    } cases[] = {
        {1234.5f, 'X', "X : 1234.50000"},
        {-0.25f, 'P', "P : -0.25000"},
        {2500000, 0, "2.50000e+06"},
        {-1000000, 0, "-1.00000e+06"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(icAITarget::FloatToString(c.value, c.label).CString(), c.text) << c.value;
}

}  // namespace
