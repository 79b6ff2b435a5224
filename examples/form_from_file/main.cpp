// Reads a window definition from a file at run time and shows it. The
// definition names the form's own class, the components it holds and the
// handlers of the timer and of the bar's popup menu (which the bar names
// before the menu is defined); the program supplies the class, binds the
// fields and the handlers by name, and loads the bar's images from a skin
// folder.
//
// Usage: form_from_file [DEFINITION [SKIN_DIR]]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <brix/classes/FormReader.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/components/BrixStatusBar.h>
#include <brix/components/VProgressBar.h>
#include <brix/vcl/AppEntry.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Menus.h>
#include <brix/vcl/Timer.h>

namespace {

std::string DefinitionFile = BRIX_EXAMPLE_DEFINITION;
std::string SkinDir = BRIX_EXAMPLE_SKIN_DIR;

std::string ReadText(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  if (!in) throw EReadError("Cannot open file \"" + File + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TClockForm : public TForm {
 public:
  // The reader finds the class by name ("TClockForm") and its published
  // fields and methods through this table.
  static const TMetaClass* StaticClass() {
    static const TMetaClass Meta = TMetaClassBuilder<TClockForm, TForm>("TClockForm")
                                       .Field("StatusBar", &TClockForm::StatusBar)
                                       .Field("Progress", &TClockForm::Progress)
                                       .Field("Clock", &TClockForm::Clock)
                                       .Method("ClockTimer", &TClockForm::ClockTimer)
                                       .Method("GripItemClick", &TClockForm::GripItemClick)
                                       .Method("PauseItemClick", &TClockForm::PauseItemClick);
    return &Meta;
  }
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TClockForm(TComponent* AOwner) : TForm(AOwner, 0) {
    // A malformed definition raises EReadError "line N: ...".
    ReadComponentDefinition(this, ReadText(DefinitionFile));
    // The images are not part of this definition: they come from the skin,
    // with the images for screens of twice the density where it has them
    // (the bar takes the background's height).
    StatusBar->LoadSkin(SkinDir);
    // The definition places the progress bar on the form; it belongs in the bar.
    Progress->SetParent(StatusBar);
    ClockTimer(Clock);
  }

  // Published fields: set while the definition is read.
  TBrixStatusBar* StatusBar = nullptr;
  TVProgressBar* Progress = nullptr;
  TTimer* Clock = nullptr;

  // OnTimer of Clock, bound by name: seconds in the progress bar, the time
  // in the last panel.
  void ClockTimer(TObject*) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(now.wHour), unsigned(now.wMinute),
                  unsigned(now.wSecond));
    StatusBar->Panels()->Items(2)->SetText(text);
    Progress->SetPosition(now.wSecond);
  }

  // OnClick of the menu's items: the size grip on and off, the clock
  // stopped and started.
  void GripItemClick(TObject* Sender) {
    auto* item = static_cast<TMenuItem*>(Sender);
    item->SetChecked(!item->Checked());
    StatusBar->SetSizeGrip(item->Checked());
  }
  void PauseItemClick(TObject* Sender) {
    auto* item = static_cast<TMenuItem*>(Sender);
    item->SetChecked(!item->Checked());
    Clock->SetEnabled(!item->Checked());
  }
};

TClockForm* ClockForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) DefinitionFile = argv[1];
  if (argc > 2) SkinDir = argv[2];
  return RunGuarded([] {
    Application->Initialize();
    Application->CreateForm(ClockForm);
    Application->Run();
  });
}
