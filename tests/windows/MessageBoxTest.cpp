// The modal message box: its own loop, its look and the ways to close it.
#include <brix/windows/MessageBoxDialog.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <brix/base/SysUtils.h>

#include "WindowFixture.h"

using namespace testwin;

using MessageBoxTest = WindowTest;

namespace {

// The box is the top-level window shown last.
HWND FindBox() {
  HWND found = nullptr;
  for (int y = 0; y < 1080 && !found; y += 4)
    if (HWND w = WindowFromPoint({960, y}); w && GetAncestorRoot(w) == w && w->cls->name != kFilled)
      found = w;
  return found;
}

}  // namespace

TEST_F(MessageBoxTest, EnterClosesItWhileTimersAndPaintsGoOn) {
  HWND main = TopLevel(kFilled, {660, 440, 1260, 640});
  ShowWindow(main, SW_SHOW);
  Pump();
  SetTimer(main, 1, 100, nullptr);
  display->InjectDelay(250);
  display->TypeKey(VK_RETURN, U'\r');
  bool ownerDisabledDuringBox = false;
  gfx::Surface shown;
  CurrentHook() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == main && msg == WM_TIMER && shown.Empty()) {
      ownerDisabledDuringBox = !IsWindowEnabled(main);
      HWND box = FindBox();
      if (box) shown = win::SnapshotWindow(box);
    }
    return std::nullopt;
  };
  EXPECT_EQ(MessageBoxA(main, "Not enough timers available.", "Project1", MB_OK | MB_ICONERROR),
            IDOK);
  EXPECT_FALSE(MessagesTo(main, {WM_TIMER}).empty());
  EXPECT_TRUE(ownerDisabledDuringBox);
  EXPECT_TRUE(IsWindowEnabled(main));
  ASSERT_FALSE(shown.Empty());
  // The stop icon's centre row: red disc, white cross in the middle.
  std::uint32_t centre = shown.Pixel(12 + 16, 12 + 16);
  std::uint32_t disc = shown.Pixel(12 + 3, 12 + 16);
  EXPECT_EQ(centre & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_GT((disc >> 16) & 0xFF, 150u);
  EXPECT_LT((disc >> 8) & 0xFF, 60u);
  bool anyDark = false;  // the text drew something dark right of the icon
  for (int y = 12; y < 44; ++y)
    for (int x = 56; x < shown.Width(); ++x) anyDark |= (shown.Pixel(x, y) & 0xFF) < 100;
  EXPECT_TRUE(anyDark);
  EXPECT_EQ(FindBox(), nullptr);
}

TEST_F(MessageBoxTest, ClosedByItsOkButtonEscapeOrCloseBox) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    // Where the box will be: centred on the screen, the button centred in it.
    auto layout = win::MessageBoxDialog::Arrange({100, 13}, false);
    RECT outer{0, 0, layout.client.cx, layout.client.cy};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    int left = (1920 - outer.Width()) / 2, top = (1080 - outer.Height()) / 2;
    RECT frame = win::FrameInsets(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0);
    POINT button{left + frame.left + (layout.button.left + layout.button.right) / 2,
                 top + frame.top + (layout.button.top + layout.button.bottom) / 2};
    if (way == 0) display->Click(button.x, button.y);
    if (way == 1) display->TypeKey(VK_ESCAPE, 0x1B);
    if (way == 2) {
      // The box exists only inside the call: a timer asks it to close.
      SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PostMessageA(FindBox(), WM_SYSCOMMAND, SC_CLOSE, 0);
      });
    }
    EXPECT_EQ(MessageBoxA(nullptr, "Some text", "Caption", MB_OK), IDOK);
  }
}

// The user closes the owner while the box is up: the request waits for the
// box and then closes the owner, instead of being lost.
TEST_F(MessageBoxTest, ClosingTheOwnerWhileTheBoxIsUpClosesItAfterTheBox) {
  HWND main = TopLevel(kFilled, {660, 440, 1260, 640});
  ShowWindow(main, SW_SHOW);
  Pump();
  display->RequestClose(main->surface);
  display->InjectDelay(50);
  display->TypeKey(VK_RETURN, U'\r');
  EXPECT_EQ(MessageBoxA(main, "Not enough memory.", "Project1", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_TRUE(MessagesTo(main, {WM_CLOSE}).empty()) << "closed while the box was up";
  Pump();
  EXPECT_EQ(MessagesTo(main, {WM_CLOSE}).size(), 1u);
  EXPECT_FALSE(IsWindow(main));
}

TEST(MessageBoxPlacement, StaysOnTheScreenWhateverItsOwner) {
  const SIZE screen{1920, 1080}, box{300, 120};
  struct Case {
    const char* what;
    std::optional<RECT> owner;
    POINT expected;
  } cases[] = {
      {"no owner: the screen's centre", std::nullopt, {810, 480}},
      {"owner on the screen: its centre", RECT{100, 100, 700, 500}, {250, 240}},
      {"owner larger than the screen", RECT{0, 0, 16000, 16000}, {810, 480}},
      {"owner off the screen", RECT{3000, 2000, 3600, 2400}, {810, 480}},
      {"owner across the right edge: pushed in", RECT{1800, 100, 2200, 300}, {1620, 140}},
      {"owner across the top-left corner", RECT{-200, -200, 100, 100}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    POINT at = win::MessageBoxDialog::Place(box, c.owner ? &*c.owner : nullptr, screen);
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
  }
  // A box larger than the screen starts at its top-left corner.
  POINT big = win::MessageBoxDialog::Place({2500, 1200}, nullptr, screen);
  EXPECT_EQ(big.x, 0);
  EXPECT_EQ(big.y, 0);
}

TEST(StopIcon, IsARedDiscWithAWhiteCrossAndClearCorners) {
  gfx::Surface icon = win::MessageBoxDialog::StopIcon(32);
  EXPECT_EQ(icon.Pixel(0, 0), 0u);
  EXPECT_EQ(icon.Pixel(31, 31), 0u);
  EXPECT_EQ(icon.Pixel(16, 16), 0xFFFFFFFFu);
  EXPECT_EQ(icon.Pixel(16, 2), gfx::ARGB(255, 200, 30, 30));
  EXPECT_EQ(icon.Pixel(9, 9), 0xFFFFFFFFu);  // on a diagonal of the cross
}

namespace {

// The in-memory display, refusing to make any owned surface (the box's).
class TRefusingOwnedDisplay : public win::HeadlessDisplay {
 public:
  win::SurfaceId CreateSurface(const win::SurfaceParams& Params) override {
    if (Params.owner) throw EOSError("The host could not make the window");
    return HeadlessDisplay::CreateSurface(Params);
  }
};

}  // namespace

// A box that cannot be made, or fails while it shows (memory running out
// under a report of that very lack, say), must not take the place of its
// message: the message goes to standard error, the box is gone, its owner
// is enabled again and nothing is left pointing at the box.
TEST_F(MessageBoxTest, ABoxThatFailsPutsItsMessageOnStandardErrorAndLeavesNothing) {
  struct Case {
    const char* name;
    std::function<void(HWND& main)> Break;
  };
  const Case cases[] = {
      {"the box cannot be made",
       [this](HWND& main) {
         auto refusing = std::make_unique<TRefusingOwnedDisplay>();
         display = refusing.get();
         win::UseDisplay(std::move(refusing));
         main = TopLevel(kFilled, {660, 440, 1260, 640});
       }},
      {"a failure while it shows",
       [this](HWND& main) {
         SetTimer(main, 1, 100, nullptr);
         display->InjectDelay(250);
         CurrentHook() = [main](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
           if (h == main && msg == WM_TIMER) throw EOutOfMemory("Not enough memory to go on");
           return std::nullopt;
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display = &win::UseHeadlessDisplay();
    CurrentHook() = nullptr;
    HWND main = TopLevel(kFilled, {660, 440, 1260, 640});
    c.Break(main);
    ShowWindow(main, SW_SHOW);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(main, "The first failure.", "Project1", MB_OK | MB_ICONERROR), IDOK);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Project1: The first failure."), std::string::npos) << errors;
    CurrentHook() = nullptr;
    EXPECT_EQ(FindBox(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main));
    KillTimer(main, 1);
    Pump();  // no window of the box left to reach
  }
}
