/*
 * Drives the targeting display the way a flight does: the fixture sends a few sims through a
 * sensor pass, picks a target, hands the contacts to the HUD and then draws frame by frame. The
 * tests read back the display's mode, height, text lines, fade and lock. A frame is a tenth of a
 * second, so every expected fade or lock value is a count of drawn frames. Trade matching and
 * sub-target fractions come from static functions and are checked without drawing. Inventory and
 * comms are never passed in: the display picks up whichever instance is alive, so a test sets them
 * up simply by constructing them.
 */
#include <gtest/gtest.h>

#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/object/Value.h"
#include "game/career/Comms.h"
#include "game/career/Inventory.h"
#include "game/pilots/contacts/Contact.h"
#include "game/presentation/hud/pages/TargetDisplay.h"
#include "game/sims/objects/CargoPod.h"
#include "game/sims/systems/ShipSystem.h"
#include "tests/game/presentation/hud/pages/PagesFixture.h"
#include "tests/game/support/SensedContact.h"

namespace {

using MFD = icHUDTargetMFD;

/// The player's fighter near Planet One, another fighter ahead and a cargo pod beside it.
class TargetDisplayTest : public PagesFixture {
protected:
    TargetDisplayTest() {
        // The template has to be on disk before the pod is spawned from it at the end of this
        // constructor.
        WriteFile("ships/pod.ini",
                  "[Class]\nname = icCargoPod\n[Properties]\nhit_points = 50\nwidth = 2\nheight = 2\nlength = 2\n"
                  "type = T_CargoPod\n");
        list->SetShip(own);
        pod = &SpawnIn(*home_system, own->Position() + FcDoubleVector(50, 0, 500), "ini:/ships/pod");
    }

    MFD& mfd = Page<MFD>();
    icShip& other = SpawnIn(*home_system, own->Position() + FcDoubleVector(0, 0, 500));
    // Filled in by the constructor body, because member initialisers run before the pod's template
    // has been written.
    icShip* pod = nullptr;

    /// A sensor pass over the sims, the target chosen, and the HUD's records made from it.
    void Target(const iiSim* target) {
        // The order counts: the pass must be closed before a target is chosen from its contacts,
        // and the HUD's records are made last so that they include the choice. A null target is
        // passed on as ID 0, which clears the target.
        list->PreProcess();
        for (const iiSim* sim :
             std::initializer_list<const iiSim*>{&other, pod, Body("Planet One"), Body("Home to away")})
            list->Process(SensedContact(*sim, *own));
        list->PostProcess();
        list->TargetSim(target ? target->ID() : 0);
        hud->UpdateContacts(*list, *own);
    }
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Time moves before the drawing, so even the first frame after a change shows one step
            // of fade or lock.
            clock.RunFrames(1, kFrame);
            mfd.Draw();
        }
    }
};

TEST_F(TargetDisplayTest, ModeAndLayoutFollowWhatIsTargeted) {
    struct sCase {
        const char* name;
        std::function<const iiSim*()> target;
        MFD::eMFDMode mode;
        float height;
        bool icon;
    };
    // Each case differs from the one before it, so each one changes the mode and restarts the
    // fade. The cargo pod must stay last, since the checks after the loop read its lines.
    const std::vector<sCase> cases{
        {"nothing", [] { return nullptr; }, MFD::MFD_NoTarget, MFD::kCompactHeight, false},
        {"a Lagrange point", [&] { return Body("Home to away"); }, MFD::MFD_Waypoint, MFD::kCompactHeight, true},
        {"a ship", [&] { return &other; }, MFD::MFD_Target, MFD::kFullHeight, false},
        {"a cargo pod", [&] { return pod; }, MFD::MFD_Cargo, MFD::kFullHeight, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        Target(c.target());
        Draw();
        EXPECT_EQ(mfd.Mode(), c.mode);
        EXPECT_GE(mfd.Height(), c.height);
        // The height may exceed the layout's nominal height, but by less than one cell.
        EXPECT_LT(mfd.Height(), c.height + iiHUDBlockElement::kCell);
        EXPECT_EQ(mfd.Icon() != 0, c.icon);
        EXPECT_EQ(mfd.Fade(), 0.1f);  // every change fades the view in again
    }
    // Without an inventory the pod's cargo is of unknown type, and no trade item.
    EXPECT_EQ(mfd.Line1().Text(), iiHUDElement::m_type_texts[iiSim::T_None]);
    // With no inventory alive there is nothing to match against, so the answer is false for the
    // pod on display and for a bare type number alike.
    EXPECT_FALSE(mfd.IsTradeItem());
    EXPECT_FALSE(MFD::IsTradeItem(3));
}

TEST_F(TargetDisplayTest, ANewTargetAndAChangedSubTargetAreTakenInTurn) {
    Target(&other);
    // Both flags are raised by hand before a single frame. That frame may take only the new
    // target; the sub-target's flag has to survive until the next one.
    mfd.m_new_target = true;
    mfd.m_subtarget_changed = true;
    Draw();
    EXPECT_EQ(mfd.Mode(), MFD::MFD_Target);
    EXPECT_FALSE(mfd.m_new_target);
    EXPECT_TRUE(mfd.m_subtarget_changed);
    Draw();
    EXPECT_FALSE(mfd.m_subtarget_changed);
}

TEST_F(TargetDisplayTest, LockOnFrameClosesOnTheCentreAndOpensOutAgain) {
    Target(&other);
    Draw();
    // The lock starts at 1 and falls by 1.5 a second: 0.85 after one frame, -0.2 after eight.
    // Below zero the frame is opening out again. Fourteen frames would give -1.1, so the value is
    // held at exactly -1.
    EXPECT_NEAR(mfd.Lock(), 1 - 1.5f * 0.1f, 1e-5f);
    Draw(7);
    EXPECT_NEAR(mfd.Lock(), 1 - 1.5f * 0.8f, 1e-4f);
    Draw(6);
    EXPECT_EQ(mfd.Lock(), -1);
}

TEST_F(TargetDisplayTest, SubTargetFractionOfSimsAndSystems) {
    iiShipSystem* reactor = FCast<iiShipSystem>(other.SubsimArray()[0]);
    ASSERT_NE(reactor, nullptr);
    reactor->SetHitPoints(50);
    icGeography* planet = Body("Planet One");
    struct sCase {
        const char* name;
        const FcObject* subtarget;
        float fraction;
    };
    // Half the hit points give 0.5. A sim with no maximum counts as whole, while an object that is
    // neither sim nor system, here the HUD itself, counts as 0, just like null.
    for (const sCase& c : {sCase{"a damaged system", reactor, 0.5f}, sCase{"a sim without a maximum", planet, 1},
                           sCase{"neither", hud.get(), 0}, sCase{"nothing", nullptr, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MFD::SubTargetFraction(c.subtarget), c.fraction);
    }
    reactor->SetHitPoints(0);
    // This template gives a capacity but no hit points, and such a system counts as whole, like
    // the planet above.
    WriteFile("systems/frail.ini", "[Class]\nname = icCapacitor\n[Properties]\ncapacity = 5\n");
    std::unique_ptr<FcSubsim> frail = FcSubsim::Create("ini:/systems/frail");
    EXPECT_EQ(MFD::SubTargetFraction(frail.get()), 1);
}

TEST_F(TargetDisplayTest, CargoIsATradeItemByTypeCategoryOrSuperset) {
    struct sCase {
        std::vector<icTrade> trades;
        int32_t type;
        bool wanted;
    };
    // Types 0 to 4 form category 0 and types 5 to 9 category 1; superset 0 holds category 1 alone.
    // So type 8 is wanted through superset 0, although the type trade beside it names 1, while
    // type 2 lies in category 0 and is not. Type 12 is in no category at all.
    const sCase cases[]{
        {{}, 5, false},
        {{{icTrade::CC_Type, 5}}, 5, true},
        {{{icTrade::CC_Type, 6}}, 6, false},  // a system the player carries is never traded
        {{{icTrade::CC_Category, 1}}, 7, true},
        {{{icTrade::CC_Category, 1}}, 12, false},
        {{{icTrade::CC_Type, 1}, {icTrade::CC_SuperSet, 0}}, 8, true},
        {{{icTrade::CC_SuperSet, 0}}, 2, false},
        {{{icTrade::CC_SuperSet, -1}}, 12, false},  // no category is in no superset
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // A fresh inventory for each case keeps the trades of one case from matching in the next.
        icInventory inventory;
        inventory.AddCargo({"cargo_ore", 5, 3, false});
        inventory.AddCargo({"cargo_shield", 6, 9, true});
        inventory.AddCategory({0, 4});
        inventory.AddCategory({5, 9});
        inventory.AddSuperSet({1, 1});
        for (const icTrade& trade : c.trades)
            inventory.AddTrade(trade);
        EXPECT_EQ(MFD::IsTradeItem(c.type), c.wanted);
    }
}

TEST_F(TargetDisplayTest, ScannedPodShowsItsValueShipperAndWaybill) {
    icInventory inventory;
    inventory.AddCargo({"cargo_ore", 5, 3, false});
    auto* cargo = FCast<icCargoPod>(pod);
    ASSERT_NE(cargo, nullptr);
    cargo->SetCargoType(5);
    // Builds the expected line: customs value, shipper, then the waybill as allegiance, cargo type
    // and pod ID joined by dots, all in capitals. The ore is entered with 3 and shown as 3000.
    const auto line = [&](const FcString& shipper, int32_t allegiance) {
        FcString text = FcString::Formatted("%s%d", MFD::Text(MFD::TX_CustomsValue).CString(), 3000) + shipper +
                        MFD::Text(MFD::TX_Waybill) + FcString::Formatted("%d.5.%u", allegiance, pod->ID());
        text.MakeUpperCase();
        return text;
    };
    // Without the property the shipper is unknown, and the waybill's first number 0.
    Target(pod);
    Draw();
    ASSERT_EQ(mfd.Mode(), MFD::MFD_Cargo);
    EXPECT_EQ(mfd.Line2().Text(), line(MFD::Text(MFD::TX_UnknownShipper), 0));

    const icFaction* shipper = factions.FindFactionByAllegiance(3);
    ASSERT_NE(shipper, nullptr);
    cargo->AddUserProperty("cargo_faction", FcValue(int32_t(3)));
    // Targeting the other ship in between makes the pod a new target again, so that its lines are
    // rebuilt with the property just added.
    Target(&other);
    Draw();
    Target(pod);
    Draw();
    EXPECT_EQ(mfd.Line2().Text(), line(MFD::Text(MFD::TX_Shipper) + FcLocalisedText::Instance().Field(shipper->Name()),
                                       shipper->Allegiance()));
}

TEST_F(TargetDisplayTest, ALineOnCommsOpensTheChannelUntilItHasBeenShown) {
    icComms comms;
    Target(&other);
    // Comms that exist but are silent leave the display in its target mode.
    Draw();
    ASSERT_EQ(mfd.Mode(), MFD::MFD_Target);
    // Eleven frames in all bring the fade to its full 1, so the drop to 0.1 further down can only
    // come from the channel opening.
    Draw(10);
    ASSERT_EQ(mfd.Fade(), 1);

    icConversation* chat = comms.CreateConversation(0, false);
    chat->Begin();
    chat->Say(other.ID(), "Alpha", "Cover me", false);
    Draw();
    EXPECT_EQ(mfd.Mode(), MFD::MFD_Comms);
    EXPECT_EQ(mfd.Height(), MFD::kFullHeight);
    EXPECT_EQ(mfd.Title().Text(), MFD::Text(MFD::TX_CommsOpen));
    EXPECT_EQ(mfd.Line1().Text(), "ALPHA");
    EXPECT_EQ(mfd.Line2().Text(), MFD::Text(MFD::TX_NoVideoFeed));
    EXPECT_FLOAT_EQ(mfd.Fade(), 0.1f) << "the channel fades in as every mode does";

    // A new target meanwhile waits for the channel to close.
    Target(pod);
    Draw();
    EXPECT_EQ(mfd.Mode(), MFD::MFD_Comms);
    // Drawing right after each tick means the frame in which comms fall silent is also the first
    // frame of the cargo view, hence a fade of exactly 0.1 after the loop. The limit of 100 frames
    // keeps a channel that never closes from hanging the test.
    for (int frame = 0; frame < 100 && comms.IsBusy(); ++frame) {
        comms.Tick();
        Draw();
    }
    ASSERT_FALSE(comms.IsBusy());
    EXPECT_EQ(mfd.Mode(), MFD::MFD_Cargo);
    EXPECT_FLOAT_EQ(mfd.Fade(), 0.1f);
}

}  // namespace
