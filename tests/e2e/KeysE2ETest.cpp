// Keys on a real X server: what xdotool types reaches a focused control as
// virtual keys with their modifiers, the form previews them, and without a
// window manager a click gives our window the keyboard back.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <brix/vcl/Application.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/Form.h>

#include "X11Probe.h"

namespace {

// Drives real key presses and clicks through the X server and checks what the application's own
// message loop makes of them. xdotool is started in the background, so each test keeps handling
// messages here until the effect shows in its handlers or in what the probe reads from the server.
// Each stage waits for the one before: the window is mapped, then it has the X focus, and only
// then comes the next input.
bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
  UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);  // wakes the loop regularly
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  bool ok = false;
  // The condition is tested before the clock, so one that already holds succeeds without handling
  // a message, even with no time left.
  while (!(ok = done()) && std::chrono::steady_clock::now() < deadline)
    Application->HandleMessage();
  KillTimer(nullptr, tick);
  return ok;
}

// Prefixes come in a fixed order whatever order the keys went down in, so Ctrl with Q (81) always
// reads "ctrl+81".
std::string Mods(TShiftState Shift) {
  std::string s;
  if (Shift.Contains(ssShift)) s += "shift+";
  if (Shift.Contains(ssCtrl)) s += "ctrl+";
  if (Shift.Contains(ssAlt)) s += "alt+";
  return s;
}

TEST(E2EKeys, TypedKeysArriveAsVirtualKeysWithTheirModifiers) {
  auto probe = X11Probe::Open();
  ASSERT_TRUE(probe) << "No X display: set DISPLAY or run under scripts/with-display.sh";
  auto form = std::make_unique<TForm>(nullptr, 0);
  form->SetCaption("Key host");
  form->SetBounds(100, 100, 300, 200);
  form->SetKeyPreview(true);
  auto* field = new TCustomControl(form.get());
  field->SetBounds(10, 10, 100, 40);
  field->SetParent(form.get());
  std::vector<std::string> seen;
  int previewed = 0;
  form->SetOnKeyDown([&](TObject*, WORD&, TShiftState) { ++previewed; });
  field->SetOnKeyDown([&](TObject*, WORD& Key, TShiftState Shift) {
    // A modifier is a key press of its own: without this filter, ctrl+q would add an entry for
    // Ctrl before "ctrl+81".
    if (Key != VK_SHIFT && Key != VK_CONTROL && Key != VK_MENU)
      seen.push_back(Mods(Shift) + std::to_string(Key));
  });
  form->Show();
  unsigned long host = 0;
  ASSERT_TRUE(
      PumpUntil([&] { return (host = probe->FindByTitle("Key host")) && probe->IsMapped(host); }));
  ::SetFocus(field->Handle());
  // Outside the field, which spans 10 to 110 by 10 to 50, so the click lands on the form itself.
  const POINT inside = form->ClientToScreen({150, 150});
  RunInBackground("xdotool mousemove " + std::to_string(inside.x) + " " +
                  std::to_string(inside.y) + " click 1");
  ASSERT_TRUE(PumpUntil([&] { return probe->FocusWindow() == host; }))
      << "the form never got the keyboard";

  RunInBackground("xdotool key ctrl+q F5 Home Next shift+1 alt+F2 Menu");
  const std::vector<std::string> expected{
      "ctrl+81", "116", "36", "34", "shift+49", "alt+113", "93"};
  // A timeout does not end the test here, so the comparison below still shows which keys arrived.
  EXPECT_TRUE(PumpUntil([&] { return seen.size() >= expected.size(); }));
  EXPECT_EQ(seen, expected);
  // At least, not exactly: the form's handler also counts the modifier presses that the field's
  // handler leaves out.
  EXPECT_GE(previewed, int(expected.size()));
  // The handlers refer to locals declared after the form, so it goes while those still exist.
  form.reset();
  Application->DestroyComponents();
}

// Without a window manager the program does it itself (with one, giving
// the focus is the window manager's business).
TEST(E2EKeys, WithoutAWindowManagerAClickTakesTheKeyboardBack) {
  auto probe = X11Probe::Open();
  ASSERT_TRUE(probe);
  if (probe->HasWindowManager()) GTEST_SKIP() << "the window manager gives the focus here";
  auto form = std::make_unique<TForm>(nullptr, 0);
  form->SetCaption("Focus host");
  form->SetBounds(100, 100, 300, 200);
  form->Show();
  unsigned long host = 0;
  ASSERT_TRUE(PumpUntil(
      [&] { return (host = probe->FindByTitle("Focus host")) && probe->IsMapped(host); }));
  ASSERT_TRUE(PumpUntil([&] { return probe->FocusWindow() == host; }));
  RunInBackground("xdotool windowfocus --sync root");  // another program takes it
  // Without this wait the last check could pass on the old focus, before the click had done
  // anything.
  ASSERT_TRUE(PumpUntil([&] { return probe->FocusWindow() != host; }));
  const POINT inside = form->ClientToScreen({20, 20});
  RunInBackground("xdotool mousemove " + std::to_string(inside.x) + " " +
                  std::to_string(inside.y) + " click 1");
  EXPECT_TRUE(PumpUntil([&] { return probe->FocusWindow() == host; }));
  form.reset();
  Application->DestroyComponents();
}

}  // namespace
