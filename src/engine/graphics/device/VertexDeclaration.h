#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/List.h"
#include "engine/utils/maths/Matrix4x4.h"

/// The layout of one vertex in a packed buffer: its components in order, without padding. It also converts
/// buffers between layouts, working out the tangent bases that bump mapping needs on the way.
class FcVertexDeclaration {
public:
    enum eContents : uint32_t {
        VC_Position,
        VC_Normal,
        VC_Diffuse,    ///< A packed 32-bit colour.
        VC_TexCoord1,  ///< One set of texture coordinates, of one to four floats.
        VC_TexCoord2,
        VC_TexCoord3,
        VC_TexCoord4,
        VC_Vector3,
        VC_Basis,  ///< Tangent, binormal and basis normal.
    };

    struct tOffset {
        eContents m_contents = VC_Position;
        uint32_t m_offset = 0;  ///< Bytes from the start of the vertex.
    };

    FcVertexDeclaration() = default;
    FcVertexDeclaration(std::initializer_list<eContents> contents) : m_contents(contents) {}

    /// In bytes.
    static uint32_t SizeOf(eContents kind) { return m_contents_size[kind]; }

    void Add(eContents kind) { m_contents.AddTail(kind); }
    bool Contains(eContents kind) const { return m_contents.Contains(kind); }
    const FcList<eContents>& Contents() const { return m_contents; }
    /// The stride, in bytes.
    uint32_t Size() const;

    /// The component at `index`; false past the end.
    bool Offset(uint32_t index, tOffset& component) const;
    /// Where a component of that kind lies, counting occurrences from 1; false when there is none.
    bool Offset(eContents kind, uint32_t& offset, uint32_t occurrence = 1) const;

    /// Copies one vertex, transforming its position and its normal (which is not renormalised). Returns Size.
    uint32_t Transform(const FcMatrix4x4& transform, const void* source, void* destination) const;

    /// Converts a buffer to another layout. Bases that the source lacks are computed from the triangle list;
    /// other missing components are zero.
    static void Map(const FcVertexDeclaration& from, const FcArray<uint8_t>& from_data,
                    const FcArray<uint16_t>& indices, const FcVertexDeclaration& to, FcArray<uint8_t>& to_data);
    /// Computes the bases of a buffer in this layout afresh, if it has any.
    void Recalculate(FcArray<uint8_t>& data, const FcArray<uint16_t>& indices) const;

    friend bool operator==(const FcVertexDeclaration& a, const FcVertexDeclaration& b) {
        return a.m_contents == b.m_contents;
    }

private:
    static constexpr uint32_t m_contents_size[] = {12, 12, 4, 4, 8, 12, 16, 12, 36};

    static bool CreateBasisVectors(const FcVertexDeclaration& from, const FcArray<uint8_t>& from_data,
                                   const FcArray<uint16_t>& indices, const FcVertexDeclaration& to,
                                   uint32_t basis_offset, FcArray<uint8_t>& to_data);

    FcList<eContents> m_contents;
};
