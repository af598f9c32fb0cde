/*
 * Checks the defaults of a contact and the order of calls by which a contact list is fed:
 * PreProcess opens a pass, Process takes one contact at a time and PostProcess closes it. A small
 * list that remembers its last contact stands behind the interface.
 */
#include <gtest/gtest.h>

#include "game/pilots/contacts/AIContactList.h"
#include "game/pilots/contacts/Contact.h"
#include "game/pilots/contacts/ContactList.h"
#include "game/pilots/contacts/PlayerContactList.h"

namespace {

TEST(ContactTest, ANewContactIsNeutralAndEmpty) {
    const icContact contact;
    EXPECT_EQ(contact.sim, 0u);
    EXPECT_EQ(contact.range, 0);
    EXPECT_EQ(contact.strength, 0);
    EXPECT_EQ(contact.threat, 0);
    EXPECT_EQ(contact.flags, 0u);
    EXPECT_EQ(contact.feeling, icContact::kNeutralFeeling);
}

/// A list that keeps the last contact of a pass as its target.
class cLastContactList : public iiContactList {
public:
    using iiContactList::iiContactList;
    // Points into the list itself, so the next Process changes what an earlier result shows.
    const icContact* Target() const override { return m_has_target ? &m_last : nullptr; }
    // Clearing the flag is enough: the old contact stays in m_last but can no longer be reached.
    void PreProcess() override { m_has_target = false; }
    void Process(const icContact& contact) override {
        m_last = contact;
        m_has_target = true;
    }
    void PostProcess() override {}

private:
    icContact m_last;
    bool m_has_target = false;
};

TEST(ContactTest, AListIsFedThroughItsInterface) {
    cLastContactList list;
    iiContactList& interface = list;
    EXPECT_EQ(interface.Ship(), nullptr);
    interface.PreProcess();
    icContact contact;
    contact.sim = 12;
    contact.flags = icContact::Hostile | icContact::CraftOrStation;
    interface.Process(contact);
    interface.PostProcess();
    ASSERT_NE(interface.Target(), nullptr);
    EXPECT_EQ(interface.Target()->sim, 12u);
    EXPECT_TRUE(interface.Target()->IsFlagSet(icContact::Hostile));
    // A new pass forgets the target before any contact has arrived.
    interface.PreProcess();
    EXPECT_EQ(interface.Target(), nullptr);
}

TEST(ContactTest, ThereIsNoPlayerContactListOutsideAGame) {
    EXPECT_EQ(icPlayerContactList::Instance(), nullptr);
}

}  // namespace
