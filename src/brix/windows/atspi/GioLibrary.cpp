/*
 * Opens GIO at run time and looks up in it the GLib, GObject and GIO functions that the struct's
 * pointers stand for. Load binds them one after another and stops at the first that fails; the
 * pointers have no default, so they may be used only after it has returned true.
 */
#include <brix/windows/atspi/GioLibrary.h>

#include <brix/base/SysUtils.h>

namespace win::atspi {

bool GioLibrary::Load(std::string& error) {
  try {
    // The member is assigned only after the constructor has succeeded, so a failed opening can be
    // tried again; once open, a second Load binds again from the same library.
    if (!library) library = new os::SystemLibrary("libgio-2.0.so.0");
    const os::SystemLibrary& lib = *library;
    // The g_main, g_variant and g_object functions belong to libglib and libgobject; a lookup
    // through libgio's handle also searches the libraries it depends on.
    lib.Bind(main_context_new, "g_main_context_new");
    lib.Bind(main_context_push_thread_default, "g_main_context_push_thread_default");
    lib.Bind(main_context_invoke_full, "g_main_context_invoke_full");
    lib.Bind(main_loop_new, "g_main_loop_new");
    lib.Bind(main_loop_run, "g_main_loop_run");
    // Inside the struct's methods `free` means this member and hides the C library's function.
    lib.Bind(free, "g_free");
    lib.Bind(malloc0_n, "g_malloc0_n");
    lib.Bind(error_free, "g_error_free");
    lib.Bind(error_new_literal, "g_error_new_literal");
    lib.Bind(object_unref, "g_object_unref");
    lib.Bind(variant_new, "g_variant_new");
    lib.Bind(variant_get, "g_variant_get");
    lib.Bind(variant_new_string, "g_variant_new_string");
    lib.Bind(variant_new_int32, "g_variant_new_int32");
    lib.Bind(variant_new_double, "g_variant_new_double");
    lib.Bind(variant_new_boolean, "g_variant_new_boolean");
    lib.Bind(variant_get_int32, "g_variant_get_int32");
    lib.Bind(variant_unref, "g_variant_unref");
    lib.Bind(variant_builder_new, "g_variant_builder_new");
    lib.Bind(variant_builder_add, "g_variant_builder_add");
    lib.Bind(variant_builder_unref, "g_variant_builder_unref");
    lib.Bind(dbus_error_quark, "g_dbus_error_quark");
    lib.Bind(dbus_node_info_new_for_xml, "g_dbus_node_info_new_for_xml");
    lib.Bind(dbus_node_info_lookup_interface, "g_dbus_node_info_lookup_interface");
    lib.Bind(dbus_interface_info_ref, "g_dbus_interface_info_ref");
    lib.Bind(dbus_connection_new_for_address_sync, "g_dbus_connection_new_for_address_sync");
    lib.Bind(dbus_connection_get_unique_name, "g_dbus_connection_get_unique_name");
    lib.Bind(dbus_connection_call, "g_dbus_connection_call");
    lib.Bind(dbus_connection_call_finish, "g_dbus_connection_call_finish");
    lib.Bind(dbus_connection_emit_signal, "g_dbus_connection_emit_signal");
    lib.Bind(dbus_connection_register_subtree, "g_dbus_connection_register_subtree");
    lib.Bind(dbus_connection_unregister_subtree, "g_dbus_connection_unregister_subtree");
    lib.Bind(dbus_connection_register_object, "g_dbus_connection_register_object");
    lib.Bind(dbus_connection_unregister_object, "g_dbus_connection_unregister_object");
    lib.Bind(dbus_connection_close_sync, "g_dbus_connection_close_sync");
    lib.Bind(dbus_method_invocation_return_value, "g_dbus_method_invocation_return_value");
    lib.Bind(dbus_method_invocation_return_error_literal,
             "g_dbus_method_invocation_return_error_literal");
  } catch (const Exception& e) {
    // Members bound before the failure keep their addresses; those after it are not touched.
    error = e.Message();
    return false;
  }
  error.clear();
  return true;
}

}  // namespace win::atspi
