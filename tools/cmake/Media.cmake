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

# The application icon in the sizes desktops ask for, drawn by the sprite generator (tools/icongen) into a
# hicolor theme folder of the build tree; the window loads the 64-pixel one, `cmake --install` copies them.
add_executable(wc_icongen "${CMAKE_SOURCE_DIR}/tools/icongen/IconGen.cpp")
target_compile_options(wc_icongen PRIVATE ${WC_WARNINGS})
target_link_libraries(wc_icongen PRIVATE wc_engine)
set(WC_ICON_DIR "${CMAKE_BINARY_DIR}/icons/hicolor")
set(WC_ICON_FILES "")
foreach(size 64 128 256)
    list(APPEND WC_ICON_FILES "${WC_ICON_DIR}/${size}x${size}/apps/${WC_APP_ID}.png")
endforeach()
add_custom_command(OUTPUT ${WC_ICON_FILES}
                   COMMAND wc_icongen "${WC_ICON_DIR}"
                   DEPENDS wc_icongen
                   COMMENT "Drawing the application icon into ${WC_ICON_DIR}")
add_custom_target(wc_icons ALL DEPENDS ${WC_ICON_FILES})
if(TARGET wobblecrash)
    add_dependencies(wobblecrash wc_icons)
endif()
