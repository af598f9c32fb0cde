# The few kinds of target the project has. A folder's CMakeLists.txt is usually one call of these, or
# one target_sources().

include(GoogleTest)

set(ZELK_STANDARD_HEADERS <algorithm> <array> <bit> <cmath> <cstdint> <cstring> <functional> <limits> <list>
    <memory> <optional> <span> <string> <string_view> <utility> <variant> <vector>)

# Adds every folder below this one that has a CMakeLists.txt, except those named.
function(zelk_add_subdirectories)
    file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
    list(TRANSFORM lists REPLACE "/CMakeLists.txt" "")
    foreach(folder IN LISTS lists)
        if(NOT folder IN_LIST ARGN)
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# A plug-in, bin/lib<name>.so, that the class registry loads as "<name>.<class>".
function(zelk_add_module name)
    add_library(${name} MODULE ${ARGN})
    target_link_libraries(${name} PRIVATE zelk)
endfunction()

# Adds sources to the program <label>_tests, whose cases carry that CTest label. Each case runs in a
# process of its own.
function(zelk_add_tests label)
    set(target ${label}_tests)
    if(NOT TARGET ${target})
        add_executable(${target})
        target_link_libraries(${target} PRIVATE test_main test_support)
        target_compile_options(${target} PRIVATE -O0)
        target_precompile_headers(${target} REUSE_FROM test_main)
        # A whole program on the virtual display draws in software: ctest keeps cores free for it.
        set(processors 1)
        if(label STREQUAL "e2e" OR label STREQUAL "mp")
            set(processors 3)
        endif()
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                             PROPERTIES LABELS ${label} TIMEOUT 300 PROCESSORS ${processors})
    endif()
    target_sources(${target} PRIVATE ${ARGN})
endfunction()

# The libFuzzer program fuzz_<name>, seeded from fuzz/seeds/<name>/.
function(zelk_add_fuzzer name)
    add_executable(fuzz_${name} ${ARGN})
    target_link_libraries(fuzz_${name} PRIVATE test_support)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
