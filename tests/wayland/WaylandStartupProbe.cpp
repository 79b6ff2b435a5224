// Measures a Wayland program's start-up on sway, from outside: the time from
// launching it to sway mapping its window (the first buffer committed on its
// toplevel), and optionally its resident memory some time later. It listens
// on sway's IPC socket (SWAYSOCK) for window events; it does not touch the
// program's pixels, so nothing competes with the program while it starts.
//
//   wayland_startup_probe APP_ID RSS_AFTER_MS -- PROGRAM [ARGS...]
//
// prints "first_frame_ms=<ms>" and, when RSS_AFTER_MS > 0, "rss_kb=<VmRSS>"
// that long after launch. The program is then killed. Status 1 when no window
// with APP_ID was mapped within ten seconds.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kMagic[] = "i3-ipc";
constexpr std::uint32_t kSubscribe = 2;

bool WriteAll(int Fd, const void* Data, std::size_t Size) {
  const char* p = static_cast<const char*>(Data);
  while (Size > 0) {
    const ssize_t n = write(Fd, p, Size);
    if (n <= 0) return false;
    p += n;
    Size -= std::size_t(n);
  }
  return true;
}

bool ReadAll(int Fd, void* Data, std::size_t Size) {
  char* p = static_cast<char*>(Data);
  while (Size > 0) {
    const ssize_t n = read(Fd, p, Size);
    if (n <= 0) return false;
    p += n;
    Size -= std::size_t(n);
  }
  return true;
}

bool Send(int Fd, std::uint32_t Type, const std::string& Payload) {
  char header[14];
  std::memcpy(header, kMagic, 6);
  const std::uint32_t length = std::uint32_t(Payload.size());
  std::memcpy(header + 6, &length, 4);
  std::memcpy(header + 10, &Type, 4);
  return WriteAll(Fd, header, sizeof header) && WriteAll(Fd, Payload.data(), Payload.size());
}

// One message, or false when the socket failed.
bool Receive(int Fd, std::uint32_t& Type, std::string& Payload) {
  char header[14];
  if (!ReadAll(Fd, header, sizeof header) || std::memcmp(header, kMagic, 6) != 0) return false;
  std::uint32_t length;
  std::memcpy(&length, header + 6, 4);
  std::memcpy(&Type, header + 10, 4);
  Payload.assign(length, '\0');
  return ReadAll(Fd, Payload.data(), length);
}

long RssKb(pid_t Pid) {
  std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: wayland_startup_probe APP_ID RSS_AFTER_MS -- PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::string appId = argv[1];
  const int rssAfterMs = std::atoi(argv[2]);
  const char* swaysock = std::getenv("SWAYSOCK");
  if (!swaysock) {
    std::fprintf(stderr, "wayland_startup_probe: SWAYSOCK is not set (run on sway)\n");
    return 1;
  }
  const int ipc = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, swaysock, sizeof address.sun_path - 1);
  if (ipc < 0 || connect(ipc, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::perror("wayland_startup_probe: sway's IPC socket");
    return 1;
  }
  std::uint32_t type;
  std::string payload;
  if (!Send(ipc, kSubscribe, "[\"window\"]") || !Receive(ipc, type, payload) ||
      payload.find("true") == std::string::npos) {
    std::fprintf(stderr, "wayland_startup_probe: sway refused the subscription\n");
    return 1;
  }

  const auto launched = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[4], argv + 4);
    _exit(127);
  }
  const std::string wanted = "\"app_id\": \"" + appId + "\"";
  const auto deadline = launched + std::chrono::seconds(10);
  bool mapped = false;
  Clock::time_point mappedAt;
  while (!mapped && Clock::now() < deadline) {
    pollfd fd{ipc, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (poll(&fd, 1, int(left > 0 ? left : 0)) <= 0) break;
    if (!Receive(ipc, type, payload)) break;
    if (payload.find("\"change\": \"new\"") != std::string::npos &&
        payload.find(wanted) != std::string::npos) {
      mapped = true;
      mappedAt = Clock::now();
    }
  }
  if (!mapped) {
    std::fprintf(stderr, "wayland_startup_probe: no window with app_id %s was mapped\n",
                 appId.c_str());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 1;
  }
  std::printf("first_frame_ms=%.2f\n",
              std::chrono::duration<double, std::milli>(mappedAt - launched).count());
  if (rssAfterMs > 0) {
    std::this_thread::sleep_until(launched + std::chrono::milliseconds(rssAfterMs));
    std::printf("rss_kb=%ld\n", RssKb(child));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return 0;
}
