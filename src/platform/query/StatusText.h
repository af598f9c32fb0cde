#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Server discovery speaks in UDP datagrams of text: a run of pairs, each written \key\value.
//
// A query names what it wants by its keys: \basic\, \info\, \rules\, \players\, or \status\ for all four. \echo\text
// is sent back. An answer is one or more datagrams, each ending in \queryid\<answer>.<datagram, from 1>, and the last
// holding \final\ before that.
//
// A server that wants to be listed sends the master server \heartbeat\<query port>\gamename\<game>, followed by
// \statechanged\1\gamemode\<mode> when there is news. A browser asks it \list\\gamename\<game>\enginename\<engine>,
// and gets an answer of \ip\<address>:<query port> pairs. The master server may first test either of them with
// \secure\<challenge>: a server answers \validate\<response>, and a browser asks again with that pair added (see
// Challenge.h).

/// Builds key-value text. It leaves out the backslashes of a value, which would otherwise forge keys.
class FcStatusWriter {
public:
    void Add(std::string_view key, std::string_view value = {});
    void Add(std::string_view key, int64_t value) { Add(key, std::to_string(value)); }

    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

/// Key-value text from anybody, taken apart. The text ends at its first zero byte.
class FcStatusPairs {
public:
    struct sPair {
        std::string key;
        std::string value;
    };

    FcStatusPairs() = default;
    explicit FcStatusPairs(std::string_view text) { Append(text); }

    /// Text that does not begin with a backslash adds nothing.
    void Append(std::string_view text);

    /// The first value under that key.
    std::optional<std::string_view> Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key).has_value(); }
    /// Empty when the key is missing.
    std::string_view Text(std::string_view key) const { return Find(key).value_or(""); }
    /// 0 when the key is missing, or its value is no number that fits.
    uint32_t Number(std::string_view key) const;

    bool IsEmpty() const { return m_pairs.empty(); }
    auto begin() const { return m_pairs.begin(); }
    auto end() const { return m_pairs.end(); }

private:
    std::vector<sPair> m_pairs;
};

/// The numbered datagrams that carry an answer, each small enough not to be fragmented. They break between pairs, and
/// a value too long for one datagram is cut.
std::vector<std::string> FSplitAnswer(const FcStatusPairs& answer, uint32_t answer_id);

/// Puts an answer together again from its datagrams, in whatever order they come. A datagram of another answer
/// starts it afresh.
class FcAnswerAssembler {
public:
    static constexpr uint32_t kMaxDatagrams = 64;

    /// Gives the answer once it is whole.
    std::optional<FcStatusPairs> Add(std::string_view datagram);

private:
    uint32_t m_answer_id = 0;
    uint32_t m_last_number = 0;  ///< 0 until the final datagram has come.
    std::map<uint32_t, std::string> m_datagrams;
};
