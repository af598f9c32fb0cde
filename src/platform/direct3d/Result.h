#pragma once

#include <cstdint>

/// What every call of the display layer answers.
enum HRESULT : uint32_t {
    DD_OK = 0,
    DDERR_GENERIC = 0x88760001,
    DDERR_UNSUPPORTED,
    DDERR_OUTOFMEMORY,
    DDERR_NOTINITIALIZED,
    DDERR_INVALIDPARAMS,
    DDERR_INVALIDPIXELFORMAT,
    DDERR_INVALIDMODE,
    DDERR_NOTFOUND = 0x887600FF,
};

constexpr bool Failed(HRESULT result) {
    return result != DD_OK;
}
