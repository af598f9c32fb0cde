#pragma once

#include <memory>

#include "engine/utils/object/Object.h"

class FcWindow;
class FcWindowAvatar;

/// Makes the avatars of a manager's windows. A game gives the controls its own look by bringing its own factory.
class FiWindowAvatarFactory : public FcObject {
    ZELK_CLASS(FiWindowAvatarFactory, FcObject)

public:
    /// `name` may choose between looks, and is empty for the usual one. With null the window is not drawn.
    virtual std::unique_ptr<FcWindowAvatar> CreateAvatar(FcWindow* window, const FcString& name) = 0;

protected:
    FiWindowAvatarFactory() = default;
};
