// A fresh headless display per test, message boxes captured instead of shown,
// and the application's forms destroyed afterwards. Fixtures that need more
// (a wall clock, a stored form) derive from it and call its SetUp/TearDown.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <brix/vcl/Application.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

struct CapturedBox {
  AnsiString Text;
  AnsiString Caption;
  UINT Flags;
};

class HeadlessAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Display = &win::UseHeadlessDisplay();
    Application->SetMessageBoxHandler(
        [this](const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
          Boxes.push_back({Text, Caption, Flags});
          return IDOK;
        });
  }

  void TearDown() override {
    Application->DestroyComponents();
    Application->SetMessageBoxHandler(nullptr);
  }

  win::HeadlessDisplay* Display = nullptr;
  std::vector<CapturedBox> Boxes;
};
