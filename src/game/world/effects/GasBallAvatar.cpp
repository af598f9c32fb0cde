/*
 * Shows a nebula as a cluster of billboards that is placed and drawn through the planets pass. The
 * nebula constructor scatters the puffs once and registers the node; from then on Prepare updates
 * the nebula and the node's placement, Build queues the node only during the pass, and Render
 * draws the puffs in two layers. The nebula is either owned or borrowed, and m_p_nebula points to
 * it in both cases. A borrowed nebula must outlive the avatar.
 */
#include "game/world/effects/GasBallAvatar.h"

#include <algorithm>

#include "engine/graphics/renderer/BillBoard.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/maths/Random.h"
#include "game/world/system/Nebula.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"

ZELK_REGISTER(icGasBallAvatar);

namespace {

using Engine = FcGraphicsEngine;

constexpr float kTurn = 6.2831855f;

}  // namespace

// m_p_own_nebula is declared before m_p_nebula and so is initialised first; swapping the members
// would read the pointer too early.
icGasBallAvatar::icGasBallAvatar() : m_p_own_nebula(std::make_unique<icNebula>()), m_p_nebula(m_p_own_nebula.get()) {
    SetRadius(kLocalRadius);
}

icGasBallAvatar::icGasBallAvatar(icNebula& nebula) : m_p_nebula(&nebula) {
    m_colour = nebula.Colour();
    // The central puff is fixed, and its angles of 0 and one full turn both leave it unrotated.
    m_puffs[0] = {{}, 1.1f, 0.6f, 0, kTurn};
    for (uint32_t i = 1; i < kPuffCount; ++i) {
        sPuff& puff = m_puffs[i];
        // Each value is the least plus a drawn share of the span, which rounds apart from FnRandom::Uniform's blend
        // of the two limits.
        const float distance = 0.4f + (1 - 0.4f) * FnRandom::Fraction();
        // The distance is drawn in a statement of its own because the two operands of a product
        // may be evaluated in either order, which would make the random sequence depend on the
        // compiler. Offsets end up 0.4 to 1 from the centre; the farthest offset plus the largest
        // blended size, 1 + 0.7, equals kLocalRadius.
        puff.offset = FnRandom::UnitVector() * distance;
        puff.additive_size = 0.1f + (0.4f - 0.1f) * FnRandom::Fraction();
        puff.blended_size = 0.3f + (0.7f - 0.3f) * FnRandom::Fraction();
        puff.additive_angle = kTurn * FnRandom::Fraction();
        puff.blended_angle = kTurn * FnRandom::Fraction();
    }
    const float radius = nebula.Radius();
    SetScale({radius, radius, radius});
    SetRadius(kLocalRadius);
    // The pass is handed this node's address, so the destructor has to take it out again. Either
    // step is skipped when there is no pass.
    if (icPlanetsAvatar* pass = icPlanetsAvatar::Instance())
        pass->AddNode(this, radius * kLocalRadius);
}

// An owned nebula is replaced by a new default one, not by a copy of its values; a borrowed one is
// shared by pointer.
icGasBallAvatar::icGasBallAvatar(const icGasBallAvatar& other)
    : FiSceneNode(other),
      m_p_own_nebula(other.m_p_own_nebula ? std::make_unique<icNebula>() : nullptr),
      m_p_nebula(m_p_own_nebula ? m_p_own_nebula.get() : other.m_p_nebula),
      m_colour(other.m_colour),
      m_puffs(other.m_puffs) {}

icGasBallAvatar::~icGasBallAvatar() {
    if (icPlanetsAvatar* pass = icPlanetsAvatar::Instance())
        pass->RemoveNode(this);
}

std::unique_ptr<FcObject> icGasBallAvatar::Clone() const {
    return std::make_unique<icGasBallAvatar>(*this);
}

std::array<uint32_t, icGasBallAvatar::kPuffCount> icGasBallAvatar::BackToFront(
    const FcMatrix4x4& world_to_camera) const {
    std::array<float, kPuffCount> depths{};
    std::array<uint32_t, kPuffCount> order{};
    const FcVector& centre = WorldPosition();
    for (uint32_t i = 0; i < kPuffCount; ++i) {
        depths[i] = ((centre + m_puffs[i].offset) * world_to_camera).z;
        order[i] = i;
    }
    // A larger z is farther away, so depths of 5, 9 and 7 give the order 1, 2, 0. The stable sort
    // keeps puffs of equal depth in index order, so ties do not swap from frame to frame.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return depths[a] > depths[b]; });
    return order;
}

void icGasBallAvatar::Prepare() {
    if (m_p_nebula) {
        m_p_nebula->UpdateAvatar();
        // Placement comes after the nebula's own update and before the base class's Prepare, so
        // both work on this frame's values.
        icPlanetsAvatar::PlaceNode(this, m_p_nebula, true);
    }
    FiSceneNode::Prepare();
}

void icGasBallAvatar::Build(FcSceneGraph& graph) {
    // Outside the pass the node is not queued and its children are not built either.
    if (!icPlanetsAvatar::IsInPass())
        return;
    graph.PushOntoDisplayList(this);
    FiSceneNode::Build(graph);
}

void icGasBallAvatar::Render(FcGraphicsEngine& engine) {
    const std::array<uint32_t, kPuffCount> order = BackToFront(engine.WorldToCamera());
    const icPlanetProperties* properties = icPlanetProperties::Instance();

    engine.Push(Engine::kStateTransform | Engine::kStatePolygon);
    engine.SetTextureImage(properties ? properties->CloudParticleTexture() : nullptr);
    engine.SetTextureFilter(Engine::TF_Linear);
    engine.SetAlpha(1);
    engine.SetColour(m_colour);
    engine.SetUseTextureAlpha(true);
    const FcVector& centre = WorldPosition();
    const float scale = Scale().x;

    // The glow of each puff, then the gas over it from the back to the front.
    engine.SetBlend(Engine::B_AlphaPlusOne);
    FcBillBoard::Begin();
    // Additive blending gives the same sum in any order, so this layer needs no sorting.
    for (const sPuff& puff : m_puffs)
        FcBillBoard::Add(centre + puff.offset, scale * puff.additive_size, puff.additive_angle);
    FcBillBoard::End();

    // Blended gas covers what lies behind it, so this layer does depend on the sorted order.
    engine.SetBlend(Engine::B_AlphaPlusInvAlpha);
    FcBillBoard::Begin();
    for (const uint32_t i : order)
        FcBillBoard::Add(centre + m_puffs[i].offset, scale * m_puffs[i].blended_size, m_puffs[i].blended_angle);
    FcBillBoard::End();
    engine.Pop();
}
