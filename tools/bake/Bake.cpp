/*
 * Walks the source folder and bakes each regular file in memory, with the kind of recipe chosen by
 * its extension. The result is an sBaked, which holds finished bytes by extension along with any
 * error text. FBake writes those bytes at the same relative place below the target only when the
 * text is empty, and goes on to the next file either way, so one run gathers the mistakes of all
 * files.
 */
#include "tools/bake/Bake.h"

#include <fstream>

#include "tools/bake/FontRecipe.h"
#include "tools/bake/HullRecipe.h"
#include "tools/bake/ImageRecipe.h"
#include "tools/bake/MeshRecipe.h"
#include "tools/bake/SoundRecipe.h"
#include "tools/bake/SystemRecipe.h"
#include "tools/writers/PackageAssembler.h"
#include "tools/writers/WaveWriter.h"

namespace {

using FtPath = std::filesystem::path;

struct sBaked {
    std::map<FtPath, FtBytes> files;  ///< By extension.
    std::string errors;
};

sBaked CopyText(const FtPath& source) {
    std::ifstream file(source);
    if (!file)
        return {.errors = source.string() + ": cannot be read\n"};
    FcByteWriter text;
    // std::getline drops the "\n" but keeps a "\r", so "a\r" gains only "\n" while "a" gains
    // "\r\n". A last line without a line end gains one too.
    for (std::string line; std::getline(file, line);)
        text.Text(line).Text(line.ends_with('\r') ? "\n" : "\r\n");
    return {.files = {{source.extension(), text.Bytes()}}};
}

/// A script package written as assembly text, named after its file.
sBaked AssembleScript(const FtPath& source) {
    std::ifstream file(source, std::ios::binary);
    if (!file)
        return {.errors = source.string() + ": cannot be read\n"};
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string name = source.stem().string();
    // Taking each character as unsigned char matters, since std::tolower is undefined for most
    // negative values.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string error;
    const std::optional<FcPackageWriter> package = FAssemblePackage(name, text, error);
    if (!package)
        return {.errors = source.string() + ": " + error + "\n"};
    return {.files = {{".pkg", package->Bytes()}}};
}

sBaked BakeFile(const FtPath& source, const FtPath& typefaces) {
    FcRecipe recipe(source);
    sBaked baked;
    if (source.extension() == ".image") {
        baked.files[".ztc"] = FPaintImage(recipe).Bytes();
    } else if (source.extension() == ".mesh") {
        baked.files[".qxo"] = FBuildMesh(recipe).Bytes();
    } else if (source.extension() == ".hull") {
        baked.files[".lwo"] = FBuildHull(recipe);
    } else if (source.extension() == ".system") {
        baked.files[".map"] = FBuildSystem(recipe).Bytes();
    } else if (source.extension() == ".sound") {
        baked.files[".wav"] = FWriteWave(FMakeSound(recipe));
    } else if (source.extension() == ".script") {
        return AssembleScript(source);
    } else if (source.extension() == ".font") {
        const FsRasterisedFont rasterised = FRasteriseFont(recipe, typefaces);
        baked.files = {{".zrf", rasterised.font.Bytes()}, {".ztc", rasterised.page.Bytes()}};
    } else {
        return CopyText(source);
    }
    // Read last, because steps are also failed while the result is being built.
    baked.errors = recipe.Errors();
    return baked;
}

bool Write(const FtPath& path, const FtBytes& bytes) {
    std::error_code error;
    // This error needs no check: without the folder the stream fails to open, the write does
    // nothing and good() is false.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    return file.flush().good();
}

}  // namespace

std::string FBake(const FtPath& source, const FtPath& target, const FtPath& typefaces) {
    std::string errors;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source, error)) {
        if (!entry.is_regular_file())
            continue;
        const sBaked baked = BakeFile(entry.path(), typefaces);
        errors += baked.errors;
        if (!baked.errors.empty())
            continue;

        for (const auto& [extension, bytes] : baked.files) {
            // For example, ui/hud.font gives ui/hud.zrf and ui/hud.ztc below the target.
            const FtPath path = (target / entry.path().lexically_relative(source)).replace_extension(extension);
            if (!Write(path, bytes))
                errors += path.string() + ": cannot be written\n";
        }
    }
    // Only opening the source folder sets `error`; the loop has then not run, so no gathered
    // errors are lost.
    return error ? source.string() + ": " + error.message() + "\n" : errors;
}
