# Text through the system's GDI: the Windows faces of the graphics layer
# (src/brix/graphics/win32), checked under Wine.
add_executable(test_gdi_text GdiTextTest.cpp)
target_include_directories(test_gdi_text PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(test_gdi_text PRIVATE brix_graphics gtest gtest_main)
add_test(NAME wine.test_gdi_text COMMAND test_gdi_text)
