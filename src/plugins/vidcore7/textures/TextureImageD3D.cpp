/*
 * Loads a texture image from a ZTEX file or a bitmap, and keeps its surface in step with the life
 * of the rendering device. Load takes its parameters from a global, lets LoadZTEX or LoadBitmap
 * build the content, and passes that to SetContent, which also derives the texel offset and the
 * byte count. Device messages release the surface and later run the same load again through
 * Reload. The byte count of each image is added to a shared statistic once and taken off again by
 * ReleaseSurface.
 */
#include "plugins/vidcore7/textures/TextureImageD3D.h"

#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/media/Bitmap.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "plugins/vidcore7/device/Messages.h"
#include "plugins/vidcore7/device/Statistics.h"
#include "plugins/vidcore7/textures/TextureSurface.h"
#include "plugins/vidcore7/textures/ZTEXReader.h"

namespace {

/// Whether the parameters name a bitmap for the alpha channel that loads and is as large as the colour one.
bool LoadAlphaBitmap(const sTextureLoadParameters& parameters, const FcBitmap& colour, FcBitmap& alpha) {
    if (parameters.type != FcRenderTypes::TT_ColourAlpha || parameters.alpha_request.IsEmpty())
        return false;
    const std::unique_ptr<FiFile> file = FcResourceManager::Instance().FindFile(parameters.alpha_request);
    // ConvertPixels uses one offset for both images, so an alpha bitmap of another size would give
    // wrong pixels or be read past its end.
    return file && alpha.Load(file.get()) && alpha.Width() == colour.Width() && alpha.Height() == colour.Height();
}

}  // namespace

ZELK_REGISTER(fcTextureImageD3D);
ZELK_RESOURCE_TYPE(fcTextureImageD3D, "texture", "ztc;iff;lbm");

fcTextureImageD3D::~fcTextureImageD3D() {
    ReleaseSurface();
}

void fcTextureImageD3D::OnMessage(FcPtr<FmBase> message) {
    // The surfaces go while their device still exists, the shared scratch ones included. An image
    // without a name has no file to be found by, so it is not loaded again.
    if (FCast<fmAboutToDestroyDevice>(message)) {
        ReleaseSurface();
        FReleaseScratchSurfaces();
    } else if (FCast<fmJustCreatedDevice>(message) && !Name().IsEmpty()) {
        Reload();
    }
}

void fcTextureImageD3D::Reload() {
    // Load reads the global and not the members, so the image's own parameters have to be put
    // there first.
    g_texture_load_parameters = m_parameters;
    g_texture_load_parameters.request = Name();
    Load(FcResourceManager::Instance().FindFileOrDefault(Name()).get());
}

bool fcTextureImageD3D::Load(FiFile* file) {
    static FcStatisticTimer timer("Overall texture load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    // Reading may run whole frames, which load other textures and may purge those that nobody holds.
    const sTextureLoadParameters parameters = g_texture_load_parameters;
    const FcPtr<fcTextureImageD3D> hold(this);
    // Kept even when there is no file, so that TextureType and HasMipMaps answer by this request.
    m_parameters = parameters;
    if (!file)
        return true;

    ReleaseSurface();
    // HasTag puts the file back at its start, where both loaders expect it.
    SetContent(fcZTEXReader::HasTag(*file) ? LoadZTEX(*file, parameters) : LoadBitmap(*file, parameters));
    return TextureSurface() != nullptr;
}

fcTextureImageD3D::sContent fcTextureImageD3D::LoadBitmap(FiFile& file, const sTextureLoadParameters& parameters) {
    FcBitmap colour;
    if (!colour.Load(&file))
        colour.Default();
    FcBitmap alpha;
    // The source only refers to the pixels, so both bitmaps must live until FBuildTexture is done.
    // Without a fitting alpha bitmap the colour's own red serves as alpha.
    const sPixelSource source{colour.Width(), colour.Bytes(),
                              LoadAlphaBitmap(parameters, colour, alpha) ? alpha.Bytes() : colour.Bytes()};
    if (!g_p_direct_draw)
        return {};

    const sTextureLevels levels = ChooseTextureLevels(colour.Width(), colour.Height(), parameters);
    const eTextureFormat format = g_p_gd->TextureFormat(parameters.type, parameters.quality);
    const auto fill = [&](IDirectDrawSurface7& level, uint32_t shift) {
        return ConvertPixels(format, level, shift, source);
    };
    // With one level dropped, a bitmap of 512 by 256 reports 256 by 128.
    return {FBuildTexture(colour.Width(), colour.Height(), levels, format, fill), colour.Width() >> levels.dropped,
            colour.Height() >> levels.dropped};
}

void fcTextureImageD3D::SetContent(sContent content) {
    // A frame that ran during the load may have bound the image while it was empty.
    ReleaseSurface();
    m_content = {};
    m_texel_offset = {};
    if (!content.surface)
        return;

    m_content = std::move(content);
    // Width and Height read m_content, so this must follow the move. An offset of half a texel on
    // a width of 256 becomes about 0.00195.
    m_texel_offset = {g_p_gd->TexelOffset().x / static_cast<float>(Width()),
                      g_p_gd->TexelOffset().y / static_cast<float>(Height())};
    m_byte_size = TextureSurfaceBytes(*m_content.surface);
    g_statistics.texture_bytes.IncrementValue(static_cast<int32_t>(m_byte_size));
}

void fcTextureImageD3D::ReleaseSurface() {
    // The device lets go of the image before its surface is released. There may be no device
    // object left by then.
    if (g_p_gd)
        g_p_gd->UnbindTexture(this);
    m_content.surface.reset();
    // The exchange leaves 0 behind, so a repeated release takes nothing more off the statistic.
    g_statistics.texture_bytes.DecrementValue(static_cast<int32_t>(std::exchange(m_byte_size, 0)));
}
