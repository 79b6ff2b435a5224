/*
 * Holds one panel's data, publishes it as properties through the metaclass, and reduces it to the
 * spec the bar's layout works on. Each setter stores its value first and then calls Changed, so
 * whoever is notified already reads the new state. No setter compares with the old value, so
 * setting an equal one notifies as well.
 */
#include <brix/components/BrixStatusPanel.h>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/Picture.h>

const TEnumInfo& AlignmentInfo() {
  // The names stand in the order of the enumerators, so a new alignment needs its name at the same
  // position.
  static const TEnumInfo info{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
  return info;
}

const TMetaClass* TBrixStatusPanel::StaticClass() {
  static const TMetaClass Meta =
      TMetaClassBuilder<TBrixStatusPanel, TCollectionItem>("TBrixStatusPanel")
          .Object("Picture", &TBrixStatusPanel::Picture, &TBrixStatusPanel::SetPicture)
          .Stored([](TBrixStatusPanel& Panel) { return Panel.FPicture->Graphic() != nullptr; })
          .String("Text", &TBrixStatusPanel::FText, &TBrixStatusPanel::SetText)
          .Integer("Width", &TBrixStatusPanel::FWidth, &TBrixStatusPanel::SetWidth)
          .Default(100)
          .Enum("Alignment", &TBrixStatusPanel::FAlignment, &TBrixStatusPanel::SetAlignment,
                AlignmentInfo())
          .Default(taLeftJustify);
  return &Meta;
}

// Joins once it is whole, so that the collection's notification (which
// repaints the bar) can draw it.
TBrixStatusPanel::TBrixStatusPanel(TCollection* Collection)
    : TCollectionItem(nullptr), FPicture(std::make_unique<TPicture>()) {
  if (Collection) SetCollection(Collection);
}

TBrixStatusPanel::~TBrixStatusPanel() = default;

void TBrixStatusPanel::SetPicture(TPicture* Value) {
  FPicture->Assign(Value);
  Changed(true);
}

void TBrixStatusPanel::SetText(const AnsiString& Value) {
  FText = Value;
  Changed(true);
}

void TBrixStatusPanel::SetWidth(int Value) {
  FWidth = Value;
  Changed(true);
}

void TBrixStatusPanel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Changed(true);
}

void TBrixStatusPanel::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TBrixStatusPanel*>(Source);
  if (!source) {
    TCollectionItem::Assign(Source);
    return;
  }
  // Going through the setters copies the picture's content rather than its pointer, and calls
  // Changed four times, once per property.
  SetPicture(source->Picture());
  SetText(source->FText);
  SetWidth(source->FWidth);
  SetAlignment(source->FAlignment);
}

Brixstatusbar::TPanelSpec TBrixStatusPanel::LayoutSpec() const {
  const TGraphic* graphic = FPicture->Graphic();
  // The values follow the member order of TPanelSpec. Without a graphic the width is given as 0,
  // which avoids reading through a null pointer.
  return {FWidth, graphic != nullptr, graphic ? graphic->Width() : 0, FAlignment};
}
