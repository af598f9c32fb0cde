#pragma once

#include "engine/utils/object/Message.h"
#include "engine/utils/text/String.h"

// The notices that the local network device gives its listener. None is ever taken from a peer.

/// The base of the notices and of the multiplayer control messages.
class FmNetworkControl : public FmBase {
    ZELK_MESSAGE(FmNetworkControl, FmBase, 0x000E0001)

public:
    using FmBase::FmBase;
};

/// What the two notices about one machine have in common.
class FmNetworkClientNotice : public FmNetworkControl {
public:
    FmNetworkClientNotice() = default;
    FmNetworkClientNotice(uint32_t sender, uint8_t client_uid) : FmNetworkControl(sender), m_client_uid(client_uid) {}

    void Serialise(FcBitArchive& archive) override;

    /// The machine's number.
    uint8_t ClientUID() const { return m_client_uid; }

private:
    uint8_t m_client_uid = 0;
};

class FmNetworkClientJoin : public FmNetworkClientNotice {
    ZELK_MESSAGE(FmNetworkClientJoin, FmNetworkControl, 0x000E0002)

public:
    using FmNetworkClientNotice::FmNetworkClientNotice;
};

class FmNetworkClientLeave : public FmNetworkClientNotice {
    ZELK_MESSAGE(FmNetworkClientLeave, FmNetworkControl, 0x000E0003)

public:
    using FmNetworkClientNotice::FmNetworkClientNotice;
};

class FmNetworkSessionLost : public FmNetworkControl {
    ZELK_MESSAGE(FmNetworkSessionLost, FmNetworkControl, 0x000E0004)

public:
    using FmNetworkControl::FmNetworkControl;
};

/// A machine that the session turned away because every player's place was taken. It never got a number, so it is
/// known by its address, as text.
class FmNetworkClientRefused : public FmNetworkControl {
    ZELK_MESSAGE(FmNetworkClientRefused, FmNetworkControl, 0x000E0005)

public:
    FmNetworkClientRefused() = default;
    FmNetworkClientRefused(uint32_t sender, const FcString& address) : FmNetworkControl(sender), m_address(address) {}

    void Serialise(FcBitArchive& archive) override;

    const FcString& Address() const { return m_address; }

private:
    FcString m_address;
};
