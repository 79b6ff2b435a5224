/*
 * Runs child programs against X servers through pipes and posix_spawn. The constructor starts the
 * launcher with a pipe on its standard input and output and reads the display number from the
 * latter. The input pipe's write end stays open as the server's lifeline until Kill() closes it
 * and reaps the launcher. The free functions start a program on a chosen display and poll for its
 * end.
 */
#include "PrivateServer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

extern char** environ;

PrivateServer::PrivateServer(const std::string& ScreenSpec,
                             const std::vector<std::string>& Options) {
  int out[2], in[2];
  // Close-on-exec keeps the launcher from inheriting the lifeline's write end, which would stop
  // its input from ever ending. The dup2 copies on 0 and 1 lose the flag and survive.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(in, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  // The command the launcher runs says which number the server took, then
  // holds the server until its input closes.
  std::vector<std::string> args{BRIX_WITH_XVFB, "--screen", ScreenSpec};
  args.insert(args.end(), Options.begin(), Options.end());
  args.insert(args.end(), {"--", "sh", "-c", "echo \"${DISPLAY#:}\" && exec cat >/dev/null"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) FPid = 0;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  FLifeline = in[1];
  if (FPid > 0) FNumber = ReadLine(out[0], 30000);
  close(out[0]);
}

void PrivateServer::Kill() {
  // Closing comes before waiting, since the launcher runs until its input ends. The reset fields
  // make a second call, such as the destructor's, do nothing.
  if (FLifeline >= 0) close(FLifeline);
  FLifeline = -1;
  if (FPid > 0) waitpid(FPid, nullptr, 0);
  FPid = 0;
}

std::string PrivateServer::ReadLine(int fd, int timeoutMs) {
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char c = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd pfd{fd, POLLIN, 0};
    // At least 1 ms, because a negative timeout would make poll wait forever.
    if (poll(&pfd, 1, int(std::max<long long>(1, left.count()))) <= 0) continue;
    // Single-byte reads leave whatever follows the newline in the pipe.
    if (read(fd, &c, 1) != 1) return {};
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

pid_t SpawnOnDisplay(const std::vector<std::string>& Argv, const std::string& Display, int StdoutFd,
                     int StderrFd) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 8) != "DISPLAY=") env.emplace_back(*e);
  if (!Display.empty()) env.push_back("DISPLAY=" + Display);
  std::vector<char*> argv, envp;
  for (const std::string& a : Argv) argv.push_back(const_cast<char*>(a.c_str()));
  // Taken only once env is complete: growing it could move the strings.
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (StdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, StdoutFd, 1);
  if (StderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, StderrFd, 2);
  pid_t child = 0;
  const int rc = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? child : 0;
}

int BrokenPipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  close(fds[0]);
  return fds[1];
}

std::optional<int> WaitForStatus(pid_t Child, int TimeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  int status = 0;
  // Success also reaps the child; after a timeout that is left to the caller.
  while (waitpid(Child, &status, WNOHANG) != Child) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Exit code 1 gives 1; SIGPIPE (13) gives 141.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
