/*
 * Implements the classes that the component and form tests work on: a font, a blob, collection
 * items, a widget, a timer and a form. Each class describes its published members once in a static
 * metaclass, and the reader, the writer and the by-name property functions work from that
 * description. Widget setters store the value and then log it with the current loading state, so
 * tests can check the order of events. Widgets own their font, bitmap and panels, while the links
 * between parent and child widgets own nothing.
 */
#include "TestClasses.h"

#include <brix/classes/MetaClassBuilder.h>

// Created on the first call, so it exists for any caller whatever the order of static
// initialisation. The reference lets tests clear the log as well as read it.
std::vector<std::string>& TestLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {

// The position of a name is its ordinal and must match the order of the enum: taMiddle comes third
// and is logged as 2.
const TEnumInfo AlignInfo{"TTestAlign", {"taLeft", "taRight", "taMiddle"}};
const TEnumInfo StyleInfo{"TTestStyle", {"tsBold", "tsItalic", "tsUnderline"}};

}  // namespace

// ---- TTestFont ----

const TMetaClass* TTestFont::StaticClass() {
  // Default applies to the property named just before it. Height and Name have none, while an
  // empty Style counts as its default.
  static const TMetaClass Meta = TMetaClassBuilder<TTestFont, TPersistent>("TTestFont")
                                     .Integer("Height", &TTestFont::Height, &TTestFont::Height)
                                     .Color("Color", &TTestFont::Color, &TTestFont::Color)
                                     .Default(clWindowText)
                                     .String("Name", &TTestFont::Name, &TTestFont::Name)
                                     .Set("Style", &TTestFont::Style, &TTestFont::Style, StyleInfo)
                                     .Default(TTestStyles{});
  return &Meta;
}

void TTestFont::Assign(TPersistent* Source) {
  // The cast gives null for a foreign class and for a null source alike, so both go on to the base
  // class, which raises the conversion error.
  if (auto* font = dynamic_cast<TTestFont*>(Source)) {
    Height = font->Height;
    Color = font->Color;
    Name = font->Name;
    Style = font->Style;
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TTestBlob ----

const TMetaClass* TTestBlob::StaticClass() {
  // The data passes through a pair of methods instead of a plain value, and HasData decides
  // whether it is stored at all.
  static const TMetaClass Meta = TMetaClassBuilder<TTestBlob, TPersistent>("TTestBlob")
                                     .Binary("Data", &TTestBlob::ReadData, &TTestBlob::WriteData)
                                     .Stored(&TTestBlob::HasData);
  return &Meta;
}

// ---- TTestItem ----

const TMetaClass* TTestItem::StaticClass() {
  // Picture has no setter: the item keeps its own object, and its properties are set in place, as
  // in Picture.Data. The default for Width has to agree with the value a new item starts with,
  // because the writer omits a width of 100 and the reader then leaves the item's initial value
  // alone.
  static const TMetaClass Meta =
      TMetaClassBuilder<TTestItem, TCollectionItem>("TTestItem")
          .Object("Picture", &TTestItem::Picture)
          .String("Text", &TTestItem::Text, &TTestItem::SetText)
          .Integer("Width", &TTestItem::Width, &TTestItem::SetWidth)
          .Default(100)
          .Enum("Alignment", &TTestItem::Alignment, &TTestItem::SetAlignment, AlignInfo)
          .Default(taLeft);
  return &Meta;
}

TTestItem::TTestItem(TCollection* Collection)
    : TCollectionItem(Collection), FPicture(new TTestBlob) {}

TTestItem::~TTestItem() { delete FPicture; }

void TTestItem::Assign(TPersistent* Source) {
  if (auto* item = dynamic_cast<TTestItem*>(Source)) {
    // Copies the bytes and not the pointer. Each item deletes its own picture, so a shared one
    // would be deleted twice.
    FPicture->Bytes = item->FPicture->Bytes;
    // The setters are used instead of the fields so that the collection hears of the changes.
    SetText(item->FText);
    SetWidth(item->FWidth);
    SetAlignment(item->FAlignment);
    return;
  }
  TCollectionItem::Assign(Source);
}

void TTestItem::SetText(const AnsiString& Value) {
  FText = Value;
  Changed(false);
}

void TTestItem::SetWidth(int Value) {
  FWidth = Value;
  Changed(true);
}

void TTestItem::SetAlignment(TTestAlign Value) {
  FAlignment = Value;
  Changed(true);
}

// ---- TTestItems ----

const TMetaClass* TTestItems::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TTestItems, TCollection>("TTestItems");
  return &Meta;
}

// The item class given to the base tells the collection what to create when an item is added, for
// example by the form reader.
TTestItems::TTestItems(TPersistent* Owner) : TCollection(TTestItem::StaticClass()), FOwner(Owner) {}

// A null item means that the change is not tied to one item, and it is recorded as "*". The entry
// in the shared log shows where the update falls among the setter calls, while Updates keeps the
// history of this collection alone.
void TTestItems::Update(TCollectionItem* Item) {
  Updates.push_back(Item ? std::to_string(Item->Index()) : "*");
  TestLog().push_back("Update");
}

// ---- TTestWidget ----

const TMetaClass* TTestWidget::StaticClass() {
  // The order of these calls is the order in which Properties() lists them. Left has no default of
  // its own, Bitmap is changed in place for want of a setter, and Small and Word are bound
  // directly to fields, so setting them logs nothing.
  static const TMetaClass Meta =
      TMetaClassBuilder<TTestWidget, TComponent>("TTestWidget")
          .Integer("Left", &TTestWidget::Left, &TTestWidget::SetLeft)
          .Integer("Width", &TTestWidget::Width, &TTestWidget::SetWidth)
          .Default(50)
          .Boolean("Visible", &TTestWidget::Visible, &TTestWidget::SetVisible)
          .Default(true)
          .Color("Color", &TTestWidget::Color, &TTestWidget::SetColor)
          .Default(clBtnFace)
          .String("Caption", &TTestWidget::Caption, &TTestWidget::SetCaption)
          .Enum("Alignment", &TTestWidget::Alignment, &TTestWidget::SetAlignment, AlignInfo)
          .Default(taLeft)
          .Object("Font", &TTestWidget::Font, &TTestWidget::SetFont)
          .Object("Bitmap", &TTestWidget::Bitmap)
          .Collection("Panels", &TTestWidget::Panels, &TTestWidget::SetPanels)
          .Integer("Small", &TTestWidget::FSmall, &TTestWidget::FSmall)
          .Default(0)
          .Integer("Word", &TTestWidget::FWord, &TTestWidget::FWord)
          .Default(0)
          .Event("OnClick", &TTestWidget::OnClick, &TTestWidget::OnClick)
          .Event("OnChange", &TTestWidget::OnChange, &TTestWidget::OnChange);
  return &Meta;
}

// The panels receive this widget as their owner while it is still under construction; their
// constructor just stores the pointer.
TTestWidget::TTestWidget(TComponent* Owner)
    : TComponent(Owner),
      FFont(new TTestFont),
      FBitmap(new TTestBlob),
      FPanels(new TTestItems(this)) {}

// The entry is written first, while the name is available and before the base destructor frees the
// owned components. The links are then cut in both directions, since a parent or child that
// outlives this widget would otherwise hold a dangling pointer.
TTestWidget::~TTestWidget() {
  TestLog().push_back(Name() + ".Destroy");
  if (ParentWidget) std::erase(ParentWidget->Children, this);
  for (TTestWidget* child : Children) child->ParentWidget = nullptr;
  delete FPanels;
  delete FBitmap;
  delete FFont;
}

namespace {

// L is added before R, so both states together read "LR" and neither gives an empty text.
std::string StateText(const TComponent* C) {
  std::string state;
  if (C->ComponentState().Contains(csLoading)) state += "L";
  if (C->ComponentState().Contains(csReading)) state += "R";
  return state;
}

}  // namespace

// Produces entries such as "Widget1.Left=-5 [LR]". The name is read at the time of the call, so a
// component must be named before its properties are set for the entry to show it.
void TTestWidget::Log(const std::string& What) const {
  TestLog().push_back(Name() + "." + What + " [" + StateText(this) + "]");
}

// The value is logged even if it equals the old one, so the log counts calls and not changes. The
// other widget setters do the same.
void TTestWidget::SetLeft(int Value) {
  FLeft = Value;
  Log("Left=" + std::to_string(Value));
}

void TTestWidget::SetWidth(int Value) {
  FWidth = Value;
  Log("Width=" + std::to_string(Value));
}

void TTestWidget::SetVisible(bool Value) {
  FVisible = Value;
  Log(std::string("Visible=") + (Value ? "1" : "0"));
}

void TTestWidget::SetColor(TColor Value) {
  FColor = Value;
  Log("Color=" + std::to_string(Value));
}

void TTestWidget::SetCaption(const AnsiString& Value) {
  FCaption = Value;
  Log("Caption=" + Value);
}

void TTestWidget::SetAlignment(TTestAlign Value) {
  FAlignment = Value;
  Log("Alignment=" + std::to_string(int(Value)));
}

// A parent that is not a widget leaves ParentWidget null but is still logged. The parent's own
// state follows its name in brackets, as in "Parent=Form1(L)", which shows how far its loading has
// come.
void TTestWidget::SetParentComponent(TComponent* Value) {
  ParentWidget = dynamic_cast<TTestWidget*>(Value);
  if (ParentWidget) ParentWidget->Children.push_back(this);
  Log("Parent=" + (Value ? Value->Name() + "(" + StateText(Value) + ")" : std::string("nil")));
}

void TTestWidget::Loaded() {
  // Logged before the base call because that clears csLoading; the other way round the entry would
  // lose its L.
  Log("Loaded");
  TComponent::Loaded();
}

// ---- TTestTimer ----

const TMetaClass* TTestTimer::StaticClass() {
  // Both members are bound directly to fields, so a timer being read leaves no trace in the log.
  static const TMetaClass Meta =
      TMetaClassBuilder<TTestTimer, TComponent>("TTestTimer")
          .Integer("Interval", &TTestTimer::Interval, &TTestTimer::Interval)
          .Default(1000)
          .Event("OnTimer", &TTestTimer::OnTimer, &TTestTimer::OnTimer);
  return &Meta;
}

// ---- TTestForm ----

const TMetaClass* TTestForm::StaticClass() {
  // A field is filled when an owned component takes its name and emptied when that component is
  // renamed or deleted. The field's type also limits what may bear the name, so a timer called
  // Widget1 is refused. Methods are listed with their signatures, which lets the reader reject
  // Changed as a handler for OnClick.
  static const TMetaClass Meta = TMetaClassBuilder<TTestForm, TTestWidget>("TTestForm")
                                     .Field("Widget1", &TTestForm::Widget1)
                                     .Field("Widget2", &TTestForm::Widget2)
                                     .Field("Timer1", &TTestForm::Timer1)
                                     .Method("Timer1Timer", &TTestForm::Timer1Timer)
                                     .Method("Changed", &TTestForm::Changed);
  return &Meta;
}

// Adds exactly one and keeps the sender, so a test can tell that an event arrived and from which
// object.
void TTestForm::Timer1Timer(TObject* Sender) {
  ++Clicks;
  LastSender = Sender;
}

// Adds the argument, so the total shows that the value passed to the event reached the handler.
void TTestForm::Changed(int Value) { Clicks += Value; }
