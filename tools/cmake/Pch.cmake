# Precompiled headers. Nearly every source includes the same standard headers, nlohmann/json (through the
# field tables) and the engine's core (Runtime.h, Component.h); parsing those took a large share of every
# compile. One header is precompiled per set of compile flags and reused by every target with those flags:
#
#   wc_pch       the engine's libraries and the entity library: the standard library, JSON, the engine's core
#   wc_game_pch  the game's library, the executable's and the benchmarks: the above and the game's contracts
#   wc_test_pch  the test programs: wc_pch's, GoogleTest and the headless runtime (tests/CMakeLists.txt)
#
# Each is owned by a small object library of its own, so building one test program never builds another.
# A target whose flags differ (SDL's feature macros) precompiles its own copy (PCH OWN): GCC refuses a
# precompiled header built with other macros, and -Winvalid-pch with warnings as errors makes that loud.
#
# The lists hold only headers that change rarely: a change to one of them rebuilds every user, as the many
# direct includes of Runtime.h already did. Each source still includes what it uses; configure with
# -DWC_PCH=OFF to check that a file compiles on its own.
option(WC_PCH "Precompile the headers nearly every source includes" ON)

set(WC_PCH_HEADERS
    <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstring> <filesystem> <functional> <map>
    <memory> <optional> <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <variant>
    <vector>
    <fmt/core.h> <nlohmann/json.hpp>)
foreach(header engine/core/Runtime.h engine/reflect/FieldTable.h engine/content/ComponentTypes.h
               engine/content/ObjectReference.h engine/math/Vector.h engine/ui/RectTransform.h reactive/Awaitables.h
               reactive/SubscriptionBag.h reactive/Task.h)
    list(APPEND WC_PCH_HEADERS "${CMAKE_SOURCE_DIR}/${header}")
endforeach()
# The game's library, the executable's and the benchmarks add the game's most included contracts.
set(WC_GAME_PCH_HEADERS ${WC_PCH_HEADERS})
foreach(header core/App.h core/Modules.h core/OrvelLog.h engine/ui/Image.h engine/ui/Text.h managers/MConfig.h
               managers/MData.h)
    list(APPEND WC_GAME_PCH_HEADERS "${CMAKE_SOURCE_DIR}/${header}")
endforeach()

# wc_pch_owner(name HEADERS header... LIBS target...): an object library that precompiles the headers with the
# project's flags and the usage requirements of LIBS (their include folders and definitions).
function(wc_pch_owner name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;INCLUDES" ${ARGN})
    add_library(${name} OBJECT "${CMAKE_SOURCE_DIR}/tools/cmake/empty.cpp")
    target_compile_options(${name} PRIVATE ${WC_WARNINGS})
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}" ${ARG_INCLUDES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# wc_use_pch(target SHARED|OWN|NONE [OWNER owner] [HEADERS header...]): SHARED reuses the owner's precompiled
# header (wc_pch unless OWNER names another), OWN precompiles HEADERS (WC_PCH_HEADERS by default) for this
# target alone, NONE leaves the target without one.
function(wc_use_pch target mode)
    cmake_parse_arguments(ARG "" "OWNER" "HEADERS" ${ARGN})
    if(NOT WC_PCH OR mode STREQUAL "NONE")
        return()
    endif()
    if(NOT ARG_OWNER)
        set(ARG_OWNER wc_pch)
    endif()
    if(NOT ARG_HEADERS)
        set(ARG_HEADERS ${WC_PCH_HEADERS})
    endif()
    if(mode STREQUAL "SHARED")
        target_precompile_headers(${target} REUSE_FROM ${ARG_OWNER})
    elseif(mode STREQUAL "OWN")
        target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
    else()
        message(FATAL_ERROR "wc_use_pch(${target} ${mode}): the mode is SHARED, OWN or NONE")
    endif()
endfunction()

if(WC_PCH)
    wc_pch_owner(wc_pch HEADERS ${WC_PCH_HEADERS}
                 LIBS nlohmann_json::nlohmann_json fmt::fmt PkgConfig::IMGUI Threads::Threads)
    wc_pch_owner(wc_game_pch HEADERS ${WC_GAME_PCH_HEADERS}
                 LIBS nlohmann_json::nlohmann_json fmt::fmt PkgConfig::IMGUI Threads::Threads)
endif()
