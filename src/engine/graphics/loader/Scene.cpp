/*
 * Loads a scene file into a tree of elements and finds elements in it by name. The whole file is
 * read into memory, and FcSceneReader turns the text into the roots and the times. The scene is
 * emptied first, so a failed load leaves nothing of the last one.
 */
#include "engine/graphics/loader/Scene.h"

#include <string>

#include "engine/graphics/loader/SceneReader.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/streams/File.h"

namespace {

const FcScene::sNull* FindAmong(const FcScene::FtElements& elements, const FcString& name) {
    for (const auto& element : elements) {
        if (const FcScene::sNull* found = FcScene::FindElementRecursive(*element, name))
            return found;
    }
    return nullptr;
}

}  // namespace

bool FcScene::Load(const FcString& request) {
    static FcStatisticTimer timer("LWS file load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    *this = {};
    const std::unique_ptr<FiFile> file = FcResourceManager::Instance().FindFile(request);
    if (!file)
        return false;
    std::string text(file->Size(), '\0');
    // An empty file has nothing to read, and its empty text still goes to the reader.
    if (!text.empty() && !file->Read(text.data(), file->Size()))
        return false;

    FcSceneReader reader(text);
    m_roots = reader.Read();
    m_start_time = reader.StartTime();
    m_end_time = reader.EndTime();
    return true;
}

const FcScene::sNull* FcScene::FindElement(const FcString& name) const {
    return FindAmong(m_roots, name);
}

// Takes turns with FindAmong to search depth first. If names repeat, a match below the first root
// comes before the second root itself.
const FcScene::sNull* FcScene::FindElementRecursive(const sNull& element, const FcString& name) {
    return element.name == name ? &element : FindAmong(element.children, name);
}
