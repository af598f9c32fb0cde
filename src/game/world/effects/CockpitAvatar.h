#pragma once

#include "engine/graphics/scene/SceneNode.h"

class FcSubsim;
class FiSim;

/// The cockpit round the player, drawn when the camera looks from inside the ship. There is one while a world is
/// built; the solar system adds it to the scene every frame, and it shows itself only in a frame that placed it.
class icCockpitAvatar : public FcSceneNode {
    ZELK_CLASS(icCockpitAvatar, FcSceneNode)

public:
    static constexpr const char* kScene = "lws:/avatars/cockpit/setup";

    /// The ship whose cockpit is seen in this frame, with its crew compartment or null; null when the camera is not
    /// inside the player's own ship.
    using FtViewer = const FiSim* (*)(const FcSubsim*& crew);
    /// The player's ship, seen from a cockpit camera of the director while the player flies it and not another
    /// ship by remote link, with the ship's crew compartment where it has one.
    static const FiSim* PlayerViewer(const FcSubsim*& crew);
    /// Puts another viewer in place of the player's, as a stage with no director does; null restores the player's.
    static void SetViewer(FtViewer viewer) { m_p_viewer = viewer ? viewer : &PlayerViewer; }

    /// Loads the cockpit's scene, which becomes the only child. Without it nothing is drawn.
    icCockpitAvatar();

    bool IsShown() const { return m_shown; }
    /// Puts the cockpit at the crew's place on the ship, or at the ship's centre without a crew, in render
    /// coordinates, and shows it for this frame.
    void Place(const FiSim& ship, const FcSubsim* crew);

    /// Shows the cockpit of the viewer's ship for this frame, or hides it.
    void Prepare() override;
    void Build(FcSceneGraph& graph) override;

private:
    static inline FtViewer m_p_viewer = &PlayerViewer;

    bool m_shown = false;
};
