#include <cmath>

#include <gmock/gmock.h>

#include "engine/graphics/font/Font.h"
#include "engine/sim/world/Group.h"
#include "engine/utils/config/DeveloperMode.h"
#include "game/sims/base/InertSim.h"
#include "tests/engine/frame/debug/Picture.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/FakeSession.h"

namespace {

using testing::Contains;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Not;

/// A crate called "Crate" in the world, and the developers' page of it as drawn (labels and values read back
/// without their spaces).
class SimDebugTest : public ShipFixture {
protected:
    SimDebugTest() {
        WriteFile("fonts/test.zrf", TestFont().Bytes());
        font = Resources().Load<FcFont>("font:/fonts/test");
        WriteFile("crate.ini",
                  "[Class]\nname = icInertSim\n[Properties]\nhit_points = 10\nwidth = 2\nheight = 2\n"
                  "length = 2\n");
        std::unique_ptr<FiSim> sim = FiSim::Create("ini:/crate");
        crate = FCast<icInertSim>(sim.get());
        crate->SetName("Crate");
        world->PlaceSim(sim.release(), {0, 0, 100});
        FcDeveloperMode::Enable(true);
    }
    ~SimDebugTest() override { FcDeveloperMode::Enable(false); }

    FtPicture Page() {
        Device().Clear();
        FcPoint<float> cursor{0, 0};
        crate->DrawDebugInfo(font, cursor, 0);
        return TakePicture(Device());
    }

    FcFont* font = nullptr;
    icInertSim* crate = nullptr;
};

TEST_F(SimDebugTest, ThePageShowsTheNetworkErrorAndTheGroup) {
    FtPicture page = Page();
    EXPECT_THAT(page, Contains(EndsWith(" [Page1]Crate")));
    EXPECT_THAT(page, Contains(EndsWith(" NetworkError")));
    EXPECT_THAT(page, Contains(EndsWith(" Group(+us)")));
    // Outside a session and a group both rows read "None", as does the attacker's.
    EXPECT_EQ(std::ranges::count_if(page, [](const std::string& line) { return line.ends_with(" None"); }), 3);

    // On the server the error is how far the crate has gone from what the clients were last told.
    FakeSession session(FakeSession::kServer);
    crate->UpdateMemento(session.Replicate(*crate, FiSim::eNetRole::Local));
    crate->SetPosition({3, 4, 100});
    FcGroup wing;
    wing.SetName("Blue");
    wing.AddSim(crate);
    wing.AddSim(&SpawnShip());
    page = Page();
    EXPECT_THAT(page, Contains(EndsWith(" 5.00m")));
    EXPECT_THAT(page, Contains(EndsWith(" Blue[2]")));
    wing.RemoveSim(crate);
}

TEST_F(SimDebugTest, TheSystemsPageBarsTheHullByItsShareAndAHullOfNoNumberAsEmpty) {
    const auto systems = [&] {
        Device().Clear();
        crate->DrawSystemsInfo(font);
        return TakePicture(Device());
    };
    // 18 bars for a sound hull: 2.5 of 10 hit points is a quarter, 4.5 bars, of which four are drawn.
    crate->SetHitPoints(2.5f);
    EXPECT_THAT(systems(), Contains(EndsWith("HullStruct.||||")));
    crate->SetHitPoints(std::nanf(""));
    const FtPicture page = systems();
    EXPECT_THAT(page, Contains(EndsWith("HullStruct.")));
    EXPECT_THAT(page, Not(Contains(EndsWith("|"))));
}

TEST_F(SimDebugTest, OutsideDeveloperModeNothingIsDrawn) {
    FcDeveloperMode::Enable(false);
    EXPECT_THAT(Page(), IsEmpty());
}

}  // namespace
