// Small component classes that exercise every property kind, shared by the
// tests of this layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <brix/classes/Collection.h>
#include <brix/classes/Colors.h>
#include <brix/classes/Component.h>

// Every setter and hook appends a line here ("Widget1.Width=5 [LR]"): the
// order in which the reader applies values and the states it sets.
std::vector<std::string>& TestLog();

// The order matters: the setter log shows the number of the value, so taMiddle has to stay 2.
enum TTestAlign : std::uint8_t { taLeft, taRight, taMiddle };
enum TTestStyle { tsBold, tsItalic, tsUnderline };
using TTestStyles = TSet<TTestStyle>;

// Plain fields without setters, so changes to a font leave no line in TestLog.
class TTestFont : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  // Gives the class of the actual object through a base pointer, where StaticClass names the class
  // it is called on. A derived class has to override it or it passes for its base.
  const TMetaClass* ClassType() const override { return StaticClass(); }

  void Assign(TPersistent* Source) override;

  int Height = 0;
  TColor Color = clWindowText;
  AnsiString Name = "Sans";
  TTestStyles Style;
};

// A nested object with a binary property, like a bitmap.
class TTestBlob : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  std::vector<std::uint8_t> Bytes;
  // Replaces the old contents and copies the bytes, so Data needs to stay valid only during the
  // call. An empty span empties the blob, and HasData is then false.
  void ReadData(std::span<const std::uint8_t> Data) { Bytes.assign(Data.begin(), Data.end()); }
  std::vector<std::uint8_t> WriteData() const { return Bytes; }
  bool HasData() const { return !Bytes.empty(); }
};

class TTestItem : public TCollectionItem {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TTestItem(TCollection* Collection);
  ~TTestItem() override;
  void Assign(TPersistent* Source) override;

  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TTestAlign Alignment() const { return FAlignment; }
  void SetAlignment(TTestAlign Value);
  TTestBlob* Picture() const { return FPicture; }

 private:
  TTestBlob* FPicture;
  AnsiString FText;
  // The second item of kEveryKindOfValue stores no width, and the reader test expects this 100 for
  // it.
  int FWidth = 100;
  TTestAlign FAlignment = taLeft;
};

// Counts notifications: Update(nullptr) as "*", Update(item) as its index.
class TTestItems : public TCollection {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TTestItems(TPersistent* Owner = nullptr);
  // The cast is unchecked: the collection must hold nothing but TTestItem objects.
  TTestItem* Items(int Index) const { return static_cast<TTestItem*>(GetItem(Index)); }
  TPersistent* GetOwner() override { return FOwner; }

  // Public so that a test can clear it between two steps and count only what follows.
  std::vector<std::string> Updates;

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TPersistent* FOwner;
};

// A visual-ish component: it can hold children (SetParentComponent) and has
// every kind of property.
class TTestWidget : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TTestWidget(TComponent* Owner);
  ~TTestWidget() override;

  int Left() const { return FLeft; }
  void SetLeft(int Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  TTestAlign Alignment() const { return FAlignment; }
  void SetAlignment(TTestAlign Value);
  TTestFont* Font() const { return FFont; }
  // Copies the contents into the widget's own font. The pointer that Font() returns stays the
  // same, and Value remains the caller's.
  void SetFont(TTestFont* Value) { FFont->Assign(Value); }
  TTestBlob* Bitmap() const { return FBitmap; }
  TTestItems* Panels() const { return FPanels; }
  // Copies the items in the same way; the collection object itself is never exchanged.
  void SetPanels(TTestItems* Value) { FPanels->Assign(Value); }
  // Narrow types for the range checks: 200 does not fit the -128 to 127 of Small, nor -1 the 0 to
  // 65535 of Word.
  std::int8_t Small() const { return FSmall; }
  std::uint16_t Word() const { return FWord; }

  TNotifyEvent OnClick;
  // Takes an int where OnClick takes the sender. With two signatures the reader can be tested for
  // refusing "OnClick = Changed".
  std::function<void(int)> OnChange;
  // Does not imply ownership: a widget nested in another one is still owned by the root.
  TTestWidget* ParentWidget = nullptr;
  std::vector<TTestWidget*> Children;

  // Widgets report a parent, in contrast to TTestForm, which turns this off because it is the root
  // of a definition.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return ParentWidget; }
  void SetParentComponent(TComponent* Value) override;
  void Loaded() override;

 private:
  friend class TTestForm;
  void Log(const std::string& What) const;

  int FLeft = 0;
  // Differs from the 100 of a panel item, so the two defaults cannot be mistaken for each other in
  // a test.
  int FWidth = 50;
  bool FVisible = true;
  TColor FColor = clBtnFace;
  AnsiString FCaption;
  TTestAlign FAlignment = taLeft;
  TTestFont* FFont;
  TTestBlob* FBitmap;
  TTestItems* FPanels;
  std::int8_t FSmall = 0;
  std::uint16_t FWord = 0;
};

// A non-visual component, like a timer.
class TTestTimer : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TTestTimer(TComponent* Owner) : TComponent(Owner) {}
  // Equal to the property's default, so the writer leaves it out; the round-trip test relies on
  // that.
  int Interval = 1000;
  TNotifyEvent OnTimer;
};

// The root: published fields for its children and methods for their events.
class TTestForm : public TTestWidget {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TTestForm(TComponent* Owner) : TTestWidget(Owner) {}
  bool HasParent() const override { return false; }

  // The reader stores a child in the field that bears its name. The class has to fit: an object
  // Widget1 of class TTestTimer is an error. After a failed read the field is null again.
  TTestWidget* Widget1 = nullptr;
  TTestWidget* Widget2 = nullptr;
  TTestTimer* Timer1 = nullptr;
  int Clicks = 0;
  TObject* LastSender = nullptr;

  // Named by both OnClick and OnTimer in the definition, so LastSender tells which component
  // raised the event.
  void Timer1Timer(TObject* Sender);
  void Changed(int Value);
};

/// A definition with every kind of value the reader knows (the text form
/// joins strings across lines and splits binary data).
inline constexpr const char* kEveryKindOfValue = R"(object Form1: TTestForm
  Left = 10
  Caption = 'Main'
  Color = clWindow
  object Widget1: TTestWidget
    Left = -5
    Width = $1F
    Caption = 'It''s'#13#10'two' +
      ' lines'
    Color = 14925203
    Alignment = taMiddle
    Font.Height = -11
    Font.Color = clBtnFace
    Font.Name = 'Segoe UI'
    Font.Style = [tsBold, tsItalic]
    Bitmap.Data = {
      0A1B2C
      3d}
    Panels = <
      item
        Picture.Data = {FF00}
        Text = 'Panel1'
        Width = 80
      end
      item
        Alignment = taRight
      end>
    OnClick = Timer1Timer
    OnChange = Changed
    object Widget2: TTestWidget
      Visible = False
    end
  end
  object Timer1: TTestTimer
    OnTimer = Timer1Timer
    Left = 8
    Top = 8
  end
end
)";
