#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/device/Shader.h"
#include "plugins/vidcore7/shading/Patterns.h"

/// A material that is drawn as a list of passes. Its layers are written out as a short text, which is matched from
/// the left against the patterns that the device can draw; each match is a pass, and a layer that matches nothing is
/// left out.
class fcShaderD3D : public FiShader {
    ZELK_CLASS(fcShaderD3D, FiShader)

public:
    using sPattern = sPassPattern;

    struct sPass {
        uint32_t first_layer = 0;
        const sPattern* p_pattern = nullptr;
    };

    /// Has the patterns tried out again, on the next rendering device.
    static void ForgetValidation() { m_validated = false; }

    void OnMessage(FcPtr<FmBase> message) override;

    void AddFlags(uint32_t flags) override { m_flags |= flags; }
    uint32_t Flags() const override { return m_flags; }
    void SetAlpha(float alpha) override { m_alpha = alpha; }
    float Alpha() const override { return m_alpha; }
    void AddLayer(std::unique_ptr<cLayer> layer) override;
    uint32_t LayerCount() const override { return static_cast<uint32_t>(m_layers.size()); }
    cLayer* Layer(uint32_t index) override { return index < m_layers.size() ? m_layers[index].get() : nullptr; }
    const cLayer* Layer(uint32_t index) const override { return const_cast<fcShaderD3D*>(this)->Layer(index); }
    bool SetPass(const FcString&) override { return false; }

    /// Sets the states that all passes of a surface share. False when the shader is invisible.
    bool BeginRender();
    /// These four follow BeginRender.
    const std::vector<sPass>& Passes() const { return m_passes; }
    uint32_t PassCount() const { return static_cast<uint32_t>(m_passes.size()); }
    uint32_t AdditivePassCount() const { return m_additive_passes; }
    /// False when the pass is to be skipped.
    bool SetUpPass(uint32_t index, FiSurface& surface);

private:
    static void SetSurfaceStates(bool depth_test, bool depth_write);
    bool SetUpPattern(const sPass& pass, FiSurface& surface, bool is_first_pass) const;
    std::string PatternText() const;
    void BuildPasses();

    // Validation.cpp
    static void ValidatePatterns();
    static void ChooseTextureOperations();
    bool ValidatePattern(const sPattern& pattern, FiSurface& surface) const;
    bool ValidatePass(const sPattern& pattern, FiSurface& surface, bool is_first_pass) const;

    static bool m_validated;
    static uint32_t m_specular_operation;

    uint32_t m_flags = 0;
    float m_alpha = 1;
    std::vector<std::unique_ptr<cLayer>> m_layers;
    bool m_passes_dirty = true;
    std::vector<sPass> m_passes;
    uint32_t m_additive_passes = 0;
    bool m_first_pass_pending = false;
};
