#pragma once

#include <cstdint>

/// The instructions of the script machine. An instruction is one of these bytes and its immediates, which are
/// little-endian and unaligned; any other byte does nothing. Offsets count from the start of a package's code.
/// T is the top slot of the stack. A binary operation replaces the top two slots, and T is its LEFT operand.
enum class FeOpcode : uint8_t {
    NOP = 0x00,
    POP,
    POPN,  ///< u8 count
    DUP,
    PUSHFALSE,
    PUSHTRUE,
    PUSHI8,
    PUSHI16,
    PUSHI32,
    PUSHU8,
    PUSHU16,
    PUSHF32,
    LOAD,     ///< u32 frame slot
    STORE,    ///< u32 frame slot; T stays
    RESERVE,  ///< u32 count of zeros to push

    JMP = 0x0F,  ///< u32 offset
    JZ,          ///< u32 offset; pops and tests all 32 bits
    JNZ,
    HALT,
    RET,

    // All six take u32 dependency, u32 offset or native, u32 argument count. One result replaces the arguments.
    CALL = 0x14,  ///< In this package: the dependency is ignored.
    CALLX,        ///< In another package.
    CALLN,        ///< A native.
    START,        ///< As a child task, whose identifier is the result.
    STARTX,
    STARTN,  ///< A native cannot be a task: it is called at once and the result is 0.

    IADD = 0x1A,
    ISUB,
    IMUL,
    IDIV,
    IMOD,
    INEG,
    EQ,  ///< Compares bits, also of floats.
    NE,
    IGT,
    ILT,
    IGE,
    ILE,

    FADD = 0x26,
    FSUB,
    FMUL,
    FDIV,
    FMOD,
    FNEG,
    FGT,  ///< The float comparisons give the float 1.0 or 0.0.
    FLT,
    FGE,
    FLE,

    AND = 0x30,
    OR,
    NOT,
    BAND,
    BOR,
    BXOR,
    BNOT,
    ITOF,
    FTOI,
    TOBOOL,

    NEWOBJ = 0x3A,  ///< u32 FiScriptObject::eType
    MARK,           ///< Notes T's object in the current frame; T stays.
    COLLECT,        ///< Deletes the objects noted in the current frame.
    ASSIGN,         ///< u32 frame slot, whose object takes the value of T's; T stays
    NEWSTR,         ///< u32 string literal
    OBJEQ,
    COPY,

    YIELD = 0x41,
    PERIOD,  ///< u32 offset, u32 frame slot, f32 seconds: jumps, or stamps the slot once that long has passed
    ATOMIC,  ///< The clock ends no slice until the matching ENDATOMIC.
    ENDATOMIC,
    DEVONLY,  ///< u32 offset, taken while developer mode is off
};

/// The size of the call and start instructions, than which none is longer.
constexpr uint32_t kCallInstructionSize = 13;

/// In bytes, with the opcode.
constexpr uint32_t FInstructionSize(FeOpcode opcode) {
    using enum FeOpcode;
    // clang-format off
    switch (opcode) {
        case POPN: case PUSHI8: case PUSHU8:
            return 2;
        case PUSHI16: case PUSHU16:
            return 3;
        case PUSHI32: case PUSHF32: case LOAD: case STORE: case RESERVE: case JMP: case JZ: case JNZ:
        case NEWOBJ: case ASSIGN: case NEWSTR: case DEVONLY:
            return 5;
        case CALL: case CALLX: case CALLN: case START: case STARTX: case STARTN: case PERIOD:
            return kCallInstructionSize;
        default:
            return 1;
    }
    // clang-format on
}
