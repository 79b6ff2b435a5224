/// @file
/// The application object: creates the forms, runs the message loop and
/// reports exceptions that escape the handling of a message.
#pragma once

#include <functional>
#include <new>

#include <brix/classes/Colors.h>
#include <brix/classes/Component.h>
#include <brix/windows/WinUser.h>

class TControl;
class TCustomForm;
class THintWindow;

/// The application's OnException handler: an exception E escaped the
/// handling of a message by Sender.
using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;

/// The text ShowException shows: Message with "." appended when it is not
/// empty and its last byte sorts above "." (unsigned byte order).
AnsiString ExceptionMessageText(const AnsiString& Message);

/// The application title for an executable path: the file name without its
/// directory, cut at its first ".", every character after the first in lower
/// case ("/usr/bin/BrixDemo.bin" -> "Brixdemo").
AnsiString TitleFromExePath(const AnsiString& Path);

/// The part of a hint before its first "|": what the hint window shows. A
/// hint without "|" is all short part.
AnsiString GetShortHint(const AnsiString& Hint);
/// The part of a hint after its first "|": what Application->Hint() holds
/// for OnHint (a status line, say). A hint without "|" is all long part.
AnsiString GetLongHint(const AnsiString& Hint);

/// The application: the owner of the forms, the main form, the message loop
/// and the place exceptions go. A program has one, Application.
class TApplication : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// The application object; its title comes from the executable's name.
  explicit TApplication(TComponent* AOwner);
  /// Frees the forms it still owns.
  ~TApplication() override;

  /// Starts reading the installed fonts' list in the background
  /// (gfx::PrefetchFonts), then runs InitProc when one is registered.
  void Initialize();

  /// Allocates a T, stores it in Reference, then runs T(this) in place, so the
  /// constructor already finds itself in Reference. If the constructor throws,
  /// Reference is set back to null and the exception goes on. The first form
  /// becomes the main form and gets its window at once.
  template <class T>
  void CreateForm(T*& Reference);

  /// Shows the main form (in the start-up show state) and handles messages
  /// until the quit message. An exception that escapes a message's handling
  /// goes to HandleException and the loop goes on. Raises EInvalidGraphic,
  /// before anything is shown, when not one font can be found for the main
  /// form's text (no fonts installed, or no file descriptor left to read
  /// them): every paint would fail.
  void Run();
  /// One message if there is one, else waits for the next. The first time
  /// it finds none once the main form is shown and painted, it lets go of
  /// the list of installed fonts (gfx::ReleaseFontLists).
  void HandleMessage();
  /// Handles every message that is waiting, then returns.
  void ProcessMessages();
  /// Asks the loop to end: posts the quit message (PostQuitMessage(0)).
  void Terminate();
  /// Whether Run's loop has seen the quit message.
  bool Terminated() const { return FTerminated; }

  /// A message box with the exception's message (see ExceptionMessageText),
  /// the title as caption, the error icon and an OK button.
  void ShowException(const Exception* E);
  /// For use inside a catch block: nothing for EAbort; OnException when set;
  /// else ShowException (a foreign exception shows an empty message).
  void HandleException(TObject* Sender);
  /// A message box owned by the main form's window, through the handler set
  /// with SetMessageBoxHandler when there is one; returns the button chosen.
  int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags);
  /// Where message boxes go instead of MessageBoxA when set (tests, hosts
  /// that show errors their own way); null restores MessageBoxA.
  ///@{
  using TMessageBoxHandler =
      std::function<int(const AnsiString& Text, const AnsiString& Caption, UINT Flags)>;
  void SetMessageBoxHandler(TMessageBoxHandler Handler) { FMessageBoxHandler = std::move(Handler); }
  ///@}

  /// The first form CreateForm made; null before (and after it is freed).
  TCustomForm* MainForm() const { return FMainForm; }
  /// The executable's name (see TitleFromExePath) unless set.
  ///@{
  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& Value) { FTitle = Value; }
  ///@}
  /// Decodes the icon resource "MAINICON" and makes it every window's icon
  /// (on a display that shows window icons); false when the program has
  /// none.
  bool LoadMainIcon();
  /// Whether Run shows the main form (true by default).
  ///@{
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool Value) { FShowMainForm = Value; }
  ///@}
  /// The code the quit message carried once Run returns.
  ///@{
  int ExitCode() const { return FExitCode; }
  void SetExitCode(int Value) { FExitCode = Value; }
  ///@}

  // ---- hints ----
  /// Whether hints show at all (true by default).
  ///@{
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  ///@}
  /// How long the pointer rests over a control before its hint shows (500
  /// ms); how long it takes to switch to the next control's hint while one
  /// shows (50 ms); how long a hint stays (2,500 ms).
  ///@{
  int HintPause() const { return FHintPause; }
  void SetHintPause(int Value) { FHintPause = Value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int Value) { FHintShortPause = Value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int Value) { FHintHidePause = Value; }
  ///@}
  /// The colour a new hint window takes (clInfoBk).
  ///@{
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  ///@}
  /// The long part (GetLongHint) of the hint of the control under the
  /// pointer; empty over a control without one.
  const AnsiString& Hint() const { return FHint; }
  /// Fires whenever the control under the pointer changes, with Hint() set.
  ///@{
  const TNotifyEvent& OnHint() const { return FOnHint; }
  void SetOnHint(TNotifyEvent Value) { FOnHint = std::move(Value); }
  ///@}
  /// The window hints show in, made on first use; a program may change its
  /// colour and font.
  THintWindow* HintWindow();

  /// Hint tracking: every pointer move over a control passes here first.
  /// A new control under the pointer fires OnHint and, when the control
  /// shows a hint, starts the pause after which the hint shows.
  void HintMouseMessage(TControl* Control, TMessage& Message);
  /// The control whose hint is pending or shown (null after CancelHint).
  TControl* HintControl() const { return FHintControl; }
  /// Hides the hint and forgets its control until the pointer moves again.
  void CancelHint();
  /// Control is being freed, hidden or disabled: its hint (or that of a
  /// control inside it) goes.
  void HintControlGone(TControl* Control);

  /// What HandleException calls instead of ShowException when set.
  ///@{
  const TExceptionEvent& OnException() const { return FOnException; }
  void SetOnException(TExceptionEvent Value) { FOnException = std::move(Value); }
  ///@}

  /// Forgets the main form and the hint window when they are freed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void FormCreated(TComponent* Instance);
  bool ProcessMessage(MSG& Msg);
  void ApplyStartupShowCommand();
  void TrackHintInput(const MSG& Msg);
  void SetMouseControl(TControl* Control);
  void StartHintTimer(int Ms, bool Show);
  void StopHintTimer();
  void ShowHintNow();
  void HideHint();
  static void HintTimerProc(HWND, UINT, UINT_PTR Id, DWORD);

  TCustomForm* FMainForm = nullptr;
  AnsiString FTitle;
  bool FTerminated = false;
  bool FShowMainForm = true;
  bool FFontListsReleased = false;  ///< after the main form's first frame (see HandleMessage)
  int FExitCode = 0;
  TControl* FHintControl = nullptr;
  TControl* FMouseControl = nullptr;
  THintWindow* FHintWindow = nullptr;
  bool FShowHint = true;
  int FHintPause = 500;
  int FHintShortPause = 50;
  int FHintHidePause = 2500;
  TColor FHintColor = clInfoBk;
  AnsiString FHint;
  TNotifyEvent FOnHint;
  UINT_PTR FHintTimer = 0;
  bool FHintTimerShows = false;  ///< the running timer shows the hint (else hides it)
  bool FMoveReachedControl = false;
  TExceptionEvent FOnException;
  TMessageBoxHandler FMessageBoxHandler;
};

/// The application object, created before main() runs and never freed (its
/// forms are: see RunGuarded).
extern TApplication* Application;
/// The initialisation hook Initialize runs; null by default.
extern void (*InitProc)();

template <class T>
void TApplication::CreateForm(T*& Reference) {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  void* memory = ::operator new(sizeof(T));
  Reference = static_cast<T*>(memory);
  try {
    new (memory) T(this);
  } catch (...) {
    Reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  FormCreated(Reference);
}
