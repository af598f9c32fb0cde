/*
 * Registers the five message classes that carry identifiers, and puts their fields through one
 * archive operator, the base's part first, so that storing and loading keep the same order.
 */
#include "engine/sim/net/NetworkMessages.h"

#include "engine/utils/archive/BitArchive.h"

ZELK_REGISTER_MESSAGE(FmNetworkControl);
ZELK_REGISTER_MESSAGE(FmNetworkClientJoin);
ZELK_REGISTER_MESSAGE(FmNetworkClientLeave);
ZELK_REGISTER_MESSAGE(FmNetworkSessionLost);
ZELK_REGISTER_MESSAGE(FmNetworkClientRefused);

void FmNetworkClientNotice::Serialise(FcBitArchive& archive) {
    FmNetworkControl::Serialise(archive);
    archive << m_client_uid;
}

void FmNetworkClientRefused::Serialise(FcBitArchive& archive) {
    FmNetworkControl::Serialise(archive);
    archive << m_address;
}
