// A skin folder loaded into the bar: its images, their @2x images used when
// the bar paints at a scale of 2 or more, and the folders that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <brix/graphics/Scale.h>
#include <brix/windows/Window.h>

#include "StatusBarFixture.h"

using namespace brixtest;

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMain1x = 0xFF2060A0, kMain2x = 0xFFA06020;

// A folder of its own per test, removed afterwards.
class StatusSkinTest : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    folder = fs::temp_directory_path() /
             ("brix-skin-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    StatusBarTest::TearDown();
  }

  void Write(const std::string& name, TBitmap* image) {
    image->SaveToFile((folder / name).string());
  }
  // The demo's separator and grip with a one-colour background, and, when
  // asked, @2x images of twice the size: the background in another colour,
  // the grip and separator opaque squares of their own.
  void WriteSkin(bool twice) {
    auto main = SolidImage(1, 22, kMain1x);
    main->SetAlphaFormat(afIgnored);
    Write("MainBitmap.bmp", main.get());
    Write("SeparatorBitmap.bmp", SeparatorImage().get());
    Write("GripBitmap.bmp", GripImage().get());
    if (!twice) return;
    auto main2 = SolidImage(2, 44, kMain2x);
    main2->SetAlphaFormat(afIgnored);
    Write("MainBitmap@2x.bmp", main2.get());
    Write("SeparatorBitmap@2x.bmp", SolidImage(4, 40, 0xFF00FF00).get());
    Write("GripBitmap@2x.bmp", SolidImage(40, 40, 0xFFFF0000).get());
  }
  std::string Folder() const { return folder.string(); }

  fs::path folder;
};

}  // namespace

// Which image the bar draws, at every scale: the @2x ones from 2x on, the
// images themselves below, and those alone where the folder has no @2x.
TEST_F(StatusSkinTest, TheTwiceSizedImagesAreDrawnFromScale2On) {
  struct Case {
    bool twice;
    int scale;
    bool expect2x;
  };
  const Case cases[] = {{true, 120, false},
                        {true, 180, false},
                        {true, 240, true},
                        {true, 360, true},
                        {false, 240, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + (c.twice ? " with @2x" : " without"));
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteSkin(c.twice);
    bar->SetHeight(5);
    bar->LoadSkin(Folder());
    EXPECT_EQ(bar->Height(), 22);  // from MainBitmap.bmp, at every scale
    EXPECT_EQ(bar->MainBitmap2x()->Width(), c.twice ? 2 : 0);
    display->SetScale(c.scale);
    ShowForm();
    const gfx::Surface shot = Snapshot();
    ASSERT_EQ((SIZE{shot.Width(), shot.Height()}), gfx::DeviceSize(SIZE{432, 22}, c.scale));
    // The background left of the grip, and the grip's square (the 1x grip
    // is transparent at its top-left corner).
    EXPECT_EQ(shot.Pixel(gfx::ToDevice(200, c.scale), gfx::ToDevice(10, c.scale)),
              c.expect2x ? kMain2x : kMain1x);
    const POINT grip = gfx::ToDevice(POINT{412, 2}, c.scale);
    EXPECT_EQ(shot.Pixel(grip.x, grip.y),
              c.expect2x ? 0xFFFF0000u : shot.Pixel(grip.x - 1, grip.y));
    // The grip's place stays that of the 1x image: its last device column
    // is the bar's.
    EXPECT_EQ(shot.Pixel(shot.Width() - 1, shot.Height() - 1) == 0xFFFF0000u, c.expect2x);
    form->Hide();
    display->SetScale(120);
    Pump();
  }
}

// Folders that cannot be a skin raise, and the bar keeps what it had.
TEST_F(StatusSkinTest, ABadFolderRaisesAndLeavesTheBarAsItWas) {
  WriteSkin(true);
  bar->LoadSkin(Folder());
  ASSERT_EQ(bar->GripBitmap2x()->Width(), 40);
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* message;  // part of the exception's message
  };
  const Case cases[] = {
      {"missing image", [&] { fs::remove(folder / "GripBitmap.bmp"); }, "Cannot open file"},
      {"@2x of the wrong size",
       [&] { Write("GripBitmap@2x.bmp", SolidImage(40, 39, 0xFF0000FF).get()); },
       "GripBitmap@2x.bmp is 40 x 39 pixels, not twice GripBitmap.bmp's 20 x 20"},
      {"malformed @2x",
       [&] {
         std::ofstream(folder / "SeparatorBitmap@2x.bmp", std::ios::binary) << "BM not a bitmap";
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteSkin(true);
    c.spoil();
    try {
      bar->LoadSkin(Folder());
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.Message()).find(c.message), std::string::npos) << e.Message();
    }
    EXPECT_EQ(bar->GripBitmap2x()->Width(), 40);
    EXPECT_EQ(bar->SeparatorBitmap2x()->Width(), 4);
  }
  // Setting an image drops the @2x image that went with the old one.
  bar->SetGripBitmap(GripImage().get());
  EXPECT_TRUE(bar->GripBitmap2x()->Empty());
  EXPECT_EQ(bar->SeparatorBitmap2x()->Width(), 4);
}
