/*
 * Keeps the one installed source, which Current asks afresh on each call for the session's state.
 */
#include "engine/sim/body/SimSession.h"

#include <utility>

namespace {

FtSimSession::Source g_source = nullptr;

}  // namespace

FtSimSession FtSimSession::Current() {
    return g_source ? g_source() : FtSimSession();
}

FtSimSession::Source FtSimSession::SetSource(Source source) {
    return std::exchange(g_source, source);
}
