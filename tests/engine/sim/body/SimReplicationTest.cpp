/*
 * Checks that a sim's state crosses between peers in bit-packed packets and that the receiving
 * side moves its copy as its role demands. State goes from a sim's write methods into a bit
 * archive, then inside a message to the copy, or straight into its read methods. Mementos serve
 * both ends: the sender's remembers what was last sent, the receiver's keeps recent reports and
 * predicts velocity and target from them. A fake session supplies side and role, and has to exist
 * before a sim is tied to a memento through it.
 */
#include "engine/sim/net/SimMessages.h"
#include "engine/utils/archive/MathsArchive.h"
#include "tests/engine/sim/SimFixture.h"

namespace {

using eNetRole = FiSim::eNetRole;

// Sixteen 32-bit words, or 512 bits: three each for velocity and angular velocity, six for a
// position in doubles, four for a quaternion. The change bits are left out, as they are from the
// count that WriteUpdatePacket returns.
constexpr uint32_t kCompleteUpdateBits = (3 + 3 + 6 + 4) * 32;

class SimReplicationTest : public SimFixture {
protected:
    /// A sim that is nowhere near its defaults.
    TestSim& SpawnOriginal() {
        TestSim& sim = Spawn({1e9, 2, 3});
        sim.SetName("Skua");
        sim.SetOrientation(QuarterTurn());
        sim.SetVelocity({4, 5, 6});
        sim.SetAngularVelocity({0, 0, 1});
        return sim;
    }

    // WriteUpdatePacket takes complete by reference and may change it; here that is a local copy,
    // so the caller does not learn the outcome. The call also updates the memento, so a second
    // call with the same one yields a different packet.
    static FcBitArchive UpdatePacket(FiSim& sim, FiSimMemento& memento, bool complete = false) {
        FcBitArchive packet(FcArchive::eMode::Store);
        sim.WriteUpdatePacket(packet, memento, complete);
        return packet;
    }

    // A new memento and a forced complete packet put the whole state into every message, whatever
    // was sent before.
    static void SendUpdate(FiSim& from, FiSim& to, float time) {
        TestMemento memento(&from);
        to.SendMessage(FMakePtr<FmMultiplayUpdateSim>(from.ID(), time, 0.f, false, UpdatePacket(from, memento, true)));
    }

    // Fewer bits than the packet holds cut it off. More than were stored must not be asked for, as
    // SetBits gets a bare pointer.
    static FcBitArchive Reader(const FcBitArchive& packet, uint32_t bits) {
        FcBitArchive reader(FcArchive::eMode::Load);
        reader.SetBits(packet.Bytes(), bits);
        return reader;
    }
};

}  // namespace

TEST_F(SimReplicationTest, ACreateMessageReproducesTheSim) {
    TestSim& original = SpawnOriginal();
    // Both packets lie back to back in one archive, so the reader must use up exactly the bits of
    // the first before the second makes sense.
    FcBitArchive packet(FcArchive::eMode::Store);
    original.WriteCreatePacket(packet);
    TestMemento memento(&original);
    bool complete = true;
    original.WriteUpdatePacket(packet, memento, complete);

    TestSim& copy = Spawn();
    copy.SendMessage(FMakePtr<FmMultiplayCreateSim>(original.ID(), 0.f, "ini:/ship", false, packet));
    EXPECT_EQ(copy.Name(), "Skua");
    EXPECT_EQ(copy.Position(), original.Position());
    EXPECT_EQ(copy.OrientationMatrix(), original.OrientationMatrix());
    EXPECT_EQ(copy.Velocity(), original.Velocity());
    EXPECT_EQ(copy.AngularVelocity(), original.AngularVelocity());

    copy.SendMessage(FMakePtr<FmMultiplayRespawnSim>(original.ID(), 0.f, FcDoubleVector(7, 8, 9)));
    EXPECT_EQ(copy.Position(), FcDoubleVector(7, 8, 9));
}

TEST_F(SimReplicationTest, AnUpdateCarriesOnlyWhatChanged) {
    TestSim& sim = Spawn();
    TestMemento memento(&sim);
    // The first packet from a new memento is complete and fills it. Its content is dropped; from
    // here on only differences count.
    UpdatePacket(sim, memento);

    // A vector goes whole or not at all, so its zero is sent too, while a shift of 1e-15 is too
    // small to count as a change. That makes 2 + 3 * 32 + 2 = 100 bits, filling 13 bytes from the
    // low bit up: 3F800000 moved up by two bits leaves FE in the fourth byte.
    sim.SetAngularVelocity({1, 0, -2});
    sim.SetPosition({1e-15, 0, 0});
    const FcBitArchive packet = UpdatePacket(sim, memento);
    // The bits 0 and 1, the floats 3F800000, 0 and C0000000, and the bits 0 and 0.
    EXPECT_THAT(std::vector(packet.Bytes(), packet.Bytes() + packet.ByteCount()),
                testing::ElementsAre(0x02, 0, 0, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0, 0x03));
    EXPECT_EQ(UpdatePacket(sim, memento).BitCount(), 4);

    // The tolerance lies between 1e-15 and 1e-13, so this shift passes it and sends three doubles.
    sim.SetPosition({1e-13, 0, 0});
    EXPECT_EQ(UpdatePacket(sim, memento).BitCount(), 4 + 3 * 64);
}

TEST_F(SimReplicationTest, EveryTenthUpdateToEachPeerIsCompleteUntilItsCountWraps) {
    TestSim& sim = Spawn();
    // Two peers, each with its memento, whose updates go out in turn as a server's to its clients do: each has its
    // complete packets, which put right whatever its copy made of what did not change.
    TestMemento first(&sim);
    TestMemento second(&sim);
    // The count wraps at 256, and 270 rounds reach past that: complete packets fall on 240 and
    // 250, then on 256, where the count is 0 again, and on 266.
    for (int count = 0; count < 270; ++count) {
        // The count has to live in the memento. One kept in the sim would rise twice a round,
        // giving the first peer the even counts with every complete packet and the second peer
        // none.
        for (TestMemento* memento : {&first, &second}) {
            FcBitArchive packet(FcArchive::eMode::Store);
            bool complete = false;
            const uint32_t bits = sim.WriteUpdatePacket(packet, *memento, complete);
            ASSERT_EQ(complete, count % 256 % 10 == 0) << count << (memento == &first ? " first" : " second");
            ASSERT_EQ(bits, complete ? kCompleteUpdateBits : 0) << count;
        }
    }
}

TEST_F(SimReplicationTest, APacketThatIsCutOffOrNotFiniteChangesNothing) {
    using Writer = void (*)(FiSim&, FcBitArchive&, FiSimMemento&);
    using Loader = void (*)(FiSim&, FcBitArchive&);
    const std::pair<Writer, Loader> packets[] = {
        {[](FiSim& sim, FcBitArchive& out, FiSimMemento&) { sim.WriteCreatePacket(out); },
         [](FiSim& sim, FcBitArchive& in) { sim.ReadCreatePacket(in); }},
        {[](FiSim& sim, FcBitArchive& out, FiSimMemento& memento) { out = UpdatePacket(sim, memento, true); },
         [](FiSim& sim, FcBitArchive& in) { sim.ReadUpdatePacket(in, 0); }},
        {[](FiSim& sim, FcBitArchive& out, FiSimMemento& memento) { sim.WriteCollisionPacket(out, memento); },
         [](FiSim& sim, FcBitArchive& in) { sim.ReadCollisionPacket(in); }},
    };
    for (const auto& packet : packets) {
        // Tells whether a new copy took anything from a packet cut to its length plus spare_bits.
        // Velocity or position away from zero is enough, which catches a reader that sets some
        // fields before it notices the failure. The original must therefore be moving and off the
        // origin.
        const auto is_applied = [&](FiSim& original, int spare_bits) {
            FcBitArchive out(FcArchive::eMode::Store);
            TestMemento memento(&original);
            packet.first(original, out, memento);
            // The extra bit keeps a reader with one spare bit inside stored data. For a packet of
            // 100 bits, out holds 101, and spare_bits of -1, 0 and 1 offer 99, 100 and 101.
            out.StoreBit(true);
            FcBitArchive in = Reader(out, out.BitCount() - 1 + spare_bits);
            TestSim& copy = Spawn();
            packet.second(copy, in);
            EXPECT_EQ(in.HasFailed(), copy.Velocity() == FcVector());
            return copy.Velocity() != FcVector() || copy.Position() != FcDoubleVector();
        };
        TestSim& original = SpawnOriginal();
        EXPECT_TRUE(is_applied(original, 1));
        EXPECT_FALSE(is_applied(original, -1));
        // The length is right this time, but one NaN in the orientation must void the whole
        // packet, velocity and position included.
        original.SetOrientation({1, 0, 0, NAN});
        EXPECT_FALSE(is_applied(original, 0));
    }
}

// The copy starts at the origin and takes one step after hearing of a sim at rest at 100. Owned
// ignores the reports, a client's replica covers a quarter of the way and half of the turn, and a
// server's proxy half of the way and the whole turn. ReportingReplica is listed for both sides
// because the side changes its result.
TEST_F(SimReplicationTest, EachRoleFollowsItsPeerInItsOwnWay) {
    const struct {
        FakeSession::eSide side;
        eNetRole role;
        double x;         ///< After one step towards 100.
        float turn_part;  ///< Of a quarter turn.
    } cases[] = {
        {FakeSession::kClient, eNetRole::Local, 100, 1},
        {FakeSession::kClient, eNetRole::Owned, 0, 0},
        {FakeSession::kClient, eNetRole::Replica, 25, 0.5f},
        {FakeSession::kClient, eNetRole::ReportingReplica, 25, 0.5f},
        {FakeSession::kServer, eNetRole::ReportingReplica, 100, 1},
        {FakeSession::kServer, eNetRole::Proxy, 50, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        FakeSession session(c.side);
        TestSim& original = Spawn({100, 0, 0});
        original.SetOrientation(QuarterTurn());
        TestSim& copy = Spawn();
        session.Replicate(copy, c.role);
        // Three reports of one place predict a velocity of zero, so the target stays at 100. After
        // only two, a replica would still hold its pose.
        for (const float time : {1.f, 2.f, 3.f})
            SendUpdate(original, copy, time);
        copy.Simulate(kFrameSeconds);

        EXPECT_TRUE(IsAt(copy.Position(), {c.x, 0, 0}));
        EXPECT_TRUE(IsNear(copy.Orientation(), FcUnitQuaternion::FromAxisAngle({0, 1, 0}, c.turn_part * kHalfPi)));
    }
}

TEST_F(SimReplicationTest, ANewReplicaKeepsItsPoseUntilItHearsMore) {
    FakeSession session(FakeSession::kClient);
    TestSim& replica = Spawn({5, 0, 0});
    replica.SetOrientation(QuarterTurn());
    FiSimMemento& memento = session.Replicate(replica, eNetRole::Replica);
    memento.AddRecentPacketDetails({50, 0, 0}, 1);
    memento.AddRecentPacketDetails({60, 0, 0}, 2);
    Tick();

    EXPECT_TRUE(IsAt(replica.Position(), {5, 0, 0}));
    EXPECT_TRUE(IsNear(replica.Orientation(), QuarterTurn()));
}

TEST_F(SimReplicationTest, VelocityIsPredictedFromTheLastThreeReports) {
    // The prediction is the slope, at the last report, of the parabola through all three. For x =
    // t * t the two sections have slopes 3 and 6, and 6 + (6 - 3) * 2 / 3 = 8, which is 2 * t at t
    // = 4.
    const struct {
        FcDoubleVector positions[3];
        float times[3];
        FcVector velocity;
    } cases[] = {
        {{{1, 0, 0}, {4, 0, 0}, {16, 0, 0}}, {1, 2, 4}, {8, 0, 0}},                // x = t * t
        {{{1e9, 0, 1}, {1e9, 0, 4}, {1e9, 0, 16}}, {1, 2, 4}, {0, 0, 8}},          // The same far away.
        {{{0, 0, 0}, {0.1, 0.2, 0.3}, {0.2, 0.4, 0.6}}, {1, 2, 3}, {.1, .2, .3}},  // Dead straight.
        {{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}}, {0, 1, 3}, {0, 3, 0}},               // A sharp turn.
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 2, 2}, {}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 2, 1}, {-1, 0, 0}},
    };
    // In some cases the last section's slope stands alone. The sharp turn gives (0, 6, 0) / 2 =
    // (0, 3, 0), not the parabola's (-6.7, 5, 0). Times 1, 2, 1 span nothing from first to last,
    // which leaves (2 - 1) / (1 - 2) = -1. Two equal times at the end give zero.
    for (const auto& c : cases) {
        TestMemento memento(&Spawn());
        // This older report must be pushed out by the three that follow, or it would spoil the
        // expected velocities.
        memento.AddRecentPacketDetails({99, 99, 99}, -5);
        for (int i = 0; i < 3; ++i)
            memento.AddRecentPacketDetails(c.positions[i], c.times[i]);
        EXPECT_TRUE(IsNear(memento.PredictedVelocity(), c.velocity));
        EXPECT_FALSE(std::isnan(memento.AngleOfEmbrace()));
    }

    // Far out, each report weighed on its own rounds as every peer rounds it: a step below 49 / 6.
    TestMemento far(&Spawn());
    for (const auto& [z, time] : {std::pair(3., 1.f), {7., 2.f}, {20., 4.f}})
        far.AddRecentPacketDetails({0, 0, 1e9 + z}, time);
    // The slopes 4 and 6.5 give 6.5 + 2.5 * 2 / 3 = 49 / 6. The comparison is exact because the
    // rounding itself is being tested.
    EXPECT_EQ(far.PredictedVelocity(), FcVector(0, 0, 8.166666f));
}

TEST_F(SimReplicationTest, TheTargetRunsAheadByTheDelayUntilAnEmptyUpdateStopsIt) {
    TestMemento memento(&Spawn());
    memento.SetNetworkDelay(0.5f);
    for (const float time : {0.f, 1.f, 2.f})
        memento.AddRecentPacketDetails({10 * time, 0, 0}, time);
    // The last report is 20 at a speed of 10; the delay adds 5 and the 0.3 seconds add 3. One step
    // from the origin covers a quarter of those 28.
    EXPECT_TRUE(IsAt(memento.InterpolatePosition({}, 0.3f), {(20 + 5 + 3) / 4., 0, 0}));

    // This overload takes a time and no position: the last position stays, the motion ends, and
    // the target falls back from 28 to 20.
    memento.AddRecentPacketDetails(3);
    // Peers scale the angle by a factor a few steps short of 180 / pi: a right angle comes out just under 90.
    EXPECT_NEAR(memento.AngleOfEmbrace(), 90, 1e-9);
    EXPECT_LT(memento.AngleOfEmbrace(), 90);
    EXPECT_TRUE(IsAt(memento.InterpolatePosition({}, 0.3f), {20 / 4., 0, 0}));
}

TEST_F(SimReplicationTest, AbsurdReportsLeaveAProxyWhereItWasAndItsPredictionFinite) {
    constexpr double kFar = 1e300;
    // These values are finite, so a check for NaN or infinity lets them by; they have to be
    // refused for their size or speed.
    const struct {
        FcDoubleVector positions[3];
        float times[3];
        FcVector velocity;  ///< Of the last two reports.
    } cases[] = {
        {{{}, {kFar, 0, 0}, {2 * kFar, 0, 0}}, {1, 2, 3}, {}},        // Beyond the world.
        {{{}, {1e12, 0, 0}, {2e12, 0, 0}}, {0, 1e-30f, 2e-30f}, {}},  // Faster than anything.
        {{{}, {}, {}}, {1, 2, 3}, {0, 0, 2 * FiSim::kAbsurdSpeed}},   // The same, said outright.
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        FakeSession session(FakeSession::kServer);
        TestSim& proxy = Spawn({5, 0, 0});
        FiSimMemento& memento = session.Replicate(proxy, eNetRole::Proxy);
        memento.SetNetworkDelay(0.1f);
        TestSim& original = Spawn();
        for (int i = 0; i < 3; ++i) {
            original.SetPosition(c.positions[i]);
            original.SetVelocity(i == 0 ? FcVector() : c.velocity);
            SendUpdate(original, proxy, c.times[i]);
        }
        proxy.Simulate(kFrameSeconds);

        EXPECT_EQ(memento.PredictedVelocity(), FcVector());
        EXPECT_EQ(proxy.Velocity(), FcVector());
        // The sound first report lies at 0, so a proxy that acted on it alone would show up here.
        EXPECT_TRUE(IsAt(proxy.Position(), {5, 0, 0}));
    }

    // What was refused leaves room for sound reports to carry on from the last good one.
    TestMemento memento(&Spawn());
    // The reports kept are 0, 10 and 20 at times 1, 2 and 3, a steady 10. A refused report must
    // not occupy its time either, or the 10 at time 2 would seem to arrive with no time gone by.
    for (const auto& [x, time] : {std::pair(0., 1.f), {kFar, 2.f}, {10., 2.f}, {1e15, 2.5f}, {20., 3.f}})
        memento.AddRecentPacketDetails({x, 0, 0}, time);
    EXPECT_TRUE(IsNear(memento.PredictedVelocity(), {10, 0, 0}));
}

TEST_F(SimReplicationTest, APlainMementoReckonsAheadAndRestoresItsSim) {
    TestSim& sim = SpawnOriginal();
    Tick();
    FiSimMemento memento(&sim);
    sim.UpdateMemento(memento);
    // The memento reckons 2 seconds on its own. With the tick of 0.1 before the snapshot and
    // another after the recall, the sim has travelled for 2.2 seconds.
    memento.Simulate(2);
    EXPECT_FLOAT_EQ(memento.Time(), 2.1f);

    sim.SetMass(1);
    sim.SetVelocity({});
    sim.RecallMemento(memento);
    Tick();
    EXPECT_EQ(sim.Mass(), 100);
    EXPECT_TRUE(IsAt(sim.Position(), {1e9 + 4 * 2.2, 2 + 5 * 2.2, 3 + 6 * 2.2}));

    // A memento may outlive its sim, so the deletion must clear its pointer.
    FiSim::Delete(&sim);
    EXPECT_EQ(memento.Sim(), nullptr);
}

TEST_F(SimReplicationTest, ACollisionIsReportedWhenTheReceiverKnowsTheOtherSim) {
    FakeSession session(FakeSession::kClient);
    TestSim& original = SpawnOriginal();
    TestSim& rock = Spawn();
    FiSimMemento& memento = session.Replicate(original, eNetRole::ReportingReplica);
    original.OnCollision(rock, {1, 2, 3}, {0, 1, 0});
    ASSERT_TRUE(memento.Collided());
    FcBitArchive packet(FcArchive::eMode::Store);
    original.WriteCollisionPacket(packet, memento);
    const auto message = FMakePtr<FmMultiplayCollisionSim>(original.ID(), 0.f, packet);

    // A mass other than the original's gives another moment of inertia, so the match below proves
    // that the packet brought it.
    TestSim& copy = Spawn({}, 1);
    TestSim& rock_copy = Spawn();
    testing::MockFunction<void(FiSim&, const FcDoubleVector&, const FcVector&)> reported;
    copy.Hooks().network_collision = reported.AsStdFunction();
    // One call is expected for two messages. The first applies its state but reports nothing, as
    // no proxy for the rock is known yet. The normal arrives reversed.
    EXPECT_CALL(reported, Call(testing::Ref(rock_copy), FcDoubleVector(1, 2, 3), FcVector(0, -1, 0)));

    copy.SendMessage(message);
    EXPECT_EQ(copy.Velocity(), original.Velocity());
    EXPECT_EQ(copy.MomentOfInertia(), original.MomentOfInertia());
    session.proxies[rock.ID()] = rock_copy.ID();
    copy.SendMessage(message);
}

TEST_F(SimReplicationTest, DestroyGoesThroughWhoeverReplicatesTheSim) {
    // A server's proxy is reported and destroyed at once. A client's replica only asks and lives
    // on, unless kDestroyLocally skips the asking.
    const struct {
        FakeSession::eSide side;
        eNetRole role;
        FcFlags flags;
        int told_server, told_client;
        bool destroyed;
    } cases[] = {
        {FakeSession::kServer, eNetRole::Local, {}, 0, 0, true},
        {FakeSession::kServer, eNetRole::Proxy, {}, 1, 0, true},
        {FakeSession::kClient, eNetRole::Replica, {}, 0, 1, false},
        {FakeSession::kClient, eNetRole::Replica, FiSim::kDestroyLocally, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        FakeSession session(c.side);
        TestSim& sim = Spawn();
        session.Replicate(sim, c.role);
        sim.SetSimFlag(c.flags);
        sim.Destroy();
        EXPECT_EQ(session.told_server, c.told_server);
        EXPECT_EQ(session.told_client, c.told_client);
        EXPECT_EQ(sim.IsSimFlagSet(FiSim::kDestroyed), c.destroyed);

        // The ID is read while the sim exists, as the lookup follows the deletion. By then a
        // client's session has dropped the memento, while a server's still has it.
        const uint32_t id = sim.ID();
        FiSim::Delete(&sim);
        EXPECT_EQ(session.MementoFromSim(id) == nullptr, c.side == FakeSession::kClient);
    }

    // Without a session, and in a client session that has no client yet, there is nobody to ask.
    const FtSimSession::Source previous = FtSimSession::SetSource(nullptr);
    // The plus sign turns the lambda into a function pointer, so that both entries of the list
    // have one type.
    for (const FtSimSession::Source source : {previous, +[] { return FtSimSession{.is_client = true}; }}) {
        FtSimSession::SetSource(source);
        TestSim& stray = Spawn();
        stray.SetNetRole(eNetRole::Replica);
        stray.Destroy();
        EXPECT_TRUE(stray.IsSimFlagSet(FiSim::kDestroyed));
        FiSim::Delete(&stray);
    }
    // The source is static and would otherwise leak into later tests.
    FtSimSession::SetSource(previous);
}
