#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/object/Object.h"

class FcBounds;
class FcVertexDeclaration;
class FiShader;

/// A triangle mesh on the device, with its morph targets and the shader it is drawn with.
class FiSurface : public FcObject {
    ZELK_CLASS(FiSurface, FcObject)

public:
    /// Walks a surface's vertices in buffer order. A new iterator is done until First is called.
    class iVertexIterator {
    public:
        virtual ~iVertexIterator() = default;

        virtual void First() = 0;
        virtual void Next() = 0;
        virtual bool IsDone() const = 0;

        /// These point into the surface's own storage.
        virtual FcVector* Position() = 0;
        virtual FcVector* Normal() = 0;
    };

    /// An empty surface of the current device; null when there is no device.
    static std::unique_ptr<FiSurface> Create();

    /// While it is set, every surface is drawn with this shader in place of its own. The caller keeps it alive.
    static FiShader* GlobalShader() { return m_p_global_shader; }
    static void SetGlobalShader(FiShader* shader) { m_p_global_shader = shader; }

    /// Copies the vertices and the triangle list, replacing earlier geometry and morph targets.
    virtual void SetGeometry(uint32_t vertex_count, const void* vertices, const FcVertexDeclaration& declaration,
                             uint32_t index_count, const uint16_t* indices) = 0;
    /// A device is free to ignore these two.
    virtual void TransformBaseGeometry(const FcArray<FcMatrix4x4>& transforms) = 0;
    virtual void SetVertexDeclaration(const FcVertexDeclaration& declaration) = 0;

    /// Copies one position and one normal for each vertex, and returns the index of the new target.
    virtual uint32_t AddMorphTarget(const FcVector* positions, const FcVector* normals) = 0;
    /// An index beyond the surface's targets is ignored.
    virtual void SetMorphWeight(uint32_t target, float weight) = 0;

    /// The distance of the farthest vertex from the origin.
    virtual float Radius() = 0;
    virtual FcBounds Bounds() = 0;
    /// The normalised sum of the vertex normals; (0, 0, 1) when they cancel out.
    virtual FcVector AverageNormal() = 0;
    virtual uint32_t VertexCount() const = 0;
    virtual std::unique_ptr<iVertexIterator> CreateVertexIterator() = 0;

    /// Takes the shader over and returns it; null when the device cannot use it.
    virtual FiShader* SetShader(std::unique_ptr<FiShader> shader) = 0;
    virtual FiShader* Shader() const = 0;

    virtual bool Reserved17(uint32_t argument) = 0;

    static FiShader* m_p_global_shader;
};
