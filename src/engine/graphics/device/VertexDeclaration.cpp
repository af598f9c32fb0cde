/*
 * Finds where components lie in a packed vertex by adding up the sizes of those before them, so
 * the order of the list is the layout itself. Both Offset searches, Size and Transform rest on
 * that one walk. Map copies a buffer component by component from one layout to another and leaves
 * absent bases to CreateBasisVectors, which Recalculate also uses to renew a basis in place.
 */
#include "engine/graphics/device/VertexDeclaration.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Goes through a copy, since a packed buffer holds bytes and not vectors.
template <typename Change>
void ChangeVector(uint8_t* bytes, Change change) {
    FcVector vector;
    std::memcpy(&vector, bytes, sizeof vector);
    vector = change(vector);
    std::memcpy(bytes, &vector, sizeof vector);
}

}  // namespace

uint32_t FcVertexDeclaration::Size() const {
    uint32_t size = 0;
    for (const eContents kind : m_contents)
        size += SizeOf(kind);
    return size;
}

// Counts `index` down while adding up sizes. For {VC_Position, VC_Normal, VC_TexCoord2}, index 2
// passes 12 and 12 bytes and yields offset 24. On failure `component` keeps its old value.
bool FcVertexDeclaration::Offset(uint32_t index, tOffset& component) const {
    uint32_t offset = 0;
    for (const eContents kind : m_contents) {
        if (index-- == 0) {
            component = {kind, offset};
            return true;
        }
        offset += SizeOf(kind);
    }
    return false;
}

bool FcVertexDeclaration::Offset(eContents kind, uint32_t& offset, uint32_t occurrence) const {
    uint32_t seen = 0;
    uint32_t position = 0;
    for (const eContents candidate : m_contents) {
        // The order of the two tests matters: `seen` grows only on a match of the kind. Since it
        // is at least 1 when compared, an occurrence of 0 finds nothing.
        if (candidate == kind && ++seen == occurrence) {
            offset = position;
            return true;
        }
        position += SizeOf(candidate);
    }
    return false;
}

uint32_t FcVertexDeclaration::Transform(const FcMatrix4x4& transform, const void* source, void* destination) const {
    const uint32_t size = Size();
    // memmove lets source and destination overlap or be the same vertex. The vectors are then
    // changed in the destination, so the source is not read again.
    std::memmove(destination, source, size);
    auto* component = static_cast<uint8_t*>(destination);
    for (const eContents kind : m_contents) {
        if (kind == VC_Position)
            ChangeVector(component, [&](const FcVector& position) { return position * transform; });
        else if (kind == VC_Normal)
            ChangeVector(component, [&](const FcVector& normal) { return transform.TransformVector(normal); });
        component += SizeOf(kind);
    }
    return size;
}

void FcVertexDeclaration::Map(const FcVertexDeclaration& from, const FcArray<uint8_t>& from_data,
                              const FcArray<uint16_t>& indices, const FcVertexDeclaration& to,
                              FcArray<uint8_t>& to_data) {
    const uint32_t from_stride = from.Size();
    const uint32_t to_stride = to.Size();
    // Whole vertices only: with a stride of 24, a buffer of 50 bytes counts as 2. An empty source
    // layout gives 0 rather than a division by zero.
    const uint32_t count = from_stride ? from_data.Count() / from_stride : 0;
    FcArray<uint8_t> mapped;
    mapped.SetSize(count * to_stride);

    // The nth component of a kind comes from the source's nth of that kind.
    uint32_t occurrences[std::size(m_contents_size)] = {};
    std::vector<uint32_t> missing_bases;
    tOffset component;
    for (uint32_t index = 0; to.Offset(index, component); ++index) {
        const eContents kind = component.m_contents;
        // The counter advances for each component of the target, found or not. If both layouts
        // hold VC_TexCoord2 twice, the target's second set is read from the source's second.
        if (uint32_t from_offset = 0; from.Offset(kind, from_offset, ++occurrences[kind])) {
            for (size_t vertex = 0; vertex < count; ++vertex) {
                std::memcpy(mapped.Data() + vertex * to_stride + component.m_offset,
                            from_data.Data() + vertex * from_stride + from_offset, SizeOf(kind));
            }
        } else if (kind == VC_Basis) {
            missing_bases.push_back(component.m_offset);
        }
    }

    // Last, because this also normalises the normals that were copied.
    for (const uint32_t offset : missing_bases)
        CreateBasisVectors(from, from_data, indices, to, offset, mapped);
    // The result is built apart and handed over at the end, so `to_data` may be the same array as
    // `from_data`.
    to_data = std::move(mapped);
}

void FcVertexDeclaration::Recalculate(FcArray<uint8_t>& data, const FcArray<uint16_t>& indices) const {
    if (uint32_t offset = 0; Offset(VC_Basis, offset))
        CreateBasisVectors(*this, data, indices, *this, offset, data);
}
