// The answers of the objects the AT-SPI bridge exports, read from the last
// snapshot on the bridge's GIO thread.

#include <cstdlib>
#include <cstring>

#include <brix/windows/atspi/AtspiService.h>
#include <brix/windows/atspi/GioLibrary.h>

namespace win::atspi {

namespace {

// Answers D-Bus property reads and method calls for the exported accessibility objects. An object
// path goes through NodeAt, which yields either a snapshot node or the application root, and
// Property and Call then choose an answer by interface and member name. Call hands the work to one
// handler per interface, and a null result means that the path, interface or member is not served
// here. The handlers only read FSnapshot and the identity and bus name fields, and the node
// pointers they pass around come from FSnapshot, so the snapshot must stay in place until the
// reply is built. Replies are GLib variants whose type strings have to agree with the XML in
// InterfaceXml.
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
// The trailing slash matters: NodeAt takes what follows this prefix as the decimal id of a node.
constexpr const char* kPrefix = "/org/a11y/atspi/accessible/";

// Property, Call and Interfaces compare or hand out these names literally, so they must stay
// identical to the interface names in InterfaceXml.
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kCache = "org.a11y.atspi.Cache";
constexpr const char* kCachePath = "/org/a11y/atspi/cache";

// Coordinate types of Component and Text.
constexpr std::uint32_t kScreen = 0;
// ExtentsIn treats a value other than kScreen and kWindow as relative to the parent.
constexpr std::uint32_t kWindow = 1;

// Component layers.
constexpr std::uint32_t kLayerWidget = 3;
constexpr std::uint32_t kLayerPopup = 5;
constexpr std::uint32_t kLayerWindow = 7;

// GLib represents a type as its type string, so the cast is enough and nothing is copied. The
// signature must be a valid type string, and here it is a literal that outlives its use.
const GVariantType* Type(const char* signature) {
  return reinterpret_cast<const GVariantType*>(signature);
}

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

// The introspection data that declares what Property and Call answer. A method's reply is a tuple
// of its out arguments in order: one "(so)" argument is built as "((so))", while the two "i"
// arguments of GetSize are built as "(ii)". A member added here also needs its branch below, and a
// changed signature needs its format string changed too.
const char* AtspiService::InterfaceXml() {
  return R"xml(<node>
  <interface name="org.a11y.atspi.Accessible">
    <property name="Name" type="s" access="read"/>
    <property name="Description" type="s" access="read"/>
    <property name="Parent" type="(so)" access="read"/>
    <property name="ChildCount" type="i" access="read"/>
    <property name="Locale" type="s" access="read"/>
    <property name="AccessibleId" type="s" access="read"/>
    <method name="GetChildAtIndex"><arg direction="in" type="i"/><arg direction="out" type="(so)"/></method>
    <method name="GetChildren"><arg direction="out" type="a(so)"/></method>
    <method name="GetIndexInParent"><arg direction="out" type="i"/></method>
    <method name="GetRelationSet"><arg direction="out" type="a(ua(so))"/></method>
    <method name="GetRole"><arg direction="out" type="u"/></method>
    <method name="GetRoleName"><arg direction="out" type="s"/></method>
    <method name="GetLocalizedRoleName"><arg direction="out" type="s"/></method>
    <method name="GetState"><arg direction="out" type="au"/></method>
    <method name="GetAttributes"><arg direction="out" type="a{ss}"/></method>
    <method name="GetApplication"><arg direction="out" type="(so)"/></method>
    <method name="GetInterfaces"><arg direction="out" type="as"/></method>
  </interface>
  <interface name="org.a11y.atspi.Application">
    <property name="ToolkitName" type="s" access="read"/>
    <property name="Version" type="s" access="read"/>
    <property name="AtspiVersion" type="s" access="read"/>
    <property name="Id" type="i" access="readwrite"/>
    <method name="GetLocale"><arg direction="in" type="u"/><arg direction="out" type="s"/></method>
    <method name="RegisterEventListener"><arg direction="in" type="s"/></method>
    <method name="DeregisterEventListener"><arg direction="in" type="s"/></method>
  </interface>
  <interface name="org.a11y.atspi.Component">
    <method name="Contains"><arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/><arg direction="out" type="b"/></method>
    <method name="GetAccessibleAtPoint"><arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/><arg direction="out" type="(so)"/></method>
    <method name="GetExtents"><arg direction="in" type="u"/><arg direction="out" type="(iiii)"/></method>
    <method name="GetPosition"><arg direction="in" type="u"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetSize"><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetLayer"><arg direction="out" type="u"/></method>
    <method name="GetMDIZOrder"><arg direction="out" type="n"/></method>
    <method name="GrabFocus"><arg direction="out" type="b"/></method>
    <method name="GetAlpha"><arg direction="out" type="d"/></method>
  </interface>
  <interface name="org.a11y.atspi.Text">
    <property name="CharacterCount" type="i" access="read"/>
    <property name="CaretOffset" type="i" access="read"/>
    <method name="GetText"><arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="out" type="s"/></method>
    <method name="GetCharacterAtOffset"><arg direction="in" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetStringAtOffset"><arg direction="in" type="i"/><arg direction="in" type="u"/><arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetTextAtOffset"><arg direction="in" type="i"/><arg direction="in" type="u"/><arg direction="out" type="s"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetNSelections"><arg direction="out" type="i"/></method>
    <method name="GetSelection"><arg direction="in" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetDefaultAttributes"><arg direction="out" type="a{ss}"/></method>
    <method name="GetAttributes"><arg direction="in" type="i"/><arg direction="out" type="a{ss}"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetAttributeRun"><arg direction="in" type="i"/><arg direction="in" type="b"/><arg direction="out" type="a{ss}"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetCharacterExtents"><arg direction="in" type="i"/><arg direction="in" type="u"/><arg direction="out" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetRangeExtents"><arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/><arg direction="out" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/><arg direction="out" type="i"/></method>
    <method name="GetOffsetAtPoint"><arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="in" type="u"/><arg direction="out" type="i"/></method>
  </interface>
  <interface name="org.a11y.atspi.Cache">
    <method name="GetItems"><arg direction="out" type="a((so)(so)(so)iiassusau)"/></method>
    <signal name="AddAccessible"><arg type="((so)(so)(so)iiassusau)"/></signal>
    <signal name="RemoveAccessible"><arg type="(so)"/></signal>
  </interface>
  <interface name="org.a11y.atspi.Value">
    <property name="MinimumValue" type="d" access="read"/>
    <property name="MaximumValue" type="d" access="read"/>
    <property name="MinimumIncrement" type="d" access="read"/>
    <property name="CurrentValue" type="d" access="read"/>
    <property name="Text" type="s" access="read"/>
  </interface>
</node>)xml";
}

// Resolves an object path with three outcomes: the root path sets isApplication and returns null,
// a path with a known id returns its node, and the rest returns null with isApplication false.
// Callers must therefore look at isApplication before they take null for an unknown object.
const Node* AtspiService::NodeAt(const char* path, bool& isApplication) const {
  isApplication = Is(path, kRootPath);
  if (isApplication || std::strncmp(path, kPrefix, std::strlen(kPrefix)) != 0) return nullptr;
  const char* digits = path + std::strlen(kPrefix);
  char* end = nullptr;
  unsigned long id = std::strtoul(digits, &end, 10);
  // At least one digit is needed and nothing may follow the digits: "12" after the prefix looks up
  // node 12, while an empty rest or "12a" is refused.
  if (end == digits || *end) return nullptr;
  return FSnapshot.Find(std::uint32_t(id));
}

// Lists what an object offers. The conditions mirror the guards in Property and Call: Text and
// Value are named only where the node carries that data, so a client is not told of an interface
// that would then go unanswered. An unknown path gives an empty list.
std::vector<const char*> AtspiService::Interfaces(const char* path) const {
  bool app = false;
  const Node* node = NodeAt(path, app);
  if (app) return {kAccessible, kApplication};
  if (!node) return {};
  std::vector<const char*> names{kAccessible, kComponent};
  if (node->text) names.push_back(kText);
  if (node->value) names.push_back(kValue);
  return names;
}

// Returns the bare value of a property, not wrapped in a tuple as the replies of Call are. The
// variant_new functions return a floating reference, which the consumer of the value takes over.
// Strings must be valid UTF-8 for GLib to accept them.
GVariant* AtspiService::Property(const char* path, const char* interface, const char* name) {
  GioLibrary& g = *FGio;
  bool app = false;
  const Node* node = NodeAt(path, app);
  if (!app && !node) return nullptr;
  if (Is(interface, kAccessible)) {
    if (Is(name, "Name"))
      return g.variant_new_string(app ? FIdentity.name.c_str() : node->name.c_str());
    if (Is(name, "Description")) return g.variant_new_string(app ? "" : node->description.c_str());
    if (Is(name, "Parent")) {
      // The application's parent is the registry's object. While FRegistryName is empty the answer
      // is the null reference: an empty bus name with the null path, because a D-Bus object path
      // itself may not be empty.
      if (app)
        return FRegistryName.empty()
                   ? g.variant_new("(so)", "", "/org/a11y/atspi/null")
                   : g.variant_new("(so)", FRegistryName.c_str(), FRegistryPath.c_str());
      return Reference(node->parent);
    }
    // Must count the same lists that AccessibleCall walks, or a client would ask for child indexes
    // that do not exist.
    if (Is(name, "ChildCount"))
      return g.variant_new_int32(int(app ? FSnapshot.topLevels.size() : node->children.size()));
    if (Is(name, "Locale") || Is(name, "AccessibleId")) return g.variant_new_string("");
  }
  if (app && Is(interface, kApplication)) {
    if (Is(name, "ToolkitName")) return g.variant_new_string(FIdentity.toolkit.c_str());
    if (Is(name, "Version")) return g.variant_new_string(FIdentity.version.c_str());
    if (Is(name, "AtspiVersion")) return g.variant_new_string("2.1");
    if (Is(name, "Id")) return g.variant_new_int32(FApplicationId);
  }
  // The test of node->text also protects the dereferences inside the block; the Value block below
  // does the same for node->value.
  if (node && node->text && Is(interface, kText)) {
    // Counted in characters, not bytes, as the offsets in TextCall are.
    if (Is(name, "CharacterCount")) return g.variant_new_int32(CharacterCount(*node->text));
    if (Is(name, "CaretOffset")) return g.variant_new_int32(0);
  }
  if (node && node->value && Is(interface, kValue)) {
    const AccessibleValue& v = *node->value;
    if (Is(name, "MinimumValue")) return g.variant_new_double(v.minimum);
    if (Is(name, "MaximumValue")) return g.variant_new_double(v.maximum);
    if (Is(name, "MinimumIncrement")) return g.variant_new_double(1.0);
    if (Is(name, "CurrentValue")) return g.variant_new_double(v.current);
    if (Is(name, "Text")) return g.variant_new_string("");
  }
  return nullptr;
}

// Routes a method call to the handler of its interface and returns that handler's reply tuple, or
// null when nothing matches. Value has only properties, so it has no branch here.
GVariant* AtspiService::Call(const char* path, const char* interface, const char* method,
                             GVariant* args) {
  // Comes before NodeAt because the cache path lies outside the object prefix and would be turned
  // away as unknown.
  if (Is(path, kCachePath) && Is(interface, kCache) && Is(method, "GetItems")) return CacheItems();
  bool app = false;
  const Node* node = NodeAt(path, app);
  if (!app && !node) return nullptr;
  if (app && Is(interface, kApplication)) return ApplicationCall(method, args);
  // For the application node is null here, which AccessibleCall accepts. ComponentCall and
  // TextCall dereference their node, hence the node tests on the next two branches.
  if (Is(interface, kAccessible)) return AccessibleCall(node, method, args);
  if (node && Is(interface, kComponent)) return ComponentCall(node, method, args);
  if (node && node->text && Is(interface, kText)) return TextCall(node, method, args);
  return nullptr;
}

// Each object: itself, the application, its parent, its index and number of
// children, its interfaces, name, role, description and states.
GVariant* AtspiService::CacheItems() {
  GioLibrary& g = *FGio;
  const char* bus = FUniqueName.c_str();
  // The builder gets a complete type up front, so a snapshot without nodes still gives a valid
  // empty array.
  GVariantBuilder* items = g.variant_builder_new(Type("a((so)(so)(so)iiassusau)"));
  for (const auto& [id, node] : FSnapshot.nodes) {
    std::string path = PathOf(id), parent = PathOf(node.parent);
    GVariantBuilder* interfaces = g.variant_builder_new(Type("as"));
    // Interfaces takes a path, so the id just turned into a path is parsed back by NodeAt.
    for (const char* name : Interfaces(path.c_str())) g.variant_builder_add(interfaces, "s", name);
    GVariantBuilder* states = g.variant_builder_new(Type("au"));
    // The 64 state bits travel as two 32-bit words, low word first: state bit 33 alone gives 0 and
    // then 2. GetState splits them the same way, and the two must agree.
    g.variant_builder_add(states, "u", std::uint32_t(node.states & 0xFFFFFFFFu));
    g.variant_builder_add(states, "u", std::uint32_t(node.states >> 32));
    // The arguments are variadic and read by the format string alone: "s" and "o" take a C string,
    // "i" and "u" a 32-bit integer, "as" and "au" a builder. The compiler does not check this, so
    // the size is cast to int, and order and types must follow the signature exactly.
    g.variant_builder_add(items, "((so)(so)(so)iiassusau)", bus, path.c_str(), bus, kRootPath, bus,
                          parent.c_str(), node.indexInParent, int(node.children.size()), interfaces,
                          node.name.c_str(), RoleNumber(node.role), node.description.c_str(),
                          states);
    // Adding the item finished both inner builders but did not release them, so the references
    // made in this pass are dropped here.
    g.variant_builder_unref(interfaces);
    g.variant_builder_unref(states);
  }
  // Takes the finished array out of the builder; the unref afterwards frees only the builder, and
  // the reply lives on.
  GVariant* reply = g.variant_new("(a((so)(so)(so)iiassusau))", items);
  g.variant_builder_unref(items);
  return reply;
}

// The locale category argument is ignored and the answer is "C". Registering or deregistering a
// listener is acknowledged with an empty reply, and the event name is not recorded here.
GVariant* AtspiService::ApplicationCall(const char* method, GVariant*) {
  if (Is(method, "GetLocale")) return FGio->variant_new("(s)", "C");
  if (Is(method, "RegisterEventListener") || Is(method, "DeregisterEventListener"))
    return FGio->variant_new("()");
  return nullptr;
}

// The application object answers as the root (node null): its children are
// the top levels.
GVariant* AtspiService::AccessibleCall(const Node* node, const char* method, GVariant* args) {
  GioLibrary& g = *FGio;
  const std::vector<std::uint32_t>& children = node ? node->children : FSnapshot.topLevels;
  if (Is(method, "GetChildAtIndex")) {
    int index = 0;
    g.variant_get(args, "(i)", &index);
    // With three children, 0 to 2 are valid, and -1 or 3 gives the null reference instead of a
    // failed call.
    if (index < 0 || index >= int(children.size()))
      return g.variant_new("((so))", "", "/org/a11y/atspi/null");
    // The "@" makes the format take a ready-made variant, here the one from Reference, which the
    // new tuple takes over.
    return g.variant_new("(@(so))", Reference(children[std::size_t(index)]));
  }
  if (Is(method, "GetChildren")) {
    GVariantBuilder* b = g.variant_builder_new(Type("a(so)"));
    // The string from PathOf is a temporary that lives until the end of the statement; that is
    // long enough because the builder copies it.
    for (std::uint32_t id : children)
      g.variant_builder_add(b, "(so)", FUniqueName.c_str(), PathOf(id).c_str());
    GVariant* reply = g.variant_new("(a(so))", b);
    g.variant_builder_unref(b);
    return reply;
  }
  // The root has no index of its own, so it answers -1.
  if (Is(method, "GetIndexInParent")) return g.variant_new("(i)", node ? node->indexInParent : -1);
  // No relations are reported for any object; the typed builder still yields a well-formed empty
  // array.
  if (Is(method, "GetRelationSet")) {
    GVariantBuilder* b = g.variant_builder_new(Type("a(ua(so))"));
    GVariant* reply = g.variant_new("(a(ua(so)))", b);
    g.variant_builder_unref(b);
    return reply;
  }
  if (Is(method, "GetRole"))
    return g.variant_new("(u)", node ? RoleNumber(node->role) : kApplicationRole);
  if (Is(method, "GetRoleName") || Is(method, "GetLocalizedRoleName"))
    return g.variant_new("(s)", node ? RoleName(node->role) : kApplicationRoleName);
  if (Is(method, "GetState")) {
    // The application reports no states, but the reply still holds both words, each zero.
    StateSet states = node ? node->states : 0;
    GVariantBuilder* b = g.variant_builder_new(Type("au"));
    g.variant_builder_add(b, "u", std::uint32_t(states & 0xFFFFFFFFu));
    g.variant_builder_add(b, "u", std::uint32_t(states >> 32));
    GVariant* reply = g.variant_new("(au)", b);
    g.variant_builder_unref(b);
    return reply;
  }
  // The toolkit name is the only attribute, and it is the same for each object.
  if (Is(method, "GetAttributes")) {
    GVariantBuilder* b = g.variant_builder_new(Type("a{ss}"));
    g.variant_builder_add(b, "{ss}", "toolkit", FIdentity.toolkit.c_str());
    GVariant* reply = g.variant_new("(a{ss})", b);
    g.variant_builder_unref(b);
    return reply;
  }
  if (Is(method, "GetApplication")) return g.variant_new("((so))", FUniqueName.c_str(), kRootPath);
  if (Is(method, "GetInterfaces")) {
    // Interfaces works from a path, so one is rebuilt from the node, or the root path is used for
    // the application.
    std::string path = node ? PathOf(node->id) : std::string(kRootPath);
    GVariantBuilder* b = g.variant_builder_new(Type("as"));
    for (const char* name : Interfaces(path.c_str())) g.variant_builder_add(b, "s", name);
    GVariant* reply = g.variant_new("(as)", b);
    g.variant_builder_unref(b);
    return reply;
  }
  return nullptr;
}

namespace {

// The extents in a coordinate type: the screen's, the window's, or the
// parent's (relative to the parent's screen extents).
RECT ExtentsIn(const Snapshot& s, const Node& node, std::uint32_t coordType) {
  // An object without screen extents gets a rectangle of zero width and height at -1, -1. Past
  // this line node.screen is known to be set; node.window is then dereferenced without a test of
  // its own, so a snapshot must fill both or neither.
  if (!node.screen) return RECT{-1, -1, -1, -1};
  if (coordType == kScreen) return *node.screen;
  if (coordType == kWindow) return *node.window;
  // Other coordinate types are parent-relative. With the parent's corner at 100, 50, a child at
  // 130, 70 to 230, 90 becomes 30, 20 to 130, 40.
  const Node* parent = s.Find(node.parent);
  RECT r = *node.screen;
  // With no parent in the snapshot, or one without extents, there is no corner to measure from,
  // and the window's coordinates are used instead.
  if (!parent || !parent->screen) return *node.window;
  return RECT{r.left - parent->screen->left, r.top - parent->screen->top,
              r.right - parent->screen->left, r.bottom - parent->screen->top};
}

// Right and bottom edges are outside: a rectangle from 10 to 20 holds 10 but not 20. Adjacent
// objects thus never both claim a point, and an empty rectangle holds none.
bool Inside(const RECT& r, int x, int y) {
  return x >= r.left && y >= r.top && x < r.right && y < r.bottom;
}

}  // namespace

// Answers geometry questions. The node must not be null, which Call ensures; the application root
// has no Component interface.
GVariant* AtspiService::ComponentCall(const Node* node, const char* method, GVariant* args) {
  GioLibrary& g = *FGio;
  if (Is(method, "GetExtents")) {
    std::uint32_t type = 0;
    g.variant_get(args, "(u)", &type);
    RECT r = ExtentsIn(FSnapshot, *node, type);
    // Position and size are sent, not two corners: 10, 20 to 110, 50 goes out as 10, 20, 100, 30.
    // The inner parentheses make it one struct argument, while GetPosition and GetSize return two
    // separate integers.
    return g.variant_new("((iiii))", r.left, r.top, r.Width(), r.Height());
  }
  if (Is(method, "GetPosition")) {
    std::uint32_t type = 0;
    g.variant_get(args, "(u)", &type);
    RECT r = ExtentsIn(FSnapshot, *node, type);
    return g.variant_new("(ii)", r.left, r.top);
  }
  if (Is(method, "GetSize")) {
    // The size does not depend on the origin, so the screen's coordinates serve for it.
    RECT r = ExtentsIn(FSnapshot, *node, kScreen);
    return g.variant_new("(ii)", r.Width(), r.Height());
  }
  if (Is(method, "Contains") || Is(method, "GetAccessibleAtPoint")) {
    int x = 0, y = 0;
    std::uint32_t type = 0;
    g.variant_get(args, "(iiu)", &x, &y, &type);
    if (Is(method, "Contains"))
      return g.variant_new(
          "(b)", gboolean(node->screen && Inside(ExtentsIn(FSnapshot, *node, type), x, y)));
    // Searches direct children only, and the first match in child order wins. In the
    // parent-relative type each child is measured from its parent, so the point is relative to
    // this object, whereas Contains measures from this object's own parent.
    for (std::uint32_t id : node->children) {
      const Node* child = FSnapshot.Find(id);
      if (child && child->screen && Inside(ExtentsIn(FSnapshot, *child, type), x, y))
        return g.variant_new("(@(so))", Reference(id));
    }
    // No child holds the point: the null reference is returned, even if the point lies within this
    // object.
    return g.variant_new("((so))", "", "/org/a11y/atspi/null");
  }
  if (Is(method, "GetLayer")) {
    // Tested before topLevel, so a tooltip or popup menu that is also a top level reports the
    // popup layer and not the window layer.
    bool popup = node->role == AccessibleRole::ToolTip || node->role == AccessibleRole::PopupMenu;
    return g.variant_new("(u)", popup ? kLayerPopup : node->topLevel ? kLayerWindow : kLayerWidget);
  }
  if (Is(method, "GetMDIZOrder")) return g.variant_new("(n)", gint16(-1));
  // Focus is not moved from here: the handlers work on a copy of the tree, and the answer tells
  // the client that the request was not carried out.
  if (Is(method, "GrabFocus")) return g.variant_new("(b)", FALSE);
  if (Is(method, "GetAlpha")) return g.variant_new("(d)", 1.0);
  return nullptr;
}

// Answers for the node's text as one run without caret movement, selection or attributes. The node
// must carry text, which Call tests before it comes here.
GVariant* AtspiService::TextCall(const Node* node, const char* method, GVariant* args) {
  GioLibrary& g = *FGio;
  const std::string& text = *node->text;
  int count = CharacterCount(text);
  if (Is(method, "GetText")) {
    int start = 0, end = 0;
    g.variant_get(args, "(ii)", &start, &end);
    return g.variant_new("(s)", Characters(text, start, end).c_str());
  }
  if (Is(method, "GetCharacterAtOffset")) {
    int offset = 0;
    g.variant_get(args, "(i)", &offset);
    // Offsets count characters, so this may return up to four bytes of UTF-8.
    std::string c = Characters(text, offset, offset + 1);
    // The code point of the UTF-8 character (0 past the end).
    std::uint32_t cp = 0;
    if (!c.empty()) {
      auto b0 = static_cast<unsigned char>(c[0]);
      // The lead byte tells how many continuation bytes follow, and the shifted mask keeps its
      // payload bits: 0x1F for one, 0x0F for two, 0x07 for three. For the bytes E2 82 AC, extra is
      // 2 and cp starts at 2, then becomes 130 and finally 8364, which is U+20AC.
      int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
      cp = extra ? b0 & (0x3F >> extra) : b0;
      // The size test stops at the end of a sequence that is cut short.
      for (int i = 1; i <= extra && i < int(c.size()); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(c[std::size_t(i)]) & 0x3F);
    }
    return g.variant_new("(i)", int(cp));
  }
  if (Is(method, "GetStringAtOffset") || Is(method, "GetTextAtOffset")) {
    int offset = 0;
    std::uint32_t unit = 0;
    g.variant_get(args, "(iu)", &offset, &unit);
    // A character, or (for words, lines and larger) the whole single line.
    if (unit == 0 && offset >= 0 && offset < count)
      return g.variant_new("(sii)", Characters(text, offset, offset + 1).c_str(), offset,
                           offset + 1);
    // Also reached for a single character whose offset is out of range: with five characters,
    // offset 5 returns the whole text with the bounds 0 and 5.
    return g.variant_new("(sii)", text.c_str(), 0, count);
  }
  if (Is(method, "GetNSelections")) return g.variant_new("(i)", 0);
  // The requested selection number is not looked at, since GetNSelections reports none.
  if (Is(method, "GetSelection")) return g.variant_new("(ii)", 0, 0);
  if (Is(method, "GetDefaultAttributes") || Is(method, "GetAttributes") ||
      Is(method, "GetAttributeRun")) {
    GVariantBuilder* b = g.variant_builder_new(Type("a{ss}"));
    // A builder can be finished only once, and only one of the two calls runs. Except for the
    // default attributes, the reply adds the run's bounds, from 0 to count, because the same empty
    // set holds for the whole text.
    GVariant* reply = Is(method, "GetDefaultAttributes") ? g.variant_new("(a{ss})", b)
                                                         : g.variant_new("(a{ss}ii)", b, 0, count);
    g.variant_builder_unref(b);
    return reply;
  }
  if (Is(method, "GetCharacterExtents") || Is(method, "GetRangeExtents")) {
    // The object's own extents: glyph positions are the painter's business.
    std::uint32_t type = 0;
    // The two methods take different arguments, and the format given to variant_get must match
    // them exactly. The offsets are read only to get at the coordinate type behind them.
    if (Is(method, "GetCharacterExtents")) {
      int offset = 0;
      g.variant_get(args, "(iu)", &offset, &type);
    } else {
      int start = 0, end = 0;
      g.variant_get(args, "(iiu)", &start, &end, &type);
    }
    RECT r = ExtentsIn(FSnapshot, *node, type);
    return g.variant_new("(iiii)", r.left, r.top, r.Width(), r.Height());
  }
  // No point is mapped to a character, so the answer is -1 wherever it lies.
  if (Is(method, "GetOffsetAtPoint")) return g.variant_new("(i)", -1);
  return nullptr;
}

}  // namespace win::atspi
