#pragma once

#include "engine/gui/controls/WindowAvatarFactory.h"

/// The game's look for windows: its own avatars for plain, static and list-box windows, and for any window that
/// asks for "icCustomisableWindowAvatar" by name; the engine's for the other controls.
class icWindowAvatarFactory : public FcWindowAvatarFactory {
    ZELK_CLASS(icWindowAvatarFactory, FcWindowAvatarFactory)

public:
    static inline const char* const kCustomisable = "icCustomisableWindowAvatar";

    std::unique_ptr<FcWindowAvatar> CreateAvatar(FcWindow* window, const FcString& name) override;
};
