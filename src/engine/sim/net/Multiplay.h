#pragma once

#include "engine/utils/object/Message.h"

/// The base of the game messages, which a client and the server exchange during play. Serialise gives their wire
/// form. A message that arrives cut off, or with a number that is not finite, leaves the archive failed.
class FmMultiplay : public FmBase {
    ZELK_MESSAGE(FmMultiplay, FmBase, 0x000F0001)

public:
    FmMultiplay() = default;
    FmMultiplay(uint32_t sender, float time) : FmBase(sender), m_time_stamp(time) {}

    /// The time stamp for a message made at this moment.
    static float Now();

    void Serialise(FcBitArchive& archive) override;

    /// The sender's game time, in seconds.
    float TimeStamp() const { return m_time_stamp; }

private:
    float m_time_stamp = 0;
};
