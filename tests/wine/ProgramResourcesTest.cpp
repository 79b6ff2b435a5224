// The demo's resources as the system reads them from BrixDemo.exe: the icon
// "MAINICON", the manifest that asks for version 6 of the common controls, and
// the version information. Run under Wine with the program's path as the
// argument (scripts/check-windows.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opens the program file named on the command line as data and checks its icon, manifest and
// version block through the system's resource calls. The path travels from main through this
// global, which must be set before the tests run. The fixture loads the module anew for each test
// and frees it afterwards; the version test reads the file by its path instead of through that
// module.
std::string gProgram;

class ProgramResources : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
  // Module for null.
  void SetUp() override {
    ASSERT_FALSE(gProgram.empty()) << "usage: test_program_resources <path of BrixDemo.exe>";
    // Loaded with these flags, the file only supplies resources: its entry point is not run and
    // its imports are not resolved.
    Module = LoadLibraryExA(gProgram.c_str(), nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(Module, nullptr) << gProgram << " cannot be loaded (error " << GetLastError() << ")";
  }
  void TearDown() override {
    if (Module) FreeLibrary(Module);
  }

  // Returns a copy of the raw bytes, with their length given explicitly so that embedded zeros
  // survive; a missing resource gives an empty string. The locked memory belongs to the module and
  // is not freed separately.
  std::string Resource(LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(Module, name, type);
    if (!found) return {};
    HGLOBAL data = LoadResource(Module, found);
    const char* bytes = static_cast<const char*>(LockResource(data));
    return bytes ? std::string(bytes, SizeofResource(Module, found)) : std::string();
  }

  HMODULE Module = nullptr;
};

TEST_F(ProgramResources, IconMainiconHasItsImages) {
  // Without LR_SHARED the icon belongs to the test, hence the DestroyIcon at the end.
  HICON icon = static_cast<HICON>(LoadImageA(Module, "MAINICON", IMAGE_ICON, 32, 32, 0));
  ASSERT_NE(icon, nullptr) << "no icon MAINICON";
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm{};
  // A monochrome icon has no colour bitmap, and its mask is then twice as high as the icon, so
  // only the width is compared. GetIconInfo makes both bitmaps for the caller, who has to delete
  // them.
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 32);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

TEST_F(ProgramResources, ManifestAsksForCommonControlsSixForAnyProcessor) {
  const std::string manifest = Resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_FALSE(manifest.empty()) << "no manifest (resource 1 of type 24)";
  // The manifest is searched as plain text, so the spelling and the double quotes must match
  // exactly.
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(manifest.find("processorArchitecture=\"*\""), std::string::npos);
}

TEST_F(ProgramResources, VersionInformationNamesTheProgram) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(gProgram.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version information";
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(gProgram.c_str(), 0, size, block.data()));
  // Looks a name up in the string table 040904B0 and copies the text, since VerQueryValue returns
  // a pointer into block. A name that is not there gives an empty string, so the comparison fails
  // instead of reading through null.
  auto value = [&](const char* name) {
    char* text = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) ||
        !text)
      return std::string();
    return std::string(text);
  };
  EXPECT_EQ(value("FileDescription"), "TBrixStatusBar Example");
  EXPECT_EQ(value("OriginalFilename"), "BrixDemo.exe");
  EXPECT_EQ(value("ProductVersion"), BRIX_VERSION);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest has already removed its own flags from argv, so the first argument left is the
  // path.
  if (argc > 1) gProgram = argv[1];
  return RUN_ALL_TESTS();
}
