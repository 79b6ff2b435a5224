// A window with an image-drawn status bar, built entirely in code: the skin
// is read from image files, the panels get pictures and text in all three
// alignments, a progress bar lives inside the bar and a timer drives both.
// The bar has a hint, whose long part the first panel shows, and a popup
// menu that switches the size grip and the first panel's alignment.
//
// Usage: status_bar_in_code [SKIN_DIR]
// SKIN_DIR holds the skin's files (MainBitmap.bmp, ...); it defaults to the
// skin installed with the library.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include <brix/components/BrixStatusBar.h>
#include <brix/components/VProgressBar.h>
#include <brix/vcl/AppEntry.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Menus.h>
#include <brix/vcl/Picture.h>
#include <brix/vcl/SizeConstraints.h>
#include <brix/vcl/Timer.h>

namespace {

std::string SkinDir = BRIX_EXAMPLE_SKIN_DIR;

std::string SkinFile(const char* Name) { return SkinDir + "/" + Name; }

class TMainForm : public TForm {
 public:
  // A form without a stored definition (the second constructor), filled in here.
  explicit TMainForm(TComponent* AOwner) : TForm(AOwner, 0) {
    SetCaption("Status bar built in code");
    SetBounds(200, 100, 440, 201);
    Constraints()->SetMinHeight(56);

    StatusBar = new TBrixStatusBar(this);
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    // The setters copy the image; SetMainBitmap also gives the bar the
    // background's height.
    TBitmap image;
    image.LoadFromFile(SkinFile("MainBitmap.bmp"));
    StatusBar->SetMainBitmap(&image);
    image.LoadFromFile(SkinFile("SeparatorBitmap.bmp"));
    StatusBar->SetSeparatorBitmap(&image);
    image.LoadFromFile(SkinFile("GripBitmap.bmp"));
    StatusBar->SetGripBitmap(&image);
    StatusBar->SetIconY(3);

    Status = AddPanel("Panel0Picture.ico", "Ready", 80, taLeftJustify);
    AddPanel("Panel1Picture.ico", "Centred", 90, taCenter);
    AddPanel(nullptr, "", 150, taLeftJustify);  // the progress bar's place
    Clock = AddPanel("Panel3Picture.ico", "", 90, taRightJustify);

    Progress = new TVProgressBar(this);
    Progress->SetParent(StatusBar);
    Progress->SetBounds(176, 3, 141, 17);

    // Hovering the bar shows the short part in a hint window; OnHint puts
    // the long part into the first panel.
    StatusBar->SetHint("Status bar built in code|Right-click the bar for its menu");
    StatusBar->SetShowHint(true);
    Application->SetOnHint([this](TObject*) {
      Status->SetText(Application->Hint().empty() ? AnsiString("Ready") : Application->Hint());
    });
    StatusBar->SetPopupMenu(MakeMenu());

    Timer = new TTimer(this);
    Timer->SetInterval(1000);
    Timer->SetOnTimer([this](TObject*) { Tick(); });
    Tick();
  }

  ~TMainForm() override { Application->SetOnHint(nullptr); }

 private:
  // Size grip (checked while it shows) | - | Left / Centre / Right, one of
  // them checked: the first panel's alignment.
  TPopupMenu* MakeMenu() {
    auto* menu = new TPopupMenu(this);
    menu->SetName("BarMenu");
    TMenuItem* grip = AddItem(menu, "Size &grip", [this](TMenuItem* Item) {
      Item->SetChecked(!Item->Checked());
      StatusBar->SetSizeGrip(Item->Checked());
    });
    grip->SetChecked(true);
    AddItem(menu, "-", nullptr);
    const std::pair<const char*, TAlignment> alignments[] = {
        {"Align &left", taLeftJustify}, {"Align &centre", taCenter}, {"Align &right", taRightJustify}};
    for (const auto& [caption, alignment] : alignments) {
      TMenuItem* item = AddItem(menu, caption, [this, alignment = alignment](TMenuItem* Item) {
        Item->SetChecked(true);  // and the other two unchecked: one radio group
        Status->SetAlignment(alignment);
      });
      item->SetRadioItem(true);
      item->SetGroupIndex(1);
      item->SetChecked(alignment == taLeftJustify);
    }
    return menu;
  }

  TMenuItem* AddItem(TPopupMenu* Menu, const AnsiString& Caption,
                     std::function<void(TMenuItem*)> OnClick) {
    auto* item = new TMenuItem(this);
    item->SetCaption(Caption);
    if (OnClick)
      item->SetOnClick([OnClick](TObject* Sender) { OnClick(static_cast<TMenuItem*>(Sender)); });
    Menu->Items()->Add(item);
    return item;
  }

  TBrixStatusPanel* AddPanel(const char* Picture, const AnsiString& Text, int Width,
                             TAlignment Alignment) {
    TBrixStatusPanel* panel = StatusBar->Panels()->Add();
    if (Picture) panel->Picture()->LoadFromFile(SkinFile(Picture));
    panel->SetText(Text);
    panel->SetWidth(Width);
    panel->SetAlignment(Alignment);
    return panel;
  }

  // The local time in the last panel; the progress bar moves by a tenth.
  void Tick() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(now.wHour), unsigned(now.wMinute),
                  unsigned(now.wSecond));
    Clock->SetText(text);
    Progress->SetPosition(Progress->Position() >= 100 ? 0 : Progress->Position() + 10);
  }

  TBrixStatusBar* StatusBar;
  TBrixStatusPanel* Status;
  TBrixStatusPanel* Clock;
  TVProgressBar* Progress;
  TTimer* Timer;
};

TMainForm* MainForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) SkinDir = argv[1];
  // A missing skin file or no display: a message, then status 1.
  return RunGuarded([] {
    Application->Initialize();
    Application->CreateForm(MainForm);
    Application->Run();
  });
}
