#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Point.h"
#include "engine/utils/maths/Vector.h"

/// A text file that says how to make an image, a model or a font. Each line is one step: a command, then named
/// arguments in any order. A list of numbers has commas and no blanks, and "#" starts a comment.
///
///     glow at=0.5,0.5 radius=0.25 colour=1,0.8,0.4   # a warm spot
///
/// Reading an argument always gives a value. Mistakes are collected, and Errors lists them at the end.
class FcRecipe {
public:
    /// An argument without a fallback has to be there.
    class cStep {
    public:
        cStep(const std::string& line, int line_number);

        const std::string& Command() const { return m_command; }
        bool Has(const std::string& name) const { return m_arguments.contains(name); }

        std::string Text(const std::string& name, const std::optional<std::string>& fallback = {});
        std::vector<float> Numbers(const std::string& name);
        float Number(const std::string& name, std::optional<float> fallback = {});
        /// A whole number from 0 to `most`.
        uint32_t Count(const std::string& name, uint32_t most, std::optional<uint32_t> fallback = {});
        /// In these three a single number stands for all the components.
        FcPoint<float> Pair(const std::string& name, std::optional<FcPoint<float>> fallback = {});
        FcVector Vector(const std::string& name, std::optional<FcVector> fallback = {});
        FcColour Colour(const std::string& name, std::optional<FcColour> fallback = {});
        std::vector<FcPoint<float>> Pairs(const std::string& name);

        /// Only a step's first mistake is kept.
        void Fail(const std::string& reason);

    private:
        friend class FcRecipe;

        /// Always gives that many numbers.
        std::vector<float> Components(const std::string& name, size_t count);

        int m_line_number = 0;
        std::string m_command;
        std::map<std::string, std::string> m_arguments;
        std::set<std::string> m_unread;
        std::string m_error;
    };

    explicit FcRecipe(std::filesystem::path path);

    const std::filesystem::path& Path() const { return m_path; }
    std::vector<cStep>& Steps() { return m_steps; }

    /// A line for each step that failed or has an argument that nobody asked for. Empty when all is well.
    std::string Errors() const;

private:
    std::filesystem::path m_path;
    std::vector<cStep> m_steps;
};

using FtStep = FcRecipe::cStep;
