/*
 * Converts one SURF chunk to and from a surface: a name, then a run of sub-chunks. One table in
 * cSurfaceLayout maps sub-chunk identifiers to fields, and a visitor either fills those fields
 * from bytes or turns them into bytes. The surface also keeps the list of sub-chunks with their
 * sizes and the bytes that no field took; saving walks that list in order and rebuilds each entry
 * from both. A layout object counts textures as it goes, so each pass over a surface needs a new
 * one.
 */
#include "engine/resources/formats/LWOSurface.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/formats/IFFFile.h"
#include "engine/utils/streams/MemoryFile.h"

namespace {

using sSubChunk = FcLWO::sSubChunk;
using sSurface = FcLWO::sSurface;
using sTexture = FcLWO::sTexture;

constexpr auto ID = FcLWO::SubChunkID;

constexpr uint32_t kSubChunkHeaderSize = 6;
constexpr uint32_t kDefaultWrap = 2;

/// The sub-chunks that start a texture, by eTextureType.
constexpr std::array kTextureStarts{ID("CTEX"), ID("DTEX"), ID("STEX"), ID("RTEX"), ID("TTEX"), ID("LTEX"), ID("BTEX")};

FcLWO::eTextureType GetTextureTypeFromChunk(uint32_t id) {
    // An identifier that is not in the table gives the index past its end, 7, which is Unknown. A
    // new texture type has to be added to the table and the enumeration at the same place.
    return static_cast<FcLWO::eTextureType>(std::ranges::find(kTextureStarts, id) - kTextureStarts.begin());
}

FcString ReadString(FcIFFFile& iff, uint32_t limit) {
    std::string text;
    while (text.size() < limit) {
        const char character = iff.ReadInt8();
        if (character == '\0')
            break;
        text += character;
    }
    // Strings are padded to an even length, zero byte included. The text "abcd" takes 4 + 1 + 1
    // bytes, so one more is skipped if the limit allows 6; "abc" takes 4 and has no pad.
    if (text.size() % 2 == 0 && text.size() + 2 <= limit)
        iff.ReadInt8();
    return FcString(text);
}

/// Fills fields from the data of one sub-chunk. A field that the data does not cover becomes 0.
class cFieldReader {
public:
    explicit cFieldReader(FiFile& data) : m_data(data), m_values(&data) {}

    void operator()(uint8_t& field) { field = m_values.ReadNat8(); }
    void operator()(uint16_t& field) { field = m_values.ReadNat16(); }
    // Such a field takes only 16 bits in the file.
    void operator()(uint32_t& field) { field = m_values.ReadNat16(); }
    void operator()(float& field) { field = m_values.ReadFloat32(); }
    void operator()(FcString& field) { field = ReadString(m_values, m_data.Remaining()); }

private:
    FiFile& m_data;
    // Serves only for its big-endian readers. It is never opened, so its destructor does not touch
    // the data.
    FcIFFFile m_values;
};

/// The reverse of cFieldReader.
class cFieldWriter {
public:
    explicit cFieldWriter(FiFile& data) : m_values(&data) {}

    void operator()(uint8_t field) { m_values.WriteNat8(field); }
    void operator()(uint16_t field) { m_values.WriteNat16(field); }
    void operator()(uint32_t field) { m_values.WriteNat16(static_cast<uint16_t>(field)); }
    void operator()(float field) { m_values.WriteFloat32(field); }
    void operator()(const FcString& field) { FWriteLWOString(m_values, field); }

private:
    FcIFFFile m_values;
};

/// The layout of every sub-chunk, for reading and writing alike. It is taken through a surface's sub-chunks in
/// order, because what one refers to depends on those before it.
class cSurfaceLayout {
public:
    explicit cSurfaceLayout(sSurface& surface) : m_surface(surface) {}

    /// Calls `visit` with each field of the sub-chunk; with none for one that is unknown or out of place.
    template <typename Visitor>
    void Next(uint32_t id, Visitor visit) {
        const auto fields = [&visit](auto&... field) { (visit(field), ...); };
        const FcLWO::eTextureType type = GetTextureTypeFromChunk(id);
        if (type != FcLWO::eTextureType::Unknown)
            return fields(StartTexture(type).kind);

        SurfaceFields(id, m_surface, fields);
        // These go to the latest texture. Before the first one no field is visited, so the data of
        // a texture sub-chunk is kept as unread bytes.
        if (m_textures > 0)
            TextureFields(id, m_surface.textures[m_textures - 1], fields);
    }

private:
    sTexture& StartTexture(FcLWO::eTextureType type) {
        // Reading adds a texture here, as the count keeps pace with the list. Saving finds the
        // textures already there and takes them in order.
        if (m_textures == m_surface.textures.Count()) {
            m_surface.textures.Add(
                {.type = type, .float_parameters = {1, 1}, .width_wrap = kDefaultWrap, .height_wrap = kDefaultWrap});
        }
        m_float_parameters = 0;
        m_integer_parameters = 0;
        return m_surface.textures[m_textures++];
    }

    static void SurfaceFields(uint32_t id, sSurface& surface, auto fields) {
        // COLR has a fourth byte, which is dropped on reading and written as 0.
        uint8_t unused = 0;
        switch (id) {
            case ID("COLR"): return fields(surface.colour[0], surface.colour[1], surface.colour[2], unused);
            case ID("FLAG"): return fields(surface.flags);
            case ID("LUMI"): return fields(surface.luminosity);
            case ID("DIFF"): return fields(surface.diffuse);
            case ID("SPEC"): return fields(surface.specularity);
            case ID("REFL"): return fields(surface.reflection);
            case ID("TRAN"): return fields(surface.transparency);
            case ID("VLUM"): return fields(surface.luminosity_value);
            case ID("VDIF"): return fields(surface.diffuse_value);
            case ID("VSPC"): return fields(surface.specularity_value);
            case ID("VRFL"): return fields(surface.reflection_value);
            case ID("VTRN"): return fields(surface.transparency_value);
            case ID("GLOS"): return fields(surface.glossiness);
            case ID("RFLT"): return fields(surface.reflection_mode);
            case ID("RIMG"): return fields(surface.reflection_image);
            case ID("RSAN"): return fields(surface.reflection_seam_angle);
            case ID("RIND"): return fields(surface.refractive_index);
            case ID("EDGE"): return fields(surface.edge_threshold);
            case ID("SMAN"): return fields(surface.smoothing_angle);
            case ID("ALPH"): return fields(surface.alpha[0], surface.alpha[1]);
        }
    }

    // The digit of a parameter is the lowest byte of its identifier, so adding 1 to TFP0 gives
    // TFP1. TFP1 is accepted only after TFP0 in the same texture; otherwise it gets no field and
    // its data stays unread.
    void TextureFields(uint32_t id, sTexture& texture, auto fields) {
        const auto components = [&fields](FcVector& vector) { fields(vector.x, vector.y, vector.z); };
        uint8_t unused = 0;
        switch (id) {
            case ID("TFLG"): return fields(texture.flags);
            case ID("TSIZ"): return components(texture.size);
            case ID("TCTR"): return components(texture.centre);
            case ID("TFAL"): return components(texture.falloff);
            case ID("TVEL"): return components(texture.velocity);
            case ID("TREF"): return fields(texture.reference_object);
            case ID("TCLR"): return fields(texture.colour[0], texture.colour[1], texture.colour[2], unused);
            case ID("TVAL"): return fields(texture.value);
            case ID("TAMP"): return fields(texture.amplitude);
            case ID("TSP0"): return fields(texture.special_parameters[0]);
            case ID("TSP1"): return fields(texture.special_parameters[1]);
            case ID("TSP2"): return fields(texture.special_parameters[2]);
            case ID("TFRQ"): return fields(texture.frequencies);
            case ID("TIMG"): return fields(texture.image);
            case ID("TALP"): return fields(texture.alpha_image);
            case ID("TWRP"): return fields(texture.width_wrap, texture.height_wrap);
            case ID("TAAS"): return fields(texture.antialiasing);
            case ID("TOPC"): return fields(texture.opacity);
        }
        // Parameters count only while they are numbered in sequence.
        if (id == ID("TFP0") + m_float_parameters)
            fields(texture.float_parameters[m_float_parameters++]);
        else if (id == ID("TIP0") + m_integer_parameters)
            fields(texture.integer_parameters[m_integer_parameters++]);
    }

    sSurface& m_surface;
    // How many of each have been met; the parameters, in the latest texture.
    uint32_t m_textures = 0;
    uint32_t m_float_parameters = 0;
    uint32_t m_integer_parameters = 0;
};

/// Some writers leave the pad byte out.
void SkipPadByte(FcIFFFile& iff) {
    // A byte other than zero is already the first letter of the next identifier, so it is given
    // back.
    if (iff.ChunkRemaining() > 0 && iff.ReadInt8() != 0)
        iff.Seek(-1, FiFile::Position::Current);
}

sSubChunk ReadSubChunk(FcIFFFile& iff, cSurfaceLayout& layout) {
    sSubChunk sub_chunk;
    sub_chunk.id = iff.ReadNat32();
    const uint32_t claimed_size = iff.ReadNat16();
    // A size of 40 with 10 bytes left in the chunk becomes 10, which is also the size that saving
    // will write.
    sub_chunk.size = static_cast<uint16_t>(std::min(claimed_size, iff.ChunkRemaining()));

    // The fields read from a copy of just this sub-chunk, so one that is too short gives zeros
    // instead of taking bytes from the next.
    FcMemoryFile data;
    auto bytes = std::make_unique<uint8_t[]>(sub_chunk.size);
    iff.Read(bytes.get(), sub_chunk.size);
    data.Open(std::move(bytes), FiFile::kRead, sub_chunk.size);
    layout.Next(sub_chunk.id, cFieldReader(data));
    // The position in the data tells how much the fields took: a FLAG of 6 bytes leaves 4 here.
    for (const uint8_t byte : data.Bytes().subspan(data.Where()))
        sub_chunk.unread.Add(byte);

    if (sub_chunk.size % 2 != 0)
        SkipPadByte(iff);
    return sub_chunk;
}

bool WriteSubChunk(FcIFFFile& iff, const sSubChunk& sub_chunk, cSurfaceLayout& layout) {
    FcMemoryFile fields;
    fields.Open(nullptr, FiFile::kWrite, 0);
    layout.Next(sub_chunk.id, cFieldWriter(fields));

    std::vector<uint8_t> data(fields.Bytes().begin(), fields.Bytes().end());
    data.insert(data.end(), sub_chunk.unread.begin(), sub_chunk.unread.end());
    // The recorded size wins over what the fields produced. A COLR of 3 bytes yields 4 and is cut
    // back to 3. A string changed to another length needs a new size in its entry, or it is cut or
    // filled up with zeros.
    data.resize(sub_chunk.size);
    if (sub_chunk.size % 2 != 0)
        data.push_back(0);
    return iff.WriteNat32(sub_chunk.id) && iff.WriteNat16(sub_chunk.size) &&
           iff.Write(data.data(), static_cast<uint32_t>(data.size()));
}

}  // namespace

FcString FReadLWOString(FcIFFFile& iff) {
    return ReadString(iff, iff.ChunkRemaining());
}

bool FWriteLWOString(FcIFFFile& iff, const FcString& text) {
    return iff.WriteString(text) && (text.Length() % 2 != 0 || iff.WriteInt8(0));
}

sSurface FReadLWOSurface(FcIFFFile& iff) {
    sSurface surface;
    surface.name = FReadLWOString(iff);
    cSurfaceLayout layout(surface);
    // A rest too short for a header is ignored. Each pass takes at least those 6 bytes, so the
    // loop ends.
    while (iff.ChunkRemaining() >= kSubChunkHeaderSize)
        surface.sub_chunks.Add(ReadSubChunk(iff, layout));
    return surface;
}

bool FWriteLWOSurface(FcIFFFile& iff, const sSurface& surface) {
    sSurface fields = surface;  // The layout, which also serves reading, wants one that it may change.
    cSurfaceLayout layout(fields);
    // One layout serves all entries in their saved order, so that each texture entry finds the
    // texture it was read into.
    return FWriteLWOString(iff, surface.name) && std::ranges::all_of(surface.sub_chunks, [&](const sSubChunk& entry) {
               return WriteSubChunk(iff, entry, layout);
           });
}
