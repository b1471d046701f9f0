# The Android build's program (android/, docs/android.md): SDL's activity loads libmain.so and calls
# its main(), the same app/main/main.cpp as the desktop binary, over the same layers.
if(ANDROID)
  add_library(main SHARED ${CMAKE_SOURCE_DIR}/app/main/main.cpp)
  target_link_libraries(main PRIVATE jt_app)
  target_compile_definitions(main PRIVATE JT_VERSION="${PROJECT_VERSION}")
endif()
