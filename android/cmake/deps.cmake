# Run by the top-level project() call when the Android build configures the project's own
# CMakeLists.txt (android/app/build.gradle passes it as CMAKE_PROJECT_TOP_LEVEL_INCLUDES).
#
# It builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and pugixml from their source trees (JT_*_SOURCE,
# see docs/android.md), and puts stand-ins for the desktop-only packages into CMake's package
# redirect folder, so that the unchanged top-level file configures: PkgConfig's pkg_check_modules
# makes PkgConfig::SDL2 from the SDL targets, and GoogleTest and Google Benchmark become empty
# targets (tests and benchmarks are configured but never built on Android; Gradle builds `main`).
#
# The option names below are those of SDL2 2.26, SDL2_image 2.6, SDL2_mixer 2.6, SDL2_ttf 2.20 and
# pugixml 1.13, the versions Debian 12 ships.

if(NOT ANDROID)
  message(FATAL_ERROR "android/cmake/deps.cmake is for the Android NDK build only")
endif()
if(TARGET SDL2::SDL2)
  return()  # a second project() call
endif()

foreach(dep SDL2 SDL2_IMAGE SDL2_MIXER SDL2_TTF PUGIXML)
  if(NOT IS_DIRECTORY "${JT_${dep}_SOURCE}/")
    message(FATAL_ERROR "JT_${dep}_SOURCE: no source tree at '${JT_${dep}_SOURCE}' (see docs/android.md)")
  endif()
endforeach()

set(deps ${CMAKE_BINARY_DIR}/deps)
# The project's static layers end up inside libmain.so.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# SDL2 as libSDL2.so, which SDL's activity loads before libmain.so.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${JT_SDL2_SOURCE} ${deps}/SDL2 EXCLUDE_FROM_ALL)

# Only what the lesson reads: SVG and PNG art (SDL2_image's own loaders), MP3 sound (SDL2_mixer's
# own decoder), TrueType text (SDL2_ttf with the FreeType it bundles).
set(BUILD_SHARED_LIBS ON)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
foreach(fmt AVIF JPG JXL TIF WEBP)
  set(SDL2IMAGE_${fmt} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${JT_SDL2_IMAGE_SOURCE} ${deps}/SDL2_image EXCLUDE_FROM_ALL)

set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_DRMP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MPG123 OFF CACHE BOOL "" FORCE)
foreach(fmt CMD FLAC MIDI MOD OPUS VORBIS)
  set(SDL2MIXER_${fmt} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${JT_SDL2_MIXER_SOURCE} ${deps}/SDL2_mixer EXCLUDE_FROM_ALL)

set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
add_subdirectory(${JT_SDL2_TTF_SOURCE} ${deps}/SDL2_ttf EXCLUDE_FROM_ALL)
unset(BUILD_SHARED_LIBS)

# pugixml linked into libmain.so.
set(PUGIXML_BUILD_SHARED_AND_STATIC_LIBS OFF CACHE BOOL "" FORCE)
add_subdirectory(${JT_PUGIXML_SOURCE} ${deps}/pugixml EXCLUDE_FROM_ALL)

# CMake looks in the redirect folder before anything else for every find_package(), module or config.
if(NOT CMAKE_FIND_PACKAGE_REDIRECTS_DIR)
  message(FATAL_ERROR "CMake 3.24 or newer is needed (no CMAKE_FIND_PACKAGE_REDIRECTS_DIR)")
endif()
file(GLOB stand_ins ${CMAKE_CURRENT_LIST_DIR}/redirects/*.cmake)
file(COPY ${stand_ins} DESTINATION ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR})
