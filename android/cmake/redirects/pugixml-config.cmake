# Android stand-in: pugixml::pugixml comes from the source tree added by android/cmake/deps.cmake.
if(NOT TARGET pugixml::pugixml)
  message(FATAL_ERROR "Android build: pugixml::pugixml was not made from source")
endif()
set(pugixml_FOUND TRUE)
