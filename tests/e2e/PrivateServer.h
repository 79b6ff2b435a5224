// An Xvfb of the test's own, for tests that kill the server under a program
// or need a screen of another depth. scripts/with-xvfb.sh starts it, as it
// starts every private server, holding it until Kill(); the launcher removes
// the server's files. Should the test die first, the launcher sees its
// standard input close and stops the server all the same.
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

  // Empty when the server did not start (the launcher says why on standard
  // error).
  const std::string& Number() const { return FNumber; }
  // ":<number>", for DISPLAY.
  std::string Name() const { return ":" + FNumber; }
  // Stops the server and returns once it and its files are gone.
  void Kill();

  // The first line from `fd` without its newline; empty on timeout or end.
  static std::string ReadLine(int fd, int timeoutMs);

 private:
  pid_t FPid = 0;      // the launcher's
  int FLifeline = -1;  // the launcher's standard input: closing it ends the server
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
