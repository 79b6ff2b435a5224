// How a program comes by its display: through the opener it links, once, on
// first need; with no display backend linked, a clear error.
#include <gtest/gtest.h>

#include <string>

#include <brix/base/SysUtils.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

namespace {

int gOpened = 0;

std::unique_ptr<win::Display> CountingOpener() {
  ++gOpened;
  return std::make_unique<win::HeadlessDisplay>();
}

class DisplayChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { win::UseDisplay(nullptr); }
  void TearDown() override {
    win::SetDisplayOpener(nullptr);
    win::UseHeadlessDisplay();
  }
};

TEST_F(DisplayChoiceTest, WithoutABackendTheFirstNeedFailsWithAClearError) {
  EXPECT_FALSE(win::HasDisplay());
  try {
    win::CurrentDisplay();
    FAIL() << "a display was opened with no backend linked";
  } catch (const EOSError& e) {
    EXPECT_NE(std::string(e.what()).find("links no display backend"), std::string::npos)
        << e.what();
  }
}

TEST_F(DisplayChoiceTest, TheOpenerRunsOnceOnFirstNeed) {
  gOpened = 0;
  win::SetDisplayOpener(CountingOpener);
  EXPECT_FALSE(win::HasDisplay());
  EXPECT_EQ(0, gOpened);
  win::Display& first = win::CurrentDisplay();
  EXPECT_EQ(&first, &win::CurrentDisplay());
  EXPECT_EQ(1, gOpened);
  EXPECT_TRUE(win::HasDisplay());
}

}  // namespace
