// A control's hint on a real X server: the tooltip window as other programs
// see it, where it shows, what it shows, and a click that goes through it.
// Run under scripts/with-display.sh (a private Xvfb without window manager).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include <brix/vcl/Application.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/HintWindow.h>
#include <brix/windows/WindowSystem.h>

#include "PumpUntil.h"
#include "X11Probe.h"

namespace {

TCustomControl* AddControl(TForm* Form, int X, int Y, const AnsiString& Hint) {
  auto* c = new TCustomControl(Form);
  c->SetBounds(X, Y, 100, 40);
  c->SetHint(Hint);
  c->SetParent(Form);
  return c;
}

TEST(E2EHint, ShowsAsATooltipBelowThePointerAndLetsClicksThrough) {
  auto probe = X11Probe::Open();
  ASSERT_TRUE(probe) << "No X display: set DISPLAY or run under scripts/with-display.sh";
  ASSERT_TRUE(win::SupportsTooltipWindows()) << "the X server has no input shapes";
  auto form = std::make_unique<TForm>(nullptr, 0);
  form->SetCaption("Hint host");
  form->SetBounds(100, 100, 400, 300);
  form->SetShowHint(true);
  // Tall enough for its hint to lie over it.
  TCustomControl* a = AddControl(form.get(), 10, 10, "Tooltip text|Long text");
  a->SetHeight(120);
  int clicks = 0;
  a->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++clicks; });
  form->Show();
  unsigned long host = 0;
  ASSERT_TRUE(
      PumpUntil([&] { return (host = probe->FindByTitle("Hint host")) && probe->IsMapped(host); }));

  // A window manager may move the window it has just mapped: the pointer
  // goes to the control once the server and the form agree where it is.
  ASSERT_TRUE(PumpUntil([&] {
    const RECT g = probe->Geometry(host);
    const POINT origin = form->ClientToScreen({0, 0});
    return g.left == origin.x && g.top == origin.y;
  })) << "the form never learnt where its window is";
  const POINT p = a->ClientToScreen({5, 5});
  RunInBackground("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
  unsigned long tip = 0;
  ASSERT_TRUE(PumpUntil(
      [&] { return (tip = probe->FindByTitle("Tooltip text")) && probe->IsMapped(tip); }));

  EXPECT_TRUE(probe->OverrideRedirect(tip));
  EXPECT_EQ(probe->AtomNames(tip, "_NET_WM_WINDOW_TYPE"),
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_TOOLTIP"});
  EXPECT_EQ(probe->TransientFor(tip), host);
  const RECT g = probe->Geometry(tip);
  EXPECT_EQ(g.left, p.x);
  EXPECT_EQ(g.top, p.y + GetSystemMetrics(SM_CYCURSOR));
  // Its frame and background, and the text's dark pixels in between.
  ASSERT_TRUE(PumpUntil([&] { return probe->Pixel(tip, 1, 1) == 0xFFFFE1u; }));
  EXPECT_EQ(probe->Pixel(tip, 0, 0), 0x646464u);
  int ink = 0;
  for (int y = 2; y < g.Height() - 2; ++y)
    for (int x = 2; x < g.Width() - 2; ++x) ink += probe->Pixel(tip, x, y) != 0xFFFFE1u;
  EXPECT_GT(ink, 20);

  // The hint lies over the control: a click on it is the control's.
  const POINT inside{g.left + 3, g.top + 3};
  RunInBackground("xdotool mousemove " + std::to_string(inside.x) + " " + std::to_string(inside.y) +
                  " click 1");
  EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(PumpUntil([&] { return !probe->IsMapped(tip); }));
  form.reset();
  Application->DestroyComponents();
}

}  // namespace
