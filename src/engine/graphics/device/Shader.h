#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/device/RenderTypes.h"
#include "engine/utils/containers/Flags.h"
#include "engine/utils/object/Object.h"

/// A material: a stack of coloured or textured layers, which the device turns into rendering passes.
class FiShader : public FcObject {
    ZELK_CLASS(FiShader, FcObject)

public:
    enum eFlag : uint32_t { kNoZTest = 1 };

    class cLayer {
    public:
        /// How a layer combines with those before it.
        enum eOperator : uint32_t {
            OP_Blend,     ///< Over what is there: the base colour of a translucent surface.
            OP_Add,       ///< The base colour of an opaque surface, or a glow.
            OP_Modulate,  ///< Multiplies: a shine layer.
            OP_Specular,  ///< An environment map.
            OP_Decal,     ///< Projected onto the surface.
            OP_Bump,
        };

        enum eFlag : uint32_t { kSelfIlluminated = 1, kSurfaceMap = 2 };

        explicit cLayer(eOperator op) : m_operator(op) {}

        FcFlags& Flags() { return m_flags; }
        const FcFlags& Flags() const { return m_flags; }
        eOperator Operator() const { return m_operator; }

        const FcRenderTypes::sTexture& Texture() const { return m_texture; }
        void SetTexture(const FcRenderTypes::sTexture& texture) { m_texture = texture; }
        const FcColour& Tint() const { return m_tint; }
        void SetTint(const FcColour& tint) { m_tint = tint; }
        float Alpha() const { return m_alpha; }
        void SetAlpha(float alpha) { m_alpha = alpha; }
        /// Which of the vertices' sets of texture coordinates the layer samples with.
        uint32_t TexCoordSet() const { return m_tex_coord_set; }
        void SetTexCoordSet(uint32_t set) { m_tex_coord_set = set; }

    private:
        FcFlags m_flags;
        eOperator m_operator = OP_Blend;
        FcRenderTypes::sTexture m_texture;
        FcColour m_tint = FcColour::White();
        float m_alpha = 1;
        uint32_t m_tex_coord_set = 0;
    };

    /// An empty shader of the current device; null when there is no device.
    static std::unique_ptr<FiShader> Create();

    /// While this is false, every shader draws without the depth test.
    static bool GlobalZTest() { return m_global_z_test; }
    static void SetGlobalZTest(bool enabled) { m_global_z_test = enabled; }

    /// Flags (eFlag) are only ever added.
    virtual void AddFlags(uint32_t flags) = 0;
    virtual uint32_t Flags() const = 0;

    /// The opacity of the whole shader. At 0 it draws nothing.
    virtual void SetAlpha(float alpha) = 0;
    virtual float Alpha() const = 0;

    virtual void AddLayer(std::unique_ptr<cLayer> layer) = 0;
    virtual uint32_t LayerCount() const = 0;
    /// In the order they were added; null past the end.
    virtual cLayer* Layer(uint32_t index) = 0;
    virtual const cLayer* Layer(uint32_t index) const = 0;

    /// Selects a rendering pass that the device knows by name; false when it has none such.
    virtual bool SetPass(const FcString& name) = 0;
    virtual void SetPassProperty(const FcString& /*name*/, const FcValue& /*value*/) {}

    static bool m_global_z_test;
};
