/*
 * Drives linked weapons through a player's pilot and counts the shots or firing attempts that come
 * out, tick by tick. The helpers join weapons to a link, give them to the ship, configure the ship
 * for the player and have the pilot rebuild its list, in that order, so that the link becomes the
 * current weapon. Trigger messages go straight to the pilot, and a pressed trigger stays held
 * until a release is sent. Cannons are judged by the ship's score, beams by whether they are in a
 * world, and the two spy classes by their own counters.
 */
#include <vector>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ordnance/Beam.h"
#include "game/sims/weapons/BeamProjector.h"
#include "game/sims/weapons/Magazine.h"
#include "game/sims/weapons/WeaponLink.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// The player's pilot, choosing among the ship's links and unlinked weapons.
class LinkPilot : public icPlayerPilot {
public:
    sWeaponInfo DescribeWeapon(const FcObject& object) const override {
        sWeaponInfo info;
        const auto* weapon = FCast<iiWeapon>(&object);
        // A linked weapon cannot be selected by itself, which leaves the link as the way to fire
        // it. Once it is taken out of the link it becomes selectable at the next recache.
        info.selectable = FCast<icWeaponLink>(&object) || (weapon && !weapon->IsLinked());
        info.channel = kPrimaryChannel;
        info.gun = info.selectable;
        return info;
    }
};

/// A projector that counts how often its link asks it to fire.
class SpyProjector : public icBeamProjector {
    ZELK_CLASS(SpyProjector, icBeamProjector)

public:
    eFireResult AttemptToActivateWeapon(float seconds) override {
        // The attempt is counted before the real projector decides, so refused attempts count too
        // and the beam behaves as usual.
        ++attempts;
        return icBeamProjector::AttemptToActivateWeapon(seconds);
    }
    int attempts = 0;
};
// Registration lets a template create the class by the name in its "[Class]" section.
ZELK_REGISTER(SpyProjector);

/// A magazine whose every attempt goes, counted.
class SpyMagazine : public icMagazine {
    ZELK_CLASS(SpyMagazine, icMagazine)

public:
    // The base class is not called, so neither ammunition nor readiness can refuse the attempt,
    // and the count shows purely what the link decided.
    eFireResult AttemptToActivateWeapon(float) override {
        ++attempts;
        return FR_Fired;
    }
    int attempts = 0;
};
ZELK_REGISTER(SpyMagazine);

class WeaponLinkTest : public WeaponFixture {
protected:
    WeaponLinkTest() {
        pilot->DisableInput(false);
        own.AttachPilot(pilot.get());
    }
    ~WeaponLinkTest() override {
        // The ship outlives this destructor, so it must let go of the pilot before the pilot is
        // deleted. The shared player pilot and the input mapper are then cleared, so that neither
        // carries over into the next test.
        own.DetachPilot();
        pilot.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }

    /// Four cannons that need no power, linked, selected and triggered.
    icWeaponLink& LinkFour(const char* refire_delay, icShip::eLinkingMode mode, bool hardware) {
        auto* link = new icWeaponLink;
        for (int i = 0; i < 4; ++i)
            link->AddWeapon(&MountGun<icCannon>(own, std::string("refire_delay = ") + refire_delay + "\n"));
        own.AddSubsim(link);
        own.ConfigureWeaponsForPlayer();
        own.SetWeaponLinkingHardware(true);  // the mode changes only with the hardware
        own.SetWeaponLinkMode(mode);
        // The mode chosen above stays in force when the hardware is taken away again, which is how
        // a chain without the hardware is set up.
        own.SetWeaponLinkingHardware(hardware);
        // The pilot has to look at the ship again after the link is added and configured. The four
        // guns are linked and so not selectable, which leaves the link to be picked.
        pilot->RecacheWeapons();
        EXPECT_EQ(pilot->CurrentWeapon(), link->ID());
        pilot->OnMessage(FcPtr<FmBase>(new FmInputButton(icPlayerPilot::B_CurrentWeaponFire, FcInputMapper::PRESSED)));
        return *link;
    }

    uint64_t Shots() { return scores->StatisticsFor(own.ID()).shots_fired; }

    /// Links weapons made from a template, selects the link and holds its trigger.
    template <typename Weapon>
    std::vector<Weapon*> LinkSelected(icWeaponLink& link, const char* request, int count, bool triggered) {
        std::vector<Weapon*> weapons;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString(request));
            auto* weapon = FCast<Weapon>(subsim.get());
            // A function that returns a value cannot use ASSERT_NE, so a failure is recorded and
            // the weapons made so far are returned. Callers must therefore check the size, or use
            // at(), before they rely on an element.
            EXPECT_NE(weapon, nullptr) << request;
            if (!weapon)
                return weapons;
            link.AddWeapon(weapon);
            weapons.push_back(weapon);
            // The ship takes over the subsim here; the typed pointers in the link and in the
            // vector stay valid because they name the same object.
            own.AddSubsim(subsim.release());
        }
        // The ship takes the link by its address, so callers must pass one made with new and not a
        // local.
        own.AddSubsim(&link);
        own.ConfigureWeaponsForPlayer();
        pilot->RecacheWeapons();
        EXPECT_EQ(pilot->CurrentWeapon(), link.ID());
        if (triggered)
            Press(icPlayerPilot::B_CurrentWeaponFire);
        return weapons;
    }
    void Press(icPlayerPilot::eButton button) {
        pilot->OnMessage(FcPtr<FmBase>(new FmInputButton(button, FcInputMapper::PRESSED)));
    }
    void Release(icPlayerPilot::eButton button) {
        pilot->OnMessage(FcPtr<FmBase>(new FmInputButton(button, FcInputMapper::RELEASED)));
    }

    static constexpr icShip::eLinkingMode kChain{0};
    static constexpr icShip::eLinkingMode kSalvo{1};

    std::unique_ptr<LinkPilot> pilot = std::make_unique<LinkPilot>();
    icShip& own = SpawnShip("ini:/ships/bare");
};

TEST_F(WeaponLinkTest, ALinkWithNoRefireDelayFiresOneVolleyATick) {
    LinkFour("0", kSalvo, true);
    Tick(5);
    // Four guns for five ticks make 20, which also shows that the first tick already fires.
    EXPECT_EQ(Shots(), 20u);
}

// The guns are ready 1 s after the trigger is pulled; over the 2.3 s that follow, a chain of four guns with a delay
// of 1 s fires every 0.275 s with the linking hardware and every 0.6875 s without, and a salvo fires all four every
// 1.1 s.
TEST_F(WeaponLinkTest, AChainWithTheHardwareSpreadsTheGunsOverTheDelay) {
    LinkFour("1", kChain, true);
    Tick(34);
    // The first shot comes as the guns become ready, and 2.3 / 0.275 leaves room for eight more,
    // which makes nine; the upper bound allows one extra for the rounding to whole ticks.
    EXPECT_GE(Shots(), 9u);
    EXPECT_LE(Shots(), 10u);
}

TEST_F(WeaponLinkTest, AChainWithoutTheHardwareIsOnlyHalfwayFaster) {
    LinkFour("1", kChain, false);
    Tick(34);
    // 0.6875 is the midpoint of 0.25 and 1, plus a tenth. It fits three times into 2.3 s, so with
    // the first shot there are four, or five with rounding.
    EXPECT_GE(Shots(), 4u);
    EXPECT_LE(Shots(), 5u);
}

TEST_F(WeaponLinkTest, ASalvoFiresEveryGunTogether) {
    LinkFour("1", kSalvo, false);
    Tick(34);
    // A remainder would mean that part of a volley fired alone. Two or three volleys fit the time,
    // hence 8 to 12 shots.
    EXPECT_EQ(Shots() % 4, 0u);
    EXPECT_GE(Shots(), 8u);
    EXPECT_LE(Shots(), 12u);
}

TEST_F(WeaponLinkTest, AnUnlinkedWeaponFiresOnlyWhenSelectedAndTheLinkedOnesOnlyThroughTheLink) {
    icWeaponLink& link = LinkFour("0", kSalvo, true);
    auto& single = MountGun<icCannon>(own);
    single.SetMode(iiWeapon::M_Player);
    Tick(3);
    EXPECT_EQ(Shots(), 12u);  // the link's four, each tick
    // The trigger pulled in LinkFour is still held, so after the recache and the cycling the newly
    // chosen gun fires without another press: 12 shots, then one for each of two ticks, make 14.
    link.RemoveAllWeapons();
    EXPECT_EQ(single.Link(), nullptr);
    pilot->RecacheWeapons();
    pilot->CycleWeapon();
    Tick(2);
    // The pilot now holds one of the five guns, each firing alone.
    EXPECT_EQ(Shots(), 14u);
}

TEST_F(WeaponLinkTest, OnlyALinkOfMagazinesAllEmptyIsEmpty) {
    const icWeaponLink& guns = LinkFour("0", kSalvo, true);
    EXPECT_FALSE(guns.AllMagazinesEmpty());
    WriteFile("ordnance/rocket.ini", "[Class]\nname = icRocket\n[Properties]\nspeed = 100\n");
    WriteFile("pod.ini", "[Class]\nname = icMagazine\n[Properties]\nprojectile_template = ini:/ordnance/rocket\n");
    // This link is a local that never joins a ship, and the pods belong to the vector. The vector
    // is destroyed before the link, so the weapons are removed at the end while both sides still
    // exist.
    icWeaponLink magazines(icWeaponLink::LT_Magazines);
    EXPECT_EQ(magazines.FireChannel(), iiWeapon::FC_Secondary);
    std::vector<std::unique_ptr<icMagazine>> pods;
    for (int i = 0; i < 2; ++i) {
        pods.push_back(FCast<icMagazine>(FcSubsim::Create(FcString("ini:/pod"))));
        ASSERT_NE(pods.back(), nullptr);
        magazines.AddWeapon(pods.back().get());
    }
    EXPECT_TRUE(magazines.AllMagazinesEmpty());
    // One round in one of the two pods is enough to make the whole link count as not empty.
    pods[1]->SetAmmoCount(1);
    EXPECT_FALSE(magazines.AllMagazinesEmpty());
    magazines.RemoveAllWeapons();
    EXPECT_EQ(pods[0]->Link(), nullptr);
}

TEST_F(WeaponLinkTest, AChainedBeamLinkKeepsOneBeamBurningAndTheNextTakesOverWhenItFails) {
    WriteFile("ordnance/beam.ini", "[Class]\nname = icBeam\n[Properties]\nlength = 1000\ndamage_rate = 1\n");
    WriteFile("projector.ini",
              "[Class]\nname = icBeamProjector\n[Properties]\nhit_points = 100\n"
              "beam_template = ini:/ordnance/beam\ncapacity = 100\nbeam_power_drain = 10\n");
    auto* link = new icWeaponLink(icWeaponLink::LT_Beams);
    std::vector<icBeamProjector*> projectors;
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString("ini:/projector"));
        auto* projector = FCast<icBeamProjector>(subsim.get());
        ASSERT_NE(projector, nullptr);
        projector->SetStoredEnergy(2.5f);  // a quarter of a second of burning each
        link->AddWeapon(projector);
        projectors.push_back(projector);
        own.AddSubsim(subsim.release());
    }
    own.AddSubsim(link);
    own.ConfigureWeaponsForPlayer();
    pilot->RecacheWeapons();
    ASSERT_EQ(pilot->CurrentWeapon(), link->ID());
    pilot->OnMessage(FcPtr<FmBase>(new FmInputButton(icPlayerPilot::B_CurrentWeaponFire, FcInputMapper::PRESSED)));
    const auto burning = [&] {
        int count = 0;
        // A projector keeps its beam object throughout; the beam burns while it is in a world.
        for (const icBeamProjector* projector : projectors)
            count += projector->Beam()->World() ? 1 : 0;
        return count;
    };
    Tick();
    EXPECT_EQ(burning(), 1);
    // The test does not assume which projector the link lights first, so it looks for the one that
    // is burning.
    const icBeamProjector* first = projectors[0]->Beam()->World() ? projectors[0] : projectors[1];
    Tick();
    EXPECT_EQ(burning(), 1);
    EXPECT_NE(first->Beam()->World(), nullptr);
    Tick(2);  // the first has burnt its charge; the other takes over
    EXPECT_EQ(burning(), 1);
    EXPECT_EQ(first->Beam()->World(), nullptr);
}

TEST_F(WeaponLinkTest, ABurningProjectorThatFailsIsNotAskedAgainInTheSameTick) {
    WriteFile("ordnance/beam.ini", "[Class]\nname = icBeam\n[Properties]\nlength = 1000\ndamage_rate = 1\n");
    WriteFile("projector.ini",
              "[Class]\nname = SpyProjector\n[Properties]\nhit_points = 100\n"
              "beam_template = ini:/ordnance/beam\ncapacity = 100\nbeam_power_drain = 10\n");
    auto* link = new icWeaponLink(icWeaponLink::LT_Beams);
    SpyProjector* projector = LinkSelected<SpyProjector>(*link, "ini:/projector", 1, true).at(0);
    // The charge of 2.5 at a drain of 10 a second lasts 0.25 s.
    projector->SetStoredEnergy(2.5f);  // it burns out in its third tick, while it burns
    for (int tick = 1; tick <= 5; ++tick) {
        Tick();
        // With a single projector, a link that went looking for a successor after the failure
        // would come back to the same one, and the count would be 4 after the third tick.
        EXPECT_EQ(projector->attempts, tick) << "one attempt a tick, burning or not";
    }
    EXPECT_EQ(projector->Beam()->World(), nullptr);
}

TEST_F(WeaponLinkTest, AnLDSILaunchWaitsForTheLinksNextFireTime) {
    WriteFile("inhibitor.ini",
              "[Class]\nname = SpyMagazine\n[Properties]\nhit_points = 100\nrefire_delay = 10\n"
              "projectile_template = ini:/ordnance/bullet\n");
    auto* link = new icWeaponLink(icWeaponLink::LT_Magazines);
    std::vector<SpyMagazine*> magazines = LinkSelected<SpyMagazine>(*link, "ini:/inhibitor", 2, true);
    ASSERT_EQ(magazines.size(), 2u);
    magazines[0]->SetLDSi(true);
    const auto attempts = [&] { return magazines[0]->attempts + magazines[1]->attempts; };
    Tick();
    // The size of the first volley is not fixed here; later counts are compared with it.
    const int volleys = attempts();
    ASSERT_GT(volleys, 0);
    ASSERT_GT(link->NextFireTime(), FnTimeWin32::GameTime());

    // With the trigger let go, the quick launch waits out the last volley's interval (10 / 2, halfway back to 10
    // without the hardware, and a tenth more: 8.25 s), then takes the first magazine alone.
    Release(icPlayerPilot::B_CurrentWeaponFire);
    Press(icPlayerPilot::B_LDSIQuickFire);
    Tick();
    EXPECT_EQ(attempts(), volleys);
    const uint32_t due = link->NextFireTime();
    EXPECT_LE(due, FnTimeWin32::GameTime() + 8250);
    // Ticks go on while the next frame would still end at or before the due time, so the launch
    // must wait until the time is past it. With frames of 100 ms and a due time of 8250, the loop
    // stops at 8200 and the following tick, at 8300, launches.
    while (FnTimeWin32::GameTime() + kFrame.count() <= due)
        Tick();
    EXPECT_EQ(attempts(), volleys);
    // The button was pressed once, long before this tick, so the request has been kept while the
    // link waited.
    const int first = magazines[0]->attempts;
    Tick();
    EXPECT_EQ(magazines[0]->attempts, first + 1) << "the first magazine takes it";
    EXPECT_EQ(attempts(), volleys + 1);
}

}  // namespace
