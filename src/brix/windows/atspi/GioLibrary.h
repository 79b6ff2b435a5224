/// @file
/// The GLib and GIO functions the AT-SPI bridge calls, loaded with dlopen
/// when assistive technology first asks for us: a program never links
/// GLib, and one that is never asked never maps it.
#pragma once

#include <gio/gio.h>

#include <string>

#include <brix/base/SystemLibrary.h>

namespace win::atspi {

/// The functions, by their GLib names without the `g_` prefix. Types come
/// from GLib's headers; the addresses from libgio-2.0.so.0 (which brings
/// libglib and libgobject with it).
struct GioLibrary {
  decltype(&::g_main_context_new) main_context_new;
  decltype(&::g_main_context_push_thread_default) main_context_push_thread_default;
  decltype(&::g_main_context_invoke_full) main_context_invoke_full;
  decltype(&::g_main_loop_new) main_loop_new;
  decltype(&::g_main_loop_run) main_loop_run;
  decltype(&::g_free) free;
  decltype(&::g_malloc0_n) malloc0_n;
  decltype(&::g_error_free) error_free;
  decltype(&::g_error_new_literal) error_new_literal;
  decltype(&::g_object_unref) object_unref;
  decltype(&::g_variant_new) variant_new;
  decltype(&::g_variant_get) variant_get;
  decltype(&::g_variant_new_string) variant_new_string;
  decltype(&::g_variant_new_int32) variant_new_int32;
  decltype(&::g_variant_new_double) variant_new_double;
  decltype(&::g_variant_new_boolean) variant_new_boolean;
  decltype(&::g_variant_get_int32) variant_get_int32;
  decltype(&::g_variant_unref) variant_unref;
  decltype(&::g_variant_builder_new) variant_builder_new;
  decltype(&::g_variant_builder_add) variant_builder_add;
  decltype(&::g_variant_builder_unref) variant_builder_unref;
  decltype(&::g_dbus_error_quark) dbus_error_quark;
  decltype(&::g_dbus_node_info_new_for_xml) dbus_node_info_new_for_xml;
  decltype(&::g_dbus_node_info_lookup_interface) dbus_node_info_lookup_interface;
  decltype(&::g_dbus_interface_info_ref) dbus_interface_info_ref;
  decltype(&::g_dbus_connection_new_for_address_sync) dbus_connection_new_for_address_sync;
  decltype(&::g_dbus_connection_get_unique_name) dbus_connection_get_unique_name;
  decltype(&::g_dbus_connection_call) dbus_connection_call;
  decltype(&::g_dbus_connection_call_finish) dbus_connection_call_finish;
  decltype(&::g_dbus_connection_emit_signal) dbus_connection_emit_signal;
  decltype(&::g_dbus_connection_register_subtree) dbus_connection_register_subtree;
  decltype(&::g_dbus_connection_unregister_subtree) dbus_connection_unregister_subtree;
  decltype(&::g_dbus_connection_register_object) dbus_connection_register_object;
  decltype(&::g_dbus_connection_unregister_object) dbus_connection_unregister_object;
  decltype(&::g_dbus_connection_close_sync) dbus_connection_close_sync;
  decltype(&::g_dbus_method_invocation_return_value) dbus_method_invocation_return_value;
  decltype(&::g_dbus_method_invocation_return_error_literal)
      dbus_method_invocation_return_error_literal;

  /// Loads the library and every function; false (with the reason in
  /// `error`) when the library or a function is missing.
  bool Load(std::string& error);

  /// The library the functions are in: opened by Load and never closed, as
  /// the bridge's threads call it until the program ends.
  const os::SystemLibrary* library = nullptr;
};

}  // namespace win::atspi
