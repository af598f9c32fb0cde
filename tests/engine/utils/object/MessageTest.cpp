/*
 * Tests messages from packing to delivery. A message goes through the registry, where the listener
 * on top of a stack may refuse it, and then reaches one object, a class of objects or another
 * machine. The registries are shared by the whole program, so the tests take back the listeners,
 * machine number and sender they set. The received list of each Gadget shows what got through.
 */
#include <gmock/gmock.h>

#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Message.h"
#include "tests/engine/utils/object/Gadgets.h"

namespace {

using testing::SizeIs;

class MessageTest : public testing::Test {
protected:
    static bool Refuse(FcPtr<FmBase>, FcObject*, void*) { return false; }
    // The count starts at 0 in these tests, so the result is true and the message passes.
    static bool CountAndAllow(FcPtr<FmBase>, FcObject*, void* count) { return ++*static_cast<int*>(count) != 0; }

    FcRegistry& registry = FcRegistry::Instance();
    FcPtr<FmPing> ping = FMakePtr<FmPing>();
    Gadget gadget;
};

TEST_F(MessageTest, IsPackedRebuiltAndDispatchedPastAListener) {
    ping->SetSender(77);
    ping->urgent = true;
    ping->text = "hi";
    FcBitArchive out(FcArchive::eMode::Store);
    ping->Serialise(out);
    // The base class writes 40 bits, the flag takes one, and the text "hi" takes the other 56.
    EXPECT_EQ(out.BitCount(), 40u + 1 + 32 + 24);

    FcBitArchive in(FcArchive::eMode::Load);
    // The exact bit count is passed along because the 97 bits do not fill their last byte.
    in.SetBits(out.Bytes(), out.BitCount());
    const FcPtr<FmBase> rebuilt = FcMessageRegistry::Instance().CreateMessage(ping->ID());
    rebuilt->Serialise(in);
    int asked = 0;
    registry.MessageListenerAdd(CountAndAllow, &asked);
    registry.DispatchMessage(gadget.ID(), rebuilt);
    registry.MessageListenerRemove(CountAndAllow);

    EXPECT_EQ(asked, 1);
    ASSERT_THAT(gadget.received, SizeIs(1));
    const FmPing* received = FCast<FmPing>(gadget.received[0]);
    ASSERT_TRUE(received);
    EXPECT_EQ(std::tuple(received->Sender(), received->urgent, received->text), std::tuple(77u, true, "hi"));
}

TEST_F(MessageTest, OnlyTheTopListenerCounts) {
    int asked = 0;
    registry.MessageListenerAdd(CountAndAllow, &asked);
    registry.MessageListenerAdd(Refuse, nullptr);
    registry.MessageListenerAdd(Refuse, nullptr);
    // Has no effect, since the function is not on top and no user data is given to find it by. The
    // count of 1 at the end shows that it stayed.
    registry.MessageListenerRemove(CountAndAllow);
    registry.DispatchMessage(gadget.ID(), ping);
    EXPECT_THAT(gadget.received, SizeIs(0));

    // One removal is enough, though Refuse was added twice.
    registry.MessageListenerRemove(Refuse);
    registry.DispatchMessage(gadget.ID(), ping);
    registry.MessageListenerRemove(CountAndAllow);
    EXPECT_THAT(gadget.received, SizeIs(1));
    EXPECT_EQ(asked, 1);
}

TEST_F(MessageTest, AListenerLeavesFromAnywhereInTheStackByFunctionAndUserData) {
    int lower = 0;
    int upper = 0;
    registry.MessageListenerAdd(CountAndAllow, &lower);
    registry.MessageListenerAdd(Refuse, nullptr);
    registry.MessageListenerAdd(CountAndAllow, &upper);

    registry.MessageListenerRemove(CountAndAllow, &lower);
    registry.MessageListenerRemove(Refuse, &upper);  // No such listener.
    registry.DispatchMessage(gadget.ID(), ping);
    // Only the upper listener was asked. Refuse, just below it, had no say.
    EXPECT_EQ(std::pair(lower, upper), std::pair(0, 1));

    registry.MessageListenerRemove(CountAndAllow, &upper);
    registry.DispatchMessage(gadget.ID(), ping);
    EXPECT_THAT(gadget.received, SizeIs(1));  // Refused by the listener in the middle.

    registry.MessageListenerRemove(Refuse, nullptr);
    registry.DispatchMessage(gadget.ID(), ping);
    EXPECT_THAT(gadget.received, SizeIs(2));
    EXPECT_EQ(std::pair(lower, upper), std::pair(0, 1));
}

TEST_F(MessageTest, OnlyOtherMachinesAreReachedByTheNetwork) {
    // Static, so that the sender below can reach it without a capture.
    static std::vector<uint32_t> sent;
    registry.SetRemoteSender([](uint8_t, uint32_t target, FcPtr<FmBase>) { sent.push_back(target); });
    registry.SetUniqueMachineID(2);
    // The top byte of a target is its machine. 0 and the machine's own number 2 stay here, and
    // only the target on machine 3 is sent.
    for (uint32_t target : {0x00FFFFFFu, 0x02FFFFFFu, 0x03FFFFFFu})
        registry.DispatchMessage(target, ping);
    registry.SetUniqueMachineID(0);
    registry.SetRemoteSender(nullptr);
    EXPECT_THAT(sent, testing::ElementsAre(0x03FFFFFFu));
}

TEST_F(MessageTest, BroadcastReachesSubclassesAndSurvivesADeletion) {
    Widget widget;
    auto doomed = std::make_unique<Gadget>();
    // Deletes another receiver while the first broadcast is still under way.
    gadget.on_message = [&] { doomed.reset(); };

    Gadget::StaticClass()->BroadcastMessage(ping, false);
    registry.BroadcastMessage(FiGizmo::StaticClassID(), ping);
    registry.BroadcastMessage(0, ping);
    // The gadget hears the first and third broadcasts, the widget the second and third: false
    // keeps the first from subclasses, and class 0 means every object.
    EXPECT_THAT(gadget.received, SizeIs(2));
    EXPECT_THAT(widget.received, SizeIs(2));
}

TEST_F(MessageTest, CopiesDoNotInheritTheCount) {
    const FcPtr<FmPing> also = ping;
    const auto copy = FMakePtr<FmPing>(*ping);
    // The original has two holders by now; the copy must start with its own single one. Taking
    // over the count would keep it alive too long or free it too early.
    EXPECT_EQ(copy->ReferenceCount(), 1u);
    *copy = *ping;
    EXPECT_EQ(copy->ReferenceCount(), 1u);
}

TEST_F(MessageTest, ClassesAreLinkedInAnyOrder) {
    FcMessageRegistry& messages = FcMessageRegistry::Instance();
    // The child names a parent that is not registered yet, so the link can only be made later.
    const FcMessageRegistry::Registrar child("FmChild", "FmParent", nullptr, 0x7F0003);
    {
        const FcMessageRegistry::Registrar parent("FmParent", "FmPing", nullptr, 0x7F0002);
        // The chain runs from FmChild through FmParent and FmPing to FmBase. It breaks when the
        // parent's registrar goes out of scope.
        EXPECT_TRUE(messages.IsDerivedFrom(0x7F0003, FmBase::kID));
    }
    EXPECT_FALSE(messages.IsDerivedFrom(0x7F0003, FmBase::kID));
    // The child is still registered, but without a function to create it.
    EXPECT_FALSE(messages.CreateMessage(0x7F0003));
    EXPECT_FALSE(ping->IsKindOf(0x7F0002));
    EXPECT_EQ(FDebugLastError(), FoundationError::kUnknownMessage);
}

}  // namespace
