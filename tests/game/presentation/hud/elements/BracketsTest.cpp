#include <gtest/gtest.h>

#include "game/presentation/hud/elements/Brackets.h"
#include "tests/game/support/HUDFixture.h"

namespace {

/// A fighter ahead of the player's and one farther off to the right, bracketed over the recording device.
class BracketsTest : public HUDFixture {
protected:
    /// The sprites drawn, by the top left of their place on the sheet, in order.
    static std::vector<std::pair<float, float>> SpriteTops() {
        std::vector<std::pair<float, float>> tops;
        for (const auto& draw : Draws()) {
            for (size_t i = 0; i + 5 < draw.vertices.size(); i += 6)
                tops.emplace_back(draw.vertices[i].state.u, draw.vertices[i].state.v);
        }
        return tops;
    }
    static size_t CountOf(const std::vector<std::pair<float, float>>& tops, uint32_t sprite) {
        const auto& s = iiHUDElement::m_sprites[sprite];
        return size_t(std::ranges::count(tops, std::pair{s.left, s.top}));
    }

    void DrawBrackets(float seconds = 0.1f) {
        Device().Clear();
        m_brackets.DrawFor(hud, &player, seconds);
    }

    icShip& m_ahead = SpawnShip("ini:/ships/fighter", {0, 0, 500});
    icShip& m_aside = SpawnShip("ini:/ships/fighter", {300, 0, 900});
    icHUDBrackets m_brackets;
};

TEST_F(BracketsTest, ContactsGetCornersAndTheTargetClosesIn) {
    Sense({&m_ahead, &m_aside});
    contacts.TargetSim(m_aside.ID());
    UpdateContacts();
    DrawBrackets();
    auto tops = SpriteTops();
    // The other contact: four small corners. The target, animating: four closing corners and four small ones.
    EXPECT_EQ(CountOf(tops, 4), 8u);
    EXPECT_EQ(CountOf(tops, 2), 4u);
    EXPECT_EQ(CountOf(tops, 1), 0u);

    for (int i = 0; i < 4; ++i)
        DrawBrackets();
    tops = SpriteTops();
    EXPECT_EQ(CountOf(tops, 4), 4u);
    EXPECT_EQ(CountOf(tops, 1), 4u);  // closed: the target's own corners
    EXPECT_EQ(CountOf(tops, 2), 0u);
}

TEST_F(BracketsTest, UnidentifiedAndHiddenContactsAreNotBracketed) {
    Sense({&m_ahead, &m_aside}, icContact::CraftOrStation | icContact::Unidentified);
    contacts.TargetSim(m_aside.ID());
    UpdateContacts();
    DrawBrackets();
    auto tops = SpriteTops();
    EXPECT_EQ(CountOf(tops, 49), 1u);  // the other contact's icon; the unknown target gets nothing
    EXPECT_EQ(tops.size(), 1u);

    Sense({&m_ahead});
    contacts.TargetSim(0);
    m_ahead.SetSimFlag(FiSim::kHidden);
    UpdateContacts();
    DrawBrackets();
    EXPECT_TRUE(SpriteTops().empty());
}

TEST_F(BracketsTest, ANarrowContactHasItsBracketsAtOneX) {
    m_ahead.SetPosition({0, 0, 90000});  // far: its box is under two pixels
    Sense({&m_ahead});
    contacts.TargetSim(0);
    UpdateContacts();
    DrawBrackets();
    ASSERT_EQ(Draws().size(), 1u);
    const auto& vertices = Draws()[0].vertices;
    ASSERT_EQ(vertices.size(), 24u);
    // The hot spots of the left and right corners are at one x; the sprites reach out either way from it.
    EXPECT_FLOAT_EQ(vertices[5].x, vertices[17].x);
    EXPECT_FLOAT_EQ(vertices[0].x, vertices[5].x - 8);
    EXPECT_FLOAT_EQ(vertices[12].x, vertices[5].x + 8);
}

}  // namespace
