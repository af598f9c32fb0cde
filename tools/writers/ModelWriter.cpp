/*
 * Collects parts and morph channels, then writes them as one form. Bytes gathers the texture names
 * first, because the header lists them and the materials refer to them by number. Each part's
 * material and geometry follow in the order added, then the morph targets in an order of their
 * own, and last the keys. Vertex and index data are little-endian and everything else is
 * big-endian, so each function that switches the order must switch it back.
 */
#include "tools/writers/ModelWriter.h"

#include <algorithm>

namespace {

using sLayer = FcModelWriter::sLayer;
using sPart = FcModelWriter::sPart;
using sVertex = FcModelWriter::sVertex;

// The order matches the indices of sVertex::uv. The pointers lead into the part and last only as
// long as it stays in place.
std::array<const sLayer*, 3> LayersOf(const sPart& part) {
    return {&part.material.base, &part.material.reflection, &part.material.glow};
}

// Shared by base vertices and morph targets, so both have the same 24-byte layout. The caller sets
// the byte order.
void WritePositionAndNormal(FcByteWriter& out, const sVertex& vertex) {
    for (const FcVector& vector : {vertex.position, vertex.normal})
        out.Float(vector.x).Float(vector.y).Float(vector.z);
}

void WriteMaterial(FcByteWriter& out, const sPart& part, const std::vector<std::string>& textures) {
    const FcModelWriter::sMaterial& material = part.material;
    out.BeginChunk("SHDR").CString(material.name);
    out.Float(material.colour.r).Float(material.colour.g).Float(material.colour.b).Float(material.alpha);
    for (const sLayer* layer : LayersOf(part)) {
        // Numbers start at 1, since 0 stands for no texture. The list must be the one written to
        // the header.
        const auto number = std::ranges::find(textures, layer->texture) - textures.begin() + 1;
        out.Float(layer->value).U32(layer->texture.empty() ? 0 : number).U32(layer->flags);
    }
    out.CString(material.environment_map).U32(part.vertices.size()).U32(0).EndChunk();
}

void WriteGeometry(FcByteWriter& out, const sPart& part) {
    const auto layers = LayersOf(part);
    out.BeginChunk("VERT").Order(std::endian::little);
    for (const sVertex& vertex : part.vertices) {
        WritePositionAndNormal(out, vertex);
        for (size_t layer = 0; layer < layers.size(); ++layer) {
            // The vertex size depends on the material: 24 bytes and 8 more for each textured
            // layer, so base and glow together make 40.
            if (!layers[layer]->texture.empty())
                out.Float(vertex.uv[layer].x).Float(vertex.uv[layer].y);
        }
    }
    out.EndChunk().BeginChunk("INDX").U16(0);
    for (const uint16_t index : part.indices)
        out.U16(index);
    out.EndChunk().Order(std::endian::big);
}

}  // namespace

sPart& FcModelWriter::sPart::AddPolygon(const std::vector<FcVector>& points, const std::vector<FtUV>& uvs) {
    const size_t first = vertices.size();
    // One normal serves the whole polygon, taken from its first three points. There must be at
    // least three, and they must not lie on a line.
    const FcVector normal = FCrossProduct(points[1] - points[0], points[2] - points[0]).Normalised();
    for (size_t i = 0; i < points.size(); ++i) {
        const FtUV uv = uvs.empty() ? FtUV() : uvs[i];
        vertices.push_back({points[i], normal, {uv, uv, uv}});
    }
    // Splits the polygon into a fan about its first point: four points give triangles 0, 1, 2 and
    // 0, 2, 3, shifted by the vertices already there. Indices have 16 bits, so a part can address
    // 65536 vertices at most.
    for (size_t last = first + 2; last < vertices.size(); ++last) {
        for (const size_t index : {first, last - 1, last})
            indices.push_back(static_cast<uint16_t>(index));
    }
    return *this;
}

sPart& FcModelWriter::sPart::AddBox(const FcVector& min, const FcVector& max) {
    // The bits of a corner's number choose the greater x, y and z.
    constexpr int kFaces[6][4] = {{2, 3, 1, 0}, {7, 6, 4, 5}, {6, 2, 0, 4}, {3, 7, 5, 1}, {6, 7, 3, 2}, {0, 1, 5, 4}};
    // Faces share no vertices, as each needs its own normal and texture corners. A box therefore
    // adds 24 vertices and 36 indices.
    for (const auto& face : kFaces) {
        std::vector<FcVector> points;
        for (const int corner : face)
            points.emplace_back((corner & 1 ? max : min).x, (corner & 2 ? max : min).y, (corner & 4 ? max : min).z);
        AddPolygon(points, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    }
    return *this;
}

sPart& FcModelWriter::AddPart(const sMaterial& material) {
    m_parts.push_back({.material = material});
    return m_parts.back();
}

void FcModelWriter::AddMorphChannel(const std::string& name, const std::vector<sMorphKey>& keys) {
    m_morph_channels.push_back({name, keys});
}

FtBytes FcModelWriter::Bytes() const {
    size_t target_count = 0;
    // The part with the most targets sets the count for all, and any target at all selects the
    // QXO2 form. Morph channels have no say in that.
    for (const sPart& part : m_parts)
        target_count = std::max(target_count, part.morph_targets.size());
    const std::vector<std::string> textures = TextureNames();

    FcByteWriter out;
    out.BeginForm(target_count > 0 ? "QXO2" : "QXO ");
    out.BeginChunk("OHDR").U32(!m_parts.empty()).U32(m_parts.size()).U32(textures.size());
    for (const std::string& name : textures)
        out.CString(name);
    out.EndChunk();

    for (const sPart& part : m_parts) {
        WriteMaterial(out, part, textures);
        WriteGeometry(out, part);
    }
    WriteMorphTargets(out, target_count);
    WriteMorphKeys(out);
    return out.EndChunk().Bytes();
}

std::vector<std::string> FcModelWriter::TextureNames() const {
    std::vector<std::string> names;
    for (const sPart& part : m_parts) {
        for (const sLayer* layer : LayersOf(part)) {
            // Each name is listed once, at its first use, so parts with the same texture share a
            // number.
            if (!layer->texture.empty() && std::ranges::count(names, layer->texture) == 0)
                names.push_back(layer->texture);
        }
    }
    return names;
}

void FcModelWriter::WriteMorphTargets(FcByteWriter& out, size_t target_count) const {
    // The engine deals targets out against its drawing order: translucent parts from the last, then the opaque ones.
    std::vector<const sPart*> parts;
    for (const sPart& part : m_parts)
        parts.insert(part.material.alpha < 1 ? parts.begin() : parts.end(), &part);

    // Every target writes a chunk for every part, so a chunk's position alone tells which target
    // and part it belongs to.
    for (size_t target = 0; target < target_count; ++target) {
        for (const sPart* part : parts) {
            out.BeginChunk("DELT").U32(0).U32(0).Order(std::endian::little);
            for (const sVertex& vertex :
                 target < part->morph_targets.size() ? part->morph_targets[target] : part->vertices)
                WritePositionAndNormal(out, vertex);
            out.EndChunk().Order(std::endian::big);
        }
    }
}

void FcModelWriter::WriteMorphKeys(FcByteWriter& out) const {
    if (m_morph_channels.empty())
        return;

    // All channels must have equally many keys. Repeating the last one changes nothing.
    size_t key_count = 0;
    for (const sMorphChannel& channel : m_morph_channels)
        key_count = std::max(key_count, channel.keys.size());

    out.BeginChunk("FRAM").U32(key_count).U32(m_morph_channels.size());
    for (size_t index = 0; index < m_morph_channels.size(); ++index) {
        const sMorphChannel& channel = m_morph_channels[index];
        for (size_t i = 0; i < key_count; ++i) {
            // A channel that has run out of keys repeats its last one, frame included. Channels
            // with 3 and 1 keys thus write 6 records. An empty channel would make the subtraction
            // wrap, hence the need for a key.
            const sMorphKey& key = channel.keys[std::min(i, channel.keys.size() - 1)];
            out.U32(index).CString(channel.name).U32(key.frame).U8(key.spline);
            out.Float(key.tension).Float(key.continuity).Float(key.bias).Float(key.value);
        }
    }
    out.EndChunk();
}
