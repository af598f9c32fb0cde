/*
 * Tries the device against each pattern from FPassPatterns, using a throwaway shader and surface,
 * and then picks the texture operation for specular highlights. ValidatePatterns drives it: each
 * pattern goes through ValidatePattern, which has ValidatePass set the device up as for a first
 * and then as for a later pass and ask the device for its verdict. A cTestScene stands around all
 * of this, so the trial camera and light are in force during the tries and the caller's come back
 * afterwards.
 */
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Trace.h"
#include "plugins/vidcore7/geometry/SurfaceD3D.h"
#include "plugins/vidcore7/shading/ShaderD3D.h"

namespace {

constexpr uint32_t kTestLayers = 4;
constexpr float kTestFieldOfView = 0.1f;

/// Gives the rendering device a camera and a light to try the patterns with. This happens in the middle of somebody's
/// batch of surfaces, so the end of the scope sends the device that caller's camera and active lights again.
class cTestScene {
public:
    cTestScene() {
        m_engine.Push(FcGraphicsEngine::kStateCamera | FcGraphicsEngine::kStateLights);
        m_engine.SetPinholeCamera({}, FcVector::AxisZ(), FcVector::AxisY(), kTestFieldOfView);
        m_engine.AddLight({.m_type = FcRenderTypes::LT_Distant, .m_direction = FcVector::AxisZ()});
        m_engine.ActivateLights(false);
        SendState();
    }

    // The saved lights replace the test light and are activated first, then Pop undoes the
    // constructor's Push. SendState has to come last, since the device would otherwise keep the
    // test camera until something else is drawn.
    ~cTestScene() {
        m_engine.ClearLights();
        for (const FcRenderTypes::sLight& light : m_active_lights)
            m_engine.AddLight(light);
        m_engine.ActivateLights(false);
        m_engine.Pop();
        SendState();
    }

private:
    // An empty list draws nothing. The call is made for its side effect, the engine handing its
    // current camera and lights to the device.
    void SendState() { m_engine.RenderSurfaces(nullptr, 0); }

    FcGraphicsEngine& m_engine = FcGraphicsEngine::Instance();
    // Members are initialised in the order of their declaration, so this must stay below m_engine,
    // which it reads. It is filled before the constructor's body adds the test light, and so holds
    // the caller's lights alone.
    FcCompactArray<FcRenderTypes::sLight> m_active_lights = m_engine.ActiveLights();
};

void AddTestLayers(FiShader& shader) {
    const FcRenderTypes::sTexture texture("texture:/default", "", FcRenderTypes::TA_Tile, FcRenderTypes::TA_Tile,
                                          FcRenderTypes::TT_Colour, FcRenderTypes::TF_Linear, FcRenderTypes::TQ_Normal,
                                          false);
    for (uint32_t i = 0; i < kTestLayers; ++i) {
        auto layer = std::make_unique<FiShader::cLayer>(FiShader::cLayer::OP_Add);
        layer->SetTexture(texture);
        shader.AddLayer(std::move(layer));
    }
}

}  // namespace

/// The verdicts only go to the log: matching goes by the device's stage and texture limits alone.
void fcShaderD3D::ValidatePatterns() {
    FTraceVidcore(kLogProgress, "Validating shader setup functions...\n");
    // Set before the tries, so the flag is true while they run and whatever they find.
    m_validated = true;
    fcShaderD3D shader;
    fcSurfaceD3D surface;
    AddTestLayers(shader);

    // Declared after the shader and the surface, so it is destroyed before them, and the caller's
    // state is back on the device by the time they go.
    const cTestScene scene;
    for (const sPattern& pattern : FPassPatterns()) {
        if (shader.ValidatePattern(pattern, surface))
            FTraceVidcore(kLogProgress, "Pattern \"%s\" is valid for this device\n", pattern.text.data());
        else
            FTraceVidcore(kLogFrame, "WARNING: Pattern \"%s\" is not valid for this device\n", pattern.text.data());
    }
    FTraceVidcore(kLogProgress, "Validation complete\n");
    ChooseTextureOperations();
}

bool fcShaderD3D::ValidatePattern(const sPattern& pattern, FiSurface& surface) const {
    FTraceVidcore(kLogProgress, "Attempting to validate pattern \"%s\"\n", pattern.text.data());
    FTraceVidcore(kLogProgress, "Pattern uses %d stages and %d textures to render %d layers\n", pattern.stages,
                  pattern.textures, pattern.layers);
    // The later pass is tried only if the first one is valid, so the log of a failed pattern may
    // end after its first pass.
    return ValidatePass(pattern, surface, true) && ValidatePass(pattern, surface, false);
}

bool fcShaderD3D::ValidatePass(const sPattern& pattern, FiSurface& surface, bool is_first_pass) const {
    FTraceVidcore(kLogProgress, "Validating as %s pass...\n", is_first_pass ? "first" : "later");
    SetSurfaceStates(true, is_first_pass);
    if (!SetUpPattern({0, &pattern}, surface, is_first_pass))
        return false;
    FTraceVidcore(kLogProgress, "Shader setup function succeeded\n");
    // ValidateDevice judges the states that are set at that moment, so the surface states and the
    // pattern must both be in place before it.
    if (!FCheck(g_p_d3d_device->ValidateDevice(), "ValidateDevice failed", kLogFrame))
        return false;
    FTraceVidcore(kLogFrame, "ValidateDevice succeeded\n");
    return true;
}

void fcShaderD3D::ChooseTextureOperations() {
    FTraceVidcore(kLogProgress, "Choosing texture operations...\n");
    // The plain product is the fallback. MODULATE2X doubles it, so that 0.5 times 0.5 gives 0.5
    // instead of 0.25, and it takes both the user's setting and the device's capability.
    m_specular_operation = D3DTOP_MODULATE;
    if (fcGraphicsDeviceD3D::m_settings.use_modulate_2x &&
        g_p_gd->DeviceDescription().texture_op_caps & D3DTEXOPCAPS_MODULATE2X) {
        FTraceVidcore(kLogProgress, "Using D3DTOP_MODULATE2X for specular highlights\n");
        m_specular_operation = D3DTOP_MODULATE2X;
    }
    FTraceVidcore(kLogProgress, "Texture operations selected\n");
}
