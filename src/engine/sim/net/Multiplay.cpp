/*
 * Supplies the game messages' time stamp, in seconds of game time, and serialises it after the
 * base's part.
 */
#include "engine/sim/net/Multiplay.h"

#include <cmath>

#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

ZELK_REGISTER_MESSAGE(FmMultiplay);

float FmMultiplay::Now() {
    return static_cast<float>(FMillisecondsToSeconds<double>(FnTimeWin32::GameTime()));
}

void FmMultiplay::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_time_stamp;
    // Failing the archive here makes FDecodeMessage return null.
    if (archive.IsLoading() && !std::isfinite(m_time_stamp))
        archive.Fail();
}
