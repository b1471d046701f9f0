# The browser build (scripts/web, docs/web.md): the same layers compiled by emscripten against the SDL
# family built once into the web cache (scripts/web-deps), linked into jelajah-tubuh.js + .wasm. The
# page (web/) loads them; assets are fetched by the page, not packed into the program.
#
# Included from the top-level CMakeLists.txt before its package look-ups when EMSCRIPTEN is set.

# SDL_image decodes PNG with its bundled loader, yet its package file asks for libpng all the same;
# SDL_ttf's asks for FreeType under the name of CMake's own module. The top level then finds the SDL
# family's packages in the web cache.
find_package(freetype REQUIRED CONFIG)
add_library(PNG::PNG INTERFACE IMPORTED)
add_library(Freetype::Freetype INTERFACE IMPORTED)
target_link_libraries(Freetype::Freetype INTERFACE freetype)
# No threads in the browser (plain web space cannot send the headers that shared memory needs): work
# off the frame runs in slices between frames.
add_library(Threads::Threads INTERFACE IMPORTED)

# SDL's web audio calls these, which emscripten leaves out unless asked; a file, as the shell would
# expand the names' leading '$'.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

function(jt_web_program)
  add_executable(jelajah-tubuh ${CMAKE_SOURCE_DIR}/app/main/main.cpp)
  target_link_libraries(jelajah-tubuh PRIVATE jt_app)
  target_compile_definitions(jelajah-tubuh PRIVATE JT_VERSION="${PROJECT_VERSION}")
  # A .js and a .wasm; the page is our own (web/index.html). The assets are fetched by the page and
  # written into the program's file system before main() (web/loader.js).
  target_link_options(jelajah-tubuh PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -sMODULARIZE=1 -sEXPORT_NAME=JelajahTubuh
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','UTF8ToString']"
    "-sEXPORTED_FUNCTIONS=['_main','_jt_web_section','_jt_web_turn','_jt_web_back','_jt_web_probe','_jt_web_drawn_frames','_jt_web_turns','_jt_web_frame_work_ms','_malloc','_free']"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json"
    -sENVIRONMENT=web)
endfunction()
