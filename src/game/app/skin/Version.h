#pragma once

#include <cstdint>

#include "engine/utils/text/String.h"

/// The multiplayer protocol's version: a peer of another version cannot join.
constexpr uint32_t ProtocolVersion() {
    return 24;
}

/// The build's version as the PDA and the pause screen print it.
const FcString& GameVersionText();

/// The key with which this game's server answers the master server's challenges and a LAN search checks its
/// answers. It is read from the setting [icServer] "query_key" each time; the program itself holds no key.
FcString GameQueryKey();
