/*
 * Reads a text morph animation in two stages: LoadGIZ searches forward for the header words in a
 * fixed order, then ParseUsingCommandTable hands each later line to the handler for its first
 * word. The handlers share m_groups and work on its last entry, so a GROUP line must come before
 * the lines that fill the group. Lines with an unknown command are skipped.
 */
#include "engine/resources/formats/GIZFile.h"

#include "engine/utils/text/Parser.h"

bool FcGIZFile::LoadGIZ(FiFile* file) {
    FcParser parser;
    parser.BindToFile(file);
    if (!FindString(parser, "MORPHGIZMO") || !FindString(parser, "VERSION"))
        return false;
    parser.GetFloat(m_version);
    if (!FindString(parser, "ANCHOR"))
        return false;
    parser.GetString(m_anchor);

    m_groups.Clear();
    ParseUsingCommandTable(parser);
    return true;
}

// Starts with the rest of the current line and stops just behind the word, so the caller can read
// the value that follows. Words passed over are lost to later searches.
bool FcGIZFile::FindString(FcParser& parser, const char* word) {
    do {
        for (FcString next; parser.GetString(next);) {
            if (next == word)
                return true;
        }
    } while (parser.GetLine());
    return false;
}

void FcGIZFile::ParseUsingCommandTable(FcParser& parser) {
    const FtCommandTable commands{
        {"GROUP", &FcGIZFile::xGroup},
        {"NUMOBJECTS", &FcGIZFile::xNumObjects},
        {"LOADOBJECT", &FcGIZFile::xLoadObject},
        {"KEYFRAMES", &FcGIZFile::xKeyFrames},
    };
    while (parser.GetLine()) {
        FcString word;
        parser.GetString(word);
        if (const auto handler = commands.Get(word))
            (this->*handler)(parser);
    }
}

void FcGIZFile::xGroup(FcParser& parser) {
    parser.GetString(m_groups.Add({}).name);
}

void FcGIZFile::xNumObjects(FcParser& parser) {
    // The count comes from the file, so it may shorten the list but reserves nothing.
    uint32_t count = 0;
    // With three names loaded, a count of 2 drops the third and a count of 5 changes nothing.
    if (!m_groups.IsEmpty() && parser.GetNat(count) && count < m_groups.Last().objects.Count())
        m_groups.Last().objects.SetSize(count);
}

void FcGIZFile::xLoadObject(FcParser& parser) {
    if (!m_groups.IsEmpty())
        parser.GetString(m_groups.Last().objects.Add({}));
}

void FcGIZFile::xKeyFrames(FcParser& parser) {
    if (m_groups.IsEmpty())
        return;
    uint32_t count = 0;
    parser.GetNat(count);

    FcArray<sKeyFrame>& key_frames = m_groups.Last().key_frames;
    key_frames.Clear();
    while (key_frames.Count() < count && parser.GetLine())
        key_frames.Add(ReadKeyFrame(parser));
}

FcGIZFile::sKeyFrame FcGIZFile::ReadKeyFrame(FcParser& parser) const {
    sKeyFrame key_frame;
    key_frame.group = m_groups.Count() - 1;
    parser.GetNat(key_frame.frame);
    parser.GetBool(key_frame.flag);
    for (float& parameter : key_frame.parameters)
        parser.GetFloat(parameter);

    // One line follows for each object loaded so far, so with two objects a key frame takes three
    // lines, and LOADOBJECT lines must precede KEYFRAMES.
    key_frame.weights.SetSize(m_groups.Last().objects.Count());
    for (float& weight : key_frame.weights) {
        if (parser.GetLine())
            parser.GetFloat(weight);
    }
    return key_frame;
}
