#include <brix/components/BrixStatusBar.h>

#include <bit>
#include <filesystem>
#include <system_error>
#include <vector>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Canvas.h>
#include <brix/vcl/ControlAccessible.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Picture.h>

using namespace Brixstatusbar;

namespace {

// Source over, constant alpha 255, per-pixel premultiplied alpha.
constexpr BLENDFUNCTION kBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
// Pins the byte layout handed to the blend call: the bytes 0, 0, 255, 1 read as a little-endian
// number give 0x01FF0000.
static_assert(std::bit_cast<std::uint32_t>(kBlend) == 0x01FF0000);

// The low four bits of a size command name the edge or corner to drag, here 0xF000 + 8 = 0xF008.
constexpr WPARAM kSizeBottomRight = SC_SIZE + WMSZ_BOTTOMRIGHT;

SIZE SizeOf(const TBitmap* Image) { return {Image->Width(), Image->Height()}; }

}  // namespace

// One panel of the bar in the accessible tree: a label named by its text.
// It speaks for the panel at its index; the bar drops the objects of panels
// that are gone before anyone can ask them.
class TStatusPanelAccessible : public win::Accessible {
 public:
  TStatusPanelAccessible(TBrixStatusBar& Bar, int Index)
      : FBar(Bar), FIndex(Index), FToldText(Text()) {}

  /// Tells the bridges when the text is not the one they last heard of.
  void NotifyIfChanged() {
    std::string text = Text();
    if (text == FToldText) return;
    FToldText = std::move(text);
    win::NotifyAccessible(*this, win::AccessibleEvent::NameChanged);
    win::NotifyAccessible(*this, win::AccessibleEvent::TextChanged);
  }

  win::AccessibleRole Role() const override { return win::AccessibleRole::Label; }
  std::string Name() const override { return Text(); }
  bool HasText() const override { return true; }
  std::string Text() const override {
    return FIndex < FBar.Panels()->Count() ? FBar.Panels()->Items(FIndex)->Text() : std::string();
  }
  win::Accessible* Parent() const override { return FBar.Accessible(); }
  int IndexInParent() const override { return FIndex; }
  win::AccessibleStates States() const override {
    using namespace win::AccessibleState;
    return ControlStates(FBar) & (Visible | Showing | Enabled);
  }
  std::optional<RECT> Extents() const override {
    std::optional<RECT> bar = FBar.GetAccessibleExtents();
    if (!bar || FIndex >= FBar.Panels()->Count()) return std::nullopt;
    RECT r = FBar.PanelRect(FIndex);
    return RECT{bar->left + r.left, bar->top + r.top, bar->left + r.right, bar->top + r.bottom};
  }
  HWND Window() const override { return FBar.GetAccessibleWindow(); }

 private:
  TBrixStatusBar& FBar;
  int FIndex;
  std::string FToldText;
};

const TMetaClass* TBrixStatusBar::StaticClass() {
  using T = TBrixStatusBar;
  // Turns an image getter into a predicate for Stored. The inner lambda captures the member
  // pointer by value, so it stays valid after notEmpty itself is gone.
  auto notEmpty = [](TBitmap* (T::*Image)() const) {
    return [Image](T& Bar) { return !(Bar.*Image)()->Empty(); };
  };
  static const TMetaClass Meta =
      TMetaClassBuilder<T, TCustomControl>("TBrixStatusBar")
          .Object("MainBitmap", &T::MainBitmap, &T::SetMainBitmap)
          .Stored(notEmpty(&T::MainBitmap))
          .Object("SeparatorBitmap", &T::SeparatorBitmap, &T::SetSeparatorBitmap)
          .Stored(notEmpty(&T::SeparatorBitmap))
          .Object("GripBitmap", &T::GripBitmap, &T::SetGripBitmap)
          .Stored(notEmpty(&T::GripBitmap))
          .Boolean("SizeGrip", &T::FSizeGrip, &T::SetSizeGrip)
          .Default(true)
          .Integer("IconY", &T::FIconY, &T::SetIconY)
          .Default(0)
          .Collection("Panels", &T::Panels, &T::SetPanels)
          // The inherited ones, after its own, with the storing rules they
          // have on every control.
          .Publish({"Font", "Action", "Align", "Anchors", "BiDiMode", "BorderWidth", "Color",
                    "DragCursor", "DragKind", "DragMode", "Enabled", "Constraints",
                    "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
                    "ShowHint", "Visible"})
          .Publish({"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
                    "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize",
                    "OnStartDock", "OnStartDrag"})
          .Message(WM_ERASEBKGND, &T::StatusEraseBkgnd)
          .Message(WM_MOUSEMOVE, &T::StatusMouseMove)
          .Message(WM_LBUTTONDOWN, &T::StatusLButtonDown);
  return &Meta;
}

TBrixStatusBar::TBrixStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      FPanels(std::make_unique<TBrixStatusPanels>(this)),
      FMainBitmap(std::make_unique<TBitmap>()),
      FSeparatorBitmap(std::make_unique<TBitmap>()),
      FGripBitmap(std::make_unique<TBitmap>()),
      FMainBitmap2x(std::make_unique<TBitmap>()),
      FSeparatorBitmap2x(std::make_unique<TBitmap>()),
      FGripBitmap2x(std::make_unique<TBitmap>()) {
  SetControlStyle(ControlStyle() + TControlStyle{csCaptureMouse});
  // An image's @2x image belongs to the pixels it was loaded with: any
  // change of the image (a setter, a definition, LoadFromFile on it) drops it.
  auto dropOnChange = [](TBitmap* Image, TBitmap* Image2x) {
    Image->OnChange = [Image2x](TObject*) { Image2x->Assign(nullptr); };
  };
  dropOnChange(FMainBitmap.get(), FMainBitmap2x.get());
  dropOnChange(FSeparatorBitmap.get(), FSeparatorBitmap2x.get());
  dropOnChange(FGripBitmap.get(), FGripBitmap2x.get());
}

TBrixStatusBar::~TBrixStatusBar() = default;

// ---- setters ----

void TBrixStatusBar::SetMainBitmap(TBitmap* Value) {
  FMainBitmap->Assign(Value);
  // Compares the height of the newly assigned image, so Assign has to come first: a 24-pixel image
  // on a 19-pixel bar makes the bar 24 high. An equal height skips the resize.
  if (FMainBitmap->Height() != Height()) SetHeight(FMainBitmap->Height());
  Paint();
}

void TBrixStatusBar::SetSeparatorBitmap(TBitmap* Value) {
  FSeparatorBitmap->Assign(Value);
  Paint();
}

void TBrixStatusBar::SetGripBitmap(TBitmap* Value) {
  FGripBitmap->Assign(Value);
  Paint();
}

namespace {

// One image of a skin and its image for scale 2, read before anything changes.
struct TSkinImage {
  TBitmap Image, Image2x;
};

void LoadSkinImage(const std::string& Folder, const std::string& Name, TSkinImage& out) {
  out.Image.LoadFromFile(Folder + "/" + Name + ".bmp");
  const std::string twice = Folder + "/" + Name + "@2x.bmp";
  std::error_code error;
  if (!std::filesystem::exists(twice, error)) return;
  out.Image2x.LoadFromFile(twice);
  if (out.Image2x.Width() != 2 * out.Image.Width() ||
      out.Image2x.Height() != 2 * out.Image.Height())
    throw EInvalidGraphic(
        Format("Skin \"%s\": %s@2x.bmp is %d x %d pixels, not twice %s.bmp's %d x %d",
               Folder.c_str(), Name.c_str(), out.Image2x.Width(), out.Image2x.Height(),
               Name.c_str(), out.Image.Width(), out.Image.Height()));
}

}  // namespace

void TBrixStatusBar::LoadSkin(const std::string& Folder) {
  TSkinImage main, separator, grip;
  LoadSkinImage(Folder, "MainBitmap", main);
  LoadSkinImage(Folder, "SeparatorBitmap", separator);
  LoadSkinImage(Folder, "GripBitmap", grip);
  // The images first: each drops its old @2x image.
  FMainBitmap->Assign(&main.Image);
  FSeparatorBitmap->Assign(&separator.Image);
  FGripBitmap->Assign(&grip.Image);
  FMainBitmap2x->Assign(&main.Image2x);
  FSeparatorBitmap2x->Assign(&separator.Image2x);
  FGripBitmap2x->Assign(&grip.Image2x);
  if (FMainBitmap->Height() != Height()) SetHeight(FMainBitmap->Height());
  Paint();
}

void TBrixStatusBar::SetPanels(TBrixStatusPanels* Value) { FPanels->Assign(Value); }

void TBrixStatusBar::SetSizeGrip(bool Value) {
  FSizeGrip = Value;
  // Deliberate: without a grip the pointer must not keep promising a resize
  // that a press will no longer start, so the sizing shape goes with it.
  if (!Value && FOverGrip) {
    // Has to be reset here, because StatusMouseMove returns at once while the grip is off and
    // would leave the flag set.
    FOverGrip = false;
    SetCursor(crDefault);
  }
  PaintIfNotReading();
}

void TBrixStatusBar::SetIconY(int Value) {
  FIconY = Value;
  PaintIfNotReading();
}

// While csReading is set, properties are still arriving one by one, so the setters that go through
// here only store their value.
void TBrixStatusBar::PaintIfNotReading() {
  if (!ComponentState().Contains(csReading)) Paint();
}

// ---- geometry ----

namespace {

std::vector<int> PanelWidths(const TBrixStatusPanels* Panels) {
  std::vector<int> widths;
  for (int i = 0; i < Panels->Count(); ++i) widths.push_back(Panels->GetItem(i)->Width());
  return widths;
}

}  // namespace

// ---- accessibility ----

int TBrixStatusBar::GetAccessibleChildCount() const {
  return FPanels->Count() + TCustomControl::GetAccessibleChildCount();
}

win::Accessible* TBrixStatusBar::GetAccessibleChild(int Index) {
  int panels = FPanels->Count();
  if (Index < 0) return nullptr;
  if (Index >= panels) return TCustomControl::GetAccessibleChild(Index - panels);
  while (int(FPanelObjects.size()) < panels)
    FPanelObjects.push_back(
        std::make_unique<TStatusPanelAccessible>(*this, int(FPanelObjects.size())));
  return FPanelObjects[std::size_t(Index)].get();
}

void TBrixStatusBar::PanelsChanged(TCollectionItem*) {
  // A panel's change reaches the collection as a change of all of them: the
  // objects compare their texts with what they last told.
  if (!win::AccessibilityActive() || !AccessibleIfMade()) return;
  int panels = FPanels->Count();
  while (int(FPanelObjects.size()) > panels) {
    win::NotifyAccessible(*FPanelObjects.back(), win::AccessibleEvent::ChildRemoved);
    FPanelObjects.pop_back();
  }
  for (auto& object : FPanelObjects) object->NotifyIfChanged();
  for (int i = int(FPanelObjects.size()); i < panels; ++i)
    win::NotifyAccessible(*GetAccessibleChild(i), win::AccessibleEvent::ChildAdded);
}

RECT TBrixStatusBar::PanelRect(int Index) const {
  FPanels->GetItem(Index);  // raises for a bad index
  return PanelBox(PanelWidths(FPanels.get()), Index, Height());
}

int TBrixStatusBar::PanelAt(int X) const {
  return PanelIndexAt(PanelWidths(FPanels.get()), FSeparatorBitmap->Width(), X);
}

// ---- painting ----

namespace {

// The context an image is drawn from: the image's own at scale 1, or, on a
// context of scale 2 and more where the skin has one, its @2x image's at
// scale 2 (so its logical size is the image's), for as long as it is held.
class TSourceFor {
 public:
  TSourceFor(HDC Target, TBitmap* Image, TBitmap* Image2x) {
    const bool twice = Target->Scale() >= 2 * gfx::kScale1 && !Image2x->Empty();
    FHandle = (twice ? Image2x : Image)->Canvas()->Handle();
    FHandle->SetScale(twice ? 2 * gfx::kScale1 : gfx::kScale1);
  }
  ~TSourceFor() { FHandle->SetScale(gfx::kScale1); }
  TSourceFor(const TSourceFor&) = delete;
  TSourceFor& operator=(const TSourceFor&) = delete;
  HDC Handle() const { return FHandle; }

 private:
  HDC FHandle;
};

}  // namespace

void TBrixStatusBar::Paint() {
  HDC dc = Canvas()->Handle();
  const SIZE control{Width(), Height()};
  {
    const TSourceFor main(dc, FMainBitmap.get(), FMainBitmap2x.get());
    StretchBlt(dc, 0, 0, control.cx, control.cy, main.Handle(), 0, 0, FMainBitmap->Width(),
               FMainBitmap->Height(), SRCCOPY);
  }
  SetBkMode(dc, TRANSPARENT);
  DrawPanels(dc, control.cy);
  if (FSizeGrip)
    BlendImage(dc, GripOrigin(control, SizeOf(FGripBitmap.get())), FGripBitmap.get(),
               FGripBitmap2x.get());
}

void TBrixStatusBar::DrawPanels(HDC DC, int Height) {
  TCanvas* canvas = Canvas();
  TPanelWalker walker(Height, FIconY, FSeparatorBitmap->Height());
  const int count = FPanels->Count();
  for (int i = 0; i < count; ++i) {
    TBrixStatusPanel* panel = FPanels->GetItem(i);
    const TPanelPlace place = walker.Next(panel->LayoutSpec(), i == count - 1);
    if (place.HasPicture)
      canvas->Draw(place.Picture.x, place.Picture.y, panel->Picture()->Graphic());
    canvas->SetFont(Font());
    RECT text = place.TextRect;
    DrawTextA(DC, panel->Text().c_str(), -1, &text, place.TextFormat);
    if (place.HasSeparator)
      BlendImage(DC, place.Separator, FSeparatorBitmap.get(), FSeparatorBitmap2x.get());
  }
}

void TBrixStatusBar::BlendImage(HDC DC, POINT At, TBitmap* Image, TBitmap* Image2x) {
  const int w = Image->Width();
  const int h = Image->Height();
  const TSourceFor source(DC, Image, Image2x);
  GdiAlphaBlend(DC, At.x, At.y, w, h, source.Handle(), 0, 0, w, h, kBlend);
}

// ---- messages ----

void TBrixStatusBar::StatusEraseBkgnd(TMessage&) {}

void TBrixStatusBar::StatusMouseMove(TMessage& Message) {
  if (!FSizeGrip) return;
  // These macros keep the sign of each 16-bit half, so a pointer left of or above the bar gives
  // negative coordinates rather than ones near 65535.
  const POINT pointer{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  const bool hit = IsOverGrip(pointer, {Width(), Height()}, SizeOf(FGripBitmap.get()));
  const TGripMove move = DecideGripMove(FSizeGrip, FOverGrip, hit);
  // Moves that stay inside or outside the grip end here, so the cursor is set only when the
  // pointer crosses its border.
  if (!move.Change) return;
  FOverGrip = move.OverGrip;
  SetCursor(move.Cursor);
}

void TBrixStatusBar::StatusLButtonDown(TMessage&) {
  if (!FSizeGrip || !FOverGrip) return;
  // Without a parent window or a readable placement there is nothing to size.
  if (!Parent()) return;
  HWND parent = Parent()->Handle();
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement requires the length to be filled in before the call.
  placement.length = sizeof(WINDOWPLACEMENT);
  if (!GetWindowPlacement(parent, &placement)) return;
  if (!ShouldStartSizing(FSizeGrip, FOverGrip, placement.showCmd == SW_SHOWMAXIMIZED)) return;
  // The capture is let go before the command is sent, so that the system's own sizing loop can
  // take the mouse.
  ReleaseCapture();
  // SendMessageA returns only once the parent has handled the command, so this handler can stay on
  // the stack for the whole drag.
  SendMessageA(parent, WM_SYSCOMMAND, kSizeBottomRight, 0);
}

// ---- registration ----

namespace Brixstatusbar {

void Register() { RegisterComponents("Samples", {TBrixStatusBar::StaticClass()}); }

void RegisterUnitClasses() {
  RegisterClass("TBrixStatusPanel", &TBrixStatusPanel::StaticClass);
  RegisterClass("TBrixStatusPanels", &TBrixStatusPanels::StaticClass);
  RegisterClass("TBrixStatusBar", &TBrixStatusBar::StaticClass);
}

}  // namespace Brixstatusbar
