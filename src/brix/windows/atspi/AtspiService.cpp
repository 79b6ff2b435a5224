#include <brix/windows/atspi/AtspiService.h>

#include <cstdio>
#include <thread>
#include <utility>

#include <brix/windows/atspi/GioLibrary.h>

namespace win::atspi {

namespace {

constexpr const char* kBusName = "org.a11y.Bus";
constexpr const char* kBusPath = "/org/a11y/bus";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRoot = "/org/a11y/atspi/accessible/root";
constexpr const char* kSubtree = "/org/a11y/atspi/accessible";

const GVariantType* Type(const char* signature) {
  return reinterpret_cast<const GVariantType*>(signature);
}

// What Publish hands the thread.
struct Handover {
  AtspiService* service;
  Snapshot snapshot;
  std::vector<Event> events;
};

}  // namespace

// The C callbacks GLib calls on the thread, each handing on to the service.
struct ServiceCallbacks {
  static AtspiService& Of(gpointer data) { return *static_cast<AtspiService*>(data); }

  static void StatusAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    Of(data).StatusOwnerChanged(true);
  }
  static void StatusVanished(GDBusConnection*, const gchar*, gpointer data) {
    Of(data).StatusOwnerChanged(false);
  }
  // A change says only what changed: both properties are read again.
  static void StatusChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                            const gchar*, GVariant*, gpointer data) {
    Of(data).ReadStatus();
  }
  static void StatusReply(GObject*, GAsyncResult* result, gpointer data) {
    AtspiService& s = Of(data);
    GError* error = nullptr;
    GVariant* reply = s.FGio->dbus_connection_call_finish(s.FSession, result, &error);
    if (!reply) {
      s.FGio->error_free(error);
      return;
    }
    GVariant* properties = nullptr;
    s.FGio->variant_get(reply, "(@a{sv})", &properties);
    s.FGio->variant_unref(reply);
    s.StatusRead(properties);
  }
  static void AddressReply(GObject*, GAsyncResult* result, gpointer data) {
    AtspiService& s = Of(data);
    GError* error = nullptr;
    GVariant* reply = s.FGio->dbus_connection_call_finish(s.FSession, result, &error);
    if (!reply) {
      std::fprintf(stderr, "Accessibility: no accessibility bus: %s\n", error->message);
      s.FGio->error_free(error);
      return;
    }
    gchar* address = nullptr;
    s.FGio->variant_get(reply, "(s)", &address);
    std::string text = address ? address : "";
    s.FGio->free(address);
    s.FGio->variant_unref(reply);
    if (s.FEnabled && !s.FBus) s.ConnectAccessibilityBus(text);
  }
  static void EmbedReply(GObject* source, GAsyncResult* result, gpointer data) {
    AtspiService& s = Of(data);
    auto* connection = reinterpret_cast<GDBusConnection*>(source);
    GError* error = nullptr;
    GVariant* reply = s.FGio->dbus_connection_call_finish(connection, result, &error);
    if (connection != s.FBus) {  // the answer on a connection closed since
      if (reply) s.FGio->variant_unref(reply);
      if (error) s.FGio->error_free(error);
      return;
    }
    s.FEmbedding = false;
    if (!reply) {
      std::fprintf(stderr, "Accessibility: the registry refused us: %s\n", error->message);
      s.FGio->error_free(error);
      return;
    }
    gchar* name = nullptr;
    gchar* path = nullptr;
    s.FGio->variant_get(reply, "((so))", &name, &path);
    s.FRegistryName = name ? name : "";
    s.FRegistryPath = path ? path : "";
    s.FGio->free(name);
    s.FGio->free(path);
    s.FGio->variant_unref(reply);
    s.FEmbedded = true;
  }
  static gboolean TakeHandover(gpointer data) {
    auto* h = static_cast<Handover*>(data);
    h->service->Take(std::move(h->snapshot), std::move(h->events));
    return G_SOURCE_REMOVE;
  }
  static void FreeHandover(gpointer data) { delete static_cast<Handover*>(data); }

  // The objects under /org/a11y/atspi/accessible: none listed, every one
  // answered.
  static gchar** Enumerate(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    return static_cast<gchar**>(Of(data).FGio->malloc0_n(1, sizeof(gchar*)));
  }
  static GDBusInterfaceInfo** Introspect(GDBusConnection*, const gchar*, const gchar*,
                                         const gchar* node, gpointer data) {
    AtspiService& s = Of(data);
    if (!node) return nullptr;
    // The node's name under the subtree (GDBus's path argument is not
    // always the subtree's own).
    std::string full = std::string(kSubtree) + "/" + node;
    std::vector<const char*> names = s.Interfaces(full.c_str());
    auto** infos = static_cast<GDBusInterfaceInfo**>(
        s.FGio->malloc0_n(names.size() + 1, sizeof(GDBusInterfaceInfo*)));
    std::size_t n = 0;
    for (const char* name : names)
      if (GDBusInterfaceInfo* info = s.FGio->dbus_node_info_lookup_interface(s.FInterfaces, name))
        infos[n++] = s.FGio->dbus_interface_info_ref(info);
    return infos;
  }
  static const GDBusInterfaceVTable* Dispatch(GDBusConnection*, const gchar*, const gchar*,
                                              const gchar*, const gchar*, gpointer* out,
                                              gpointer data);
  static void MethodCall(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                         const gchar* method, GVariant* args, GDBusMethodInvocation* invocation,
                         gpointer data) {
    AtspiService& s = Of(data);
    if (GVariant* reply = s.Call(path, interface, method, args)) {
      s.FGio->dbus_method_invocation_return_value(invocation, reply);
      return;
    }
    s.FGio->dbus_method_invocation_return_error_literal(invocation, s.FGio->dbus_error_quark(),
                                                        G_DBUS_ERROR_UNKNOWN_METHOD,
                                                        "No such object or method");
  }
  static GVariant* GetProperty(GDBusConnection*, const gchar*, const gchar* path,
                               const gchar* interface, const gchar* name, GError** error,
                               gpointer data) {
    AtspiService& s = Of(data);
    GVariant* value = s.Property(path, interface, name);
    if (!value)  // GDBus needs the reason
      *error = s.FGio->error_new_literal(s.FGio->dbus_error_quark(), G_DBUS_ERROR_UNKNOWN_OBJECT,
                                         "No such object or property");
    return value;
  }
  static gboolean SetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                              const gchar* name, GVariant* value, GError** error, gpointer data) {
    AtspiService& s = Of(data);
    // The registry gives the application its id; nothing else is writable.
    if (std::string(interface) == "org.a11y.atspi.Application" && std::string(name) == "Id") {
      s.FApplicationId = s.FGio->variant_get_int32(value);
      return TRUE;
    }
    *error = s.FGio->error_new_literal(s.FGio->dbus_error_quark(), G_DBUS_ERROR_PROPERTY_READ_ONLY,
                                       "The property cannot be set");
    return FALSE;
  }
};

namespace {

const GDBusInterfaceVTable kObjectVTable = {&ServiceCallbacks::MethodCall,
                                            &ServiceCallbacks::GetProperty,
                                            &ServiceCallbacks::SetProperty,
                                            {}};

const GDBusSubtreeVTable kSubtreeVTable = {
    &ServiceCallbacks::Enumerate, &ServiceCallbacks::Introspect, &ServiceCallbacks::Dispatch, {}};

}  // namespace

const GDBusInterfaceVTable* ServiceCallbacks::Dispatch(GDBusConnection*, const gchar*, const gchar*,
                                                       const gchar*, const gchar*, gpointer* out,
                                                       gpointer data) {
  *out = data;
  return &kObjectVTable;
}

AtspiService::AtspiService(std::string sessionBus, Identity identity)
    : FSessionAddress(std::move(sessionBus)), FIdentity(std::move(identity)) {
  std::thread([this] { Run(); }).detach();
}

void AtspiService::Run() {
  static GioLibrary gio;
  std::string error;
  if (!gio.Load(error)) {
    std::fprintf(stderr, "Accessibility is off: %s\n", error.c_str());
    FAnswered.store(true);
    return;
  }
  FGio = &gio;
  GMainContext* context = FGio->main_context_new();
  FGio->main_context_push_thread_default(context);
  FContext.store(context);
  ConnectSession();
  FGio->main_loop_run(FGio->main_loop_new(context, FALSE));
}

void AtspiService::ConnectSession() {
  GError* error = nullptr;
  auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  FSession = FGio->dbus_connection_new_for_address_sync(FSessionAddress.c_str(), flags, nullptr,
                                                        nullptr, &error);
  if (!FSession) {
    FGio->error_free(error);  // no session bus: nobody can ask for us
    FAnswered.store(true);
    return;
  }
  FGio->dbus_connection_signal_subscribe(
      FSession, nullptr, "org.freedesktop.DBus.Properties", "PropertiesChanged", kBusPath,
      "org.a11y.Status", G_DBUS_SIGNAL_FLAGS_NONE, &ServiceCallbacks::StatusChanged, this, nullptr);
  FGio->bus_watch_name_on_connection(FSession, kBusName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                     &ServiceCallbacks::StatusAppeared,
                                     &ServiceCallbacks::StatusVanished, this, nullptr);
}

void AtspiService::StatusOwnerChanged(bool present) {
  FWatching.store(present);
  FAnswered.store(true);
  if (present)
    ReadStatus();
  else
    SetEnabled(false);
}

void AtspiService::ReadStatus() {
  // Never starts the bus launcher: a desktop without it has no one to ask.
  FGio->dbus_connection_call(FSession, kBusName, kBusPath, "org.freedesktop.DBus.Properties",
                             "GetAll", FGio->variant_new("(s)", "org.a11y.Status"), Type("(a{sv})"),
                             G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr,
                             &ServiceCallbacks::StatusReply, this);
}

void AtspiService::StatusRead(GVariant* properties) {
  bool enabled = false;
  for (const char* name : {"IsEnabled", "ScreenReaderEnabled"}) {
    if (GVariant* v = FGio->variant_lookup_value(properties, name, Type("b"))) {
      enabled = enabled || FGio->variant_get_boolean(v);
      FGio->variant_unref(v);
    }
  }
  FGio->variant_unref(properties);
  SetEnabled(enabled);
}

void AtspiService::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  if (!enabled) {
    Disconnect();
    return;
  }
  FGio->dbus_connection_call(FSession, kBusName, kBusPath, kBusName, "GetAddress", nullptr,
                             Type("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr,
                             &ServiceCallbacks::AddressReply, this);
}

void AtspiService::ConnectAccessibilityBus(const std::string& address) {
  GError* error = nullptr;
  auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  FBus =
      FGio->dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, &error);
  if (!FBus) {
    std::fprintf(stderr, "Accessibility: cannot connect to %s: %s\n", address.c_str(),
                 error->message);
    FGio->error_free(error);
    return;
  }
  FUniqueName = FGio->dbus_connection_get_unique_name(FBus);
  if (!FInterfaces) FInterfaces = FGio->dbus_node_info_new_for_xml(InterfaceXml(), nullptr);
  FSubtree = FGio->dbus_connection_register_subtree(
      FBus, kSubtree, &kSubtreeVTable, G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, this,
      nullptr, nullptr);
  // Every object at once, for screen readers that read a new program in bulk.
  FCacheObject = FGio->dbus_connection_register_object(
      FBus, "/org/a11y/atspi/cache",
      FGio->dbus_node_info_lookup_interface(FInterfaces, "org.a11y.atspi.Cache"), &kObjectVTable,
      this, nullptr, nullptr);
  // The GUI thread hands the tree over once it sees this; the first tree
  // registers the application with the registry.
  FWanted.store(true);
}

void AtspiService::Disconnect() {
  FWanted.store(false);
  if (!FBus) return;
  if (FSubtree) FGio->dbus_connection_unregister_subtree(FBus, FSubtree);
  FSubtree = 0;
  if (FCacheObject) FGio->dbus_connection_unregister_object(FBus, FCacheObject);
  FCacheObject = 0;
  FGio->dbus_connection_close_sync(FBus, nullptr, nullptr);
  FGio->object_unref(FBus);
  FBus = nullptr;
  FEmbedded = FEmbedding = false;
  FHaveSnapshot = false;
  FSnapshot = Snapshot();
}

void AtspiService::Embed() {
  FEmbedding = true;
  FGio->dbus_connection_call(FBus, kRegistry, kRoot, "org.a11y.atspi.Socket", "Embed",
                             FGio->variant_new("((so))", FUniqueName.c_str(), kRoot),
                             Type("((so))"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                             &ServiceCallbacks::EmbedReply, this);
}

void AtspiService::Publish(Snapshot snapshot, std::vector<Event> events) {
  GMainContext* context = FContext.load();
  if (!context) return;
  auto* handover = new Handover{this, std::move(snapshot), std::move(events)};
  FGio->main_context_invoke_full(context, G_PRIORITY_DEFAULT, &ServiceCallbacks::TakeHandover,
                                 handover, &ServiceCallbacks::FreeHandover);
}

void AtspiService::Take(Snapshot snapshot, std::vector<Event> events) {
  if (!FBus) return;
  FSnapshot = std::move(snapshot);
  FHaveSnapshot = true;
  if (!FEmbedded && !FEmbedding) Embed();
  // Until the registry knows us, nobody listens for events.
  if (FEmbedded)
    for (const Event& e : events) Emit(e);
}

std::string AtspiService::PathOf(std::uint32_t id) const {
  return id == kApplicationId ? std::string(kRoot)
                              : std::string(kSubtree) + "/" + std::to_string(id);
}

GVariant* AtspiService::Reference(std::uint32_t id) const {
  return FGio->variant_new("(so)", FUniqueName.c_str(), PathOf(id).c_str());
}

void AtspiService::Emit(const Event& e) {
  using K = Event::Kind;
  const char* interface = "org.a11y.atspi.Event.Object";
  const char* member = "PropertyChange";
  switch (e.kind) {
    case K::PropertyChange:
      member = "PropertyChange";
      break;
    case K::StateChanged:
      member = "StateChanged";
      break;
    case K::ChildrenChanged:
      member = "ChildrenChanged";
      break;
    case K::TextChanged:
      member = "TextChanged";
      break;
    case K::Activate:
      interface = "org.a11y.atspi.Event.Window";
      member = "Activate";
      break;
    case K::Deactivate:
      interface = "org.a11y.atspi.Event.Window";
      member = "Deactivate";
      break;
  }
  GVariant* any = e.child    ? Reference(*e.child)
                  : e.text   ? FGio->variant_new_string(e.text->c_str())
                  : e.number ? FGio->variant_new_double(*e.number)
                             : FGio->variant_new_int32(0);
  if (e.kind == K::StateChanged) any = FGio->variant_new_int32(0);
  GVariantBuilder* properties = FGio->variant_builder_new(Type("a{sv}"));
  GVariant* body =
      FGio->variant_new("(siiva{sv})", e.detail.c_str(), e.detail1, e.detail2, any, properties);
  FGio->variant_builder_unref(properties);
  FGio->dbus_connection_emit_signal(FBus, nullptr, PathOf(e.id).c_str(), interface, member, body,
                                    nullptr);
}

}  // namespace win::atspi
