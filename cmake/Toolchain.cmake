# Compiler and linker settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Modules are looked for beside the program, so everything goes into one folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

add_compile_options(-Wall -Wextra -Wshadow -Wformat=2 -Wnon-virtual-dtor -Woverloaded-virtual -Werror
                    -Wno-missing-field-initializers -g1 -ffp-contract=off -fno-math-errno
                    -fno-semantic-interposition)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A unique symbol would pin its module in memory for good.
    add_compile_options(-fno-gnu-unique -fpch-preprocess)
    # GCC 12 reports these three inside the standard library's own inlined code.
    add_compile_options(-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow)
    add_link_options(LINKER:--no-undefined)
else()
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

if(ZELK_SANITIZERS)
    add_compile_options(-fsanitize=${ZELK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ZELK_SANITIZERS})
    add_compile_definitions(ZELK_SANITIZE _GLIBCXX_ASSERTIONS)
endif()
if(ZELK_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_compile_definitions(ZELK_FUZZ)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
