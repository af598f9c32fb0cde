#include "engine/sim/net/Multiplay.h"

#include <cmath>

#include "engine/utils/archive/BitArchive.h"

ZELK_REGISTER_MESSAGE(FmMultiplay);

void FmMultiplay::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_time_stamp;
    if (archive.IsLoading() && !std::isfinite(m_time_stamp))
        archive.Fail();
}
