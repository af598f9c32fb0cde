#pragma once

#include "engine/utils/text/String.h"

/// Names that a server hands its clients, and a client the server, before anything acts on them. The package
/// name picks the script functions that the client calls, a map or sound request picks a file, and a ship's name
/// becomes a field of the text tables: another machine must not be able to reach any other function, file or field
/// through them.
class icNetworkNames {
public:
    /// The ship of a player is named this, followed by the player's name.
    static inline const char* const kPlayerNamePrefix = "MP_NAME_";
    /// The name of a player who has set none.
    static inline const char* const kDefaultPlayerName = "Player";
    static inline const char* const kSoundRequestType = "sound:";
    /// The resource type of sim and subsim templates.
    static inline const char* const kTemplateType = "ini";
    /// The user message by which a client asks the server for the current score table. The packages' own user
    /// messages number from 0, so this lies far above them.
    static constexpr uint32_t kScoresRequest = 0x4B530001;
    /// The user message by which the server tells the other players, before the ship goes, that its player left
    /// the game rather than being shot down. Its sender is the ship and its data the player's name; a player who
    /// leaves while waiting for his next life has no ship, and the message then names no sim.
    static constexpr uint32_t kPlayerLeft = 0x4B530002;
    /// The user message by which the server tells a player the name he plays under, when it is not the one that his
    /// ship brought because another player has it. It names no sim; its data is the name, without the prefix.
    static constexpr uint32_t kPlayerNamed = 0x4B530003;
    /// A text from another machine that is shown, such as a line of chat or a player's name, is cut to this many
    /// characters, more than any line on the screen holds.
    static constexpr uint32_t kMaxShownLength = 255;

    /// Letters, digits and "_" only, and at least one of them.
    static bool IsPackageName(const FcString& name);
    /// A resource request that climbs no folder.
    static bool IsSafeRequest(const FcString& request);
    /// A safe request of the type "sound:".
    static bool IsSoundRequest(const FcString& request);
    /// A safe request of the type "ini:", the only files that sims and subsims are made from: a peer's name of a
    /// model, a map or any other resource makes nothing, whatever the file holds.
    static bool IsTemplateRequest(const FcString& request);
    /// The prefix with a player's name after it.
    static bool IsPlayerShipName(const FcString& name);
    /// What follows the prefix; empty for a name that is not a player ship's.
    static FcString PlayerName(const FcString& ship_name);
    /// The name that players know a ship or a table's entry by: a player's own name, without the prefix that only
    /// the machines read; any other name as it is.
    static FcString ShownName(const FcString& name);
};
