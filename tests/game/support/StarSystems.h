#pragma once

#include <string>

#include "tests/support/Resources.h"
#include "tools/writers/SystemWriter.h"

/// Content for tests of the star systems: system files and cluster files written into the current folder, so that
/// WriteSystem("geog/far/a", ...) makes "map:/geog/far/a".
class StarSystemTest : public ResourceTest {
protected:
    static void WriteSystem(const std::string& path, const FcSystemWriter& system = {}) {
        const FtBytes bytes = system.Bytes();
        WriteFile(path + ".map", bytes);
    }
    /// A cluster section of the single-player file, its lines as they stand.
    static void WriteClusters(const std::string& lines) { WriteFile("geog/clusters.ini", lines); }
};
