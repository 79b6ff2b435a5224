// An Xvfb of the test's own, for tests that kill the server under a program.
// The server picks a free display number and writes it to a pipe
// (-displayfd) once it accepts connections, so runs at the same time never
// meet on one number. Killed, it leaves its socket and lock file behind: they
// are removed here.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class PrivateServer {
 public:
  // ScreenSpec is Xvfb's "WxHxD" of screen 0; Options go on its command line
  // ("-extension", "MIT-SHM" to turn shared memory off, say).
  explicit PrivateServer(const std::string& ScreenSpec = "640x480x24",
                         const std::vector<std::string>& Options = {});
  ~PrivateServer() { Kill(); }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  // Empty when the server did not start in time.
  const std::string& Number() const { return FNumber; }
  // ":<number>", for DISPLAY.
  std::string Name() const { return ":" + FNumber; }
  void Kill();

  // The first line from `fd` without its newline; empty on timeout or end.
  static std::string ReadLine(int fd, int timeoutMs);

 private:
  pid_t FPid = 0;
  std::string FNumber;
};

// Starts Argv[0] with DISPLAY set to Display (unset when empty) and the
// given descriptors as its standard output and error (-1: the test's own);
// 0 when it could not start.
pid_t SpawnOnDisplay(const std::vector<std::string>& Argv, const std::string& Display,
                     int StdoutFd = -1, int StderrFd = -1);

// The write end of a pipe whose read end is already closed: whatever writes
// to it gets EPIPE, or SIGPIPE when it does not ignore that.
int BrokenPipe();

// Child's exit status once it has ended within TimeoutMs, as a shell reports
// it (128 + the signal when one killed it); nothing when it still runs.
std::optional<int> WaitForStatus(pid_t Child, int TimeoutMs);
