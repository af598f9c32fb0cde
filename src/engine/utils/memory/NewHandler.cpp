#include "engine/utils/memory/NewHandler.h"

#include <cstdlib>
#include <new>
#include <optional>
#include <utility>

namespace {

constexpr size_t kReserveSize = 8192;

void* g_p_reserve = nullptr;
void (*g_p_purge)() = nullptr;
std::optional<std::new_handler> g_previous_handler;

/// `new` retries for as long as the handler returns, so with nothing left to give it fails the allocation. It
/// stays installed, so that a reserve taken again later is given up in its turn.
void OnAllocationFailure() {
    if (!FcNewHandler::IsSet())
        throw std::bad_alloc();
    FcNewHandler::Handler();
}

}  // namespace

void FcNewHandler::Begin(bool install) {
    if (install) {
        const std::new_handler previous = std::set_new_handler(OnAllocationFailure);
        g_previous_handler = g_previous_handler.value_or(previous);
    }
    if (!IsSet())
        g_p_reserve = std::malloc(kReserveSize);
}

void FcNewHandler::End() {
    if (g_previous_handler)
        std::set_new_handler(*std::exchange(g_previous_handler, std::nullopt));
    std::free(std::exchange(g_p_reserve, nullptr));
}

bool FcNewHandler::IsSet() {
    return g_p_reserve != nullptr;
}

void FcNewHandler::Handler() {
    if (!IsSet())
        return;
    std::free(std::exchange(g_p_reserve, nullptr));
    if (g_p_purge)
        g_p_purge();
}

void FcNewHandler::SetPurgeFunction(void (*purge)()) {
    g_p_purge = purge;
}

void* FcMemory::Allocate(size_t size) {
    if (void* block = std::malloc(size); block || !FcNewHandler::IsSet())
        return block;
    FcNewHandler::Handler();
    return std::malloc(size);
}

void FcMemory::Deallocate(void* block) {
    std::free(block);
}
