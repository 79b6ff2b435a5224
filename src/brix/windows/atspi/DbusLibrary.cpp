#include <brix/windows/atspi/DbusLibrary.h>

#include <dlfcn.h>

namespace win::atspi {
namespace {

constexpr const char* kLibrary = "libdbus-1.so.3";

// The symbol `name` of the library into `fn`; false when it is missing.
template <typename Fn>
bool Find(void* library, Fn& fn, const char* name, std::string& error) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (!fn && error.empty()) error = std::string(kLibrary) + " has no " + name;
  return fn != nullptr;
}

}  // namespace

bool DbusLibrary::Load(std::string& error) {
  // Never closed: the bridge's thread uses it until the program ends.
  void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* reason = dlerror();
    error = reason ? reason : std::string(kLibrary) + " cannot be loaded";
    return false;
  }
  error.clear();
  bool ok = true;
  ok &= Find(lib, error_init, "dbus_error_init", error);
  ok &= Find(lib, error_free, "dbus_error_free", error);
  ok &= Find(lib, error_is_set, "dbus_error_is_set", error);
  ok &= Find(lib, connection_open_private, "dbus_connection_open_private", error);
  ok &=
      Find(lib, connection_set_exit_on_disconnect, "dbus_connection_set_exit_on_disconnect", error);
  ok &= Find(lib, connection_add_filter, "dbus_connection_add_filter", error);
  ok &= Find(lib, connection_read_write_dispatch, "dbus_connection_read_write_dispatch", error);
  ok &= Find(lib, connection_send_with_reply_and_block, "dbus_connection_send_with_reply_and_block",
             error);
  ok &= Find(lib, bus_register, "dbus_bus_register", error);
  ok &= Find(lib, bus_add_match, "dbus_bus_add_match", error);
  ok &= Find(lib, bus_name_has_owner, "dbus_bus_name_has_owner", error);
  ok &= Find(lib, message_new_method_call, "dbus_message_new_method_call", error);
  ok &= Find(lib, message_append_args, "dbus_message_append_args", error);
  ok &= Find(lib, message_get_args, "dbus_message_get_args", error);
  ok &= Find(lib, message_set_auto_start, "dbus_message_set_auto_start", error);
  ok &= Find(lib, message_is_signal, "dbus_message_is_signal", error);
  ok &= Find(lib, message_has_path, "dbus_message_has_path", error);
  ok &= Find(lib, message_unref, "dbus_message_unref", error);
  ok &= Find(lib, message_iter_init, "dbus_message_iter_init", error);
  ok &= Find(lib, message_iter_get_arg_type, "dbus_message_iter_get_arg_type", error);
  ok &= Find(lib, message_iter_recurse, "dbus_message_iter_recurse", error);
  ok &= Find(lib, message_iter_next, "dbus_message_iter_next", error);
  ok &= Find(lib, message_iter_get_basic, "dbus_message_iter_get_basic", error);
  return ok;
}

}  // namespace win::atspi
