# Android stand-in for FindPkgConfig (see android/cmake/deps.cmake): the one module set the project
# asks pkg-config for, "sdl2 SDL2_image SDL2_mixer SDL2_ttf", made from the targets built from source.
set(PkgConfig_FOUND TRUE)
set(PKG_CONFIG_FOUND TRUE)
function(pkg_check_modules prefix)
  if(NOT prefix STREQUAL "SDL2")
    message(FATAL_ERROR "Android build: no stand-in for pkg_check_modules(${prefix} ...)")
  endif()
  if(NOT TARGET PkgConfig::SDL2)
    add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
    target_link_libraries(PkgConfig::SDL2 INTERFACE
      SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)
  endif()
  set(SDL2_FOUND TRUE PARENT_SCOPE)
endfunction()
