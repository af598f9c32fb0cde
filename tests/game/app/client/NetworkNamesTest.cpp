/*
 * Checks how icNetworkNames classifies names given by a peer, and how it takes a player's name out
 * of a ship's name. Both tests are tables of plain strings and need no world or fixture.
 */
#include <gtest/gtest.h>

#include "game/app/client/NetworkNames.h"

namespace {

TEST(NetworkNamesTest, APeersNamesPassOnlyAsWhatTheyAreAskedToBe) {
    struct Case {
        const char* name;
        bool package, safe, sound, template_request;
    };
    // The four answers are independent columns, but a name that passes as a package, sound or
    // template here is also safe. Every row containing ".." is unsafe, with a backslash after the
    // colon path as well as a slash. The scheme must match whole, so "sounds:" is no sound, while
    // "INI:" counts like "ini:".
    const Case cases[] = {
        {"iDeathmatch_2", true, true, false, false},
        {"", false, true, false, false},
        // A package name is spliced before a script function's name: nothing may close it or reach another.
        {"iDeathmatch.ServerStart", false, true, false, false},
        {"i Deathmatch", false, true, false, false},
        {"../iDeathmatch", false, false, false, false},
        {"sound:/audio/speech/hello", false, true, true, false},
        {"sound:/audio/../../secret", false, false, false, false},
        {"sound:/audio/..\\secret", false, false, false, false},
        {"sounds:/audio/speech/hello", false, true, false, false},
        {"ini:/subsims/weapons/light_cannon", false, true, false, true},
        {"INI:/subsims/weapons/light_cannon", false, true, false, true},
        {"ini:/subsims/../../gun", false, false, false, false},
        {"lws:/avatars/weapons/plasma_cannon", false, true, false, false},
        {"map:/geog/farreach/ossian", false, true, false, false},
        {"/subsims/weapons/light_cannon.ini", false, true, false, false},
        {"icCannon", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FcString name(c.name);
        EXPECT_EQ(icNetworkNames::IsPackageName(name), c.package);
        EXPECT_EQ(icNetworkNames::IsSafeRequest(name), c.safe);
        EXPECT_EQ(icNetworkNames::IsSoundRequest(name), c.sound);
        EXPECT_EQ(icNetworkNames::IsTemplateRequest(name), c.template_request);
    }
}

TEST(NetworkNamesTest, OnlyAShipNamedWithThePrefixAndMoreIsAPlayers) {
    EXPECT_EQ(icNetworkNames::PlayerName(FcString("MP_NAME_Ada")), FcString("Ada"));
    EXPECT_EQ(icNetworkNames::ShownName(FcString("MP_NAME_Ada")), FcString("Ada"));
    // The prefix alone leaves an empty name and so marks no player. The match is case-sensitive
    // and only at the start, which rules out the last two.
    for (const char* name : {"MP_NAME_", "MP_NAM", "Ada", "", "mp_name_Ada", "xMP_NAME_Ada"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(icNetworkNames::IsPlayerShipName(FcString(name)));
        EXPECT_TRUE(icNetworkNames::PlayerName(FcString(name)).IsEmpty());
        // ShownName falls back to the full name where PlayerName gives an empty one, so "Ada"
        // stays "Ada".
        EXPECT_EQ(icNetworkNames::ShownName(FcString(name)), FcString(name));
    }
}

}  // namespace
