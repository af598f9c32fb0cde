#include <vector>

#include <gtest/gtest.h>

#include "game/sims/weapons/WeaponLink.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

class ShipWeaponsTest : public WeaponFixture {
protected:
    std::vector<icWeaponLink*> Links() const {
        std::vector<icWeaponLink*> links;
        for (FcSubsim* subsim : own.Subsims())
            if (auto* link = FCast<icWeaponLink>(subsim))
                links.push_back(link);
        return links;
    }

    icShip& own = SpawnShip("ini:/ships/bare");
};

TEST_F(ShipWeaponsTest, LikeNamedGunsAreLinkedTogetherAndUnlinkingFreesThemAll) {
    std::vector<iiWeapon*> cannons;
    for (int i = 0; i < 3; ++i)
        cannons.push_back(&MountGun<icCannon>(own));
    auto& lone = MountGun<icCannon>(own);
    lone.SetName(FcString("nose"));
    auto& slug = MountGun<icSlugThrower>(own);
    slug.SetName(FcString("tail"));
    auto& other_slug = MountGun<icSlugThrower>(own);
    other_slug.SetName(FcString("tail"));
    own.LinkWeapons();

    std::vector<icWeaponLink*> links = Links();
    ASSERT_EQ(links.size(), 2u);
    ASSERT_EQ(links[0]->WeaponCount(), 3u);
    EXPECT_EQ(links[0]->Name(), FcString("cannon"));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(links[0]->Weapon(i), cannons[i]);
        EXPECT_EQ(cannons[i]->Link(), links[0]);
    }
    EXPECT_FALSE(lone.IsLinked());
    EXPECT_EQ(slug.Link(), links[1]);
    EXPECT_EQ(other_slug.Link(), links[1]);
    // Linking again adds no second link for weapons already in one.
    own.LinkWeapons();
    EXPECT_EQ(Links().size(), 2u);

    own.UnlinkWeapons();
    EXPECT_TRUE(Links().empty());
    cannons.insert(cannons.end(), {&lone, &slug, &other_slug});
    for (const iiWeapon* weapon : cannons)
        EXPECT_FALSE(weapon->IsLinked());
}

}  // namespace
