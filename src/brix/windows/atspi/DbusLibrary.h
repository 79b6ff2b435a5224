/// @file
/// The libdbus functions the AT-SPI bridge calls to follow whether
/// assistive technology asks for us, loaded with dlopen once there is a
/// session bus: a program never links libdbus, and watching costs only
/// this small library, not GIO and GLib.
#pragma once

#include <dbus/dbus.h>

#include <string>

#include <brix/base/SystemLibrary.h>

namespace win::atspi {

/// The functions, by their libdbus names without the `dbus_` prefix. Types
/// come from libdbus's headers; the addresses from libdbus-1.so.3.
struct DbusLibrary {
  decltype(&::dbus_error_init) error_init;
  decltype(&::dbus_error_free) error_free;
  decltype(&::dbus_error_is_set) error_is_set;
  decltype(&::dbus_connection_open_private) connection_open_private;
  decltype(&::dbus_connection_set_exit_on_disconnect) connection_set_exit_on_disconnect;
  decltype(&::dbus_connection_add_filter) connection_add_filter;
  decltype(&::dbus_connection_read_write_dispatch) connection_read_write_dispatch;
  decltype(&::dbus_connection_send_with_reply_and_block) connection_send_with_reply_and_block;
  decltype(&::dbus_bus_register) bus_register;
  decltype(&::dbus_bus_add_match) bus_add_match;
  decltype(&::dbus_bus_name_has_owner) bus_name_has_owner;
  decltype(&::dbus_message_new_method_call) message_new_method_call;
  decltype(&::dbus_message_append_args) message_append_args;
  decltype(&::dbus_message_get_args) message_get_args;
  decltype(&::dbus_message_set_auto_start) message_set_auto_start;
  decltype(&::dbus_message_is_signal) message_is_signal;
  decltype(&::dbus_message_has_path) message_has_path;
  decltype(&::dbus_message_unref) message_unref;
  decltype(&::dbus_message_iter_init) message_iter_init;
  decltype(&::dbus_message_iter_get_arg_type) message_iter_get_arg_type;
  decltype(&::dbus_message_iter_recurse) message_iter_recurse;
  decltype(&::dbus_message_iter_next) message_iter_next;
  decltype(&::dbus_message_iter_get_basic) message_iter_get_basic;

  /// Loads the library and every function; false (with the reason in
  /// `error`) when the library or a function is missing.
  bool Load(std::string& error);

  /// The library the functions are in: opened by Load and never closed, as
  /// the bridge's threads call it until the program ends.
  const os::SystemLibrary* library = nullptr;
};

}  // namespace win::atspi
