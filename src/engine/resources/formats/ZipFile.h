#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/utils/streams/MemoryFile.h"

/// Reads the stored and deflated members of a zip archive. The directory is indexed once, and keeps no names: a
/// member is known by two checksums of its lower-case name. Case therefore does not matter, but the kind of slash
/// does.
class FcZipFile {
public:
    /// Closes the archive and takes a new stream. One that is not open for reading is dropped, and changes nothing.
    void BindToFile(std::unique_ptr<FiFile> file);

    /// Indexes the archive. False when it is open already, too.
    bool OpenZip();
    bool CloseZip();

    /// A member's whole data, independent of the archive from then on. Null when it is missing or damaged.
    std::unique_ptr<FcMemoryFile> CreateFile(const FcString& name);

private:
    /// The checksums of a name, up to and after its last backslash.
    struct sKey {
        /// Sums the name as it would be in lower case, without making that copy of it.
        static sKey Of(std::string_view name);
        auto operator<=>(const sKey&) const = default;

        int32_t directory = 0;
        uint32_t name = 0;
    };
    struct sSizes {
        uint32_t compressed = 0;
        uint32_t uncompressed = 0;
    };
    /// What the directory tells of a member, apart from its key.
    struct sEntry {
        uint64_t header_offset = 0;  ///< In the stream.
        sSizes sizes;                ///< For a member whose own header has none.
        /// The bytes of name and extra field that the directory gives, which the member's own header most
        /// likely repeats: what to read ahead of the data, so that one read fetches both.
        uint32_t header_extent = 0;
        uint16_t method = 0;  ///< As the directory gives it, to time the read by.
    };
    class cDirectory;
    struct sMember;

    std::optional<uint32_t> FindCentralDirectory();
    /// Walks the headers of the directory, which start at that position, calling `visit` with each and its
    /// name. A failed seek ends the walk early; false when a header is damaged or cannot be read.
    template <class Visit>
    bool WalkDirectory(uint64_t position, uint32_t count, Visit visit);
    bool ReadEntries(uint64_t position, uint32_t count, uint32_t archive_start);
    /// Traces each member whose key an earlier one has, in the order of the directory.
    void WarnOfDuplicates(uint64_t position, uint32_t count);
    const sEntry* FindEntry(const FcString& name) const;

    /// The member's header and its data, fetched in one read when the directory tells their extent truly.
    std::unique_ptr<FcMemoryFile> ReadMember(const sEntry& entry);
    /// The same in the steps of the member's own header, for one that the directory does not describe.
    std::unique_ptr<FcMemoryFile> ReadMemberInSteps(const sEntry& entry);

    /// The stream stands at the member's data.
    std::unique_ptr<uint8_t[]> ReadStored(uint32_t size);
    std::unique_ptr<uint8_t[]> ReadDeflated(sSizes sizes);
    std::unique_ptr<uint8_t[]> ReadBytes(uint32_t count);

    std::unique_ptr<FiFile> m_p_file;
    bool m_open = false;
    /// A member's key, and where its entry is.
    struct sPlace {
        sKey key;
        uint32_t index = 0;
        /// Members of one key keep the directory's order.
        auto operator<=>(const sPlace&) const = default;
    };

    /// Sorted, and kept apart from the entries so that a search reads as few lines of memory as it can.
    std::vector<sPlace> m_places;
    std::vector<sEntry> m_entries;  ///< In the directory's order.
};
