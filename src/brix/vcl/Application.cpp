#include <brix/vcl/Application.h>

#include <cassert>
#include <cctype>
#include <cstdlib>
#include <exception>

#include <brix/base/Os.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/classes/Resources.h>
#include <brix/graphics/Face.h>
#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/HintWindow.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/IconSurface.h>
#include <brix/windows/WindowSystem.h>

TApplication* Application = new TApplication(nullptr);
void (*InitProc)() = nullptr;

AnsiString ExceptionMessageText(const AnsiString& Message) {
  // Adds a period only after characters above '.' in code order, such as letters and digits: "Disk
  // full" becomes "Disk full.", while "Stop!" stays. The cast makes bytes from 128 up count as
  // above it even where char is signed.
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.') return Message + ".";
  return Message;
}

AnsiString TitleFromExePath(const AnsiString& Path) {
  const std::size_t slash = Path.find_last_of(os::PathSeparators());
  AnsiString name = Path.substr(slash == AnsiString::npos ? 0 : slash + 1);
  // Cuts at the first dot, not the last: "/opt/MyTool.v2.exe" gives "MyTool", which the loop below
  // turns into "Mytool".
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i)
    name[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

const TMetaClass* TApplication::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TApplication, TComponent>("TApplication");
  return &Meta;
}

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FTitle(TitleFromExePath(os::ExecutablePath())) {}

TApplication::~TApplication() { Destroying(); }

// The font list is read meanwhile: forms are read and the display opened
// before anything is drawn.
void TApplication::Initialize() {
  // The display's first answer comes while the fonts and the forms are read.
  win::PrepareDisplay();
  gfx::PrefetchFonts();
  if (InitProc) InitProc();
}

void TApplication::FormCreated(TComponent* Instance) {
  auto* form = dynamic_cast<TCustomForm*>(Instance);
  if (FMainForm || !form) return;
  // The handle is made before FMainForm is set, so if this throws, the form does not become the
  // main one.
  form->HandleNeeded();
  FMainForm = form;
  LoadMainIcon();
}

bool TApplication::LoadMainIcon() {
  if (!FindResource(RT_GROUP_ICON, "MAINICON")) return false;
  if (!win::DisplayShowsIcons()) return true;  // nothing would show it
  TIcon icon;
  icon.LoadFromResourceName("MAINICON");
  win::SetApplicationIcon(IconToStraightArgb(icon));
  return true;
}

// ---- the loop ----

void TApplication::ApplyStartupShowCommand() {
  switch (win::GetStartupShowCommand()) {
    case SW_SHOWMAXIMIZED:
      FMainForm->SetWindowState(wsMaximized);
      break;
    case SW_SHOWMINNOACTIVE:
      FMainForm->SetWindowState(wsMinimized);
      break;
    // Any other command leaves the window state the form already has.
    default:
      break;
  }
}

void TApplication::Run() {
  if (!FMainForm) return;
  FTerminated = false;
  try {
    // Asks for the font before any window is shown. Outside the loop's try block, a failure leaves
    // Run at once instead of being reported message by message.
    FMainForm->Font()->Face();
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic("No font can be found to draw text with (" + e.Message() + ")");
  }
  ApplyStartupShowCommand();
  if (FShowMainForm) FMainForm->Show();
  while (!FTerminated) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    // WM_QUIT is not dispatched. It still counts as a processed message, and Run stops at its next
    // check of FTerminated.
    FTerminated = true;
    FExitCode = int(Msg.wParam);
    return true;
  }
  TrackHintInput(Msg);
  TranslateMessage(&Msg);
  DispatchMessageA(&Msg);
  // A move that reached no control (another window of ours) leaves the last one.
  if (Msg.message == WM_MOUSEMOVE && !FMoveReachedControl) SetMouseControl(nullptr);
  // Drawing done outside paint messages shows once its context is released.
  FreeDeviceContexts();
  return true;
}

// The first time the queue runs dry with the main form shown and painted,
// the faces its first frame needed are open: the list of installed fonts is
// let go of (a later new font reads it again).
void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) {
    FreeDeviceContexts();
    if (!FFontListsReleased && FMainForm && FMainForm->HandleAllocated() &&
        IsWindowVisible(FMainForm->Handle()) &&
        !GetUpdateRect(FMainForm->Handle(), nullptr, FALSE)) {
      FFontListsReleased = true;
      gfx::ReleaseFontLists();
    }
    WaitMessage();
  }
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

// Only posts WM_QUIT: the caller's code runs on, and FTerminated is set once the loop fetches the
// message.
void TApplication::Terminate() { PostQuitMessage(0); }

// ---- exceptions ----

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
  if (FMessageBoxHandler) return FMessageBoxHandler(Text, Caption, Flags);
  // Handle is asked for only when the main form already has a window; otherwise the box has no
  // owner.
  HWND owner = FMainForm && FMainForm->HandleAllocated() ? FMainForm->Handle() : nullptr;
  return MessageBoxA(owner, Text.c_str(), Caption.c_str(), Flags);
}

void TApplication::ShowException(const Exception* E) {
  assert(E);
  MessageBox(ExceptionMessageText(E->Message()), FTitle, MB_OK | MB_ICONERROR);
}

void TApplication::HandleException(TObject* Sender) {
  assert(std::current_exception());
  try {
    // Rethrows the exception being handled to sort it by type, so this method may only be called
    // from within a catch block. EAbort ends silently; anything not an Exception is passed on as
    // one with an empty message.
    throw;
  } catch (EAbort&) {
  } catch (Exception& e) {
    if (FOnException) {
      FOnException(Sender, &e);
    } else {
      ShowException(&e);
    }
  } catch (...) {
    Exception e("");
    if (FOnException) {
      FOnException(Sender, &e);
    } else {
      ShowException(&e);
    }
  }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Drops the pointer to a component being removed, so MessageBox cannot use a dead form as owner.
  if (AComponent == FMainForm) FMainForm = nullptr;
  if (AComponent == FHintWindow) FHintWindow = nullptr;
}
