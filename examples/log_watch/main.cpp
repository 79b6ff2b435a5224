// A window that watches a text file: a label with its last line above an
// image-drawn status bar that shows the file's name, its line count (a click
// on that panel switches to its size in bytes), a progress bar kept inside
// its panel and the clock. F5 reads the file at once, Ctrl+Q closes the
// window: the form sees the keys first (KeyPreview). The bar's skin is read
// from PNG files with straight alpha, as an image editor saves them.
//
// Usage: log_watch [FILE [SKIN_DIR]]
// FILE defaults to this program's own source; SKIN_DIR to the PNG skin
// beside it.
#include <cstdio>
#include <fstream>
#include <string>

#include <brix/components/BrixStatusBar.h>
#include <brix/components/VProgressBar.h>
#include <brix/vcl/AppEntry.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Label.h>
#include <brix/vcl/PngImage.h>
#include <brix/vcl/Timer.h>

namespace {

std::string WatchedFile = __FILE__;
std::string SkinDir = BRIX_EXAMPLE_SKIN_DIR;

// A PNG file as a bitmap for the bar: Assign premultiplies its pixels.
void LoadPng(TBitmap* Into, const char* Name) {
  TPngImage png;
  png.LoadFromFile(SkinDir + "/" + Name);
  Into->Assign(&png);
}

class TLogWatchForm : public TForm {
 public:
  explicit TLogWatchForm(TComponent* AOwner) : TForm(AOwner, 0) {
    SetCaption("Log Watch");
    SetBounds(200, 100, 480, 140);
    SetKeyPreview(true);
    SetOnKeyDown([this](TObject*, WORD& Key, TShiftState Shift) { FormKeyDown(Key, Shift); });

    LastLine = new TLabel(this);
    LastLine->SetParent(this);
    LastLine->SetBounds(8, 8, 460, 40);
    LastLine->SetAutoSize(false);
    LastLine->SetWordWrap(true);

    MakeStatusBar();
    Timer = new TTimer(this);
    Timer->SetInterval(1000);
    Timer->SetOnTimer([this](TObject*) { Refresh(); });
    Refresh();
  }

 private:
  enum { kFilePanel, kCountPanel, kProgressPanel, kClockPanel };

  void MakeStatusBar() {
    StatusBar = new TBrixStatusBar(this);
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    TBitmap image;
    LoadPng(&image, "MainBitmap.png");
    StatusBar->SetMainBitmap(&image);  // the bar takes the image's height
    LoadPng(&image, "SeparatorBitmap.png");
    StatusBar->SetSeparatorBitmap(&image);
    LoadPng(&image, "GripBitmap.png");
    StatusBar->SetGripBitmap(&image);
    StatusBar->SetIconY(3);
    AddPanel("Panel0Picture.png", 160);
    AddPanel("Panel1Picture.png", 110);
    AddPanel(nullptr, 100);
    AddPanel("Panel3Picture.png", 90)->SetAlignment(taRightJustify);
    StatusBar->Panels()->Items(kFilePanel)->SetText(WatchedFile.substr(WatchedFile.rfind('/') + 1));
    // A single left press on the bar is its grip's: clicks come as releases.
    StatusBar->SetOnMouseUp([this](TObject*, TMouseButton Button, TShiftState, int X, int) {
      if (Button == mbLeft && StatusBar->PanelAt(X) == kCountPanel) {
        ShowBytes = !ShowBytes;
        Refresh();
      }
    });
    Progress = new TVProgressBar(this);
    Progress->SetParent(StatusBar);
    KeepProgressInPanel();
  }

  TBrixStatusPanel* AddPanel(const char* Picture, int Width) {
    TBrixStatusPanel* panel = StatusBar->Panels()->Add();
    if (Picture) panel->Picture()->LoadFromFile(SkinDir + "/" + Picture);
    panel->SetWidth(Width);
    return panel;
  }

  // The progress bar inside its panel, clear of the separator.
  void KeepProgressInPanel() {
    const RECT r = StatusBar->PanelRect(kProgressPanel);
    Progress->SetBounds(r.left + 4, 3, r.right - r.left - 10, StatusBar->Height() - 5);
  }

  void FormKeyDown(WORD& Key, TShiftState Shift) {
    if (Key == 'Q' && Shift.Contains(ssCtrl)) {
      Close();
      Key = 0;
    } else if (Key == VK_F5) {
      Refresh();
      Key = 0;
    }
  }

  // Reads the file again: its last line, its lines or bytes; then the clock.
  void Refresh() {
    std::ifstream in(WatchedFile, std::ios::binary);
    std::string line, last;
    long lines = 0, bytes = 0;
    while (std::getline(in, line)) {
      ++lines;
      bytes += long(line.size()) + 1;
      if (!line.empty()) last = line;
    }
    LastLine->SetCaption(in.eof() || lines ? last : "(cannot read " + WatchedFile + ")");
    char text[64];
    std::snprintf(text, sizeof text, ShowBytes ? "Bytes: %ld" : "Lines: %ld",
                  ShowBytes ? bytes : lines);
    StatusBar->Panels()->Items(kCountPanel)->SetText(text);
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(now.wHour), unsigned(now.wMinute),
                  unsigned(now.wSecond));
    StatusBar->Panels()->Items(kClockPanel)->SetText(text);
    Progress->SetPosition(now.wSecond * 100 / 59);
  }

  TLabel* LastLine;
  TBrixStatusBar* StatusBar;
  TVProgressBar* Progress;
  TTimer* Timer;
  bool ShowBytes = false;
};

TLogWatchForm* LogWatchForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) WatchedFile = argv[1];
  if (argc > 2) SkinDir = argv[2];
  return RunGuarded([] {
    Application->Initialize();
    Application->CreateForm(LogWatchForm);
    Application->Run();
  });
}
