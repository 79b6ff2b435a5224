# End-to-end tests of the real demo program, run on a private Xvfb of their
# own whatever display the caller has (no window manager, a known screen, a
# pointer nobody else moves), which xdotool drives.
if(NOT TARGET BrixDemo)
  return()
endif()

add_executable(test_e2e_demo DemoWindow.cpp DemoE2ETest.cpp DemoNoFontE2ETest.cpp
                             DemoScaleE2ETest.cpp)
target_link_libraries(test_e2e_demo PRIVATE e2e_private_server brix_windows PkgConfig::BRIX_X11
                      GTest::gtest GTest::gtest_main)
target_include_directories(test_e2e_demo PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(test_e2e_demo PRIVATE BRIX_DEMO_PROGRAM="$<TARGET_FILE:BrixDemo>")
add_dependencies(test_e2e_demo BrixDemo)
if(BRIX_SANITIZE)
  target_compile_definitions(test_e2e_demo PRIVATE BRIX_SANITIZED)
endif()
add_test(NAME e2e_demo COMMAND ${with_xvfb} -- $<TARGET_FILE:test_e2e_demo>)
set_tests_properties(e2e_demo PROPERTIES LABELS e2e TIMEOUT 120)

# The Windows build of the demo, the menus and hints of a Windows program
# of ours (WineMenuE2ETest.cpp), the demo read through the system's
# accessibility interface by another program (WineAccessibilityE2ETest.cpp),
# and the demo built per-monitor aware at a DPI above 96
# (WineScaleE2ETest.cpp), under Wine. Not a test of this build:
# scripts/check-windows.sh cross-builds the programs it drives and runs it on
# a private Xvfb.
add_executable(test_e2e_wine DemoWindow.cpp WineDemoE2ETest.cpp WineMenuE2ETest.cpp
                             WineAccessibilityE2ETest.cpp WineScaleE2ETest.cpp)
target_link_libraries(test_e2e_wine PRIVATE e2e_private_server brix_windows PkgConfig::BRIX_X11
                      GTest::gtest GTest::gtest_main)
target_include_directories(test_e2e_wine PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
