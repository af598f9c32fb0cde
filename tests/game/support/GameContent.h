#pragma once

#include <gtest/gtest.h>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/INIFile.h"
#include "game/sims/ordnance/Projectile.h"
#include "tests/support/Files.h"

/// Has the resource manager search the baked content of the game while it lives.
class ScopedContent {
public:
    ScopedContent() { FcResourceManager::m_search_paths = {FcString(BesideProgram("../content").c_str())}; }
    ~ScopedContent() { FcResourceManager::m_search_paths = m_saved; }
    ScopedContent(const ScopedContent&) = delete;
    ScopedContent& operator=(const ScopedContent&) = delete;

private:
    FcArray<FcString> m_saved = FcResourceManager::m_search_paths;
};

/// The game's own settings of a first run that weigh on a fight, taken from the content's "zelk.ini" while this
/// lives: how hard a bolt pushes the ship it hits.
class ScopedFightSettings {
public:
    ScopedFightSettings() {
        FcDiskFile file;
        EXPECT_TRUE(file.Open(FcString(BesideProgram("../content/zelk.ini").c_str()), FiFile::kRead));
        const FcINIFile settings(&file);
        icBullet::m_mass_scale = settings.Float("icBullet", "mass_scale", m_saved_mass_scale);
    }
    ~ScopedFightSettings() { icBullet::m_mass_scale = m_saved_mass_scale; }
    ScopedFightSettings(const ScopedFightSettings&) = delete;
    ScopedFightSettings& operator=(const ScopedFightSettings&) = delete;

private:
    float m_saved_mass_scale = icBullet::m_mass_scale;
};
