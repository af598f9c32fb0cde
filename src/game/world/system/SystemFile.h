#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/text/String.h"

class FiFile;

/// What a star system's file holds: one fixed-size record per body, and the links of its Lagrange points.
///
/// The file opens with the count of records and ends with the link table, both in the big-endian form of every
/// archive. Between them lie the records, each 360 bytes, little-endian, decoded by offset because the doubles
/// inside them are not aligned. Each record has a kind, a name, a place, an orientation, the number of the record
/// it belongs to, and a payload whose meaning depends on the kind.
///
/// The format has no guards of its own, so reading checks everything a body relies on: a file that breaks a limit
/// is refused whole, and nothing that came of it is kept.
class icSystemFile {
public:
    /// The kinds of body. 3 is unused.
    enum eKind : uint8_t {
        K_Planet = 0,
        K_Location = 1,  ///< A station.
        K_LagrangePoint = 2,
        K_AsteroidBelt = 4,
        K_Sun = 5,
        K_Gunstar = 6,  ///< A placeholder that never enters the world.
        K_Nebula = 7,
    };

    static constexpr uint32_t kRecordSize = 360;
    static constexpr uint32_t kNameSize = 263;
    /// The record number becomes a signed 16-bit geography index.
    static constexpr uint32_t kMaxRecords = 32768;
    static constexpr uint32_t kMaxSunClass = 15;
    /// Where the payload of each kind starts, and the offsets within it that each kind reads.
    static constexpr uint32_t kPayload = 308;
    static constexpr uint32_t kSunClass = 308;
    static constexpr uint32_t kSunRadius = 312;
    static constexpr uint32_t kSecondBody = 308;

    /// A colour as a record stores it: red, green and blue on a scale of 0 to 255.
    struct sColour {
        float r = 0;
        float g = 0;
        float b = 0;
    };

    /// One body's record, decoded on demand by offset.
    struct sEntity {
        std::array<uint8_t, kRecordSize> bytes{};

        eKind Kind() const { return static_cast<eKind>(bytes[0]); }
        /// Up to the terminator, which a valid record always has.
        FcString Name() const;
        FcGenericVector<double> Position() const { return {F64(264), F64(272), F64(280)}; }
        /// Stored w first.
        FcGenericUnitQuaternion<float> Orientation() const;
        uint16_t ParentIndex() const { return U16(304); }

        uint8_t U8(uint32_t offset) const { return bytes[offset]; }
        int8_t I8(uint32_t offset) const { return static_cast<int8_t>(bytes[offset]); }
        uint16_t U16(uint32_t offset) const;
        uint32_t U32(uint32_t offset) const;
        float F32(uint32_t offset) const;
        double F64(uint32_t offset) const;
        /// The three floats of a colour, as they stand.
        sColour Colour(uint32_t offset) const;
        bool HasTerminatedName() const;
    };

    /// Reads a whole file from where the stream stands. False, leaving this empty, for a file that is cut short or
    /// breaks a limit; the trace says which.
    bool Read(FiFile& file);

    const FcArray<sEntity>& Entities() const { return m_entities; }
    /// Link texts by record number, in the map's own order.
    const FcMap<uint32_t, FcString>& Links() const { return m_links; }

    /// The destination system names of a link text: lower-cased, split at ';', empty fields skipped; "0" or a
    /// single blank means none.
    static FcArray<FcString> SplitLinks(const FcString& text);

private:
    bool ReadRecords(FiFile& file, uint32_t count);
    bool ReadLinks(FiFile& file);
    bool CheckRecord(const sEntity& entity, uint32_t index) const;
    void Clear();

    FcArray<sEntity> m_entities;
    FcMap<uint32_t, FcString> m_links;
};
