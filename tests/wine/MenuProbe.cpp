// A form whose control has a hint and a popup menu, beside a label, for the
// end-to-end test under Wine (tests/e2e/WineMenuE2ETest.cpp), which drives it
// from outside.
// It says on standard output, one line each, what the system shows and what
// the program did:
//   ready <left> <top> <right> <bottom>   the control's client area on screen
//   menu <left> <top>                     the system's popup menu shows there
//   entry <g|-><s|-> <text>               one entry of it: grayed, with a submenu
//   hint <style> <ex-style> <owner>|<foreground>   the hint's window shows
//   clicked <caption>                     an item's OnClick ran
// It ends with status 0 once its window is closed.
#include <cstdio>
#include <memory>
#include <string>

#include <brix/vcl/Application.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Label.h>
#include <brix/vcl/Menus.h>
#include <brix/windows/WinUser.h>

#include "SystemSide.h"

namespace {

constexpr const char* kTitle = "Menu probe";
constexpr const char* kHint = "Probe hint";

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// Looks, from the system's side, at what shows: run by a timer of ours,
// which goes on while the system's menu runs.
void Look(HWND, UINT, UINT_PTR, DWORD) {
  static bool menuSaid = false, hintSaid = false;
  const systemside::MenuFacts menu = systemside::ShownMenu();
  if (menu.found && !menuSaid) {
    Say("menu " + std::to_string(menu.left) + " " + std::to_string(menu.top));
    for (const systemside::MenuEntryFacts& e : menu.entries)
      Say(std::string("entry ") + (e.grayed ? "g" : "-") + (e.submenu.empty() ? "-" : "s") + " " +
          e.text);
  }
  menuSaid = menu.found;
  const systemside::WindowFacts hint = systemside::Facts(kHint);
  const bool hintShows = hint.found && (hint.style & WS_VISIBLE);
  if (hintShows && !hintSaid) {
    char styles[32];
    std::snprintf(styles, sizeof(styles), "%08lx %08lx", hint.style & ~WS_CLIPSIBLINGS,
                  hint.exStyle);
    Say(std::string("hint ") + styles + " " + hint.ownerTitle + "|" +
        systemside::ForegroundTitle());
  }
  hintSaid = hintShows;
}

TMenuItem* Add(TComponent* Owner, TMenuItem* Parent, const AnsiString& Caption) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  item->SetOnClick(
      [](TObject* Sender) { Say("clicked " + static_cast<TMenuItem*>(Sender)->Caption()); });
  Parent->Add(item);
  return item;
}

}  // namespace

int main() {
  auto form = std::make_unique<TForm>(nullptr, 0);
  form->SetCaption(kTitle);
  form->SetBounds(100, 100, 320, 200);
  form->SetShowHint(true);
  auto* area = new TCustomControl(form.get());
  area->SetBounds(20, 20, 200, 100);
  area->SetHint(kHint);
  area->SetParent(form.get());
  auto* menu = new TPopupMenu(form.get());
  Add(form.get(), menu->Items(), "&First");
  Add(form.get(), menu->Items(), "&Second");
  Add(form.get(), menu->Items(), "&Disabled")->SetEnabled(false);
  TMenuItem* more = Add(form.get(), menu->Items(), "&More");
  Add(form.get(), more, "&Inner");
  area->SetPopupMenu(menu);
  auto* label = new TLabel(form.get());
  label->SetBounds(20, 130, 120, 16);
  label->SetCaption("Probe label");
  label->SetParent(form.get());
  form->Show();
  ::SetFocus(area->Handle());  // where Shift+F10 and the Menu key ask for the menu
  SetTimer(nullptr, 0, 50, &Look);

  const POINT topLeft = area->ClientToScreen({0, 0});
  Say("ready " + std::to_string(topLeft.x) + " " + std::to_string(topLeft.y) + " " +
      std::to_string(topLeft.x + area->Width()) + " " + std::to_string(topLeft.y + area->Height()));
  while (form->Visible()) Application->HandleMessage();
  return 0;
}
