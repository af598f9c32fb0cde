/*
 * Builds a texture surface from a ZTEX file, either by copying its DXT1 blocks straight into the
 * surface or by converting its RGB pixels. LoadZTEX chooses between the two by the format that the
 * device wants, and turns to an uncompressed companion file if only the DXT1 chunk is there. Both
 * uploads seek to the first level kept and then let FBuildTexture ask for one level after another,
 * which matches the order in the file. Alpha comes from a second file read in step with the first,
 * or else from the colour's red.
 */
#include <optional>
#include <string_view>
#include <vector>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/native/System.h"
#include "plugins/vidcore7/textures/TextureImageD3D.h"
#include "plugins/vidcore7/textures/TextureSurface.h"
#include "plugins/vidcore7/textures/ZTEXReader.h"

namespace {

using eKind = fcZTEXReader::eKind;

constexpr std::string_view kTextureType = "texture";
constexpr const char* kCompanionType = "ztu";
constexpr size_t kUsualLevelBytes = 256 * 256 * sPixelSource::kBytesPerPixel;

/// The uncompressed file that goes with a texture request, or null.
std::unique_ptr<FiFile> FindCompanion(const FcString& request) {
    // The request must begin with the type's name, whose seven characters are replaced:
    // "texture:/default" becomes "ztu:/default".
    return FcResourceManager::Instance().FindFile(kCompanionType + request.Mid(kTextureType.size()));
}

/// Null when the texture takes its alpha from its own red.
std::unique_ptr<FiFile> FindAlphaFile(const sTextureLoadParameters& parameters, const FiFile& colour_file) {
    if (parameters.type != FcRenderTypes::TT_ColourAlpha)
        return nullptr;
    static FcStatisticTimer timer("Alpha channel search", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    if (parameters.alpha_request.IsEmpty() || parameters.alpha_request == parameters.request)
        return nullptr;
    std::unique_ptr<FiFile> file = FindCompanion(parameters.alpha_request);
    // UploadRGB reads this file by the colour file's directory, so the two need the same layout.
    // Equal file size is the test for that, and a file of another size is ignored.
    return file && file->Size() == colour_file.Size() ? std::move(file) : nullptr;
}

/// Reads into the front of an array that is kept from load to load. Empty on failure.
std::span<const uint8_t> ReadPixels(fcZTEXReader& reader, std::vector<uint8_t>& array) {
    // The array grows and is not shrunk, so it may be longer than the level. ReadLevel accepts
    // only a block of the exact size, hence the span over its front.
    if (array.size() < reader.LevelBytes())
        array.resize(reader.LevelBytes());
    const auto pixels = std::span(array).first(reader.LevelBytes());
    return reader.ReadLevel(pixels) ? pixels : std::span<uint8_t>();
}

SurfacePtr UploadDXT1(fcZTEXReader& reader, const sTextureLevels& levels) {
    static FcStatisticTimer timer("ZTEX DXT1 upload", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    if (!reader.SeekLevel(eKind::DXT1, levels.dropped))
        return nullptr;

    // The number of the level is not needed, as the reader moves on by itself with each read.
    const auto fill = [&](IDirectDrawSurface7& level, uint32_t) {
        LockedPixels locked;
        if (Failed(level.Lock(DDLOCK_WAIT | DDLOCK_WRITEONLY, locked)))
            return false;
        // The locked block must be just as large as the level in the file, or ReadLevel refuses
        // it: 64 by 64 pixels take 2048 bytes.
        const bool read = reader.ReadLevel(locked.bytes);
        // Unlock comes first in the condition, so that a failed read does not leave the level
        // locked.
        return !Failed(level.Unlock()) && read;
    };
    return FBuildTexture(reader.Width(), reader.Height(), levels, fcGraphicsDeviceD3D::TF_DXT1, fill);
}

SurfacePtr UploadRGB(fcZTEXReader& reader, FiFile* alpha_file, const sTextureLevels& levels, eTextureFormat format) {
    static FcStatisticTimer timer("ZTEX RGB upload", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    std::optional<fcZTEXReader> alpha_reader;
    if (alpha_file)
        alpha_reader = reader.Twin(*alpha_file);
    if (!reader.SeekLevel(eKind::RGB, levels.dropped) ||
        (alpha_reader && !alpha_reader->SeekLevel(eKind::RGB, levels.dropped)))
        return nullptr;

    const auto fill = [&](IDirectDrawSurface7& level, uint32_t image_level) {
        // Shared by all loads, so the pixels are good only until the next level is read, and two
        // fills must not overlap.
        static std::vector<uint8_t> colour_array(kUsualLevelBytes);
        static std::vector<uint8_t> alpha_array(kUsualLevelBytes);
        const auto colour = ReadPixels(reader, colour_array);
        const auto alpha = alpha_reader ? ReadPixels(*alpha_reader, alpha_array) : colour;
        // The file already holds the reduced levels, so the shift is 0 and the width is that of
        // the level: 256 >> 2 = 64 for level 2.
        return !colour.empty() && !alpha.empty() &&
               ConvertPixels(format, level, 0, {reader.Width() >> image_level, colour, alpha});
    };
    return FBuildTexture(reader.Width(), reader.Height(), levels, format, fill);
}

}  // namespace

fcTextureImageD3D::sContent fcTextureImageD3D::LoadZTEX(FiFile& file, const sTextureLoadParameters& parameters,
                                                        bool is_companion) {
    FnSystem::ProgressTick();
    fcZTEXReader reader(file);
    if (!g_p_direct_draw || !reader.Open())
        return {};

    const sTextureLevels levels = ChooseTextureLevels(reader.Width(), reader.Height(), parameters);
    const eTextureFormat format = g_p_gd->TextureFormat(parameters.type, parameters.quality);
    const eKind wanted = format == fcGraphicsDeviceD3D::TF_DXT1 ? eKind::DXT1 : eKind::RGB;
    if (!reader.HasChunk(wanted)) {
        // The flag ends the search after one step, so a companion that lacks the wanted chunk as
        // well cannot lead to itself again. A file with RGB alone gives nothing when DXT1 is
        // wanted.
        if (is_companion || !reader.HasChunk(eKind::DXT1))
            return {};
        const std::unique_ptr<FiFile> companion = FindCompanion(parameters.request);
        return companion ? LoadZTEX(*companion, parameters, true) : sContent{};
    }

    // The alpha file is a temporary that lives until the end of this statement, and so through the
    // whole upload.
    SurfacePtr surface = wanted == eKind::DXT1
                             ? UploadDXT1(reader, levels)
                             : UploadRGB(reader, FindAlphaFile(parameters, file).get(), levels, format);
    // The size is given even if the upload failed, but SetContent discards it when there is no
    // surface.
    return {std::move(surface), reader.Width(), reader.Height()};
}
