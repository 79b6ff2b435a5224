// A program that links the components' archive but never mentions a component
// in its code still reads definitions that name them: the library's link
// interface keeps their registration. The registration runs while the
// program starts, so everything it reaches must be ready by then (the font's
// style and pitch names included).
#include <gtest/gtest.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/Component.h>
#include <brix/classes/FormReader.h>
#include <brix/vcl/Form.h>

TEST(Registration, ComponentsAreKnownByNameWithoutBeingNamedInCode) {
  EXPECT_NE(GetClass("TBrixStatusBar"), nullptr);
  EXPECT_NE(GetClass("TBrixStatusPanel"), nullptr);
  EXPECT_NE(GetClass("TVProgressBar"), nullptr);
  EXPECT_NE(GetClass("TLabel"), nullptr);

  TForm root(nullptr, 0);
  ReadComponentDefinition(&root, R"(object Root: TForm
  object Bar: TBrixStatusBar
    Font.Style = [fsBold, fsItalic]
    Font.Pitch = fpFixed
    Panels = <
      item
        Text = 'One'
      end>
  end
  object Progress: TVProgressBar
    Position = 40
  end
  object Label1: TLabel
    Caption = 'Lines: 42'
  end
end
)");
  ASSERT_EQ(root.ComponentCount(), 3);
  EXPECT_EQ(root.Components(0)->ClassName(), "TBrixStatusBar");
  EXPECT_EQ(root.Components(1)->ClassName(), "TVProgressBar");
  EXPECT_EQ(root.Components(2)->ClassName(), "TLabel");
}
