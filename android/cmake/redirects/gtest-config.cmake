# Android stand-in: the test programs are configured but never built on Android.
foreach(t gtest gtest_main gmock)
  if(NOT TARGET GTest::${t})
    add_library(GTest::${t} INTERFACE IMPORTED GLOBAL)
  endif()
endforeach()
set(GTest_FOUND TRUE)
