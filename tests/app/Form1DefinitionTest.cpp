// The demo's form written back as a definition: what it keeps of each
// component, and that the written text reads back to itself.
#include <fstream>
#include <sstream>

#include <brix/classes/FormBinary.h>
#include <brix/classes/FormReader.h>
#include <brix/classes/FormWriter.h>

#include "DemoFixture.h"

namespace {

using Form1DefinitionTest = DemoTest;

// The definition with every binary value shortened to its size in bytes.
std::string Outline(const AnsiString& Text) {
  std::istringstream lines(Text);
  std::string out;
  std::size_t bytes = 0;
  bool inBinary = false;
  for (std::string line; std::getline(lines, line);) {
    if (inBinary) {
      const std::size_t start = line.find_first_not_of(' ');
      const bool last = line.back() == '}';
      bytes += (line.size() - start - (last ? 1 : 0)) / 2;
      if (last) {
        out += std::to_string(bytes) + " bytes}\n";
        inBinary = false;
      }
      continue;
    }
    if (line.ends_with("= {")) {
      out += line;
      bytes = 0;
      inBinary = true;
      continue;
    }
    out += line + "\n";
  }
  return out;
}

TEST_F(Form1DefinitionTest, WritesWhatItReadAndReadsItBack) {
  SetClock(9, 5, 3);
  Application->CreateForm(Form1);
  const AnsiString text = WriteComponentDefinition(Form1);
  // The first tick has run: the clock text and one step of the progress bar.
  // The progress bar, inside the bar since the constructor, keeps its hint
  // setting from the bar: no ShowHint.
  const std::string expected = R"(object Form1: TForm1
  Left = 216
  Top = 106
  Width = 440
  Height = 201
  Caption = 'TBrixStatusBar Example'
  Constraints.MinHeight = 56
  Font.Charset = DEFAULT_CHARSET
  Font.Color = 5778964
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  Position = poDesktopCenter
  TextHeight = 13
  object BrixStatusBar1: TBrixStatusBar
    Left = 0
    Top = 145
    Width = 432
    Height = 22
    MainBitmap.Data = {146 bytes}
    SeparatorBitmap.Data = {218 bytes}
    GripBitmap.Data = {1658 bytes}
    IconY = 3
    Panels = <
      item
        Picture.Data = {1156 bytes}
        Text = 'Panel1'
        Width = 80
      end
      item
        Picture.Data = {2436 bytes}
        Width = 40
        Alignment = taRightJustify
      end
      item
        Width = 150
        Alignment = taRightJustify
      end
      item
        Picture.Data = {1156 bytes}
        Text = '09:05:03'
        Alignment = taRightJustify
      end>
    Font.Charset = RUSSIAN_CHARSET
    Font.Color = 6568484
    Font.Height = -11
    Font.Name = 'Segoe UI'
    Font.Style = []
    Align = alBottom
    Color = 14925203
    ParentColor = False
    ParentFont = False
    object VProgressBar1: TVProgressBar
      Left = 126
      Top = 3
      Width = 141
      Height = 17
      Position = 35
      TabOrder = 1
    end
  end
  object Timer1: TTimer
    OnTimer = Timer1Timer
    Left = 8
    Top = 8
  end
end
)";
  EXPECT_EQ(Outline(text), expected);

  TForm1 copy(nullptr, 0);
  ReadComponentDefinition(&copy, text);
  const AnsiString again = WriteComponentDefinition(&copy);
  EXPECT_EQ(Outline(again), Outline(text));
  EXPECT_TRUE(again == text) << "a binary value differs";
}

// The committed text, compiled as the build compiles it for the program,
// reads to the very form the text reads to.
TEST_F(Form1DefinitionTest, CompiledDefinitionReadsToTheSameForm) {
  std::ifstream in(BRIX_SOURCE_DIR "/resources/Unit1.dfm", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  TForm1 fromText(nullptr, 0), fromCompiled(nullptr, 0);
  ReadComponentDefinition(&fromText, text.str());
  ReadComponentDefinition(&fromCompiled, CompileComponentDefinition(text.str()));
  const AnsiString written = WriteComponentDefinition(&fromText);
  EXPECT_EQ(Outline(WriteComponentDefinition(&fromCompiled)), Outline(written));
  EXPECT_TRUE(WriteComponentDefinition(&fromCompiled) == written) << "a binary value differs";
}

}  // namespace
