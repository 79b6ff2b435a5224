/*
 * Opens libdbus at run time and fills the struct's function pointers from it, one Bind for each.
 * Load is the way in: the pointers have no default, so nothing may be called through them until it
 * has returned true.
 */
#include <brix/windows/atspi/DbusLibrary.h>

#include <brix/base/SysUtils.h>

namespace win::atspi {
namespace {

constexpr const char* kLibrary = "libdbus-1.so.3";

}  // namespace

bool DbusLibrary::Load(std::string& error) {
  try {
    // Made once and kept: a Load after a failed Bind reuses the open library, while a library that
    // failed to open leaves the pointer null and is tried again.
    if (!library) library = new os::SystemLibrary(kLibrary);
    const os::SystemLibrary& lib = *library;
    // The symbol is a plain string, so the compiler cannot notice a member paired with another
    // function's name.
    lib.Bind(error_init, "dbus_error_init");
    lib.Bind(error_free, "dbus_error_free");
    lib.Bind(error_is_set, "dbus_error_is_set");
    lib.Bind(connection_open_private, "dbus_connection_open_private");
    lib.Bind(connection_set_exit_on_disconnect, "dbus_connection_set_exit_on_disconnect");
    lib.Bind(connection_add_filter, "dbus_connection_add_filter");
    lib.Bind(connection_read_write_dispatch, "dbus_connection_read_write_dispatch");
    lib.Bind(connection_send_with_reply_and_block, "dbus_connection_send_with_reply_and_block");
    lib.Bind(bus_register, "dbus_bus_register");
    lib.Bind(bus_add_match, "dbus_bus_add_match");
    lib.Bind(bus_name_has_owner, "dbus_bus_name_has_owner");
    lib.Bind(message_new_method_call, "dbus_message_new_method_call");
    lib.Bind(message_append_args, "dbus_message_append_args");
    lib.Bind(message_get_args, "dbus_message_get_args");
    lib.Bind(message_set_auto_start, "dbus_message_set_auto_start");
    lib.Bind(message_is_signal, "dbus_message_is_signal");
    lib.Bind(message_has_path, "dbus_message_has_path");
    lib.Bind(message_unref, "dbus_message_unref");
    lib.Bind(message_iter_init, "dbus_message_iter_init");
    lib.Bind(message_iter_get_arg_type, "dbus_message_iter_get_arg_type");
    lib.Bind(message_iter_recurse, "dbus_message_iter_recurse");
    lib.Bind(message_iter_next, "dbus_message_iter_next");
    lib.Bind(message_iter_get_basic, "dbus_message_iter_get_basic");
  } catch (const Exception& e) {
    error = e.Message();
    return false;
  }
  error.clear();
  return true;
}

}  // namespace win::atspi
