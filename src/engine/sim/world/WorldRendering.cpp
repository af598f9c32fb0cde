// Feeding the avatars of a world's sims to its scene graph.

#include "engine/graphics/scene/SceneGraph.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "engine/sim/world/WorldStatistics.h"

namespace {

/// Further from the camera than this, a sim is drawn without its subsims.
constexpr float kSubsimRenderingRange = 3000;

bool HasSomethingToDraw(const FiSim& sim) {
    return sim.Avatar() && !sim.IsSimFlagSet(FiSim::kHidden);
}

/// Tells the sim where it stands with the rendering range.
void UpdateRangeState(FiSim& sim, bool out_of_range) {
    // The hooks run before the flag changes, so a sim asked from inside one still shows its old
    // state. Crossing outwards brings OnMovingOutOfRange once, then OnOutOfRange on each later
    // pass that finds the sim still out; a sim that stays in range gets no call.
    const bool was_out_of_range = sim.IsSimFlagSet(FiSim::kOutOfRange);
    if (out_of_range && was_out_of_range) {
        sim.OnOutOfRange();
    } else if (out_of_range) {
        sim.OnMovingOutOfRange();
        sim.SetSimFlag(FiSim::kOutOfRange);
    } else if (was_out_of_range) {
        sim.OnMovingIntoRange();
        sim.ClearSimFlag(FiSim::kOutOfRange);
    }
}

}  // namespace

void FcWorld::Render(FiSim* sim) {
    if (sim) {
        RenderBuildSim(*sim);
        // The children are walked in an array of their own, since drawing one runs its hooks,
        // which could change the parent's list. Children of children are not drawn here.
        for (FiSim* child : FcCompactArray<FiSim*>(sim->Children()))
            RenderBuildSim(*child);
    } else {
        BuildRenderList();
    }
    SceneGraph().Render();
    SceneGraph().End();
}

void FcWorld::BuildRenderList() {
    int32_t rendered = 0;
    for (uint32_t i = 0; i < m_sims.Count(); ++i)
        rendered += RenderBuildSim(*m_sims[i]);
    FtWorldStatistics::Instance().rendered_sims.SetValue(rendered);
}

// Adds to the caller's array without emptying it first, and leaves avatars and range flags as they
// are.
void FcWorld::BuildSimList(FcArray<FiSim*>& sims) {
    FtWorldStatistics::Instance().rendered_sims.Reset();
    for (FiSim* sim : m_sims) {
        if (HasSomethingToDraw(*sim) && !IsBeyondRenderingRange(FDistanceSquared(sim->Position(), GraphicsFocus())))
            sims.Add(sim);
    }
}

bool FcWorld::IsBeyondRenderingRange(double distance_squared) const {
    // A squared range below the tolerance means no limit, so with zero nothing is too far to draw.
    return m_rendering_range_squared >= kTolerance && distance_squared > m_rendering_range_squared;
}

bool FcWorld::RenderBuildSim(FiSim& sim) {
    if (!HasSomethingToDraw(sim))
        return false;
    const FcVector offset = FPositionSubtract(sim.Position(), GraphicsFocus());
    const float distance_squared = offset.LengthSquared();
    const bool out_of_range =
        !sim.IsSimFlagSet(FiSim::kIgnoreRenderingRange) && IsBeyondRenderingRange(distance_squared);
    // Hidden sims and those without an avatar have returned by now, so their range state stays as
    // it was.
    UpdateRangeState(sim, out_of_range);
    if (out_of_range)
        return false;

    sim.UpdateAvatar();
    SceneGraph().Add(sim.Avatar());
    // At 4000 away the test is 16,000,000 against 9,000,000, so the sim is drawn alone, even if it
    // ignores the rendering range.
    if (distance_squared <= FSquare(kSubsimRenderingRange))
        AddSubsimAvatars(sim, offset);
    return true;
}

void FcWorld::AddSubsimAvatars(const FiSim& sim, const FcVector& offset) {
    for (const FcSubsim* subsim : sim.SubsimArray()) {
        FiSceneNode* avatar = subsim->Avatar();
        if (!avatar)
            continue;
        avatar->SetPosition(offset + sim.DirectionToWorld(subsim->Position()));
        // Matrix products do not commute, so the subsim's own orientation must stay the left
        // factor.
        avatar->SetOrientation(FcMatrix3x3(subsim->Orientation()) * sim.OrientationMatrix());
        avatar->SetVelocity(sim.Velocity());
        SceneGraph().Add(avatar);
    }
}
