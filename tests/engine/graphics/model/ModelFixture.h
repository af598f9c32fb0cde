#pragma once

#include "engine/graphics/model/Model.h"
#include "engine/utils/streams/MemoryFile.h"
#include "tests/support/Graphics.h"
#include "tools/writers/ModelWriter.h"

/// Loads one model from memory as "model:/ships/hull", and puts the class's settings back afterwards.
class ModelFixture : public GraphicsTest {
protected:
    ModelFixture() { m_model.SetName("model:/ships/hull"); }
    ~ModelFixture() override {
        FcModel::m_optimise_on_load = true;
        FcModel::m_shader_quality = 2;
        FcModel::SetGlobalTextureQuality(FcRenderTypes::TQ_Normal);
        FcModel::SetLoadBumpMap(false);
    }

    bool Load(const FtBytes& bytes) {
        FcMemoryFile file;
        file.Open(bytes.data(), FiFile::kRead, static_cast<uint32_t>(bytes.size()));
        return m_model.Load(&file);
    }

    /// One triangle for each material; the first corner of the nth lies at x = n.
    static FcModelWriter Triangles(const std::vector<FcModelWriter::sMaterial>& materials) {
        FcModelWriter model;
        float x = 0;
        for (const auto& material : materials)
            model.AddPart(material).AddPolygon({{x++, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 0}, {1, 0}, {0, 1}});
        return model;
    }

    uint32_t SurfaceCount() const { return m_model.Surfaces().Count(); }
    RecordedSurface& Surface(uint32_t index = 0) const { return *FCast<RecordedSurface>(m_model.Surfaces()[index]); }
    const FiShader::cLayer& Layer(uint32_t index) const { return *Surface().Shader()->Layer(index); }

    FcModel m_model;
};
