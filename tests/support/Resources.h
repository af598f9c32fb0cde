#pragma once

#include <gtest/gtest.h>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "tests/support/Files.h"

/// Runs the resource manager on the current folder, so that WriteFile("data/x.ini", ...) makes "ini:/data/x". On
/// destruction the resources that nobody holds are purged, and the manager's settings and the localised text are put
/// back. Make it a fixture's first member, so that it outlives whatever holds a resource.
class ScopedResources {
public:
    ScopedResources() { FcResourceManager::Instance().Initialise(); }
    ~ScopedResources() {
        FcResourceManager& manager = FcResourceManager::Instance();
        if (!manager.Terminate())
            manager.Purge();
        manager.ForgetLocations();
        FcResourceManager::m_search_paths = m_search_paths;
        FcResourceManager::m_generate_access_log = m_generate_access_log;
        FcLocalisedText::Instance() = m_text;
    }
    ScopedResources(const ScopedResources&) = delete;
    ScopedResources& operator=(const ScopedResources&) = delete;

private:
    FcArray<FcString> m_search_paths = FcResourceManager::m_search_paths;
    bool m_generate_access_log = FcResourceManager::m_generate_access_log;
    FcLocalisedText m_text = FcLocalisedText::Instance();
};

/// The base of a fixture whose tests load content.
class ResourceTest : public testing::Test {
protected:
    static FcResourceManager& Resources() { return FcResourceManager::Instance(); }

private:
    ScopedResources m_resources;
};
