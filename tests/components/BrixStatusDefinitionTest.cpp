// Both components created from a stored definition, as a program that only
// includes their units would.
#include <gtest/gtest.h>

#include <brix/classes/FormReader.h>
#include <brix/components/BrixStatusBar.h>
#include <brix/components/VProgressBar.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Picture.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

#include "StatusBarImages.h"

using namespace brixtest;

namespace {

// Loads components from definition text through ReadComponentDefinition and checks the resulting
// objects. The images are made in memory, turned into bytes by WriteDataBytes and spelled out by
// Hex between the braces of a Data property, so no stored file is needed. Hex writes two
// upper-case digits per byte, high half first: 0x1F becomes "1F". One test reads a form with both
// components, the other a single panel picture.
AnsiString Hex(const std::vector<std::uint8_t>& Bytes) {
  static const char* digits = "0123456789ABCDEF";
  AnsiString out;
  for (std::uint8_t b : Bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace

TEST(BrixStatusDefinition, ReadsImagesPanelsAndSettersWithoutPainting) {
  // Chosen before the form exists, so a window created by mistake would belong to the headless
  // display.
  win::UseHeadlessDisplay();
  const AnsiString text =
      "object Form1: TForm\n"
      "  object BrixStatusBar1: TBrixStatusBar\n"
      "    Left = 0\n    Top = 145\n    Width = 432\n    Height = 25\n"
      "    MainBitmap.Data = {" +
      Hex(MainImage()->WriteDataBytes()) +
      "}\n"
      "    GripBitmap.Data = {" +
      Hex(GripImage()->WriteDataBytes()) +
      "}\n"
      "    SizeGrip = False\n"
      "    IconY = 3\n"
      "    Panels = <\n"
      "      item\n        Text = 'Panel1'\n        Width = 80\n      end\n"
      "      item\n        Alignment = taRightJustify\n        Width = 40\n      end>\n"
      "    Align = alBottom\n"
      "    ParentFont = False\n"
      "  end\n"
      "  object VProgressBar1: TVProgressBar\n"
      "    Left = 126\n    Top = 121\n    Position = 25\n"
      "  end\n"
      "end\n";
  TForm form(nullptr, 0);
  ReadComponentDefinition(&form, text);

  auto* bar = dynamic_cast<TBrixStatusBar*>(form.FindComponent("BrixStatusBar1"));
  // The cast gives null for a missing component and for one of another class. Stopping here keeps
  // the lines below from dereferencing it.
  ASSERT_NE(bar, nullptr);
  // Loaded straight into the owned images: no height change, no paint (a
  // paint would have created the windows).
  EXPECT_EQ(bar->MainBitmap()->Width(), 1);
  EXPECT_EQ(bar->MainBitmap()->Height(), 22);
  EXPECT_EQ(bar->GripBitmap()->Width(), 20);
  EXPECT_TRUE(bar->SeparatorBitmap()->Empty());
  // The definition's 25 stands although the main image is 22 high; SetMainBitmap would have
  // changed it to 22.
  EXPECT_EQ(bar->Height(), 25);
  EXPECT_FALSE(bar->SizeGrip());
  EXPECT_EQ(bar->IconY(), 3);
  EXPECT_FALSE(bar->HandleAllocated());
  EXPECT_FALSE(form.HandleAllocated());
  // If the state stayed set after loading, later changes to SizeGrip or IconY would not repaint.
  EXPECT_FALSE(bar->ComponentState().Contains(csReading));
  EXPECT_EQ(bar->Parent(), &form);

  ASSERT_EQ(bar->Panels()->Count(), 2);
  EXPECT_EQ(bar->Panels()->Items(0)->Text(), "Panel1");
  EXPECT_EQ(bar->Panels()->Items(0)->Width(), 80);
  EXPECT_EQ(bar->Panels()->Items(1)->Alignment(), taRightJustify);
  // The second item names no Text, so it keeps the default.
  EXPECT_EQ(bar->Panels()->Items(1)->Text(), "");
  EXPECT_EQ(bar->Panels()->Items(1)->GetNamePath(), "BrixStatusBar1.Panels[1]");

  auto* progress = dynamic_cast<TVProgressBar*>(form.FindComponent("VProgressBar1"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Position(), 25);
}

TEST(BrixStatusDefinition, PanelPictureFromData) {
  TBrixStatusBar source(nullptr);
  TBrixStatusPanel* panel = source.Panels()->Add();
  panel->Picture()->Assign(SolidImage(7, 5, 0xFF123456).get());
  // The bytes come from the panel's picture, not from the image assigned to it, because the reader
  // passes them to a picture again.
  const AnsiString text =
      "object Bar: TBrixStatusBar\n  Panels = <\n    item\n      Picture.Data = {" +
      Hex(panel->Picture()->WriteDataBytes()) + "}\n    end>\nend\n";
  TBrixStatusBar bar(nullptr);
  // The bar is itself the root here: the reader fills the existing object.
  ReadComponentDefinition(&bar, text);
  ASSERT_EQ(bar.Panels()->Count(), 1);
  EXPECT_EQ(bar.Panels()->Items(0)->Picture()->Width(), 7);
}
