// What a progress bar holds straight from its constructor. Classes derived
// from it are checked against the same values.
#pragma once

#include <gtest/gtest.h>

#include <brix/vcl/ProgressBar.h>

inline void ExpectProgressBarDefaults(TProgressBar& Bar) {
  EXPECT_EQ(Bar.Min(), 0);
  EXPECT_EQ(Bar.Max(), 100);
  EXPECT_EQ(Bar.Position(), 0);
  EXPECT_EQ(Bar.Step(), 10);
  EXPECT_EQ(Bar.Orientation(), pbHorizontal);
  EXPECT_FALSE(Bar.Smooth());
  EXPECT_EQ(Bar.Width(), 150);
  EXPECT_EQ(Bar.Height(), GetSystemMetrics(SM_CYVSCROLL));
}
