/*
 * Splits each line of a text file into a command and its arguments, and converts an argument when
 * a maker asks for it. Values are read through Text, which also marks the argument as read. A
 * mistake is stored in its step while the getter still returns something usable, so makers can
 * carry on without checking. Errors has to be called after the makers, because an argument not yet
 * read counts as unknown.
 */
#include "tools/bake/Recipe.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

FtStep::cStep(const std::string& line, int line_number) : m_line_number(line_number) {
    // Without a "#" find gives npos and the whole line is kept. A "#" inside a value cuts that
    // value short.
    std::istringstream words(line.substr(0, line.find('#')));
    words >> m_command;
    for (std::string word; words >> word;) {
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        // Only the first "=" splits, and a repeated name keeps its last value. In "at=1, 2" the
        // blank ends the value, and "2" becomes an argument of its own.
        m_arguments[name] = equals == std::string::npos ? "" : word.substr(equals + 1);
        m_unread.insert(name);
    }
}

std::string FtStep::Text(const std::string& name, const std::optional<std::string>& fallback) {
    m_unread.erase(name);
    if (Has(name))
        return m_arguments.at(name);
    if (!fallback)
        Fail("\"" + name + "\" is missing");
    return fallback.value_or("");
}

std::vector<float> FtStep::Numbers(const std::string& name) {
    std::vector<float> numbers;
    std::istringstream fields(Text(name));
    for (std::string field; std::getline(fields, field, ',');) {
        const char* end = field.data() + field.size();
        float number = 0;
        const auto parsed = std::from_chars(field.data(), end, number);
        // The end check refuses "1.5x", and isfinite refuses "inf" and "nan", which from_chars
        // accepts. An empty field, as in "1,,2", fails as well.
        if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(number)) {
            Fail("\"" + field + "\" is not a number");
            // A 0 takes the bad field's place, so the numbers after it keep their positions.
            number = 0;
        }
        numbers.push_back(number);
    }
    return numbers;
}

std::vector<float> FtStep::Components(const std::string& name, size_t count) {
    std::vector<float> numbers = Numbers(name);
    if (numbers.size() != 1 && numbers.size() != count)
        Fail("\"" + name + "\" has the wrong number of values");
    // Repeats a single number: 0.25 becomes 0.25, 0.25 for a pair. After a failure it cuts or
    // fills the list to `count`, so callers can index without checking.
    numbers.resize(count, numbers.empty() ? 0.0f : float(numbers.front()));
    return numbers;
}

float FtStep::Number(const std::string& name, std::optional<float> fallback) {
    return fallback && !Has(name) ? *fallback : Components(name, 1).front();
}

// The value passes through a float, which is exact for whole numbers up to 16777216; `most` should
// stay within that. A refused value, such as 2.5, gives 0.
uint32_t FtStep::Count(const std::string& name, uint32_t most, std::optional<uint32_t> fallback) {
    const float number = Number(name, fallback);
    if (number >= 0 && number <= float(most) && number == std::floor(number))
        return uint32_t(number);
    Fail("\"" + name + "\" must be a whole number from 0 to " + std::to_string(most));
    return 0;
}

FcPoint<float> FtStep::Pair(const std::string& name, std::optional<FcPoint<float>> fallback) {
    if (fallback && !Has(name))
        return *fallback;
    const std::vector<float> numbers = Components(name, 2);
    return {numbers[0], numbers[1]};
}

FcVector FtStep::Vector(const std::string& name, std::optional<FcVector> fallback) {
    if (fallback && !Has(name))
        return *fallback;
    const std::vector<float> numbers = Components(name, 3);
    return {numbers[0], numbers[1], numbers[2]};
}

FcColour FtStep::Colour(const std::string& name, std::optional<FcColour> fallback) {
    if (fallback && !Has(name))
        return *fallback;
    // A single number gives a grey.
    const FcVector rgb = Vector(name);
    return {rgb.x, rgb.y, rgb.z};
}

std::vector<FcPoint<float>> FtStep::Pairs(const std::string& name) {
    const std::vector<float> numbers = Numbers(name);
    if (numbers.size() % 2 != 0)
        Fail("\"" + name + "\" needs its numbers in pairs");
    std::vector<FcPoint<float>> pairs;
    // Counting from 1 leaves out an odd last number: five numbers give two pairs.
    for (size_t i = 1; i < numbers.size(); i += 2)
        pairs.emplace_back(numbers[i - 1], numbers[i]);
    return pairs;
}

void FtStep::Fail(const std::string& reason) {
    if (m_error.empty())
        m_error = reason;
}

FcRecipe::FcRecipe(std::filesystem::path path) : m_path(std::move(path)) {
    std::ifstream file(m_path);
    int line_number = 0;
    for (std::string line; std::getline(file, line);) {
        // Blank lines and comments make no step but are counted, so that errors show the line
        // number of the file. A file that can't be opened leaves no steps, which Errors reports.
        if (cStep step(line, ++line_number); !step.Command().empty())
            m_steps.push_back(std::move(step));
    }
}

std::string FcRecipe::Errors() const {
    if (m_steps.empty())
        return m_path.string() + ": missing or empty\n";

    std::string errors;
    // A copy, as Fail changes the step and this method is const.
    for (cStep step : m_steps) {
        // Fail keeps an earlier mistake, so a misspelt "raduis=" shows up as a missing "radius" if
        // that is required.
        if (!step.m_unread.empty())
            step.Fail("unknown argument \"" + *step.m_unread.begin() + "\"");
        if (!step.m_error.empty())
            errors += m_path.string() + ":" + std::to_string(step.m_line_number) + ": " + step.m_error + "\n";
    }
    return errors;
}
