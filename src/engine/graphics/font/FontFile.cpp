// The font file: an IFF form "FONT" with one header chunk, then one glyph chunk for each character code in turn.

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/font/Errors.h"
#include "engine/graphics/font/Font.h"
#include "engine/resources/formats/IFFFile.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/DiskFile.h"

namespace {

constexpr uint32_t kFontForm = FChunkID("FONT");
constexpr uint32_t kHeaderChunk = FChunkID("FHDR");
constexpr uint32_t kGlyphChunk = FChunkID("GLYP");
constexpr uint32_t kLongestName = 1023;

constexpr uint32_t kDefaultFontSize = 10;
constexpr uint32_t kDefaultPageSize = 32;

FcStatisticTimer load_timer("Font load", FcStatisticRegistry::Instance().LoadTimer());

// The string is read whole before it is cut, so the next read starts in the right place. A name of
// more than 1023 characters signals an error, but the load goes on with its first 1023.
FcString ReadName(FcIFFFile& file) {
    const FcString name = file.ReadString();
    if (name.Length() > kLongestName)
        FDebugSignalError(FontError::kNameTooLong);
    return name.Left(kLongestName);
}

/// "font:/fonts/small" and "page.lbm" give "Texture:/fonts/page".
FcString PageRequest(const FcString& font_request, const FcString& page) {
    const int32_t colon = font_request.Find(':');
    const FcString path = colon >= 0 ? font_request.Mid(colon) : FcString();
    // The path keeps its colon, so "font:/fonts/small" leaves ":/fonts/" to follow "Texture". That
    // gives "Texture:/fonts/page.lbm", and the last step cuts it at the dot.
    const FcString request = "Texture" + path.Left(path.ReverseFind('/') + 1) + page;
    const int32_t dot = request.ReverseFind('.');
    return dot >= 0 ? request.Left(dot) : request;
}

}  // namespace

// The header has to be read first, because the page's name and the first character code come from
// it. After a false return the font may hold the new header and some of the glyphs.
bool FcFont::Load(FiFile* file) {
    const FcScopedTimer timing(load_timer);
    Discard();

    FcIFFFile iff(file);
    uint32_t glyph_count = 0;
    if (!file || !iff.Open() || !ReadHeader(iff, glyph_count))
        return false;

    m_texture_page_request = PageRequest(FontRequest(), m_texture_page);
    LoadPage(m_texture_page_request, FcRenderTypes::TT_ColourAlpha);
    m_texture.m_filter = FcRenderTypes::TF_None;

    if (!ReadGlyphs(iff, glyph_count))
        return false;
    // This waits until all the glyphs are in. When it is true, Kern skips the pair tables.
    m_fixed_width = AreCellsAlike();
    return true;
}

// Makes a font of a single glyph without a font file. The ascent of 10 and descent of 0 fit the
// glyph's default box, which stands on the baseline.
void FcFont::Default() {
    Discard();
    m_first_char = m_last_char = m_default_char = 0;
    m_ascent = m_point_size = kDefaultFontSize;
    m_descent = 0;
    m_texture_width = m_texture_height = kDefaultPageSize;
    LoadPage("Texture:/default", FcRenderTypes::TT_Colour);
    AddGlyph(std::make_unique<FcGlyph>(this));
}

// ReadGlyphs compares m_num_glyphs with the file's count, so a number left from an earlier load
// would make it stop too soon or run past the last chunk.
void FcFont::Discard() {
    m_glyphs.clear();
    m_num_glyphs = 0;
    m_texture.SetImage(nullptr);
}

bool FcFont::ReadHeader(FcIFFFile& file, uint32_t& glyph_count) {
    if (!file.SeekFirstChunk(kHeaderChunk))
        return false;
    // This is the order in the file, and WriteToFile must keep to it. The glyph count goes to the
    // caller, since m_num_glyphs counts the glyphs added so far.
    for (uint32_t* field : {&m_first_char, &m_last_char, &m_default_char, &m_ascent, &m_descent, &m_texture_width,
                            &m_texture_height, &glyph_count, &m_point_size})
        *field = file.ReadNat32();
    m_bold = file.ReadBool();
    m_italic = file.ReadBool();
    m_texture_page = ReadName(file);
    m_font_name = ReadName(file);
    return true;
}

// The count is of the glyphs that are present, and leaves out the chunks of empty slots.
bool FcFont::ReadGlyphs(FcIFFFile& file, uint32_t glyph_count) {
    // The slot also moves on over empty chunks, which keeps the codes right: with a first code of
    // 32 and chunks that are full, empty and full, the glyphs get 32 and 34. Running out of chunks
    // before the count is reached fails the load.
    for (uint32_t slot = 0; m_num_glyphs != glyph_count; ++slot) {
        if (!(slot == 0 ? file.SeekFirstChunk(kGlyphChunk) : file.SeekNextChunk(kGlyphChunk)))
            return false;
        if (file.ReadBool())
            AddGlyph(std::make_unique<FcGlyph>(this, file), m_first_char + slot);
    }
    return true;
}

// Without a graphics device the font simply has no image, and Load can still succeed.
void FcFont::LoadPage(const FcString& request, FcRenderTypes::eTextureType type) {
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        m_texture.SetImage(device->LoadTexture(request, {}, type, FcRenderTypes::TQ_High, false));
}

void FcFont::WriteToFile(const FcString& file_name) const {
    FcDiskFile disk;
    FcIFFFile file(&disk);
    if (!disk.Open(file_name, FiFile::kWrite) || !file.Open(kFontForm))
        return;

    file.WriteChunkStart(kHeaderChunk);
    for (const uint32_t field : {m_first_char, m_last_char, m_default_char, m_ascent, m_descent, m_texture_width,
                                 m_texture_height, m_num_glyphs, m_point_size})
        file.WriteNat32(field);
    file.WriteBool(m_bold);
    file.WriteBool(m_italic);
    file.WriteString(m_texture_page);
    file.WriteString(FontRequest());
    file.WriteChunkEnd();

    // An empty slot still gets a chunk, with just a false flag in it. Without that chunk,
    // ReadGlyphs would give the later glyphs codes that are too low.
    for (const auto& glyph : m_glyphs) {
        file.WriteChunkStart(kGlyphChunk);
        file.WriteBool(glyph != nullptr);
        if (glyph)
            glyph->WriteToFile(file);
        file.WriteChunkEnd();
    }
    file.Close();
    disk.Close();
}
