# Android stand-in for FindPkgConfig (see android/cmake/deps.cmake): the one module set the project
# requires of pkg-config, "sdl2 SDL2_image SDL2_mixer SDL2_ttf", made from the targets built from
# source. An optional module (libmpg123: SDL_mixer's own MP3 decoder serves on Android) is not found.
set(PkgConfig_FOUND TRUE)
set(PKG_CONFIG_FOUND TRUE)
function(pkg_check_modules prefix)
  if(NOT prefix STREQUAL "SDL2")
    if("REQUIRED" IN_LIST ARGN)
      message(FATAL_ERROR "Android build: no stand-in for pkg_check_modules(${prefix} ...)")
    endif()
    set(${prefix}_FOUND FALSE PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET PkgConfig::SDL2)
    add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
    target_link_libraries(PkgConfig::SDL2 INTERFACE
      SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)
  endif()
  set(SDL2_FOUND TRUE PARENT_SCOPE)
endfunction()
