#pragma once

#include "engine/utils/streams/INIFile.h"

/// The engine's configuration: the file "zelk.ini" in the current folder. A section named after a class
/// holds that class's static properties, "Debug" holds the trace and developer switches, and any other
/// section belongs to whoever stores something in it.
class FcConfig : public FcINIFile {
public:
    /// The first call loads the file. The document outlives every user.
    static FcConfig& Instance();

    /// Merges the file, if there is one, into the document and applies the sections of the registered classes. A file
    /// that is there but cannot be read, or not to its end, is reported on standard error with the line where
    /// reading stopped; the settings it would have given keep their defaults.
    void Load();
    /// Collects the static properties of the registered classes and writes the document back. On failure, or when
    /// the file could not be read whole, the old file stays as it was.
    bool Save();

private:
    FcConfig() = default;

    bool WriteClassSections(FcTextFile& text) const;
    bool WriteOtherSections(FcTextFile& text) const;

    /// Set when the file on disk holds settings that the document lacks.
    bool m_keep_file = false;
};
