// A control's popup menu and hint in a Windows program of ours under Wine,
// driven from outside with xdotool on an X server without a window manager:
// the right click and the context-menu keys open the system's own menu, the
// keys choose in it, the chosen item's OnClick runs and no other, and the
// hint shows in a tooltip window of the system's.
//
// MenuProbe.exe (tests/wine/MenuProbe.cpp) says on its standard output what
// the system shows and what ran. BRIX_WINE names Wine's loader and
// BRIX_WINDOWS_MENU_PROBE the probe, BRIX_WINDOWS_ACCESSIBILITY_READER the
// program that reads it as a screen reader does (tests/wine/AccessibilityReader.cpp;
// scripts/check-windows.sh sets all three, and WINEPREFIX).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "DemoWindow.h"
#include "PrivateServer.h"
#include "WineReader.h"

namespace {

constexpr const char* kTitle = "Menu probe";
constexpr const char* kHint = "Probe hint";

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Point(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class WineMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "No X display";
    for (const char* name : {"BRIX_WINE", "BRIX_WINDOWS_MENU_PROBE"}) {
      const std::string path = Setting(name);
      ASSERT_FALSE(path.empty()) << name << " is not set";
      ASSERT_EQ(access(path.c_str(), R_OK), 0) << name << "=" << path << " cannot be read";
    }
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    FOut = out[0];
    Probe = DemoWindow::Launch(Setting("BRIX_WINDOWS_MENU_PROBE"),
                               {.Wrapper = {Setting("BRIX_WINE")}, .StdoutFd = out[1]});
    close(out[1]);
    ASSERT_TRUE(Probe);
    ASSERT_NE(Probe->WaitForWindow(kTitle, 30000), 0u) << "the probe's window never showed";
    std::istringstream ready(Await("ready "));
    std::string word;
    ready >> word >> Area.left >> Area.top >> Area.right >> Area.bottom;
    ASSERT_EQ(word, "ready");
  }

  void TearDown() override {
    if (FOut >= 0) close(FOut);
  }

  // The next line the probe says that starts with `prefix`, within
  // TimeoutMs; empty when none came. Every line read is kept in Said.
  std::string Await(const std::string& prefix, int TimeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      std::string line = PrivateServer::ReadLine(FOut, int(std::max<long long>(1, left.count())));
      if (!line.empty() && line.back() == '\r') line.pop_back();  // the C runtime's text mode
      if (line.empty()) break;
      Said.push_back(line);
      if (line.rfind(prefix, 0) == 0) return line;
    }
    return {};
  }

  // The menu the probe next reports, as "left top" and its entries' lines.
  std::vector<std::string> AwaitMenu() {
    const std::string menu = Await("menu ");
    if (menu.empty()) return {};
    std::vector<std::string> lines{menu.substr(5)};
    for (int i = 0; i < 4; ++i) lines.push_back(Await("entry ", 2000));
    return lines;
  }

  void ExpectEndsWhenClosed() {
    Probe->RequestClose();
    const std::optional<int> status = Probe->WaitForExit(10000);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 0);
  }

  std::vector<std::string> Clicks() const {
    std::vector<std::string> clicks;
    for (const std::string& line : Said)
      if (line.rfind("clicked ", 0) == 0) clicks.push_back(line);
    return clicks;
  }

  std::unique_ptr<DemoWindow> Probe;
  RECT Area;  // the control's client area on screen
  std::vector<std::string> Said;
  int FOut = -1;
};

const std::vector<std::string> kEntries = {"entry -- &First", "entry -- &Second",
                                           "entry g- &Disabled", "entry -s &More"};

TEST_F(WineMenu, ARightClickOpensTheSystemsMenuWhereTheKeysChooseAnEntry) {
  const POINT at{Area.left + 60, Area.top + 50};
  ASSERT_TRUE(Xdotool("mousemove " + Point(at) + " sleep 0.2 click 3"));
  const std::vector<std::string> menu = AwaitMenu();
  ASSERT_FALSE(menu.empty()) << "no menu of the system's showed";
  EXPECT_EQ(menu[0], Point(at));
  EXPECT_EQ(std::vector<std::string>(menu.begin() + 1, menu.end()), kEntries);

  ASSERT_TRUE(Xdotool("key --delay 100 Down Down Return"));
  EXPECT_EQ(Await("clicked "), "clicked &Second");
  Await("clicked ", 1000);  // nothing else runs after it
  EXPECT_EQ(Clicks(), std::vector<std::string>{"clicked &Second"});
  ExpectEndsWhenClosed();
}

TEST_F(WineMenu, TheHintShowsAsATooltipAndTheMenuKeysOpenTheMenuAtTheControl) {
  ASSERT_TRUE(Xdotool("mousemove " + Point({Area.left + 30, Area.top + 30})));
  const std::string hint = Await("hint ");
  ASSERT_FALSE(hint.empty()) << "no hint window showed";
  // WS_POPUP | WS_VISIBLE; WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  // owned by the form, which is still the foreground window.
  EXPECT_EQ(hint, "hint 90000000 08000088 Menu probe|Menu probe");
  const unsigned long tip = Probe->WaitForWindow(kHint, 5000);
  ASSERT_NE(tip, 0u) << "the hint's window is not on the X server";
  const RECT g = Probe->Geometry(tip);
  EXPECT_GT(g.top, Area.top + 30) << "a hint goes below the pointer";
  EXPECT_EQ(Probe->Capture(tip).At(1, 1), 0xFFFFE1u);  // the hint's background

  for (const char* keys : {"shift+F10", "Menu"}) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(Xdotool(std::string("key ") + keys));
    const std::vector<std::string> menu = AwaitMenu();
    ASSERT_FALSE(menu.empty()) << "no menu of the system's showed";
    EXPECT_EQ(menu[0], Point({Area.left, Area.top}));
    ASSERT_TRUE(Xdotool("key Escape sleep 0.3"));  // the probe sees it close
  }
  Await("clicked ", 1000);
  EXPECT_TRUE(Clicks().empty());
  ExpectEndsWhenClosed();
}

// What a screen reader reads of the probe through the system's
// accessibility interface, from another program: the form's client object
// with the control (a pane) and the label (static text named by its
// caption); and, while the hint shows, the hint's window: a tool tip named
// by its text.
TEST_F(WineMenu, AReaderFindsTheControlTheLabelAndTheHintAsATooltip) {
  const std::string reader = Setting("BRIX_WINDOWS_ACCESSIBILITY_READER");
  ASSERT_FALSE(reader.empty()) << "BRIX_WINDOWS_ACCESSIBILITY_READER is not set";
  ASSERT_EQ(access(reader.c_str(), R_OK), 0) << reader << " cannot be read";
  const auto table = [](const winereader::Reading& r) {
    std::vector<std::string> rows;
    for (const std::vector<std::string>& row : r.rows)
      if (row.size() == 7)
        rows.push_back(row[0] + " | " + row[1] + " | " + row[2] + " | " + row[4]);
    return rows;
  };
  const winereader::Reading form = winereader::Read(kTitle, 0);
  ASSERT_TRUE(form.done) << form.Said();
  EXPECT_EQ(table(form),
            (std::vector<std::string>{"client | client | Menu probe | 2", "client/1 | pane |  | 0",
                                      "client/2 | static text | Probe label | 0"}))
      << form.Said();

  ASSERT_TRUE(Xdotool("mousemove " + Point({Area.left + 30, Area.top + 30})));
  ASSERT_FALSE(Await("hint ").empty()) << "no hint window showed";
  const winereader::Reading hint = winereader::Read(kHint, 0);
  ASSERT_TRUE(hint.done) << hint.Said();
  EXPECT_EQ(table(hint), std::vector<std::string>{"client | tool tip | Probe hint | 0"})
      << hint.Said();
  ExpectEndsWhenClosed();
}

}  // namespace
