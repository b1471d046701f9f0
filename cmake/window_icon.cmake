# The window's own icon, built into the program from dist/icons so that the window shows it wherever
# the program runs from (build tree, installed, packaged) without looking for a file.
set(jt_icon_png ${CMAKE_SOURCE_DIR}/dist/icons/128.png)
set(jt_icon_cpp ${CMAKE_BINARY_DIR}/generated/window_icon_png.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${jt_icon_png})
file(READ ${jt_icon_png} jt_icon_hex HEX)
string(LENGTH "${jt_icon_hex}" jt_icon_hex_len)
math(EXPR jt_icon_size "${jt_icon_hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," jt_icon_bytes "${jt_icon_hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
       jt_icon_bytes "${jt_icon_bytes}")
file(CONFIGURE OUTPUT ${jt_icon_cpp} CONTENT
"// Made by cmake/window_icon.cmake from dist/icons/128.png; do not edit.
#include <cstddef>

namespace jt::sdl {
extern const unsigned char kWindowIconPng[] = {
@jt_icon_bytes@
};
extern const size_t kWindowIconPngSize = @jt_icon_size@;
}  // namespace jt::sdl
")
target_sources(jt_sdl PRIVATE ${jt_icon_cpp})
