#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "engine/utils/containers/List.h"
#include "engine/utils/text/String.h"

/// Binds command-line parameters to the caller's variables. A parameter is given as `--long_name value` or
/// `-short_name value`, in any letter case; a value with spaces goes in double quotes. Anything else on the
/// line is skipped. Adding a parameter stores its default in the variable at once.
class FcCommandLineParser {
public:
    void AddIntegerParam(const FcString& long_name, const FcString& short_name, int32_t* target, int32_t initial);
    /// Takes no value: naming it sets the variable.
    void AddBooleanParam(const FcString& long_name, const FcString& short_name, bool* target, bool initial);
    void AddStringParam(const FcString& long_name, const FcString& short_name, FcString* target,
                        const FcString& initial);
    /// Collects a value each time it is named.
    void AddStringListParam(const FcString& long_name, const FcString& short_name, FcList<FcString>* target);

    void Parse(const FcString& command_line) const;
    /// Parses the arguments of `main`.
    void Parse(int count, const char* const* arguments) const;
    /// The command line that stands for those arguments.
    static FcString Join(std::span<const char* const> arguments);

private:
    struct Param {
        std::variant<int32_t*, bool*, FcString*, FcList<FcString>*> target;
        FcString long_name;
        FcString short_name;

        /// Sets the variable, cutting the value off the front of the line if it takes one.
        void Read(FcString& line) const;
        bool operator==(const Param&) const = default;
    };

    const Param* FindParam(std::string_view token) const;

    FcList<Param> m_params;
};
