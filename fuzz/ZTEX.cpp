#include <cstdlib>

#include "engine/utils/streams/MemoryFile.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/textures/TextureImageD3D.h"
#include "tests/plugins/vidcore7/FakeDisplay.h"
#include "tests/support/Resources.h"

// The input is loaded as each kind of texture, and also lies on disk as its own companion and alpha file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScratchFolder folder;
    const ScopedResources resources;
    FakeDisplay display;
    fcGraphicsDeviceD3D device;
    fcGraphicsDeviceD3D::m_settings.texture_size = static_cast<int32_t>(size % 3);
    if (!device.BindToWindow(&display) || !device.SetDriver(device.Drivers().Head()) || !device.SetWindowed() ||
        !device.Initialise())
        std::abort();

    // Anything else would be read as a bitmap.
    const std::string contents = "ZTEX" + std::string(data + std::min<size_t>(size, 4), data + size);
    WriteFile("x.ztu", contents);

    for (const auto type : {FcRenderTypes::TT_Colour, FcRenderTypes::TT_ColourAlpha}) {
        for (const bool mipmaps : {false, true}) {
            FcMemoryFile file;
            file.Open(contents.data(), FiFile::kRead, static_cast<uint32_t>(contents.size()));
            g_texture_load_parameters = {"texture:/x", "texture:/X", type, FcRenderTypes::TQ_Normal, mipmaps};
            fcTextureImageD3D image;
            const bool loaded = image.Load(&file);
            if (loaded != (image.Surface() != nullptr) || loaded != (image.Width() > 0))
                std::abort();
        }
    }
    return 0;
}
