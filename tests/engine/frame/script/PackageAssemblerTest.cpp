/*
 * Checks the script assembler in both directions: one source whose bytes, literals, exports and
 * imports are compared in full, and a table of faulty sources with the message that each must
 * give.
 */
#include <gmock/gmock.h>

#include "tests/support/Scripts.h"
#include "tools/writers/PackageAssembler.h"

TEST(PackageAssembler, EncodesOperandsLabelsAndImports) {
    // Idle takes the 5 bytes of its jump, so Main and its own "top" are at 5, which is what period
    // receives. The parameters stand for slots 0 and 1, and numbers are written low byte first: -2
    // becomes FE FF.
    const FcPackageWriter package = AssemblePackage("demo", R"(
        function Idle  top: jmp top           # Labels are local, so "top" can be used again.
        export Main(first, second)
        top: load second  pushi16 -2  newstr "a \"#\"\n"  newobj FcScriptSet
             start Other.Go 0x10  call Idle 0  period top first 1.0)");

    // clang-format off
    EXPECT_EQ(package.code, (FtBytes{
        0x0F, 0, 0, 0, 0,
        0x0C, 1, 0, 0, 0,   0x07, 0xFE, 0xFF,   0x3E, 0, 0, 0, 0,   0x3A, 0, 0, 0, 0,
        0x18, 0, 0, 0, 0,  0, 0, 0, 0,  16, 0, 0, 0,
        0x14, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
        0x42, 5, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0x80, 0x3F}));
    // clang-format on
    EXPECT_THAT(package.literals, testing::ElementsAre("a \"#\"\n"));
    // Idle is missing here because "function", unlike "export", keeps a name inside the package.
    EXPECT_THAT(package.exports, testing::ElementsAre(testing::FieldsAre("Main", 5)));
    ASSERT_EQ(package.imports.size(), 2u);
    // An object's fixup points at the operand: newobj is at 18, so 19. A function's points at the
    // instruction itself, and start is at 23.
    EXPECT_EQ(package.imports[0].objects, (FcPackageWriter::FtFixups{{"FcScriptSet", {19}}}));
    EXPECT_EQ(package.imports[1].functions, (FcPackageWriter::FtFixups{{"Go", {23}}}));
}

TEST(PackageAssembler, NamesTheFirstMistakeAndItsLine) {
    // The second case shows that a label belongs to its function: the "away" in B does not serve
    // the jump in A, and the line given is that of the jump.
    const std::pair<const char*, const char*> cases[] = {
        {"nop\nfly\nswim", "line 2: there is no instruction \"fly\""},
        {"export A\njmp away\n\nexport B away:", "line 2: \"A:away\" is not defined"},
        {"export A export A", "line 1: \"A\" is defined twice"},
        {"pushi8 256", "line 1: 256 does not fit in 8 bits"},
        {"export A(x) load y", "line 1: expected a number, not \"y\""},
        {"newstr \"open", "line 1: the text does not end"},
        {"export A(x", "line 1: the bracket is not closed"},
    };
    for (const auto& [source, expected] : cases) {
        std::string error;
        EXPECT_FALSE(FAssemblePackage("demo", source, error));
        EXPECT_EQ(error, expected);
    }
}
