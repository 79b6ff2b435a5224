// A form for the popup tests: one control with a hint and a context menu of
// three items. It reports on standard output, a line each, when the menu is
// about to show ("popup") and when an item is chosen ("click <caption>"),
// where the control lies in the form's client area ("control x y w h"), the
// cursor's height a hint goes below the pointer by ("cursor h"), and a
// press on the control ("down x y", in the control's coordinates).
#include <cstdio>
#include <string>

#include <brix/vcl/AppEntry.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Menus.h>
#include <brix/windows/WinUser.h>

namespace {

constexpr const char* kItems[] = {"First", "Second", "Third"};

void Say(const AnsiString& Line) {
  std::printf("%s\n", Line.c_str());
  std::fflush(stdout);
}

class TProbeForm : public TForm {
 public:
  explicit TProbeForm(TComponent* AOwner) : TForm(AOwner, 0) {
    SetCaption("Popup probe");
    SetBounds(100, 100, 400, 300);
    // Neither the hint's colour nor the menu's: both stand out over it.
    SetColor(TColor(0x804000));
    SetShowHint(true);

    auto* menu = new TPopupMenu(this);
    menu->SetOnPopup([](TObject*) { Say("popup"); });
    for (const char* caption : kItems) {
      auto* item = new TMenuItem(this);
      item->SetCaption(caption);
      item->SetOnClick([caption](TObject*) { Say(AnsiString("click ") + caption); });
      menu->Items()->Add(item);
    }

    auto* control = new TCustomControl(this);
    control->SetBounds(40, 40, 200, 120);
    control->SetColor(TColor(0x008000));
    control->SetHint("Probe hint|The probe's control");
    control->SetPopupMenu(menu);
    control->SetOnMouseDown([](TObject*, TMouseButton, TShiftState, int X, int Y) {
      Say("down " + std::to_string(X) + " " + std::to_string(Y));
    });
    control->SetParent(this);
    char line[64];
    std::snprintf(line, sizeof line, "control %d %d %d %d", control->Left(), control->Top(),
                  control->Width(), control->Height());
    Say(line);
    Say("cursor " + std::to_string(GetSystemMetrics(SM_CYCURSOR)));
  }
};

TProbeForm* ProbeForm = nullptr;

}  // namespace

int main() {
  return RunGuarded([] {
    Application->Initialize();
    Application->CreateForm(ProbeForm);
    Application->Run();
  });
}
