// Loads a LightWave scene into an avatar, and draws it and a clone. The scene can include itself as "a".

#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "tests/support/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder folder;
    const ScopedGraphics graphics;
    WriteFile("a.lws", std::span(data, size));

    std::unique_ptr<FiSceneNode> avatar = FcAvatarLoader().Load("lws:/a", true, true, true);
    if (!avatar)
        return 0;

    // Under a parent, since a node may delete itself.
    FcSceneNode scene;
    scene.Adopt(FClone(*avatar));
    scene.Adopt(std::move(avatar));
    FcSceneGraph graph;
    graph.Add(&scene);
    graph.Render();
    graph.End();
    return 0;
}
