// Builds a sim and a subsim from a template, with and without the caches. A zero byte in the input starts a second
// file, which the template can name as a child, a subsim, a modifier, a scene or a hull.

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "tests/support/Resources.h"

namespace {

void Build() {
    FiSim::DeleteTree(FiSim::Create("ini:/a").release());
    FcSubsim::Create("ini:/a");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScratchFolder folder;
    const ScopedResources resources;

    const uint8_t* end = data + size;
    const uint8_t* divide = std::find(data, end, 0);
    WriteFile("a.ini", std::span(data, divide));
    for (const char* name : {"b.ini", "b.lws", "b.lwo"})
        WriteFile(name, std::span(std::min(divide + 1, end), end));

    Build();
    FiSim::CreateCache();
    FcSubsim::CreateCache();
    Build();
    FiSim::DestroyCache();
    FcSubsim::DestroyCache();

    if (FcWorld::DeleteWorldlessSims())
        std::abort();
    return 0;
}
