#pragma once

#include "engine/gui/windows/WindowAvatarFactory.h"

/// The engine's own plain avatars. It knows the engine's windows by their exact class, and ignores the name.
class FcWindowAvatarFactory : public FiWindowAvatarFactory {
    ZELK_CLASS(FcWindowAvatarFactory, FiWindowAvatarFactory)

public:
    std::unique_ptr<FcWindowAvatar> CreateAvatar(FcWindow* window, const FcString& name) override;
};
