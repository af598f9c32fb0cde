/*
 * Checks which sims a ship's sensor reports as contacts, and with what range, strength, feeling,
 * threat and flags. The fixture mounts one sensor with fixed ranges on a ship and runs its pass
 * into a list that stores what it is handed, so a test places sims, senses, and looks a contact up
 * by sim ID. PreProcess empties that list at the start of a pass, so a contact pointer holds only
 * until the next one. Tests that create the factions drop the world before they destroy them. The
 * last test mounts a plain sensor instead and reads the ship's own contact list.
 */
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/utils/object/Value.h"
#include "game/pilots/contacts/ContactList.h"
#include "game/sims/systems/ActiveSensor.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/Sensor.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/ShipSystems.h"

namespace {

/// Keeps every contact of the last pass.
class RecordingList : public iiContactList {
public:
    // A zero sim ID stands for no target; the answer is then null rather than a pointer to an
    // empty contact.
    const icContact* Target() const override { return target.sim ? &target : nullptr; }
    void PreProcess() override { contacts.clear(); }
    void Process(const icContact& contact) override { contacts.push_back(contact); }
    void PostProcess() override { ++passes; }

    // Null means that the last pass did not report the sim. The pointer leads into the vector, so
    // a later PreProcess or Process may leave it dangling.
    const icContact* Find(uint32_t id) const {
        for (const icContact& contact : contacts) {
            if (contact.sim == id)
                return &contact;
        }
        return nullptr;
    }

    std::vector<icContact> contacts;
    icContact target;
    // Counts passes that were closed by PostProcess, not merely begun.
    int passes = 0;
};

/// A sensor whose pass can be run into any list.
class TestSensor : public icSensor {
public:
    using icSensor::SenseInto;
    using icSensor::SenseWorld;
};

class SensorTest : public ShipSystemFixture {
protected:
    // AddSubsim gives the sensor to the ship, so nothing here deletes it and the raw pointer is
    // good only while the ship lives. The expected numbers below rest on these three values.
    SensorTest() : ship(SpawnShip()) {
        sensor->SetProperty("range", 20000.0f);
        sensor->SetProperty("identification_range", 5000.0f);
        sensor->SetProperty("sensed_brightness", 0.5f);
        ship.AddSubsim(sensor);
    }

    /// A station-like body, which is sensed by its brightness.
    iiSim& Body(const FcDoubleVector& position, float brightness, bool visible = false) {
        // The world takes the sim over and the caller gets a mere reference. It ends with
        // FiSim::Delete or with the world.
        auto* body = new iiSim;
        // The sensor type matters: a body that differs only in having type 1 is not sensed, as a
        // later test shows.
        body->SetSensorType(iiSim::eSensorType(3));
        body->SetBrightness(brightness);
        body->SetSensorVisibility(visible);
        world->PlaceSim(body, position);
        return *body;
    }

    iiSim& Waypoint(const FcDoubleVector& position, iiSim::eType type = iiSim::T_Waypoint) {
        auto* waypoint = new iiSim;
        waypoint->SetType(type);
        // Lagrange points start hidden, which puts them under a limited reach; the other
        // navigation types are visible.
        waypoint->SetSensorVisibility(type != iiSim::T_LagrangePoint);
        world->PlaceSim(waypoint, position);
        return *waypoint;
    }

    // Runs a whole pass, so it empties the list and ends the life of pointers from earlier calls.
    // The false flag leaves out the overrides that are meant for the player's list.
    const icContact* Sense(uint32_t id) {
        sensor->SenseInto(list, false);
        return list.Find(id);
    }

    icShip& ship;
    TestSensor* sensor = new TestSensor;
    RecordingList list;
};

TEST_F(SensorTest, NavigationObjectsAreSensedAtAnyRange) {
    const iiSim& waypoint = Waypoint({3000, 4000, 0});
    const icContact* contact = Sense(waypoint.ID());
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->flags, uint32_t(icContact::Navigation | icContact::Neutral));
    EXPECT_EQ(contact->strength, FLT_MAX);
    // The straight distance is 5000, so the reported range is not the exact one. 4750 equals 4000
    // + 3000 / 4.
    EXPECT_FLOAT_EQ(contact->range, 4750);
    EXPECT_EQ(contact->feeling, icFactions::Neutral);
    EXPECT_EQ(contact->offset, FcVector(3000, 4000, 0));
    EXPECT_EQ(list.passes, 1);
    // The sensing ship is no contact of its own.
    EXPECT_EQ(list.Find(ship.ID()), nullptr);
}

TEST_F(SensorTest, BodiesAreSensedByTheirSignalOrWhenNear) {
    struct sCase {
        double distance;
        float brightness;
        bool visible;
        bool sensed;
        float strength;
    };
    // Inside the range the signal is brightness * (1 - distance / 20000). At 5000 that is 1 *
    // 0.75, over the threshold of 0.5; at 15000 it is 0.25, which is under. The body at 9000 has
    // just 0.1 * 0.55 = 0.055 and gets in by nearness alone.
    const sCase cases[] = {
        {5000, 1, false, true, 0.75f},      // Bright enough.
        {15000, 1, false, false, 0},        // Too faint at that range.
        {9000, 0.1f, false, true, 0.055f},  // Faint, but near.
        {25000, 1, false, false, 0},        // Beyond the range.
        {25000, 1, true, false, 0},         // Visible, but its signal is too weak out there.
        {25000, -1, true, true, 1},         // Visible and always showing: a marker beyond the range.
        {15000, -1, false, true, FLT_MAX},  // A negative brightness always shows.
    };
    for (const sCase& c : cases) {
        const iiSim& body = Body({0, 0, c.distance}, c.brightness, c.visible);
        const icContact* contact = Sense(body.ID());
        ASSERT_EQ(contact != nullptr, c.sensed) << c.distance << " " << c.brightness;
        if (contact) {
            // The tolerance is relative, so that one check serves strengths from 0.055 up to
            // FLT_MAX.
            EXPECT_NEAR(contact->strength, c.strength, c.strength * 2e-2) << c.distance;
            EXPECT_NEAR(contact->range, float(c.distance), float(c.distance) * 1e-2);
        }
        // Each row removes its body, so the next one is sensed in a world without leftovers.
        FiSim::Delete(const_cast<iiSim*>(&body));
    }
}

TEST_F(SensorTest, AVisibleBodyBeyondRangeIsANeutralMarker) {
    const iiSim& body = Body({0, 30000, 0}, -1, true);
    const icContact* contact = Sense(body.ID());
    ASSERT_NE(contact, nullptr);
    // In range, a negative brightness gives FLT_MAX. Past the range of 20000 the body comes back
    // at strength 1, flagged like a waypoint and not as a craft or station.
    EXPECT_EQ(contact->strength, 1);
    EXPECT_EQ(contact->feeling, icFactions::Neutral);
    EXPECT_EQ(contact->flags, uint32_t(icContact::Navigation | icContact::Neutral));
}

TEST_F(SensorTest, HiddenLagrangePointsAreSensedOnlyNearby) {
    // Both points lie far outside the sensor's range of 20000, so a separate limit between 90000
    // and 110000 decides.
    const iiSim& near = Waypoint({90000, 0, 0}, iiSim::T_LagrangePoint);
    const iiSim& far = Waypoint({0, 0, 110000}, iiSim::T_LagrangePoint);
    sensor->SenseInto(list, false);
    EXPECT_NE(list.Find(near.ID()), nullptr);
    EXPECT_EQ(list.Find(far.ID()), nullptr);
}

TEST_F(SensorTest, KilledHiddenAndCarriedSimsAreNotSensed) {
    iiSim& killed = Body({0, 0, 1000}, 1);
    killed.SetKilled(true);
    iiSim& hidden = Body({0, 0, 1000}, 1);
    hidden.SetSimFlag(FiSim::kHidden);
    iiSim& minor = Body({0, 0, 1000}, 1);
    minor.SetSensorType(iiSim::eSensorType(1));
    // The control: it shares place and brightness with the other three, so what was changed on
    // each of them must be what hides it.
    const iiSim& shown = Body({0, 0, 1000}, 1);
    sensor->SenseInto(list, false);
    EXPECT_EQ(list.Find(killed.ID()), nullptr);
    EXPECT_EQ(list.Find(hidden.ID()), nullptr);
    EXPECT_EQ(list.Find(minor.ID()), nullptr);
    EXPECT_NE(list.Find(shown.ID()), nullptr);
}

TEST_F(SensorTest, AnActiveSensorStretchesTheIdentificationRange) {
    const iiSim& body = Body({0, 0, 6000}, 1);
    // 6000 lies past the identification range of 5000 but within the sensing range, so there is a
    // contact and it is unidentified.
    EXPECT_TRUE(Sense(body.ID())->IsFlagSet(icContact::Unidentified));

    auto& active = Mount<icActiveSensor>(ship, "id_range_increase = 5000\nhit_points = 10\n");
    EXPECT_EQ(sensor->ActiveSensor(), &active);
    active.InflictDamage(5, false);
    // The tick turns the damage into efficiency: 5 of 10 hit points left makes one half.
    RunSystems(ship);
    EXPECT_FLOAT_EQ(sensor->IdentificationRange(), 5000);  // Switched off, it adds nothing.
    active.TurnOn();
    RunSystems(ship);
    // Half of the increase counts: 5000 + 0.5 * 5000 = 7500, which now takes in the body at 6000.
    EXPECT_FLOAT_EQ(sensor->IdentificationRange(), 7500);
    EXPECT_FALSE(Sense(body.ID())->IsFlagSet(icContact::Unidentified));

    // A refit that takes the active sensor away leaves no link to it.
    ship.RemoveSubsim(&active);
    EXPECT_EQ(sensor->ActiveSensor(), nullptr);
    // A removed subsim belongs to the caller. The range is read once more after the delete, when a
    // link left behind would lead to freed memory.
    delete &active;
    EXPECT_FLOAT_EQ(sensor->IdentificationRange(), 5000);
}

TEST_F(SensorTest, TheFeelingsOfTheFactionsMarkEachContact) {
    icFactions::Create();
    icFaction* own = icFactions::Instance()->CreateFaction("own", 1);
    ship.SetFaction(own);
    struct sCase {
        icFactions::eFeelingType feeling;
        uint32_t bit;
    };
    // Allegiance 1 is taken by our own faction, so the others count up from 2, which also keeps
    // their names apart.
    IeAllegiance allegiance = 2;
    for (const sCase c : {sCase{icFactions::Hate, icContact::Hostile}, sCase{icFactions::Dislike, icContact::Hostile},
                          sCase{icFactions::Neutral, icContact::Neutral}, sCase{icFactions::Like, icContact::Friendly},
                          sCase{icFactions::Love, icContact::Friendly}}) {
        icFaction* other = icFactions::Instance()->CreateFaction(FcString::Formatted("f%d", allegiance), allegiance);
        ++allegiance;
        // Feelings run one way: it is what our faction feels for the other that marks the contact.
        own->SetFeeling(other->FactionID(), icFactions::FeelingLevel(c.feeling));
        iiSim& body = Body({0, 0, 1000}, 1);
        body.SetFaction(other);
        const icContact* contact = Sense(body.ID());
        ASSERT_NE(contact, nullptr);
        EXPECT_EQ(contact->feeling, c.feeling);
        // The flags must match exactly. At 1000 the body is within the identification range, so no
        // Unidentified bit joins them.
        EXPECT_EQ(contact->flags, c.bit | icContact::CraftOrStation) << c.feeling;
    }
    // The sims were given factions, so they go before the factions do.
    world.reset();
    icFactions::Destroy();
}

TEST_F(SensorTest, ThreatWeighsAShipAgainstOurOwnAndItsDistance) {
    auto& other = SpawnShip({0, 0, 1000});
    other.SetProperty("threat", 10.0f);
    // With a threat of 0 on our side there is no ratio to form, and the contact gets the highest
    // value.
    EXPECT_EQ(Sense(other.ID())->threat, FLT_MAX);  // We have no threat of our own.

    ship.SetProperty("threat", 2.0f);
    // The ratio of 10 to our 2 is 5, which the distance of 1000 divides by 3.
    EXPECT_FLOAT_EQ(Sense(other.ID())->threat, 10 / (2 * 3.0f));
    EXPECT_TRUE(Sense(other.ID())->IsFlagSet(icContact::CraftOrStation));
    EXPECT_EQ(Sense(Body({0, 0, 1000}, 1).ID())->threat, 0);
}

TEST_F(SensorTest, TheOcclusionProgramLowersTheThreshold) {
    // Its signal is 0.2 * (1 - 12000 / 20000) = 0.08, under the threshold of 0.5, and 12000 is too
    // far to count as near. The program's multiplier of 0.1 brings the threshold down to 0.05.
    const iiSim& faint = Body({0, 0, 12000}, 0.2f);
    EXPECT_EQ(Sense(faint.ID()), nullptr);
    Mount<icCPU>(ship,
                 "programs = 128\nocclusion_monitoring_range_multiplier = 2\n"
                 "occlusion_monitoring_brightness_multiplier = 0.1\n");
    EXPECT_NE(Sense(faint.ID()), nullptr);
}

TEST_F(SensorTest, OverridesAreSensedInOtherWorldsForAsLongAsTheyExist) {
    auto elsewhere = std::make_unique<FcWorld>();
    auto* beacon = new iiSim;
    beacon->SetSensorType(iiSim::eSensorType(3));
    beacon->SetSensorVisibility(true);
    elsewhere->PlaceSim(beacon, {1e6, 0, 0});
    auto* unseen = new iiSim;
    unseen->SetSensorType(iiSim::eSensorType(3));
    elsewhere->PlaceSim(unseen, {1e6, 0, 0});
    // The IDs are kept because the sims are gone by the time of the last lookups.
    const uint32_t id = beacon->ID();
    const uint32_t unseen_id = unseen->ID();
    sensor->SetSensorOverride(*beacon, true);
    sensor->SetSensorOverride(*beacon, true);
    sensor->SetSensorOverride(*unseen, true);
    // Setting the beacon twice makes one entry, so two sims give a count of 2.
    EXPECT_EQ(sensor->SensorOverrides().Count(), 2);

    sensor->SenseInto(list, true);
    const icContact* contact = list.Find(id);
    ASSERT_NE(contact, nullptr);
    // No distance spans two worlds, so the range takes the highest value.
    EXPECT_EQ(contact->range, FLT_MAX);
    EXPECT_EQ(contact->strength, 1);
    EXPECT_EQ(contact->flags, uint32_t(icContact::Navigation | icContact::Neutral));
    EXPECT_EQ(list.Find(unseen_id), nullptr);

    // Only the player's list gets them.
    sensor->SenseInto(list, false);
    EXPECT_EQ(list.Find(id), nullptr);

    // The player flies another ship when the beacon goes, so this sensor still holds it.
    elsewhere.reset();
    EXPECT_EQ(sensor->SensorOverrides().Count(), 2);
    // The list of overrides still names sims that no longer exist, so the pass has to skip an
    // entry whose sim cannot be found.
    sensor->SenseInto(list, true);
    EXPECT_EQ(list.Find(id), nullptr);

    sensor->SetSensorOverride(Waypoint({}), false);  // Was never there.
    EXPECT_EQ(sensor->SensorOverrides().Count(), 2);
}

TEST_F(SensorTest, SensingAWholeWorldListsEveryBodyAndCraft) {
    // Neither the distance, 45 times the sensor's range, nor the low brightness keeps a body out
    // of this kind of pass.
    const iiSim& far = Body({0, 0, 900000}, 0.1f);
    const iiSim& waypoint = Waypoint({0, 0, 500000});
    const icShip& other = SpawnShip({0, 0, 700000});
    list.PreProcess();
    sensor->SenseWorld(*world, list, false);
    EXPECT_NE(list.Find(far.ID()), nullptr);
    EXPECT_EQ(list.Find(waypoint.ID())->flags, uint32_t(icContact::Navigation | icContact::Neutral));
    EXPECT_NE(list.Find(other.ID()), nullptr);
    EXPECT_FALSE(list.Find(other.ID())->IsFlagSet(icContact::Unidentified));

    // The craft filter passes hidden bodies over, but not craft.
    list.PreProcess();
    // The list was emptied first, so a contact from the unfiltered pass cannot satisfy these
    // checks.
    sensor->SenseWorld(*world, list, true);
    EXPECT_EQ(list.Find(far.ID()), nullptr);
    EXPECT_NE(list.Find(other.ID()), nullptr);
}

TEST_F(SensorTest, APassOverAThousandShipsReportsEachWithSignalAndThreat) {
    // Without a threat of our own each contact would get FLT_MAX, and the upper bound below would
    // fail.
    ship.SetProperty("threat", 1.0f);
    std::vector<uint32_t> ids;
    for (int index = 0; index < 1000; ++index) {
        // A cube of ten a side, all within the near range.
        icShip& other = SpawnShip({100.0 + index % 10 * 500, 100.0 + index / 10 % 10 * 500, 100.0 + index / 100 * 500});
        other.SetProperty("threat", 4.0f);
        other.SetProperty("min_brightness", 1.0f);
        ids.push_back(other.ID());
    }
    sensor->SenseInto(list, false);
    // An exact count rules out duplicates as well as the sensing ship itself.
    EXPECT_EQ(list.contacts.size(), 1000);
    for (uint32_t id : ids) {
        const icContact* contact = list.Find(id);
        ASSERT_NE(contact, nullptr);
        EXPECT_GT(contact->strength, 0);
        EXPECT_GT(contact->threat, 0);
        EXPECT_LT(contact->threat, FLT_MAX);
    }
}

TEST_F(ShipSystemFixture, AShipsSensorFeedsItsContactListAndASensorThatDoesNotWorkEmptiesIt) {
    icFactions::Create();
    icFaction* ours = icFactions::Instance()->CreateFaction("ours", 1);
    icFaction* theirs = icFactions::Instance()->CreateFaction("theirs", 2);
    ours->SetFeeling(theirs->FactionID(), icFactions::FeelingLevel(icFactions::Hate));
    icShip& ship = SpawnShip();
    ship.SetFaction(ours);
    ship.AttachPilot(new SystemsPilot);
    auto& sensor = Mount<icSensor>(ship, "range = 20000\nidentification_range = 5000\n");
    icShip& enemy = SpawnShip({0, 0, 1000});
    enemy.SetFaction(theirs);
    ASSERT_NE(ship.ContactList(), nullptr);
    ASSERT_EQ(ship.Sensor(), &sensor);

    RunSystems(ship);
    sensor.UpdateContacts();
    ASSERT_NE(ship.ContactList()->Target(), nullptr);
    EXPECT_EQ(ship.ContactList()->Target()->sim, enemy.ID());

    // The flag is set directly, without damage. The update must still run and clear the list, or
    // the pilot would keep a target that nothing senses any more.
    sensor.Flags().Set(iiShipSystem::Destroyed);
    sensor.UpdateContacts();
    EXPECT_EQ(ship.ContactList()->Target(), nullptr);
    world.reset();
    icFactions::Destroy();
}

}  // namespace
