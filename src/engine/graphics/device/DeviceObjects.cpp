// The little that the engine itself supplies for the objects that a device implements.

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/device/Primitive.h"
#include "engine/graphics/device/Shader.h"
#include "engine/graphics/device/Surface.h"
#include "engine/graphics/device/TextureImage.h"

ZELK_REGISTER_ABSTRACT(FiPrimitive);
ZELK_REGISTER_ABSTRACT(FiShader);
ZELK_REGISTER_ABSTRACT(FiSurface);
ZELK_REGISTER_ABSTRACT(FiTextureImage);

bool FiShader::m_global_z_test = true;
FiShader* FiSurface::m_p_global_shader = nullptr;

// Asks whichever device exists at the time of the call. The result is null when there is none, so
// callers must check it.
std::unique_ptr<FiShader> FiShader::Create() {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    return device ? device->CreateShader() : nullptr;
}

std::unique_ptr<FiSurface> FiSurface::Create() {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    return device ? device->CreateSurface() : nullptr;
}

// The delegated constructor sets the addresses and the filter first, so without a device the
// texture is still complete, and draws untextured. The type, quality and mipmap choices serve only
// the load and are not kept.
FcRenderTypes::sTexture::sTexture(const FcString& request, const FcString& alpha_request, eTextureAddress u,
                                  eTextureAddress v, eTextureType type, eTextureFilter filter, eTextureQuality quality,
                                  bool mipmaps)
    : sTexture(nullptr, u, v, filter) {
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        SetImage(device->LoadTexture(request, alpha_request, type, quality, mipmaps));
}
