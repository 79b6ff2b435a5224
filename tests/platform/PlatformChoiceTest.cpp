// The platform's choice of display where none can be reached: what the
// program says, and which sockets it tries.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/platform/Platform.h>

namespace {

namespace fs = std::filesystem;

// The display variables, set for one test and put back after it, with a
// private runtime folder.
class PlatformChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* v = getenv(name);
      saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    char dir[] = "/tmp/brix-platform-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    runtime = dir;
    Set("XDG_RUNTIME_DIR", runtime.c_str());
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      Set(kNames[i], saved[i] ? saved[i]->c_str() : nullptr);
    fs::remove_all(runtime);
  }
  static void Set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // The message of the EOSError OpenPlatformDisplay throws; fails the test
  // when it opens a display or throws something else.
  static std::string Refusal() {
    try {
      win::OpenPlatformDisplay();
    } catch (const EOSError& e) {
      return e.Message();
    }
    ADD_FAILURE() << "a display was opened";
    return {};
  }

  static constexpr const char* kNames[] = {"WAYLAND_DISPLAY", "DISPLAY", "XDG_RUNTIME_DIR"};
  std::vector<std::optional<std::string>> saved;
  std::string runtime;
};

// No X server answers on this display number, and no compositor at this name.
constexpr const char* kNoX = ":97531";
constexpr const char* kNoCompositor = "brix-no-compositor";

TEST_F(PlatformChoice, NoneReachableSaysWhatWasTried) {
  struct Case {
    const char* wayland;
    const char* x;
    std::vector<std::string> named;  // what the message must mention
  } cases[] = {
      {nullptr, nullptr, {"WAYLAND_DISPLAY is not set", "DISPLAY is not set"}},
      {"", "", {"WAYLAND_DISPLAY is not set", "DISPLAY is not set"}},
      {kNoCompositor, nullptr, {"Wayland compositor \"brix-no-compositor\"", "DISPLAY is not set"}},
      {nullptr, kNoX, {"WAYLAND_DISPLAY is not set", "X display"}},
      {kNoCompositor, kNoX, {"Wayland compositor \"brix-no-compositor\"", "X display"}},
  };
  for (const Case& c : cases) {
    Set("WAYLAND_DISPLAY", c.wayland);
    Set("DISPLAY", c.x);
    std::string message = Refusal();
    for (const std::string& part : c.named)
      EXPECT_NE(message.find(part), std::string::npos)
          << "WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)")
          << " DISPLAY=" << (c.x ? c.x : "(unset)") << ": \"" << message << "\" lacks \"" << part
          << "\"";
  }
}

// A compositor's socket left in the runtime folder (another session's) is
// not tried when WAYLAND_DISPLAY does not name it: the X display is. The
// socket hangs up on whoever connects, and counts them.
TEST_F(PlatformChoice, ALeftoverSocketIsNotTried) {
  int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = runtime + "/wayland-0";
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  std::atomic<int> connections = 0;
  std::thread server([&] {
    for (int fd; (fd = accept(listener, nullptr, nullptr)) >= 0;) {
      ++connections;
      close(fd);
    }
  });

  Set("WAYLAND_DISPLAY", nullptr);
  Set("DISPLAY", kNoX);
  std::string message = Refusal();
  EXPECT_NE(message.find("X display"), std::string::npos) << message;

  shutdown(listener, SHUT_RDWR);
  server.join();
  close(listener);
  EXPECT_EQ(connections, 0) << "the leftover socket was connected to";
}

}  // namespace
