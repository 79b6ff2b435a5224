// The Windows build of the demo under Wine, read by another Windows program
// as a screen reader reads it: AccessibilityReader.exe
// (tests/wine/AccessibilityReader.cpp) asks the system for the client object
// of the demo's window (AccessibleObjectFromWindow, answered by the demo's
// WM_GETOBJECT and marshalled between the two processes by the system), says
// the tree it finds, and listens out of context for name and value changes.
//
// BRIX_WINE names Wine's loader, BRIX_WINDOWS_DEMO the cross-built
// BrixDemo.exe and BRIX_WINDOWS_ACCESSIBILITY_READER the reader
// (scripts/check-windows.sh sets all three, and WINEPREFIX).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DemoPixels.h"
#include "DemoWindow.h"
#include "WineReader.h"

namespace {

using namespace demopixels;

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsTime(const std::string& text) {
  return std::regex_match(text, std::regex("[0-9]{1,2}:[0-9]{2}:[0-9]{2}"));
}

class WineAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "No X display";
    for (const char* name :
         {"BRIX_WINE", "BRIX_WINDOWS_DEMO", "BRIX_WINDOWS_ACCESSIBILITY_READER"}) {
      const std::string path = Setting(name);
      ASSERT_FALSE(path.empty()) << name << " is not set";
      ASSERT_EQ(access(path.c_str(), R_OK), 0) << name << "=" << path << " cannot be read";
    }
    Demo = DemoWindow::Start(Setting("BRIX_WINDOWS_DEMO"), kTitle, 30000,
                             {.Wrapper = {Setting("BRIX_WINE")}});
    ASSERT_TRUE(Demo) << "no window titled \"" << kTitle << "\" appeared";
  }

  std::unique_ptr<DemoWindow> Demo;
};

// The form is the client object named by its caption, with the status bar
// its child; the bar's panels are its simple elements named by their text
// (the clock's is the time), and the progress bar in a panel an object
// whose value is its position. Each is where the system shows it: the
// form's client area is the X window (without a window manager Wine's X
// window is the client area alone), the bar its bottom rows. While the
// reader listens, the clock's name and the progress value change every
// second, each change heard with the object's new text.
TEST_F(WineAccessibility, AReaderInAnotherProgramFindsTheBarsPanelsAndHearsTheClockAndProgress) {
  const winereader::Reading r = winereader::Read(kTitle, 3500);
  ASSERT_TRUE(r.done) << r.Said();
  ASSERT_EQ(r.rows.size(), 7u) << r.Said();
  struct Expected {
    const char *path, *role, *name, *value, *children;
  };
  const Expected table[] = {{"client", "client", kTitle, "-", "1"},
                            {"client/1", "status bar", "", "-", "5"},
                            {"client/1/1", "static text", "Panel1", "-", "0"},
                            {"client/1/2", "static text", "", "-", "0"},
                            {"client/1/3", "static text", "", "-", "0"},
                            {"client/1/4", "static text", "(time)", "-", "0"},
                            {"client/1/5", "progress bar", "", "(number)", "0"}};
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    const std::vector<std::string>& row = r.rows[i];
    ASSERT_EQ(row.size(), 7u) << r.Said();
    SCOPED_TRACE(row[0]);
    EXPECT_EQ(row[0], table[i].path);
    EXPECT_EQ(row[1], table[i].role);
    if (std::string(table[i].name) == "(time)")
      EXPECT_TRUE(IsTime(row[2])) << row[2];
    else
      EXPECT_EQ(row[2], table[i].name);
    if (std::string(table[i].value) == "(number)")
      EXPECT_TRUE(std::regex_match(row[3], std::regex("[0-9]+"))) << row[3];
    else
      EXPECT_EQ(row[3], table[i].value);
    EXPECT_EQ(row[4], table[i].children);
  }

  const RECT client = Demo->Geometry();
  std::istringstream place(r.rows[0][6]), barPlace(r.rows[1][6]);
  int x = 0, y = 0, w = 0, h = 0;
  place >> x >> y >> w >> h;
  EXPECT_EQ((RECT{x, y, x + w, y + h}), client);
  barPlace >> x >> y >> w >> h;
  EXPECT_EQ((RECT{x, y, x + w, y + h}),
            (RECT{client.left, client.bottom - kBarHeight, client.right, client.bottom}));

  std::vector<std::string> times, values;
  for (const std::vector<std::string>& change : r.heard) {
    ASSERT_EQ(change.size(), 4u) << r.Said();
    if (change[0] == "name" && change[1] == "static text") times.push_back(change[2]);
    if (change[0] == "value" && change[1] == "progress bar") values.push_back(change[3]);
  }
  ASSERT_GE(times.size(), 2u) << r.Said();
  ASSERT_GE(values.size(), 2u) << r.Said();
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_TRUE(IsTime(times[i])) << times[i];
    EXPECT_NE(times[i], times[i - 1]) << "a name change without a new name";
  }
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_NE(values[i], values[i - 1]);
  EXPECT_NE(times.front(), r.rows[5][2]) << "the first change heard is the name read already";
}

}  // namespace
