/// @file
/// The application object: creates the forms, runs the message loop and
/// reports exceptions that escape the handling of a message.
#pragma once

#include <functional>
#include <new>

#include <brix/classes/Component.h>
#include <brix/windows/WinUser.h>

class TControl;
class TCustomForm;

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

  /// Runs InitProc when one is registered.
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
  /// One message if there is one, else waits for the next.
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
  /// Decodes the icon resource "MAINICON" and makes it every window's icon;
  /// false when the program has none.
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

  /// Hint tracking: every pointer move over a control passes here first.
  void HintMouseMessage(TControl* Control, TMessage& Message);
  /// The control the pointer moved over last (null after CancelHint).
  TControl* HintControl() const { return FHintControl; }
  /// Forgets the hint control.
  void CancelHint() { FHintControl = nullptr; }

  /// What HandleException calls instead of ShowException when set.
  ///@{
  const TExceptionEvent& OnException() const { return FOnException; }
  void SetOnException(TExceptionEvent Value) { FOnException = std::move(Value); }
  ///@}

  /// Forgets the main form and the hint control when they are freed.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void FormCreated(TComponent* Instance);
  bool ProcessMessage(MSG& Msg);
  void ApplyStartupShowCommand();

  TCustomForm* FMainForm = nullptr;
  AnsiString FTitle;
  bool FTerminated = false;
  bool FShowMainForm = true;
  int FExitCode = 0;
  TControl* FHintControl = nullptr;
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
