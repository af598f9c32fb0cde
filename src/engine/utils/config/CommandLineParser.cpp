#include "engine/utils/config/CommandLineParser.h"

namespace {

constexpr const char* kSeparators = " ";
constexpr char kQuote = '"';

/// Cuts a value off the front of the line: one token, or everything between a pair of quotes.
FcString TakeValue(FcString& line) {
    FcString value = line.GetToken(kSeparators);
    if (!value.View().starts_with(kQuote))
        return value;
    value.TrimLeft(1);
    if (value.View().ends_with(kQuote))
        return value.Left(value.Length() - 1);

    const uint32_t length = line.Contains(kQuote) ? line.Find(kQuote) : line.Length();
    value += line.Left(length);
    line.TrimLeft(length + 1);
    return value;
}

}  // namespace

void FcCommandLineParser::AddIntegerParam(const FcString& long_name, const FcString& short_name, int32_t* target,
                                          int32_t initial) {
    *target = initial;
    m_params.AddTail({target, long_name.ToLowerCase(), short_name.ToLowerCase()});
}

void FcCommandLineParser::AddBooleanParam(const FcString& long_name, const FcString& short_name, bool* target,
                                          bool initial) {
    *target = initial;
    m_params.AddTail({target, long_name.ToLowerCase(), short_name.ToLowerCase()});
}

void FcCommandLineParser::AddStringParam(const FcString& long_name, const FcString& short_name, FcString* target,
                                         const FcString& initial) {
    *target = initial;
    m_params.AddTail({target, long_name.ToLowerCase(), short_name.ToLowerCase()});
}

void FcCommandLineParser::AddStringListParam(const FcString& long_name, const FcString& short_name,
                                             FcList<FcString>* target) {
    target->RemoveAll();
    m_params.AddTail({target, long_name.ToLowerCase(), short_name.ToLowerCase()});
}

void FcCommandLineParser::Parse(const FcString& command_line) const {
    FcString line = command_line;
    while (!line.IsEmpty()) {
        if (const Param* param = FindParam(line.GetToken(kSeparators).ToLowerCase()))
            param->Read(line);
    }
}

void FcCommandLineParser::Parse(int count, const char* const* arguments) const {
    Parse(Join(std::span(arguments, count)));
}

FcString FcCommandLineParser::Join(std::span<const char* const> arguments) {
    FcString line;
    for (const FcString argument : arguments) {
        if (!line.IsEmpty())
            line += ' ';
        // Without quotes an empty value would vanish, and the next parameter be taken in its place.
        const bool needs_quotes = argument.IsEmpty() || argument.Contains(' ');
        line += needs_quotes ? "\"" + argument + "\"" : argument;
    }
    return line;
}

const FcCommandLineParser::Param* FcCommandLineParser::FindParam(std::string_view token) const {
    if (!token.starts_with('-'))
        return nullptr;
    const bool is_long = token.starts_with("--");
    const std::string_view name = token.substr(is_long ? 2 : 1);
    for (const Param& param : m_params) {
        if ((is_long ? param.long_name : param.short_name).View() == name)
            return &param;
    }
    return nullptr;
}

void FcCommandLineParser::Param::Read(FcString& line) const {
    if (const auto* flag = std::get_if<bool*>(&target)) {
        **flag = true;
        return;
    }
    const FcString value = TakeValue(line);
    if (value.IsEmpty())
        return;
    if (const auto* number = std::get_if<int32_t*>(&target))
        **number = value.ToInt();
    else if (const auto* text = std::get_if<FcString*>(&target))
        **text = value;
    else
        std::get<FcList<FcString>*>(target)->AddTail(value);
}
