#include <brix/vcl/AppEntry.h>

#include <signal.h>

#include <cstdio>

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

// SIGPIPE ignored while it lives, then as it was. A program's own choice of
// disposition is left alone outside the writes made here.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &FOld);
  }
  ~SigpipeIgnored() { sigaction(SIGPIPE, &FOld, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction FOld {};
};

// Without any display the report cannot be a message box. Standard error may
// be a pipe whose reader has gone: the program still ends with status 1, not
// killed by SIGPIPE.
void Report(const Exception& E) {
  if (DisplayAvailable()) {
    Application->ShowException(&E);
    return;
  }
  SigpipeIgnored whileReporting;
  std::fprintf(stderr, "%s: %s\n", Application->Title().c_str(),
               ExceptionMessageText(E.Message()).c_str());
}

}  // namespace

int RunGuarded(const std::function<void()>& Body) {
  int status = 0;
  try {
    Body();
  } catch (const Exception& e) {
    Report(e);
    status = 1;
  } catch (...) {
    try {
      throw Exception("");
    } catch (const Exception& e) {
      Report(e);
    }
    status = 1;
  }
  Application->DestroyComponents();
  return status;
}
