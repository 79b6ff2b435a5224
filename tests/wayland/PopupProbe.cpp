// A form for the popup tests: a control with a hint and a context menu of
// three items and a fourth with a submenu, and another control with a hint
// of its own. It reports on standard output, a line each, when the menu is
// about to show ("popup") and when an item is chosen ("click <caption>"),
// where the controls lie in the form's client area ("control x y w h",
// "other x y w h"), the cursor's height a hint goes below the pointer by
// ("cursor h"), a press on the control ("down x y", in the control's
// coordinates), and each key press the form previews ("key VK" with "+shift",
// "+ctrl", "+alt" for the modifiers held).
#include <cstdio>
#include <string>

#include <brix/vcl/AppEntry.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Menus.h>
#include <brix/windows/WinUser.h>

namespace {

constexpr const char* kItems[] = {"First", "Second", "Third", "More"};

void Say(const AnsiString& Line) {
  std::printf("%s\n", Line.c_str());
  std::fflush(stdout);
}

TMenuItem* NewItem(TComponent* Owner, const char* Caption) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  item->SetOnClick([Caption](TObject*) { Say(AnsiString("click ") + Caption); });
  return item;
}

void SayBounds(const char* Name, const TControl* Control) {
  Say(AnsiString(Name) + " " + std::to_string(Control->Left()) + " " +
      std::to_string(Control->Top()) + " " + std::to_string(Control->Width()) + " " +
      std::to_string(Control->Height()));
}

class TProbeForm : public TForm {
 public:
  explicit TProbeForm(TComponent* AOwner) : TForm(AOwner, 0) {
    SetCaption("Popup probe");
    SetBounds(100, 100, 400, 300);
    // Neither the hint's colour nor the menu's: both stand out over it.
    SetColor(TColor(0x804000));
    SetShowHint(true);
    SetKeyPreview(true);
    SetOnKeyDown([](TObject*, WORD& Key, TShiftState Shift) {
      std::string line = "key " + std::to_string(Key);
      if (Shift.Contains(ssShift)) line += "+shift";
      if (Shift.Contains(ssCtrl)) line += "+ctrl";
      if (Shift.Contains(ssAlt)) line += "+alt";
      Say(line);
    });

    auto* menu = new TPopupMenu(this);
    menu->SetOnPopup([](TObject*) { Say("popup"); });
    for (const char* caption : kItems) menu->Items()->Add(NewItem(this, caption));
    menu->Items()->Items(3)->Add(NewItem(this, "Inner"));

    auto* control = new TCustomControl(this);
    control->SetBounds(40, 40, 200, 120);
    control->SetColor(TColor(0x008000));
    control->SetHint("Probe hint|The probe's control");
    control->SetPopupMenu(menu);
    control->SetOnMouseDown([](TObject*, TMouseButton, TShiftState, int X, int Y) {
      Say("down " + std::to_string(X) + " " + std::to_string(Y));
    });
    control->SetParent(this);
    SayBounds("control", control);

    auto* other = new TCustomControl(this);
    other->SetBounds(260, 40, 100, 120);
    other->SetColor(TColor(0x000080));
    other->SetHint("The other control's hint");
    other->SetParent(this);
    SayBounds("other", other);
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
