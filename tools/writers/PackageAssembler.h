#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/writers/PackageWriter.h"

/// Assembles a script package from text, in which line ends and commas count as spaces:
///
///     export Greet(count)             # A function for others to call; "function" keeps one private.
///     again:                          # A label belongs to its function.
///         newstr "Hello\n"  mark      # Strings go into the literal table; \n, \" and \\ are escapes.
///         call Console.Print 1  pop   # Function and argument count. A dot makes it an import.
///         pushi8 1  load count  isub  store count
///         jnz again
///         collect  ret
///
/// An instruction is the name of an FeOpcode in lower case, then its immediates. The names in a function's
/// brackets stand for its frame slots: the arguments, then the locals that it reserves. `call` and `start` do for
/// all their forms, `newobj` takes a class name such as FcScriptList, and `byte` and `word` put a bare number in
/// the code.
///
/// Gives nothing when the text has a mistake, and says in `error` which and on what line.
std::optional<FcPackageWriter> FAssemblePackage(const std::string& name, std::string_view source, std::string& error);
