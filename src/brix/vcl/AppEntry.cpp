#include <brix/vcl/AppEntry.h>

#include <cstdio>
#include <new>

#include <brix/vcl/Application.h>
#include <brix/windows/WindowSystem.h>

namespace {

bool DisplayAvailable() {
  if (win::HasDisplay()) return true;
  try {
    win::CurrentDisplay();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Without any display the report cannot be a message box. Reporting never
// fails: when even the box cannot be shown (or raises), the message goes to
// standard error, which may itself be a pipe whose reader has gone.
void Report(const Exception& E) noexcept {
  const AnsiString text = [&]() noexcept {
    try {
      return ExceptionMessageText(E.Message());
    } catch (...) {
      return AnsiString();
    }
  }();
  try {
    if (DisplayAvailable()) {
      Application->ShowException(&E);
      return;
    }
  } catch (...) {
  }
  try {
    WriteErrorLine(Application->Title().c_str(), text.c_str());
  } catch (...) {
    WriteErrorLine(nullptr, E.Message().c_str());
  }
}

}  // namespace

int RunGuarded(const std::function<void()>& Body) {
  int status = 0;
  try {
    Body();
  } catch (const Exception& e) {
    Report(e);
    status = 1;
  } catch (const std::bad_alloc&) {
    // Thrown by an allocation below, too far down to say what for.
    Report(EOutOfMemory("Not enough memory to go on (a request for memory failed)"));
    status = 1;
  } catch (const std::exception& e) {
    Report(Exception(e.what()));
    status = 1;
  } catch (...) {
    Report(Exception(""));
    status = 1;
  }
  Application->DestroyComponents();
  return status;
}
