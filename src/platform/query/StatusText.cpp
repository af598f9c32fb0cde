#include "platform/query/StatusText.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

constexpr char kSeparator = '\\';
constexpr std::string_view kFinalKey = "final";
constexpr std::string_view kNumberKey = "queryid";

/// Leaves room for the closing pairs in a datagram of 1400 bytes.
constexpr size_t kMaxPayload = 1360;

/// Takes a separator off the text, and what follows up to the next one.
std::string TakeField(std::string_view& text) {
    if (text.empty())
        return {};
    const size_t end = std::min(text.find(kSeparator, 1), text.size());
    std::string field(text.substr(1, end - 1));
    text.remove_prefix(end);
    return field;
}

uint32_t LeadingNumber(std::string_view text) {
    uint32_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

void FcStatusWriter::Add(std::string_view key, std::string_view value) {
    m_text += kSeparator;
    m_text += key;
    m_text += kSeparator;
    std::ranges::remove_copy(value, std::back_inserter(m_text), kSeparator);
}

void FcStatusPairs::Append(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    while (text.starts_with(kSeparator)) {
        std::string key = TakeField(text);
        m_pairs.push_back({std::move(key), TakeField(text)});
    }
}

std::optional<std::string_view> FcStatusPairs::Find(std::string_view key) const {
    for (const sPair& pair : m_pairs) {
        if (pair.key == key)
            return pair.value;
    }
    return std::nullopt;
}

uint32_t FcStatusPairs::Number(std::string_view key) const {
    return LeadingNumber(Text(key));
}

std::vector<std::string> FSplitAnswer(const FcStatusPairs& answer, uint32_t answer_id) {
    std::vector<std::string> datagrams;
    FcStatusWriter datagram;
    const auto finish_datagram = [&] {
        datagram.Add(kNumberKey, std::to_string(answer_id) + '.' + std::to_string(datagrams.size() + 1));
        datagrams.push_back(datagram.Text());
        datagram = {};
    };

    for (const FcStatusPairs::sPair& pair : answer) {
        const size_t key_size = pair.key.size() + 2 * sizeof kSeparator;
        if (key_size > kMaxPayload)
            continue;
        const std::string_view value = std::string_view(pair.value).substr(0, kMaxPayload - key_size);
        if (datagram.Text().size() + key_size + value.size() > kMaxPayload)
            finish_datagram();
        datagram.Add(pair.key, value);
    }
    datagram.Add(kFinalKey);
    finish_datagram();
    return datagrams;
}

std::optional<FcStatusPairs> FcAnswerAssembler::Add(std::string_view datagram) {
    const FcStatusPairs pairs(datagram);
    const std::string_view numbers = pairs.Text(kNumberKey);
    const size_t dot = numbers.find('.');
    const uint32_t number = dot == numbers.npos ? 0 : LeadingNumber(numbers.substr(dot + 1));
    if (number == 0 || number > kMaxDatagrams)
        return std::nullopt;

    if (const uint32_t answer_id = LeadingNumber(numbers); answer_id != m_answer_id) {
        *this = {};
        m_answer_id = answer_id;
    }
    m_datagrams.emplace(number, datagram);
    if (pairs.Contains(kFinalKey))
        m_last_number = number;
    if (m_datagrams.size() != m_last_number || m_datagrams.rbegin()->first != m_last_number)
        return std::nullopt;

    FcStatusPairs answer;
    for (const auto& numbered : m_datagrams)
        answer.Append(numbered.second);
    *this = {};
    return answer;
}
