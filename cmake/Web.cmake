# The browser build (emcmake, from scripts/web): the libraries come as static archives from
# PLINKORA_WEB_PREFIX (scripts/web builds them there); the header-only ones are copied there too.
# No threads, no fontconfig: fonts come from a fixed table (engine/platform/FontFiles.cpp).
set(PLINKORA_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the browser build's libraries")
if(NOT IS_DIRECTORY "${PLINKORA_WEB_PREFIX}/lib")
  message(FATAL_ERROR "PLINKORA_WEB_PREFIX (${PLINKORA_WEB_PREFIX}) holds no libraries: build with scripts/web")
endif()
set(PLINKORA_WEB_ASSETS "" CACHE PATH "The game's data folder for the page (scripts/web assembles it)")

set(web_include ${PLINKORA_WEB_PREFIX}/include)
add_library(plinkora_web_libs INTERFACE)
target_include_directories(plinkora_web_libs SYSTEM INTERFACE ${web_include} ${web_include}/SDL2
                           ${web_include}/fribidi ${web_include}/freetype2 ${web_include}/harfbuzz)
target_compile_definitions(plinkora_web_libs INTERFACE FRIBIDI_LIB_STATIC)
# Link order: users before what they use.
foreach(lib SDL2_ttf harfbuzz freetype SDL2_image SDL2_mixer SDL2 box2d fribidi thai datrie unibreak)
  target_link_libraries(plinkora_web_libs INTERFACE ${PLINKORA_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${web_include})

# The game throws and catches (bad files, the command-line parser): the engine's own exceptions are
# smaller and faster than the JavaScript ones.
target_compile_options(plinkora_options INTERFACE -fwasm-exceptions)
target_link_options(plinkora_options INTERFACE -fwasm-exceptions)
# libc++ 13's coroutines are the experimental ones (engine/core/Coroutine.h), which clang 14 calls
# deprecated at every coroutine.
target_compile_options(plinkora_options INTERFACE -Wno-deprecated-experimental-coroutine)

# SDL's audio resumes the page's audio context on the first touch or key through these helpers;
# they go in a file because the build tool would mangle their dollar signs on the command line.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

function(plinkora_web_page target)
  # Debian's emcc breaks in its HTML minifier, so the output is the .js and scripts/web writes the
  # page. The frame loop is a callback (no ASYNCIFY: a third more code); the data folder is IDBFS.
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall','UTF8ToString']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
    --preload-file ${PLINKORA_WEB_ASSETS}@/)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PLINKORA_WEB_ASSETS}/.stamp)
endfunction()
