// Reading the materials and the geometry of a QXO file. Its fields are big-endian like those of any IFF file, but
// the vertices and the indices are little-endian, ready for the device.

#include <bit>

#include "engine/graphics/model/Errors.h"
#include "engine/graphics/model/Model.h"
#include "engine/graphics/model/SceneCommandParser.h"
#include "engine/graphics/model/SurfaceRecord.h"
#include "engine/utils/diagnostics/Trace.h"

static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kHasGeometry = 1;

constexpr uint32_t kPositionAndNormalSize = 24;
constexpr uint32_t kTexCoordSize = 8;
/// As many as 16-bit indices can reach.
constexpr uint32_t kMaxMergedVertices = 65536;

constexpr const char* kEnvironmentFolder = "texture:/images/envmaps/";
constexpr const char* kDefaultEnvironmentMap = "texture:/images/envmaps/steelshiny";
constexpr uint32_t kEnvironmentExtensionLength = 4;

/// The file name, in lower case, of a path on the artist's machine.
FcString FileName(const FcString& path) {
    return path.Mid(path.ReverseFind('\\') + 1).ToLowerCase();
}

FcString WithoutExtension(const FcString& name) {
    const int32_t dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

/// A model's textures lie beside it.
FcString TextureFolder(const FcString& model_request) {
    const FcString path = model_request.Mid(model_request.Find(':') + 1);
    return FcString("texture:") + path.Left(path.ReverseFind('/') + 1);
}

FcString EnvironmentRequest(const FcString& path) {
    if (path.IsEmpty())
        return kDefaultEnvironmentMap;
    FcString request = FcString(kEnvironmentFolder) + FileName(path);
    request.TrimRight(kEnvironmentExtensionLength);
    return request;
}

/// The channel of a material named like "<glow channel=thrust>"; empty for any other name.
FcString GlowChannel(const FcString& material_name) {
    FcSceneCommandParser parser;
    if (!parser.Parse(material_name) || parser.Command() != "glow")
        return {};
    return parser.Properties().Get("channel").String();
}

/// Gathers a file's texture names and surface records. It takes no count or index on trust.
class cGeometryReader {
public:
    cGeometryReader(FcIFFFile& iff, bool merge_materials) : m_iff(iff), m_merge_materials(merge_materials) {}

    bool Read(const FcString& texture_folder) {
        if (!m_iff.SeekFirstChunk(FcModel::OHDRChunk) || !HasWords(3))
            return false;
        const uint32_t flags = m_iff.ReadNat32();
        const uint32_t shader_count = m_iff.ReadNat32();
        if (!ReadTextureNames(texture_folder))
            return false;

        for (uint32_t i = 0; (flags & kHasGeometry) && i < shader_count; ++i) {
            if (!ReadShader())
                return false;
        }
        return true;
    }

    const FcArray<FcString>& Textures() const { return m_textures; }
    const FcArray<sSurface>& Records() const { return m_records; }

private:
    bool HasWords(uint32_t count) const { return m_iff.ChunkRemaining() >= count * sizeof(uint32_t); }

    bool ReadTextureNames(const FcString& folder) {
        for (uint32_t count = m_iff.ReadNat32(); count > 0; --count) {
            if (m_iff.ChunkRemaining() == 0)
                return false;
            m_textures.Add(folder + WithoutExtension(FileName(m_iff.ReadString())));
        }
        return true;
    }

    bool ReadShader() {
        sSurfaceMaterial material;
        if (!m_iff.SeekNextChunk(FcModel::SHDRChunk) || !ReadMaterial(material) || !HasWords(1))
            return false;
        const uint32_t vertex_count = m_iff.ReadNat32();

        sSurface& record = RecordFor(material, vertex_count);
        const uint32_t first_vertex = record.vertex_count;
        return ReadVertices(record, vertex_count) && ReadIndices(record, first_vertex);
    }

    bool ReadMaterial(sSurfaceMaterial& material) {
        const FcString name = m_iff.ReadString();
        for (float* field : {&material.colour.r, &material.colour.g, &material.colour.b, &material.alpha})
            *field = m_iff.ReadFloat32();
        for (sSurfaceLayer* layer : {&material.base, &material.reflection, &material.glow}) {
            *layer = ReadLayer(material.stage_count);
            if (layer->texture >= m_textures.Count())
                return false;
        }
        const FcString environment_path = m_iff.ReadString();

        if (material.base.HasTexture())
            material.colour = FcColour::White();
        if (material.reflection.enabled) {
            material.environment_map = EnvironmentRequest(environment_path);
            material.environment_stage = material.stage_count;
        }
        if (material.glow.enabled)
            material.glow_channel = GlowChannel(name);
        return true;
    }

    sSurfaceLayer ReadLayer(uint32_t& stage_count) {
        sSurfaceLayer layer;
        layer.value = m_iff.ReadFloat32();
        layer.texture = m_iff.ReadNat32();
        layer.flags = m_iff.ReadNat32();
        layer.enabled = layer.value > 0 || layer.HasTexture();
        if (layer.HasTexture())
            layer.stage = static_cast<int32_t>(stage_count++);
        return layer;
    }

    sSurface& RecordFor(const sSurfaceMaterial& material, uint64_t new_vertices) {
        for (sSurface& record : m_records) {
            if (m_merge_materials && record.material == material &&
                record.vertex_count + new_vertices <= kMaxMergedVertices)
                return record;
        }
        sSurface& record = m_records.Add({});
        record.material = material;
        return record;
    }

    bool ReadVertices(sSurface& record, uint32_t count) {
        const uint64_t size = uint64_t{count} * (kPositionAndNormalSize + kTexCoordSize * record.material.stage_count);
        if (count == 0 || !SeekWholeChunk(FcModel::VERTChunk) || m_iff.ChunkSize() != size)
            return false;
        record.vertex_count += count;
        return Append(record.vertices, m_iff.ChunkSize());
    }

    /// The file's indices count from the first of the vertices that were read last.
    bool ReadIndices(sSurface& record, uint32_t first_vertex) {
        if (!SeekWholeChunk(FcModel::INDXChunk) || m_iff.ChunkSize() < sizeof(uint16_t))
            return false;
        m_iff.ReadNat16();  // Not used.

        // A triangle left unfinished would put those merged in after it out of step.
        const uint32_t triangle_count = m_iff.ChunkRemaining() / (3 * sizeof(uint16_t));
        const uint32_t first_index = record.indices.Count();
        if (!Append(record.indices, 3 * triangle_count))
            return false;

        for (uint16_t& index : std::span(record.indices).subspan(first_index)) {
            if (first_vertex + index >= record.vertex_count)
                return false;
            index = static_cast<uint16_t>(first_vertex + index);
        }
        return true;
    }

    bool SeekWholeChunk(uint32_t id) { return m_iff.SeekNextChunk(id) && m_iff.ChunkRemaining() == m_iff.ChunkSize(); }

    template <typename T>
    bool Append(FcArray<T>& array, uint32_t count) {
        const uint32_t held = array.Count();
        array.SetSize(held + count);
        return count == 0 || m_iff.Read(array.Data() + held, count * sizeof(T));
    }

    FcIFFFile& m_iff;
    bool m_merge_materials = false;
    FcArray<FcString> m_textures{FcString()};
    FcArray<sSurface> m_records;
};

bool RejectFile() {
    return FDebugFail(ModelError::kBadFile);
}

}  // namespace

bool FcModel::LoadQXO(FiFile* stream) {
    FcIFFFile iff(stream);
    if (!iff.Open())
        return false;
    if (iff.Format() != QXOFile && iff.Format() != QXO2File)
        return RejectFile();

    // A morph target addresses the vertices of one material as the file has them, so those must not be merged.
    const bool morphs = iff.Format() == QXO2File && iff.SeekFirstChunk(DELTChunk);
    if (!ReadQXOGeometry(iff, m_optimise_on_load && !morphs))
        return RejectFile();
    if (morphs)
        ReadQXOMorph(iff);  // The model is still of use if this fails.
    return true;
}

bool FcModel::ReadQXOGeometry(FcIFFFile& iff, bool merge_materials) {
    cGeometryReader reader(iff, merge_materials);
    if (!reader.Read(TextureFolder(Name())))
        return false;
    for (const sSurface& record : reader.Records())
        CreateRenderSurface(record, reader.Textures());
    return true;
}
