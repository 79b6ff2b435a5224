/*
 * Offers the program's accessible tree over D-Bus from two detached threads. The first follows
 * org.a11y.Bus on the session bus: a filter notes signals, the loop acts on them, and SetEnabled
 * leaves the wanted state and address under FAskedLock before posting Follow to the second. That
 * GIO thread connects or disconnects, raises or clears FWanted, and takes the snapshots Publish
 * posts to it. The first snapshot on a connection starts Embed, and events go out only once the
 * registry has replied. The connection, snapshot and embedding flags belong to the GIO thread, so
 * they have no lock.
 */
#include <brix/windows/atspi/AtspiService.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include <brix/windows/atspi/DbusLibrary.h>
#include <brix/windows/atspi/GioLibrary.h>

namespace win::atspi {

namespace {

constexpr const char* kBusName = "org.a11y.Bus";
constexpr const char* kBusPath = "/org/a11y/bus";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
// Serves both sides of Embed: the registry's object we call and our own application object carry
// this same path, told apart by bus name.
constexpr const char* kRoot = "/org/a11y/atspi/accessible/root";
// Nodes live below this path by number. kRoot lies below it too, so the one subtree registration
// also answers for the application, as the node "root".
constexpr const char* kSubtree = "/org/a11y/atspi/accessible";

// A GVariantType is read as its type string, so the cast does what the G_VARIANT_TYPE macro does,
// but without its check: the signature must be a valid one.
const GVariantType* Type(const char* signature) {
  return reinterpret_cast<const GVariantType*>(signature);
}

// What Publish hands the GIO thread.
struct Handover {
  AtspiService* service;
  Snapshot snapshot;
  std::vector<Event> events;
};

}  // namespace

// The C callbacks libdbus and GLib call on the bridge's threads, each handing
// on to the service.
struct ServiceCallbacks {
  static AtspiService& Of(void* data) { return *static_cast<AtspiService*>(data); }

  // The session bus's signals the watching thread matched, noted for its
  // loop (which may wait on the bus itself, as a filter may not).
  static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* data) {
    AtspiService& s = Of(data);
    const DbusLibrary& d = *s.FDbus;
    if (d.message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged")) {
      const char* name = nullptr;
      const char* before = nullptr;
      const char* after = nullptr;
      // The three strings are the name, its old owner and its new owner. They point into the
      // message, so they are used here and not kept.
      if (d.message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                             DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID) &&
          std::strcmp(name, kBusName) == 0) {
        s.FOwnerChanged = true;
        // An empty new owner means the name was given up: before "" and after ":1.7" sets true,
        // before ":1.7" and after "" sets false.
        s.FOwnerPresent = *after != '\0';
      }
    } else if (d.message_is_signal(message, DBUS_INTERFACE_PROPERTIES, "PropertiesChanged") &&
               d.message_has_path(message, kBusPath)) {
      // A change says only what changed: both properties are read again.
      s.FStatusChanged = true;
    }
    // The filter only observes, so libdbus goes on to offer the message to other handlers.
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
  static gboolean Follow(gpointer data) {
    Of(data).Follow();
    return G_SOURCE_REMOVE;
  }
  // Runs on the GIO thread when the registry answers Embed or the call fails. The result has to be
  // collected with the finish call in either case, even when it is then thrown away.
  static void EmbedReply(GObject* source, GAsyncResult* result, gpointer data) {
    AtspiService& s = Of(data);
    auto* connection = reinterpret_cast<GDBusConnection*>(source);
    GError* error = nullptr;
    GVariant* reply = s.FGio->dbus_connection_call_finish(connection, result, &error);
    // The pending call holds a reference to its connection, so a newer connection cannot have the
    // same address and comparing the pointers is enough. The flags are left alone here, as they
    // now describe the newer connection.
    if (connection != s.FBus) {  // the answer on a connection closed since
      if (reply) s.FGio->variant_unref(reply);
      if (error) s.FGio->error_free(error);
      return;
    }
    // Cleared before the outcome is looked at: after a refusal FEmbedded is still false, so the
    // next snapshot makes Take try Embed again.
    s.FEmbedding = false;
    if (!reply) {
      std::fprintf(stderr, "Accessibility: the registry refused us: %s\n", error->message);
      s.FGio->error_free(error);
      return;
    }
    gchar* name = nullptr;
    gchar* path = nullptr;
    // variant_get hands out copies of both strings, which is why they are freed below separately
    // from the reply. Embed asked for exactly this type, so a reply of another shape has already
    // come back as an error.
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
    // One run per posted handover; removing the source then makes GLib call FreeHandover, which
    // deletes the moved-from struct.
    return G_SOURCE_REMOVE;
  }
  static void FreeHandover(gpointer data) { delete static_cast<Handover*>(data); }

  // The objects under /org/a11y/atspi/accessible: none listed, every one
  // answered.
  static gchar** Enumerate(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    // One zeroed pointer is an empty null-terminated list. It comes from GLib's allocator because
    // GDBus frees it.
    return static_cast<gchar**>(Of(data).FGio->malloc0_n(1, sizeof(gchar*)));
  }
  static GDBusInterfaceInfo** Introspect(GDBusConnection*, const gchar*, const gchar*,
                                         const gchar* node, gpointer data) {
    AtspiService& s = Of(data);
    // A null node is the subtree's own path, which has no object.
    if (!node) return nullptr;
    // The node's name under the subtree (GDBus's path argument is not
    // always the subtree's own).
    std::string full = std::string(kSubtree) + "/" + node;
    std::vector<const char*> names = s.Interfaces(full.c_str());
    // Zeroed, with one slot more than there are names, so the list stays null-terminated even when
    // a lookup finds nothing and n ends below names.size().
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
    // Each invocation must be answered exactly once, by the value or by the error below. Either
    // call also gives up our hold on the invocation.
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

// Shared by the subtree's nodes and the cache object; the path passed to each callback tells them
// apart.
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
  // One table serves all nodes, and the service itself goes out as the callbacks' data, which Of
  // casts back.
  return &kObjectVTable;
}

AtspiService::AtspiService(std::string sessionBus, Identity identity)
    : FSessionAddress(std::move(sessionBus)), FIdentity(std::move(identity)) {
  // Started in the constructor's body, when every member is initialised, since Run uses them at
  // once.
  std::thread([this] { Run(); }).detach();
}

// Ends only when libdbus cannot be loaded, the session bus cannot be reached, or its connection
// drops. Both early exits still set FAnswered, so that a caller polling Answered learns there is
// no launcher.
void AtspiService::Run() {
  static DbusLibrary dbus;
  std::string error;
  if (!dbus.Load(error)) {
    std::fprintf(stderr, "Accessibility is off: %s\n", error.c_str());
    FAnswered.store(true);
    return;
  }
  FDbus = &dbus;
  if (!ConnectSession()) {  // no session bus: nobody can ask for us
    FAnswered.store(true);
    return;
  }
  // One message at a time: the filter notes what it saw, and the loop acts.
  while (FDbus->connection_read_write_dispatch(FSession, -1)) {
    if (FOwnerChanged) {
      FOwnerChanged = false;
      StatusOwnerChanged(FOwnerPresent);
    }
    if (FStatusChanged) {
      FStatusChanged = false;
      // Without an owner there is no one to answer, and StatusOwnerChanged reads the status anyway
      // when one appears.
      if (FWatching.load()) ReadStatus();
    }
  }
  // The session bus went away.
  StatusOwnerChanged(false);
}

// Opens the connection and subscribes, each step running only while the error is clear, so a
// failed open never lets a null FSession reach the later calls. Returns false on any failure.
bool AtspiService::ConnectSession() {
  const DbusLibrary& d = *FDbus;
  DBusError error;
  d.error_init(&error);
  FSession = d.connection_open_private(FSessionAddress.c_str(), &error);
  if (FSession) {
    // Otherwise libdbus may end the whole process when the bus goes away; this way the loop in Run
    // just finishes.
    d.connection_set_exit_on_disconnect(FSession, FALSE);
    d.bus_register(FSession, &error);
  }
  // The rules first: an owner that comes before the question is still heard.
  if (!d.error_is_set(&error))
    d.bus_add_match(FSession,
                    "type='signal',sender='" DBUS_SERVICE_DBUS "',interface='" DBUS_INTERFACE_DBUS
                    "',member='NameOwnerChanged',arg0='org.a11y.Bus'",
                    &error);
  if (!d.error_is_set(&error))
    d.bus_add_match(FSession,
                    "type='signal',interface='" DBUS_INTERFACE_PROPERTIES
                    "',member='PropertiesChanged',path='/org/a11y/bus',arg0='org.a11y.Status'",
                    &error);
  if (!d.error_is_set(&error) &&
      !d.connection_add_filter(FSession, &ServiceCallbacks::Filter, this, nullptr))
    return false;  // out of memory
  // An owner that appears just after this answers false is not missed: its signal waits in the
  // queue, and the loop dispatches it to the filter.
  bool present = !d.error_is_set(&error) && d.bus_name_has_owner(FSession, kBusName, &error);
  if (d.error_is_set(&error)) {
    d.error_free(&error);
    return false;
  }
  StatusOwnerChanged(present);
  return true;
}

void AtspiService::StatusOwnerChanged(bool present) {
  // Stored before FAnswered, so whoever sees Answered true reads a Watching value that is already
  // decided.
  FWatching.store(present);
  FAnswered.store(true);
  if (present)
    ReadStatus();
  else
    SetEnabled(false);
}

// Blocks until the launcher replies or the call times out, so it must run from the loop and not
// from the filter. When there is no reply the previous state stays.
void AtspiService::ReadStatus() {
  const DbusLibrary& d = *FDbus;
  DBusMessage* call =
      d.message_new_method_call(kBusName, kBusPath, DBUS_INTERFACE_PROPERTIES, "GetAll");
  if (!call) return;
  const char* interface = "org.a11y.Status";
  d.message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
  // Never starts the bus launcher: a desktop without it has no one to ask.
  d.message_set_auto_start(call, FALSE);
  DBusError error;
  d.error_init(&error);
  DBusMessage* reply =
      d.connection_send_with_reply_and_block(FSession, call, DBUS_TIMEOUT_USE_DEFAULT, &error);
  d.message_unref(call);
  if (!reply) {  // the launcher went away meanwhile: its owner change follows
    d.error_free(&error);
    return;
  }
  // a{sv}: either boolean on turns us on.
  bool enabled = false;
  DBusMessageIter top, properties;
  if (d.message_iter_init(reply, &top) && d.message_iter_get_arg_type(&top) == DBUS_TYPE_ARRAY) {
    d.message_iter_recurse(&top, &properties);
    // At the end of the array the type is DBUS_TYPE_INVALID, which stops the loop. Entries of an
    // unexpected shape are skipped, since reading a basic value of the wrong type is not allowed.
    for (; d.message_iter_get_arg_type(&properties) == DBUS_TYPE_DICT_ENTRY;
         d.message_iter_next(&properties)) {
      DBusMessageIter entry, value;
      d.message_iter_recurse(&properties, &entry);
      if (d.message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
      const char* name = nullptr;
      d.message_iter_get_basic(&entry, &name);
      if (!d.message_iter_next(&entry) || d.message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT)
        continue;
      d.message_iter_recurse(&entry, &value);
      if (d.message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN) continue;
      // libdbus writes a 32-bit dbus_bool_t here, so a C++ bool would be too small.
      dbus_bool_t on = FALSE;
      d.message_iter_get_basic(&value, &on);
      // IsEnabled false with ScreenReaderEnabled true gives true; an empty dictionary leaves false
      // and turns the bridge off.
      if (std::strcmp(name, "IsEnabled") == 0 || std::strcmp(name, "ScreenReaderEnabled") == 0)
        enabled = enabled || on;
    }
  }
  d.message_unref(reply);
  SetEnabled(enabled);
}

std::string AtspiService::AccessibilityBusAddress() {
  const DbusLibrary& d = *FDbus;
  DBusMessage* call = d.message_new_method_call(kBusName, kBusPath, kBusName, "GetAddress");
  if (!call) return {};
  d.message_set_auto_start(call, FALSE);
  DBusError error;
  d.error_init(&error);
  DBusMessage* reply =
      d.connection_send_with_reply_and_block(FSession, call, DBUS_TIMEOUT_USE_DEFAULT, &error);
  d.message_unref(call);
  const char* text = nullptr;
  if (reply) d.message_get_args(reply, &error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
  if (d.error_is_set(&error)) {
    std::fprintf(stderr, "Accessibility: no accessibility bus: %s\n", error.message);
    d.error_free(&error);
  }
  // The text belongs to the reply, so it is copied before the reply is released. An empty result
  // tells SetEnabled there is no bus to join.
  std::string address = text ? text : "";
  if (reply) d.message_unref(reply);
  return address;
}

void AtspiService::SetEnabled(bool enabled) {
  // Repeats stop here: if IsEnabled goes off while ScreenReaderEnabled stays on, the result is
  // still true and no new request is posted.
  if (enabled == FEnabled) return;
  std::string address;
  if (enabled) {
    address = AccessibilityBusAddress();
    if (address.empty() || !StartGio()) return;  // tried again at the next change
  }
  // Reached only when the address is known and GIO runs, or when turning off. After the early
  // return above it stays false, so a later true is not taken for a repeat.
  FEnabled = enabled;
  {
    std::lock_guard<std::mutex> lock(FAskedLock);
    FAskedOn = enabled;
    FAskedAddress = address;
  }
  // Only the last request counts, whatever the order the GIO thread sees them.
  if (GMainContext* context = FContext.load())
    FGio->main_context_invoke_full(context, G_PRIORITY_DEFAULT, &ServiceCallbacks::Follow, this,
                                   nullptr);
}

// Loads GIO and starts its thread the first time; later calls return at once. The thread is kept
// when accessibility goes off, ready for the next time.
bool AtspiService::StartGio() {
  if (FContext.load()) return true;
  if (FGioFailed) return false;
  static GioLibrary gio;
  std::string error;
  if (!gio.Load(error)) {
    std::fprintf(stderr, "Accessibility is off: %s\n", error.c_str());
    // Remembered so that later status changes neither load again nor repeat the message.
    FGioFailed = true;
    return false;
  }
  FGio = &gio;
  GMainContext* context = FGio->main_context_new();
  // Stored after FGio, because other threads take a non-null context as leave to use FGio. Work
  // posted before the loop runs simply waits in the context.
  FContext.store(context);
  std::thread([this, context] {
    // GDBus delivers replies and object calls to the context that is the thread's default when
    // they are set up, so this must come before any connection is made.
    FGio->main_context_push_thread_default(context);
    FGio->main_loop_run(FGio->main_loop_new(context, FALSE));
  }).detach();
  return true;
}

void AtspiService::Follow() {
  bool on;
  std::string address;
  {
    // Only copies under the lock: connecting blocks, and the watching thread must not wait for
    // that.
    std::lock_guard<std::mutex> lock(FAskedLock);
    on = FAskedOn;
    address = FAskedAddress;
  }
  // Compares the latest request with what is there, so extra runs do no harm. Connected to A with
  // off and then on at B asked for, the first run may already move to B, and the second finds
  // nothing to do.
  if (FBus && (!on || address != FBusAddress)) Disconnect();
  if (on && !FBus) ConnectAccessibilityBus(address);
}

void AtspiService::ConnectAccessibilityBus(const std::string& address) {
  GError* error = nullptr;
  // The message bus flag makes GDBus say Hello to the bus, which gives the unique name read below.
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
  FBusAddress = address;
  FUniqueName = FGio->dbus_connection_get_unique_name(FBus);
  // Parsed once and kept across connections.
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

// FWanted goes first so that the GUI thread stops publishing. A snapshot already queued is dropped
// by Take while there is no connection.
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
  // A reply still on its way for this connection is recognised as stale in EmbedReply, so the next
  // connection can start with both flags clear.
  FEmbedded = FEmbedding = false;
  FHaveSnapshot = false;
  FSnapshot = Snapshot();
}

// Does not wait, so the loop goes on answering queries meanwhile. FEmbedding keeps snapshots
// arriving before the reply from sending a second request.
void AtspiService::Embed() {
  FEmbedding = true;
  FGio->dbus_connection_call(FBus, kRegistry, kRoot, "org.a11y.atspi.Socket", "Embed",
                             FGio->variant_new("((so))", FUniqueName.c_str(), kRoot),
                             Type("((so))"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                             &ServiceCallbacks::EmbedReply, this);
}

void AtspiService::Publish(Snapshot snapshot, std::vector<Event> events) {
  GMainContext* context = FContext.load();
  // GIO has not started, so the tree and its events are dropped.
  if (!context) return;
  auto* handover = new Handover{this, std::move(snapshot), std::move(events)};
  // The calling thread does not have this context as its default, so GLib queues the call instead
  // of running it here. Equal priority keeps handovers in the order they were published.
  FGio->main_context_invoke_full(context, G_PRIORITY_DEFAULT, &ServiceCallbacks::TakeHandover,
                                 handover, &ServiceCallbacks::FreeHandover);
}

void AtspiService::Take(Snapshot snapshot, std::vector<Event> events) {
  if (!FBus) return;
  // Replaced before any event goes out, so a client that queries on hearing one gets the tree the
  // event speaks of.
  FSnapshot = std::move(snapshot);
  FHaveSnapshot = true;
  // The reply can only come through the loop later, so events in the handover that starts Embed
  // are dropped, not held back. Clients have the snapshot to read instead.
  if (!FEmbedded && !FEmbedding) Embed();
  // Until the registry knows us, nobody listens for events.
  if (FEmbedded)
    for (const Event& e : events) Emit(e);
}

// Id 7 gives /org/a11y/atspi/accessible/7; the application's id gives kRoot instead of a number.
std::string AtspiService::PathOf(std::uint32_t id) const {
  return id == kApplicationId ? std::string(kRoot)
                              : std::string(kSubtree) + "/" + std::to_string(id);
}

// Objects are named across programs by bus name and path together. The result is a floating
// reference, which the variant it is put into takes over.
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
  // The first one set wins, in the order child, text, number; an event with none carries the
  // integer 0, as the signal's variant field cannot be left out.
  GVariant* any = e.child    ? Reference(*e.child)
                  : e.text   ? FGio->variant_new_string(e.text->c_str())
                  : e.number ? FGio->variant_new_double(*e.number)
                             : FGio->variant_new_int32(0);
  if (e.kind == K::StateChanged) any = FGio->variant_new_int32(0);
  // Nothing is added to it: the signal's last field is sent as an empty dictionary.
  GVariantBuilder* properties = FGio->variant_builder_new(Type("a{sv}"));
  GVariant* body =
      FGio->variant_new("(siiva{sv})", e.detail.c_str(), e.detail1, e.detail2, any, properties);
  // variant_new has ended the builder but not released it.
  FGio->variant_builder_unref(properties);
  // With no destination name the signal is broadcast to whoever on the accessibility bus has a
  // matching rule. The floating body is consumed by the call.
  FGio->dbus_connection_emit_signal(FBus, nullptr, PathOf(e.id).c_str(), interface, member, body,
                                    nullptr);
}

}  // namespace win::atspi
