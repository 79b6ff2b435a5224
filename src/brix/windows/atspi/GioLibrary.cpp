#include <brix/windows/atspi/GioLibrary.h>

#include <dlfcn.h>

namespace win::atspi {
namespace {

// The symbol `name` of the library into `fn`; false when it is missing.
template <typename Fn>
bool Find(void* library, Fn& fn, const char* name, std::string& error) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (!fn && error.empty()) error = std::string("libgio-2.0.so.0 has no ") + name;
  return fn != nullptr;
}

}  // namespace

bool GioLibrary::Load(std::string& error) {
  // Never closed: the bridge's thread uses it until the program ends.
  void* lib = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* reason = dlerror();
    error = reason ? reason : "libgio-2.0.so.0 cannot be loaded";
    return false;
  }
  error.clear();
  bool ok = true;
  ok &= Find(lib, main_context_new, "g_main_context_new", error);
  ok &= Find(lib, main_context_push_thread_default, "g_main_context_push_thread_default", error);
  ok &= Find(lib, main_context_invoke_full, "g_main_context_invoke_full", error);
  ok &= Find(lib, main_loop_new, "g_main_loop_new", error);
  ok &= Find(lib, main_loop_run, "g_main_loop_run", error);
  ok &= Find(lib, free, "g_free", error);
  ok &= Find(lib, malloc0_n, "g_malloc0_n", error);
  ok &= Find(lib, error_free, "g_error_free", error);
  ok &= Find(lib, error_new_literal, "g_error_new_literal", error);
  ok &= Find(lib, object_unref, "g_object_unref", error);
  ok &= Find(lib, variant_new, "g_variant_new", error);
  ok &= Find(lib, variant_get, "g_variant_get", error);
  ok &= Find(lib, variant_new_string, "g_variant_new_string", error);
  ok &= Find(lib, variant_new_int32, "g_variant_new_int32", error);
  ok &= Find(lib, variant_new_double, "g_variant_new_double", error);
  ok &= Find(lib, variant_new_boolean, "g_variant_new_boolean", error);
  ok &= Find(lib, variant_get_int32, "g_variant_get_int32", error);
  ok &= Find(lib, variant_unref, "g_variant_unref", error);
  ok &= Find(lib, variant_builder_new, "g_variant_builder_new", error);
  ok &= Find(lib, variant_builder_add, "g_variant_builder_add", error);
  ok &= Find(lib, variant_builder_unref, "g_variant_builder_unref", error);
  ok &= Find(lib, dbus_error_quark, "g_dbus_error_quark", error);
  ok &= Find(lib, dbus_node_info_new_for_xml, "g_dbus_node_info_new_for_xml", error);
  ok &= Find(lib, dbus_node_info_lookup_interface, "g_dbus_node_info_lookup_interface", error);
  ok &= Find(lib, dbus_interface_info_ref, "g_dbus_interface_info_ref", error);
  ok &= Find(lib, dbus_connection_new_for_address_sync, "g_dbus_connection_new_for_address_sync",
             error);
  ok &= Find(lib, dbus_connection_get_unique_name, "g_dbus_connection_get_unique_name", error);
  ok &= Find(lib, dbus_connection_call, "g_dbus_connection_call", error);
  ok &= Find(lib, dbus_connection_call_finish, "g_dbus_connection_call_finish", error);
  ok &= Find(lib, dbus_connection_emit_signal, "g_dbus_connection_emit_signal", error);
  ok &= Find(lib, dbus_connection_register_subtree, "g_dbus_connection_register_subtree", error);
  ok &=
      Find(lib, dbus_connection_unregister_subtree, "g_dbus_connection_unregister_subtree", error);
  ok &= Find(lib, dbus_connection_register_object, "g_dbus_connection_register_object", error);
  ok &= Find(lib, dbus_connection_unregister_object, "g_dbus_connection_unregister_object", error);
  ok &= Find(lib, dbus_connection_close_sync, "g_dbus_connection_close_sync", error);
  ok &= Find(lib, dbus_method_invocation_return_value, "g_dbus_method_invocation_return_value",
             error);
  ok &= Find(lib, dbus_method_invocation_return_error_literal,
             "g_dbus_method_invocation_return_error_literal", error);
  return ok;
}

}  // namespace win::atspi
