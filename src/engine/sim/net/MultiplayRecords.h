#pragma once

#include <cstdint>

#include "engine/utils/containers/List.h"
#include "engine/utils/text/String.h"

class FcArchive;

/// What the game is to do with a broadcast text. The engine passes any value through.
enum class eBcastMessageType : uint32_t {
    None = 0,
    CommsLine = 1,
    LogEntry = 2,
    Prompt = 3,
    SoundStream = 4,
};

/// One line of a score table.
class FcMultiplayGameInfo {
public:
    FcMultiplayGameInfo() = default;
    FcMultiplayGameInfo(const FcString& name, const FcString& team, int16_t score, int16_t flags, int16_t died)
        : m_name(name), m_team(team), m_score(score), m_flags(flags), m_died(died) {}

    void Serialise(FcArchive& archive);

    const FcString& Name() const { return m_name; }
    const FcString& Team() const { return m_team; }
    /// Frags.
    int16_t Score() const { return m_score; }
    int16_t Flags() const { return m_flags; }
    int16_t Died() const { return m_died; }

    bool operator==(const FcMultiplayGameInfo&) const = default;

private:
    FcString m_name;
    FcString m_team;
    int16_t m_score = 0;
    int16_t m_flags = 0;
    int16_t m_died = 0;
};

using FtScoreTable = FcList<FcMultiplayGameInfo>;

/// An 8-bit count, then the lines. Only the first 255 are stored, and loading appends.
FcArchive& operator<<(FcArchive& archive, FtScoreTable& table);

/// One firing of a weapon, waiting to be sent.
struct FcMultiplayFire {
    uint32_t firer_id = 0;
    FcString weapon_name;
    uint32_t target_id = 0;
    FcString target_name;
};
