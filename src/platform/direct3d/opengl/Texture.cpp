/*
 * Represents a texture as a chain of surfaces, one a level, that share one OpenGL texture through
 * cStorage. Create() checks the description and the constructor builds the chain downwards. The
 * caller fills m_bytes between Lock() and Unlock(); then Unlock() uploads them, or, in system
 * memory, leaves them for a later Blt() into another texture. Both ways end in UploadFrom().
 */
#include "platform/direct3d/opengl/Texture.h"

#include <algorithm>
#include <bit>

#include "platform/direct3d/opengl/Texels.h"

// Owned jointly by the levels, so the OpenGL texture lasts until the last of them is gone.
class fcTextureGL::cStorage {
public:
    cStorage(ContextPtr context, uint32_t levels) : m_p_context(std::move(context)) {
        glGenTextures(1, &m_name);
        // The chain may stop short of 1 x 1, and OpenGL samples black from one that it thinks incomplete.
        if (Bind())
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    }

    ~cStorage() {
        if (m_p_context->Interrupt())
            glDeleteTextures(1, &m_name);
    }

    GLuint Name() const { return m_name; }

    // Interrupts the context before it changes the binding. On false nothing was bound, and the
    // caller must not upload.
    bool Bind() {
        if (!m_p_context->Interrupt())
            return false;
        glBindTexture(GL_TEXTURE_2D, m_name);
        return true;
    }

private:
    ContextPtr m_p_context;
    GLuint m_name = 0;
};

HRESULT fcTextureGL::Create(const ContextPtr& context, const DDSURFACEDESC2& description, SurfacePtr& surface) {
    if (std::ranges::find(kTextureFormats, description.format) == std::end(kTextureFormats))
        return DDERR_INVALIDPIXELFORMAT;
    const uint32_t levels = std::max(description.mip_map_count, 1u);
    // Limits the chain so that halving never brings a side to 0. For 64 x 16 the smaller side has
    // a bit width of 5, for 16, 8, 4, 2 and 1. A side of 0 allows no level and is refused, which
    // also keeps the constructor from dividing by a height of 0.
    if (levels > static_cast<uint32_t>(std::bit_width(std::min(description.width, description.height))))
        return DDERR_INVALIDPARAMS;

    // A null storage marks system memory from here on.
    auto storage = description.caps & DDSCAPS_SYSTEMMEMORY ? nullptr : std::make_shared<cStorage>(context, levels);
    surface = std::make_shared<fcTextureGL>(std::move(storage), description, 0);
    return DD_OK;
}

fcTextureGL::fcTextureGL(std::shared_ptr<cStorage> storage, const DDSURFACEDESC2& description, GLint level)
    : m_p_storage(std::move(storage)), m_description(description), m_level(level) {
    const auto size = static_cast<uint32_t>(FTexelBytes(description.format, description.width, description.height));
    // Compressed levels report their whole size, others the bytes of a row, which divide evenly
    // because rows are not padded.
    if (description.format.flags & DDPF_FOURCC)
        m_description.linear_size = size;
    else
        m_description.pitch = size / description.height;

    // The count covers this level and those below: 32 x 32 with 3 makes 16 x 16 with 2, then 8 x 8
    // with 1, where it ends.
    if (description.mip_map_count > 1) {
        DDSURFACEDESC2 next = description;
        next.width /= 2;
        next.height /= 2;
        --next.mip_map_count;
        m_p_next_level = std::make_shared<fcTextureGL>(m_p_storage, next, level + 1);
    }
}

GLuint fcTextureGL::Name() const {
    return m_p_storage ? m_p_storage->Name() : 0;
}

HRESULT fcTextureGL::GetAttachedSurface(uint32_t caps, SurfacePtr& surface) {
    if (!m_p_next_level || !(caps & DDSCAPS_MIPMAP))
        return DDERR_NOTFOUND;
    // Gives only the next level; a caller reaches deeper ones by asking each level in turn.
    surface = m_p_next_level;
    return DD_OK;
}

void fcTextureGL::EnumAttachedSurfaces(const AttachedCallback& callback) {
    if (m_p_next_level)
        callback(*m_p_next_level);
}

HRESULT fcTextureGL::Lock(uint32_t, LockedPixels& pixels) {
    // In system memory the earlier contents are still there. An uploaded level has given its bytes
    // up, so it starts from zeros and must be written in full.
    m_bytes.resize(FTexelBytes(m_description.format, m_description.width, m_description.height));
    pixels = {m_bytes, m_description.pitch};
    return DD_OK;
}

HRESULT fcTextureGL::Unlock() {
    if (!m_p_storage)
        return DD_OK;
    const HRESULT result = UploadFrom(*this);
    // Assigning an empty vector releases the memory, which clear() would keep.
    m_bytes = std::vector<uint8_t>();
    return result;
}

// Nothing reads a texture back, so a copy into a DXT1 level need not be compressed on the way.
HRESULT fcTextureGL::Blt(const ScreenRect* area, IDirectDrawSurface7& source, uint32_t) {
    const auto* texture = dynamic_cast<fcTextureGL*>(&source);
    if (area || !texture || !m_p_storage)
        return DDERR_UNSUPPORTED;
    return UploadFrom(*texture);
}

HRESULT fcTextureGL::UploadFrom(const fcTextureGL& source) {
    const DDSURFACEDESC2& from = source.m_description;
    // Formats may differ, as both are decoded to the same texels, but sizes must match. Empty
    // bytes mean that the source was never locked or has already been uploaded.
    if (source.m_bytes.empty() || from.width != m_description.width || from.height != m_description.height)
        return DDERR_INVALIDPARAMS;
    if (!m_p_storage->Bind())
        return DDERR_GENERIC;

    const std::vector<uint32_t> texels = FDecodeTexels(from.format, from.width, from.height, source.m_bytes);
    // Texels of 4 bytes fit OpenGL's default row alignment at any width.
    glTexImage2D(GL_TEXTURE_2D, m_level, GL_RGBA8, static_cast<GLsizei>(from.width), static_cast<GLsizei>(from.height),
                 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    return DD_OK;
}
