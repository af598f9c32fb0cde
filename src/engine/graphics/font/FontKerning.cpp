// Kerning. Font files carry none: all italic fonts share one built-in table, and upright ones have an empty one.

#include <initializer_list>
#include <utility>

#include "engine/graphics/font/Font.h"

// Both tables are indexed by the code of the first character, and each entry lists the second
// characters with their adjustments. They are null before BuildKerningTables and after
// FreeKerningTables, and Kern does not check for that.
FcFont::FtKerningTable* FcFont::m_kerning_pairs = nullptr;
FcFont::FtKerningTable* FcFont::m_italic_kerning_pairs = nullptr;
int32_t FcFont::m_ref_count = 0;

// A '\0' on either side gives 0, without even the additional kern. For an italic font that is not
// fixed-width, with m_additional_kern at 1, '3' before '8' gives 1 - 4 = -3.
int32_t FcFont::Kern(char first, char second) const {
    if (first == '\0' || second == '\0')
        return 0;
    if (m_fixed_width || second == ' ')
        return m_additional_kern;

    const auto find_in = [=](const FtKerningTable& table) -> const sKerningPair* {
        // A plain char may be signed, and code 142 would then be -114, which is no index. The
        // first match wins if a pair was registered twice.
        for (const sKerningPair& pair : table[static_cast<uint8_t>(first)]) {
            if (pair.second == static_cast<uint8_t>(second))
                return &pair;
        }
        return nullptr;
    };
    // The search returns a pointer and not the adjustment, because 0 is a real entry: italic 'a'
    // before 'c' is listed with 0, and so does not get the default italic kern.
    const sKerningPair* pair = m_italic ? find_in(*m_italic_kerning_pairs) : nullptr;
    if (!pair)
        pair = find_in(*m_kerning_pairs);
    if (pair)
        return m_additional_kern + pair->adjustment;
    return m_additional_kern + (m_italic ? m_default_italic_kern : m_default_kern);
}

// Reserving only saves reallocation, and more pairs than announced can still be registered. The
// tables must exist already.
void FcFont::ReserveSpaceForKerningPair(bool italic, uint8_t first, uint32_t pair_count) {
    (italic ? *m_italic_kerning_pairs : *m_kerning_pairs)[first].reserve(pair_count);
}

void FcFont::RegisterKerningPair(bool italic, uint8_t first, uint8_t second, int8_t adjustment) {
    (italic ? *m_italic_kerning_pairs : *m_kerning_pairs)[first].push_back({second, adjustment});
}

// Call this only while the tables are null, as it sets the pointers without freeing what they
// held. The upright table is created too, though it stays empty, because Kern also looks there
// when an italic pair is not found.
void FcFont::BuildKerningTables() {
    // The lists do not own their elements, whose arrays last only as long as the rows. The pairs
    // are therefore copied into the tables.
    struct sRow {
        std::initializer_list<uint8_t> firsts;  ///< A letter, then the codes of its accented forms.
        std::initializer_list<sKerningPair> pairs;
    };
    // clang-format off
    const sRow italic_rows[] = {
        {{'-'}, {{'C', -2}, {'L', -2}, {'b', -2}}},
        {{'3'}, {{'8', -4}}},
        {{'8'}, {{'7', -2}}},
        {{'?'}, {{'"', -1}}},
        {{'A', 142}, {{'B', -1}, {'c', -2}, {'d', -2}, {'l', -2}, {'m', -2}, {'n', -2}, {'z', -2}}},
        {{'C'}, {{'a', -5}, {'l', -4}}},
        {{'D'}, {{'e', -2}, {'o', -2}}},
        {{'I'}, {{'\'', -2}}},
        {{'L'}, {{'Y', -2}, {'e', -2}, {'o', -2}}},
        {{'O', 153}, {{'K', -2}, {'N', -2}, {'f', -2}, {'w', -1}, {'\'', -1}}},
        {{'R'}, {{'V', -2}}},
        {{'S'}, {{'T', -2}, {'p', -4}}},
        {{'T'}, {{'a', -5}}},
        {{'U', 154}, {{'C', -2}}},
        {{'a', 131, 132, 133}, {{'b', -1}, {'c', 0}, {'d', 0}, {'e', 0}, {'f', -1}, {'g', -1}, {'h', -1}, {'i', -2},
                                {'k', -1}, {'l', -1}, {'m', -1}, {'n', -1}, {'o', -1}, {'r', 0}, {'s', -1}, {'t', -1},
                                {'u', -2}, {'v', 0}, {'y', -1}}},
        {{'b'}, {{'e', -2}}},
        {{'c', 135}, {{'u', -4}}},
        {{'d'}, {{'v', -2}}},
        {{'e', 130, 136, 137, 138}, {{'a', -5}, {'p', -4}, {'w', -2}, {'y', -4}, {'\'', -1}}},
        {{'f'}, {{'i', -4}, {'t', -4}, {'u', -4}}},
        {{'g'}, {{'u', -4}}},
        {{'h'}, {{'e', -2}, {'t', -4}}},
        {{'i', 139, 140}, {{'v', -1}}},
        {{'k'}, {{'a', -5}}},
        {{'l'}, {{'a', -4}}},
        {{'m'}, {{'-', -2}, {'e', -2}}},
        {{'n'}, {{'a', -4}, {'e', -2}, {'j', -4}, {'\'', -2}}},
        {{'o', 147, 148}, {{'c', -2}, {'o', -2}, {'v', -1}, {'w', -1}}},
        {{'p'}, {{'o', -2}, {'a', -4}, {'-', -2}}},
        {{'r'}, {{'e', -2}, {'o', -2}}},
        {{'t'}, {{'e', -1}, {233, -1}, {'h', -1}, {'i', -2}, {'l', -1}, {'o', -1}, {'r', 0}, {'t', -2}, {'\'', 0},
                 {'?', -2}}},
        {{'u', 150, 151, 129}, {{'b', -1}, {'c', 0}, {'d', -1}, {'e', 0}, {'g', -2}, {'n', -2}, {'r', -1}, {'s', -1},
                                {'t', -2}, {'.', -1}}},
        {{'w'}, {{'a', -4}}},
        {{'y'}, {{'e', -2}, {'o', -2}}},
    };
    // clang-format on

    m_kerning_pairs = new FtKerningTable;
    m_italic_kerning_pairs = new FtKerningTable;
    for (const sRow& row : italic_rows) {
        // Each accented form gets its own copy of the letter's pairs: the row for 'A' and 142 has
        // 7 pairs and makes 14 entries.
        for (const uint8_t first : row.firsts) {
            ReserveSpaceForKerningPair(true, first, static_cast<uint32_t>(row.pairs.size()));
            for (const sKerningPair& pair : row.pairs)
                RegisterKerningPair(true, first, pair.second, pair.adjustment);
        }
    }
}

// The pointers become null, so a second call does nothing and the tables can be built again.
void FcFont::FreeKerningTables() {
    delete std::exchange(m_kerning_pairs, nullptr);
    delete std::exchange(m_italic_kerning_pairs, nullptr);
}
