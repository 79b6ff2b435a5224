# Text through the system's GDI: the Windows faces (src/brix/graphics/win32)
# built on their own with brix_base, checked under Wine.
set(gdi_text_dir ${PROJECT_SOURCE_DIR}/src/brix/graphics/win32)
add_executable(test_gdi_text GdiTextTest.cpp ${gdi_text_dir}/GdiFont.cpp ${gdi_text_dir}/GdiFace.cpp)
target_include_directories(test_gdi_text PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(test_gdi_text PRIVATE brix_base gdi32 gtest gtest_main)
add_test(NAME wine.test_gdi_text COMMAND test_gdi_text)
