#pragma once

#include <memory>

#include "engine/graphics/scene/SceneNode.h"

class icPlanet;

/// A body's avatar that draws nothing: each frame it only has its body bring the avatar up to date.
class icAsteroidAvatar : public FiSceneNode {
    ZELK_CLASS(icAsteroidAvatar, FiSceneNode)

public:
    /// Made by class name, with a body of its own.
    icAsteroidAvatar();
    /// A copy has a body of its own too.
    icAsteroidAvatar(const icAsteroidAvatar& other);
    icAsteroidAvatar& operator=(const icAsteroidAvatar&) = delete;
    ~icAsteroidAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;

    icPlanet* Body() const { return m_p_body.get(); }

    void Prepare() override;
    void Build(FcSceneGraph&) override {}

private:
    std::unique_ptr<icPlanet> m_p_body;
};
