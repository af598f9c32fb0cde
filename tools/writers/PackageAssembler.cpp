/*
 * Turns script text into a package by reading it word by word, then filling in the references that
 * could not be known on the way. Run hands each statement's first word to Statement, which defines
 * a symbol or writes an opcode and lets Operand read the immediates from the same text. Offsets
 * are the size of the code so far, so labels, exports and fixups must be recorded before the bytes
 * they point at are written. Jumps and local calls leave zeros for ResolveReferences, while
 * imports become fixups in the package. The first mistake stops the loop.
 */
#include "tools/writers/PackageAssembler.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace {

/// A letter for each operand: 1, 2, 4 an integer of that many bytes, f a float, l a label, s a frame slot,
/// t a text, o an object type, c a function with its argument count.
struct sInstruction {
    std::string_view name;
    uint8_t opcode = 0;
    std::string_view operands;
};

// clang-format off
constexpr sInstruction kInstructions[] = {
    {"nop", 0x00},          {"pop", 0x01},            {"popn", 0x02, "1"},     {"dup", 0x03},
    {"pushfalse", 0x04},    {"pushtrue", 0x05},       {"pushi8", 0x06, "1"},   {"pushi16", 0x07, "2"},
    {"pushi32", 0x08, "4"}, {"pushu8", 0x09, "1"},    {"pushu16", 0x0A, "2"},  {"pushf32", 0x0B, "f"},
    {"load", 0x0C, "s"},    {"store", 0x0D, "s"},     {"reserve", 0x0E, "4"},  {"jmp", 0x0F, "l"},
    {"jz", 0x10, "l"},      {"jnz", 0x11, "l"},       {"halt", 0x12},          {"ret", 0x13},
    {"call", 0x14, "c"},    {"start", 0x17, "c"},     {"iadd", 0x1A},          {"isub", 0x1B},
    {"imul", 0x1C},         {"idiv", 0x1D},           {"imod", 0x1E},          {"ineg", 0x1F},
    {"eq", 0x20},           {"ne", 0x21},             {"igt", 0x22},           {"ilt", 0x23},
    {"ige", 0x24},          {"ile", 0x25},            {"fadd", 0x26},          {"fsub", 0x27},
    {"fmul", 0x28},         {"fdiv", 0x29},           {"fmod", 0x2A},          {"fneg", 0x2B},
    {"fgt", 0x2C},          {"flt", 0x2D},            {"fge", 0x2E},           {"fle", 0x2F},
    {"and", 0x30},          {"or", 0x31},             {"not", 0x32},           {"band", 0x33},
    {"bor", 0x34},          {"bxor", 0x35},           {"bnot", 0x36},          {"itof", 0x37},
    {"ftoi", 0x38},         {"tobool", 0x39},         {"newobj", 0x3A, "o"},   {"mark", 0x3B},
    {"collect", 0x3C},      {"assign", 0x3D, "s"},    {"newstr", 0x3E, "t"},   {"objeq", 0x3F},
    {"copy", 0x40},         {"yield", 0x41},          {"period", 0x42, "lsf"}, {"atomic", 0x43},
    {"endatomic", 0x44},    {"devonly", 0x45, "l"},
};
// clang-format on

constexpr std::string_view kSpaces = " \t\r\n,";
// Colons and dots do not end a word, so "again:" and "Console.Print" arrive whole, for Statement
// and Call to take apart.
constexpr std::string_view kWordEnds = " \t\r\n,#()";

// Good for one Run: the text is used up, and the symbols, code and error are not reset.
class cAssembler {
public:
    // m_rest is a view, so the source must outlive the assembler.
    cAssembler(const std::string& name, std::string_view source) : m_rest(source), m_package{name} {}

    std::optional<FcPackageWriter> Run(std::string& error) {
        for (std::string word = NextWord(); !word.empty() && m_error.empty(); word = NextWord())
            Statement(word);
        // ResolveReferences patches this copy and not m_code, so the code must be in the package
        // first.
        m_package.code = m_code.Bytes();
        ResolveReferences();
        error = m_error;
        return error.empty() ? std::optional(m_package) : std::nullopt;
    }

private:
    struct sReference {
        std::string symbol;
        uint32_t offset = 0;
        // The text has been read by the time a missing symbol is found, so m_line no longer tells
        // where it was used.
        int line = 0;
    };

    void Fail(const std::string& message) {
        // Reading goes on to the end of the statement after a failure, so later messages may only
        // follow from the first.
        if (m_error.empty())
            m_error = "line " + std::to_string(m_line) + ": " + message;
    }

    // A count past the end takes what is left, which lets callers pass the npos of a search that
    // found nothing. All reading goes through here, or m_line would fall behind.
    std::string Take(size_t count) {
        const std::string text(m_rest.substr(0, count));
        m_rest.remove_prefix(text.size());
        m_line += static_cast<int>(std::ranges::count(text, '\n'));
        return text;
    }

    /// Steps over the character if it is the next one that counts.
    bool Accept(char character) {
        SkipSpacesAndComments();
        return m_rest.starts_with(character) && !Take(1).empty();
    }

    void SkipSpacesAndComments() {
        Take(m_rest.find_first_not_of(kSpaces));
        while (m_rest.starts_with('#')) {
            Take(m_rest.find('\n'));
            Take(m_rest.find_first_not_of(kSpaces));
        }
    }

    /// Empty at the end of the source. A bracket is a word by itself.
    std::string NextWord() {
        SkipSpacesAndComments();
        // A bracket is found at 0, and the minimum of 1 takes it. An empty word would look like
        // the end of the source.
        return Take(std::max<size_t>(m_rest.find_first_of(kWordEnds), 1));
    }

    std::string NextText() {
        if (!Accept('"'))
            Fail("expected a text in quotes");
        std::string text;
        while (!m_rest.empty() && !m_rest.starts_with('"')) {
            // An escape is taken as a pair, so that \" does not end the text. Apart from \n, the
            // character after the backslash stands for itself.
            const std::string character = Take(m_rest.starts_with('\\') ? 2 : 1);
            text += character == "\\n" ? '\n' : character.back();
        }
        if (!Accept('"'))
            Fail("the text does not end");
        return text;
    }

    // The whole word must be used up: "12x" fails although from_chars reads 12 from it. The base
    // is optional because from_chars takes none for a float.
    template <typename Number, typename... Base>
    Number Parse(std::string_view word, Base... base) {
        Number number = 0;
        const std::from_chars_result result = std::from_chars(word.begin(), word.end(), number, base...);
        if (result.ec != std::errc() || result.ptr != word.end())
            Fail("expected a number, not \"" + std::string(word) + "\"");
        return number;
    }

    /// Signed or unsigned, decimal or hexadecimal.
    uint32_t Integer(const std::string& word, int bits = 32) {
        // A sign before 0x is not understood: "-0x10" is read as decimal and fails at the x.
        const int64_t number = word.starts_with("0x") ? Parse<int64_t>(word.substr(2), 16) : Parse<int64_t>(word);
        // The range covers signed and unsigned values together. With 8 bits it is -128 to 255, and
        // both -1 and 255 end up as the byte 0xFF.
        if (number < -(int64_t{1} << (bits - 1)) || number >= int64_t{1} << bits)
            Fail(word + " does not fit in " + std::to_string(bits) + " bits");
        return static_cast<uint32_t>(number);
    }

    uint32_t Here() const { return static_cast<uint32_t>(m_code.Size()); }
    // The prefix lets two functions use the same label, and keeps jumps within their own function.
    std::string LabelSymbol(const std::string& label) const { return m_function + ":" + label; }

    void Define(const std::string& symbol) {
        if (!m_symbols.emplace(symbol, Here()).second)
            Fail("\"" + symbol + "\" is defined twice");
    }

    void Refer(const std::string& symbol) {
        // Here() is read before the zeros are written, so it is the offset of the four bytes to
        // patch.
        m_references.push_back({symbol, Here(), m_line});
        m_code.U32(0);
    }

    void ResolveReferences() {
        for (const sReference& reference : m_references) {
            m_line = reference.line;
            if (!m_symbols.contains(reference.symbol))
                return Fail("\"" + reference.symbol + "\" is not defined");
            // The value is counted from the start of the code, not from the jump. In the header's
            // example the operand of "jnz again" lies at offset 34 and becomes 0, as the label
            // stands before the first byte.
            std::ranges::copy(FcByteWriter(std::endian::little).U32(m_symbols[reference.symbol]).Bytes(),
                              m_package.code.begin() + reference.offset);
        }
    }

    void Statement(const std::string& word) {
        if (word == "export" || word == "function")
            return Function(word == "export");
        if (word.ends_with(':'))
            return Define(LabelSymbol(word.substr(0, word.size() - 1)));
        if (word == "byte" || word == "word")
            return Operand(word == "byte" ? '1' : '4');

        const auto* instruction = std::ranges::find(kInstructions, word, &sInstruction::name);
        if (instruction == std::end(kInstructions))
            return Fail("there is no instruction \"" + word + "\"");
        // Call writes the opcode itself, since it depends on whether the target has a dot.
        if (instruction->operands == "c")
            return Call(instruction->opcode);
        m_code.U8(instruction->opcode);
        for (const char kind : instruction->operands)
            Operand(kind);
    }

    void Function(bool exported) {
        m_function = NextWord();
        Define(m_function);
        if (exported)
            m_package.exports.push_back({m_function, Here()});

        // Otherwise the names of the previous function would still stand for slots, even in a
        // function without brackets.
        m_slots.clear();
        if (!Accept('('))
            return;
        while (!Accept(')')) {
            // NextWord is empty only at the end of the source, so without this check the loop
            // would not end.
            if (m_slots.emplace_back(NextWord()).empty())
                return Fail("the bracket is not closed");
        }
    }

    // Both forms take 13 bytes: the opcode, eight for the target and four for the argument count.
    // A local target goes into the second four of the eight.
    void Call(uint8_t opcode) {
        const std::string target = NextWord();
        if (const size_t dot = target.find('.'); dot != std::string::npos) {
            // The fixup is the offset of the opcode, while that of `newobj` is the offset of its
            // operand. In the header's example Print is recorded at 6, after five bytes of
            // `newstr` and one of `mark`.
            m_package.Import(target.substr(0, dot)).functions[target.substr(dot + 1)].push_back(Here());
            // The form for another package follows the local one; the linker fills in the rest.
            m_code.U8(opcode + 1).U32(0).U32(0);
        } else {
            m_code.U8(opcode).U32(0);
            Refer(target);
        }
        Operand('4');
    }

    void Operand(char kind) {
        switch (kind) {
            case '1': m_code.U8(Integer(NextWord(), 8)); break;
            case '2': m_code.U16(Integer(NextWord(), 16)); break;
            case '4': m_code.U32(Integer(NextWord())); break;
            case 'f': m_code.Float(Parse<float>(NextWord())); break;
            case 'l': Refer(LabelSymbol(NextWord())); break;
            case 's': m_code.U32(Slot(NextWord())); break;
            case 't': m_code.U32(m_package.Literal(NextText())); break;
            case 'o':
                m_package.Import("__system").objects[NextWord()].push_back(Here());
                m_code.U32(0);
                break;
        }
    }

    // A name goes before a number, and the first of two equal names counts. After "(a, b)" the
    // word "b" gives 1. A misspelt name reaches Integer and is reported as a bad number.
    uint32_t Slot(const std::string& word) {
        const auto named = std::ranges::find(m_slots, word);
        return named != m_slots.end() ? static_cast<uint32_t>(named - m_slots.begin()) : Integer(word);
    }

    std::string_view m_rest;
    int m_line = 1;
    std::string m_error;

    FcPackageWriter m_package;
    FcByteWriter m_code{std::endian::little};
    std::map<std::string, uint32_t> m_symbols;  ///< Functions, and labels as "function:label".
    std::vector<sReference> m_references;

    std::string m_function;
    std::vector<std::string> m_slots;
};

}  // namespace

std::optional<FcPackageWriter> FAssemblePackage(const std::string& name, std::string_view source, std::string& error) {
    return cAssembler(name, source).Run(error);
}
