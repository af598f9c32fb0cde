/*
 * Bakes three folders named on the command line, printing error text to stderr and failing on any.
 */
#include <cstdio>
#include <cstdlib>

#include "tools/bake/Bake.h"

int main(int argc, char** argv) {
    const std::string errors =
        argc == 4 ? FBake(argv[1], argv[2], argv[3]) : "usage: bake SOURCE_FOLDER TARGET_FOLDER TYPEFACE_FOLDER\n";
    std::fputs(errors.c_str(), stderr);
    return errors.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
