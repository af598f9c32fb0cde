#pragma once

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/TextFile.h"

/// The file "access.log": every content file that a run has used, once each, in the order they were first found.
struct FcResourceManager::sAccessLog {
    sAccessLog() { m_file.Open("access.log", FiFile::kWrite); }

    void Write(const FcString& name) {
        if (m_written.Insert(name))
            FcTextFile(&m_file).WriteString(name + "\n");
    }

private:
    FcDiskFile m_file;
    FcSet<FcString> m_written;
};
