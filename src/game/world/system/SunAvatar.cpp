/*
 * Draws a sun as two halos that turn against each other and a self-lit textured sphere.
 * Construction reads the sun's class to build the shader and pick the halo colours, and enters the
 * node in the planets pass if there is one. Prepare then advances the angle and places the node,
 * Build lists it only inside that pass, and Render draws from the resulting place, scale and
 * angle.
 */
#include <cmath>

#include "engine/graphics/device/Surface.h"
#include "engine/graphics/model/Model.h"
#include "engine/graphics/renderer/BillBoard.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/native/Time.h"
#include "game/world/system/PlanetAvatar.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/Sun.h"

ZELK_REGISTER(icSunAvatar);

icSunAvatar::icSunAvatar() : m_p_own_sun(std::make_unique<icSun>()) {
    m_p_sun = m_p_own_sun.get();
    Initialise();
}

icSunAvatar::icSunAvatar(icSun* sun) : m_p_sun(sun) {
    Initialise();
}

void icSunAvatar::Initialise() {
    const float r = m_p_sun->Radius();
    SetScale({r, r, r});
    SetRadius(kNodeRadius);
    m_p_shader = FiShader::Create();
    if (m_p_shader) {
        auto layer = std::make_unique<FiShader::cLayer>(FiShader::cLayer::OP_Blend);
        layer->SetTexture({icSun::Texture(m_p_sun->Class()), FcRenderTypes::TA_Tile, FcRenderTypes::TA_Tile,
                           FcRenderTypes::TF_Linear});
        layer->SetTint(FcColour::White());
        layer->Flags().Set(FiShader::cLayer::kSelfIlluminated);
        layer->SetAlpha(1);
        m_p_shader->AddLayer(std::move(layer));
    }
    // Each call picks a fresh shade, so the two halos of one sun can differ in colour.
    m_colour_a = icSun::PickColour(m_p_sun->Class());
    m_colour_b = icSun::PickColour(m_p_sun->Class());
    if (icPlanetsAvatar* pass = icPlanetsAvatar::Instance())
        pass->AddNode(this, r * kNodeRadius);
}

// The pass was handed a plain pointer to this node, so the node has to leave it before it is gone.
icSunAvatar::~icSunAvatar() {
    if (icPlanetsAvatar* pass = icPlanetsAvatar::Instance())
        pass->RemoveNode(this);
}

void icSunAvatar::Prepare() {
    // A full turn takes 600 seconds. The angle is never wrapped, and a double keeps the tiny step
    // of a single frame from being rounded away as it grows.
    m_rotation += double(FnTimeWin32::GameDeltaTimeSeconds()) * kHaloTurnRate;
    m_p_sun->UpdateAvatar();
    icPlanetsAvatar::PlaceNode(this, m_p_sun, true);
    FiSceneNode::Prepare();
}

void icSunAvatar::Build(FcSceneGraph& graph) {
    // A sun's disc is drawn by the planets pass alone, at its shrunk size.
    if (icPlanetsAvatar::IsInPass())
        graph.PushOntoDisplayList(this);
    FiSceneNode::Build(graph);
}

void icSunAvatar::Render(FcGraphicsEngine& engine) {
    const int32_t level = icPlanetAvatar::DetailLevel(*this);
    if (level < 0)
        return;
    engine.Push(FcGraphicsEngine::kStateTransform | FcGraphicsEngine::kStatePolygon);
    const icPlanetProperties* properties = icPlanetProperties::Instance();
    const float s = kHaloSize * Scale().x;
    engine.SetTextureImage(properties ? properties->SunHaloTexture() : nullptr);
    engine.SetTextureFilter(FcRenderTypes::TF_Linear);
    const FcVector up = WorldOrientation().Up();
    const auto& camera = engine.Camera().m_orientation;
    // The sun's up axis as the camera sees it, as an angle from the camera's right, negated: 0
    // when it points right, minus a quarter turn when it points up. The halos thus follow the
    // camera's roll.
    const float roll = -std::atan2(FDotProduct(up, camera.Up()), FDotProduct(up, camera.Right()));
    const auto turn = float(m_rotation);
    FcBillBoard::Draw4x4(WorldPosition(), roll + turn, {s, s, s}, 1, m_colour_a, false, false);
    const float outer = kOuterHaloSize * s;
    FcBillBoard::Draw4x4(WorldPosition(), roll - turn, {outer, outer, outer}, 1, m_colour_b, false, false);
    engine.Pop();

    // Without properties or a model for this level the halos, already drawn, are all that shows.
    FcModel* model = properties ? properties->Model(level, false) : nullptr;
    if (!model)
        return;
    engine.Push(FcGraphicsEngine::kStateTransform);
    engine.SetTransform(FcMatrix4x4(WorldPosition(), WorldOrientation(), WorldScale()));
    // The shader is set globally for this one model, and must be reset so that later models do not
    // draw with it.
    FiSurface::SetGlobalShader(m_p_shader.get());
    model->Render(engine);
    FiSurface::SetGlobalShader(nullptr);
    engine.Pop();
}
