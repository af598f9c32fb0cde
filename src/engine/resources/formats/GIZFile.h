#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/text/String.h"

class FcParser;
class FiFile;

/// A morph animation, as LightWave's "MORPHGIZMO" tool writes it: an anchor object, and groups of morph targets with
/// key frames of blend weights. The file is text, with one command on a line.
class FcGIZFile {
public:
    struct sKeyFrame {
        uint32_t frame = 0;
        uint32_t group = 0;  ///< The index of the group that owns it.
        bool flag = false;
        std::array<float, 3> parameters{};
        FcArray<float> weights;  ///< One for each object of the group.
    };

    struct sGroup {
        FcString name;
        FcArray<FcString> objects;
        FcArray<sKeyFrame> key_frames;
    };

    /// False when the header is incomplete; the values found before that point are kept.
    bool LoadGIZ(FiFile* file);

    float Version() const { return m_version; }
    FcString Anchor() const { return m_anchor; }
    uint32_t GroupSize() const { return m_groups.Count(); }
    /// An index past the end adds empty groups up to it.
    sGroup& Group(uint32_t index) { return m_groups[index]; }

private:
    /// A handler takes the parser after the command word.
    using FtCommandTable = FcMap<FcString, void (FcGIZFile::*)(FcParser&)>;

    static bool FindString(FcParser& parser, const char* word);
    void ParseUsingCommandTable(FcParser& parser);
    sKeyFrame ReadKeyFrame(FcParser& parser) const;

    void xGroup(FcParser& parser);
    void xNumObjects(FcParser& parser);
    void xLoadObject(FcParser& parser);
    void xKeyFrames(FcParser& parser);

    float m_version = 0;
    FcString m_anchor;
    FcArray<sGroup> m_groups;
};
