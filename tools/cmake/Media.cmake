# Media for the engine: stb (image and font rasterising; Debian's libstb-dev ships the implementations in
# libstb, headers as <stb/...>), the build-time sound generator that writes the game's WAV files into the
# build tree's content root, and the SDL test suite's link to the SDL backend.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(wc_engine PRIVATE PkgConfig::STB)

add_executable(wc_soundgen "${CMAKE_SOURCE_DIR}/tools/soundgen/SoundGen.cpp")
target_compile_options(wc_soundgen PRIVATE ${WC_WARNINGS})
target_link_libraries(wc_soundgen PRIVATE wc_engine)

set(WC_SOUND_DIR "${CMAKE_BINARY_DIR}/content/sounds")
set(WC_SOUNDS click pop thud bounce knock win fail flipper hit music)
list(TRANSFORM WC_SOUNDS PREPEND "${WC_SOUND_DIR}/" OUTPUT_VARIABLE WC_SOUND_FILES)
list(TRANSFORM WC_SOUND_FILES APPEND ".wav")
add_custom_command(OUTPUT ${WC_SOUND_FILES}
                   COMMAND wc_soundgen "${WC_SOUND_DIR}"
                   DEPENDS wc_soundgen
                   COMMENT "Synthesising sounds into ${WC_SOUND_DIR}")
add_custom_target(wc_sounds ALL DEPENDS ${WC_SOUND_FILES})

if(TARGET test_sdl)
    target_link_libraries(test_sdl PRIVATE wc_backend_sdl PkgConfig::SDL2)
    add_dependencies(test_sdl wc_sounds)
endif()
if(TARGET wobblecrash)
    add_dependencies(wobblecrash wc_sounds)
endif()
# The suites that read generated content know where the build puts it, whatever their environment says.
foreach(suite test_render test_sdl test_content)
    if(TARGET ${suite})
        target_compile_definitions(${suite} PRIVATE WC_BUILD_CONTENT_DIR="${CMAKE_BINARY_DIR}/content")
        add_dependencies(${suite} wc_sounds wc_content)
    endif()
endforeach()
