// A control's window creation that throws (no display to be had, or the
// display failing to make the surface after the window tree took the window
// in) leaves nothing behind: no window registered, no control waiting for the
// next window to bind to it, and the control can get its window later or be
// freed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <brix/base/SysUtils.h>
#include <brix/windows/System.h>

#include "VclFixture.h"

namespace {

std::unique_ptr<win::Display> NoDisplay() { throw EOSError("No display to show windows on"); }

std::unique_ptr<win::Display> AHeadlessDisplay() {
  return std::make_unique<win::HeadlessDisplay>();
}

// The in-memory display, refusing to make surfaces while Refuse is set.
class TRefusingDisplay : public win::HeadlessDisplay {
 public:
  bool Refuse = true;
  win::SurfaceId CreateSurface(const win::SurfaceParams& Params) override {
    if (Refuse) throw EOSError("The host could not make the window");
    return HeadlessDisplay::CreateSurface(Params);
  }
};

std::size_t TopLevelCount() { return win::System::Get().TopLevels().size(); }

class WindowCreationFailureTest : public VclTest {
 protected:
  void TearDown() override {
    VclTest::TearDown();
    win::SetDisplayOpener(nullptr);
    win::UseHeadlessDisplay();
  }
};

TEST_F(WindowCreationFailureTest, AFailedCreationLeavesNothingBehind) {
  TRefusingDisplay* refusing = nullptr;
  struct Case {
    const char* name;
    std::function<void()> Break;  // makes the next top-level window fail
    std::function<void()> Mend;   // lets the next one succeed
  };
  const Case cases[] = {
      {"no display can be opened",
       [] {
         win::UseDisplay(nullptr);
         win::SetDisplayOpener(NoDisplay);
       },
       [] { win::SetDisplayOpener(AHeadlessDisplay); }},
      {"the display cannot make the surface",
       [&refusing] {
         auto display = std::make_unique<TRefusingDisplay>();
         refusing = display.get();
         win::UseDisplay(std::move(display));
       },
       [&refusing] { refusing->Refuse = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.Break();
    std::unique_ptr<TForm> form(NewForm());
    EXPECT_THROW(form->HandleNeeded(), EOSError);
    EXPECT_FALSE(form->HandleAllocated());
    EXPECT_EQ(TopLevelCount(), 0u) << "a window without a surface stayed registered";

    c.Mend();
    // Nothing is waiting to bind: a window of the form's class made directly
    // belongs to no control.
    HWND stray = CreateWindowExA(0, form->ClassName().c_str(), "", WS_OVERLAPPED, 0, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(FindControl(stray), nullptr);
    DestroyWindow(stray);

    form->HandleNeeded();
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_EQ(FindControl(form->Handle()), form.get());
    EXPECT_EQ(TopLevelCount(), 1u);
    form.reset();
    EXPECT_EQ(TopLevelCount(), 0u);
  }
}

}  // namespace
