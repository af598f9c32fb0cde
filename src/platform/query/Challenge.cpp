/*
 * Answers a challenge with its SipHash-2-4 under the secret key, as hexadecimal text. The key is
 * folded into two words that seed the state, the challenge is mixed in eight bytes at a time, and
 * the state is folded into one word. Byte order, round counts and padding all shape the result, so
 * changing any of them changes the answers.
 */
#include "platform/query/Challenge.h"

#include <array>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

constexpr size_t kWordSize = sizeof(uint64_t);

/// The first bytes of the text, least significant first.
uint64_t TakeWord(std::string_view& text) {
    uint64_t word = 0;
    for (size_t index = 0; index < kWordSize && !text.empty(); ++index, text.remove_prefix(1))
        word |= uint64_t{static_cast<unsigned char>(text.front())} << (8 * index);
    return word;
}

class cSipHash {
public:
    explicit cSipHash(const std::array<uint64_t, 2>& key)
        : m_v0(key[0] ^ 0x736F6D6570736575),
          m_v1(key[1] ^ 0x646F72616E646F6D),
          m_v2(key[0] ^ 0x6C7967656E657261),
          m_v3(key[1] ^ 0x7465646279746573) {}

    // Uses up the state, so each text needs an object of its own.
    uint64_t Of(std::string_view text) {
        const uint64_t length_in_top_byte = uint64_t{text.size()} << 56;
        while (text.size() >= kWordSize)
            Absorb(TakeWord(text));
        // Runs even when nothing is left over: 10 bytes give one full word, then the last two
        // bytes with 10 in the top byte. At most seven bytes remain here, so that byte is free.
        Absorb(TakeWord(text) | length_in_top_byte);
        m_v2 ^= 0xFF;
        Mix(kFinalRounds);
        return m_v0 ^ m_v1 ^ m_v2 ^ m_v3;
    }

private:
    static constexpr int kRoundsPerWord = 2;
    static constexpr int kFinalRounds = 4;

    void Absorb(uint64_t word) {
        m_v3 ^= word;
        Mix(kRoundsPerWord);
        m_v0 ^= word;
    }

    void Mix(int rounds) {
        for (int round = 0; round < rounds; ++round) {
            Combine(m_v0, m_v1, 13);
            Combine(m_v2, m_v3, 16);
            m_v0 = std::rotl(m_v0, 32);
            Combine(m_v2, m_v1, 17);
            Combine(m_v0, m_v3, 21);
            m_v2 = std::rotl(m_v2, 32);
        }
    }

    static void Combine(uint64_t& sum, uint64_t& rotated, int bits) {
        sum += rotated;
        rotated = std::rotl(rotated, bits) ^ sum;
    }

    uint64_t m_v0 = 0;
    uint64_t m_v1 = 0;
    uint64_t m_v2 = 0;
    uint64_t m_v3 = 0;
};

}  // namespace

std::string FAnswerChallenge(std::string_view secret_key, std::string_view challenge) {
    std::array<uint64_t, 2> key{};
    // A key longer than 16 bytes wraps round: bytes 17 to 24 are XORed onto the first word.
    for (size_t index = 0; !secret_key.empty(); ++index)
        key[index % key.size()] ^= TakeWord(secret_key);

    // Sixteen digits, zero-padded, and the terminating null.
    std::array<char, 2 * kWordSize + 1> digits{};
    std::snprintf(digits.data(), digits.size(), "%016" PRIx64, cSipHash(key).Of(challenge));
    return digits.data();
}
