// A clean headless display per test, message boxes captured instead of
// shown, and the application's forms destroyed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Application.h"
#include "Form.h"
#include "WindowSystem.h"
#include "headless/HeadlessDisplay.h"

struct ShownBox {
  AnsiString Text;
  AnsiString Caption;
  UINT Flags;
};

class VclTest : public ::testing::Test {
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

  // A form without a stored definition, owned by the test.
  static TForm* NewForm(int Width = 440, int Height = 201) {
    auto* form = new TForm(nullptr, 0);
    form->SetBounds(0, 0, Width, Height);
    return form;
  }

  win::HeadlessDisplay* Display = nullptr;
  std::vector<ShownBox> Boxes;
};
