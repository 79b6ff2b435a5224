/*
 * Serialises a component tree in one depth-first pass. Each component writes its header line, its
 * stored properties and its children one level deeper, then a closing end. Property metadata
 * drives the output: WriteProperty picks the syntax by kind, and nested objects and collection
 * items go back through WriteProperties. All text is appended to a single string in the order
 * visited, and the root is kept so that references can be spelled relative to it.
 */
#include <brix/classes/FormWriter.h>

#include <brix/classes/Collection.h>
#include <brix/classes/Colors.h>
#include <brix/classes/MetaClass.h>

namespace {

constexpr std::size_t HexBytesPerLine = 32;

// Printable bytes go inside quotes, control bytes become #codes.
AnsiString QuoteString(const AnsiString& Value) {
  // The loop never opens a quote for an empty value, so the empty literal needs its own case.
  if (Value.empty()) return "''";
  AnsiString out;
  bool quoted = false;
  // Reading bytes as unsigned keeps those from 128 up out of the control range; as negative chars
  // they would test below 32.
  for (unsigned char c : Value) {
    const bool control = c < 32 || c == 127;
    if (control == quoted) {
      out += '\'';
      quoted = !quoted;
    }
    if (control) {
      out += Format("#%d", c);
    } else {
      out += char(c);
      if (c == '\'') out += '\'';
    }
  }
  if (quoted) out += '\'';
  return out;
}

AnsiString OrdinalText(const TOrdinalPropInfo* Prop, std::int64_t Value) {
  switch (Prop->Kind()) {
    case TTypeKind::Boolean:
      return Value ? "True" : "False";
    case TTypeKind::Enumeration:
      // A value without a name raises std::out_of_range here; a negative one does too, since the
      // cast makes it huge.
      return Prop->EnumInfo()->Names.at(std::size_t(Value));
    case TTypeKind::Set: {
      AnsiString out = "[";
      const auto& names = Prop->EnumInfo()->Names;
      // Bit i selects name i, so 5 over the names A, B, C gives [A, C]. A length above 1 shows
      // that a name already follows the bracket.
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (!(Value & (std::int64_t(1) << i))) continue;
        if (out.size() > 1) out += ", ";
        out += names[i];
      }
      return out + "]";
    }
    default:
      // A named value is written by its identifier; one that NameOf does not know falls through to
      // plain decimal.
      if (Prop->Idents()) {
        if (const AnsiString* name = Prop->Idents()->NameOf(Value)) return *name;
      }
      return Format("%lld", static_cast<long long>(Value));
  }
}

// Good for one definition per instance: FOut is never cleared, so a second Write would append to
// the first text.
class TFormWriter {
 public:
  explicit TFormWriter(TComponent* Root) : FRoot(Root) {}

  AnsiString Write() {
    WriteComponent(FRoot, 0);
    return FOut;
  }

 private:
  void Line(int Indent, const AnsiString& Text) {
    FOut.append(std::size_t(Indent) * 2, ' ');
    FOut += Text;
    FOut += '\n';
  }

  void WriteComponent(TComponent* Component, int Indent) {
    Line(Indent, "object " + Component->Name() + ": " + Component->ClassName());
    WriteProperties(Component, "", Indent + 1);
    WriteDesignInfo(Component, Indent + 1);
    Component->GetChildren([&](TComponent* child) { WriteComponent(child, Indent + 1); }, FRoot);
    Line(Indent, "end");
  }

  void WriteDesignInfo(TComponent* Component, int Indent) {
    // A class that publishes Left leaves its position to WriteProperties; writing DesignInfo as
    // well could give the same name twice.
    if (Component->ClassType()->FindProperty("Left")) return;
    const POINT p = Component->DesignInfo();
    if (p.x == 0 && p.y == 0) return;
    Line(Indent, Format("Left = %d", p.x));
    Line(Indent, Format("Top = %d", p.y));
  }

  void WriteProperties(TObject* Instance, const AnsiString& Prefix, int Indent) {
    for (const TPropInfo* prop : Instance->ClassType()->Properties()) {
      if (prop->IsStored(Instance)) WriteProperty(Instance, prop, Prefix + prop->Name(), Indent);
    }
  }

  void WriteProperty(TObject* Instance, const TPropInfo* Prop, const AnsiString& Name, int Indent) {
    switch (Prop->Kind()) {
      case TTypeKind::String:
        return Line(Indent,
                    Name + " = " +
                        QuoteString(static_cast<const TStringPropInfo*>(Prop)->GetStr(Instance)));
      case TTypeKind::Class:
        if (TPersistent* object = static_cast<const TObjectPropInfo*>(Prop)->GetObject(Instance)) {
          // The prefix flattens the nested object: Height inside Font becomes Font.Height at the
          // same indent. A null object writes nothing.
          WriteProperties(object, Name + ".", Indent);
        }
        return;
      case TTypeKind::Collection:
        return WriteCollection(static_cast<const TObjectPropInfo*>(Prop)->GetObject(Instance), Name,
                               Indent);
      case TTypeKind::Binary:
        return WriteBinary(static_cast<const TBinaryPropInfo*>(Prop)->WriteData(Instance), Name,
                           Indent);
      case TTypeKind::Component:
        return WriteReference(static_cast<const TObjectPropInfo*>(Prop)->GetObject(Instance), Name,
                              Indent);
      case TTypeKind::Method: {
        const AnsiString method = static_cast<const TEventPropInfo*>(Prop)->MethodName(Instance);
        if (!method.empty()) Line(Indent, Name + " = " + method);
        return;
      }
      // Every kind not listed above is cast to TOrdinalPropInfo unchecked, so a new kind with
      // another info class needs its own case.
      default: {
        const auto* ordinal = static_cast<const TOrdinalPropInfo*>(Prop);
        return Line(Indent, Name + " = " + OrdinalText(ordinal, ordinal->GetOrd(Instance)));
      }
    }
  }

  void WriteCollection(TPersistent* Object, const AnsiString& Name, int Indent) {
    auto* collection = dynamic_cast<TCollection*>(Object);
    if (!collection || collection->Count() == 0) return Line(Indent, Name + " = <>");
    Line(Indent, Name + " = <");
    for (int i = 0; i < collection->Count(); ++i) {
      Line(Indent + 1, "item");
      WriteProperties(collection->GetItem(i), "", Indent + 2);
      // The closing bracket shares the last item's end line, so two items finish with end and then
      // end>.
      Line(Indent + 1, i + 1 == collection->Count() ? "end>" : "end");
    }
  }

  // The name the reader resolves: plain within the root, Owner.Name for a
  // component of another form. One without a name cannot be written.
  void WriteReference(TPersistent* Object, const AnsiString& Name, int Indent) {
    // The cast also yields null for a null Object, so an unset reference produces no line.
    auto* component = dynamic_cast<TComponent*>(Object);
    if (!component || component->Name().empty()) return;
    TComponent* owner = component->Owner();
    if (component == FRoot || owner == FRoot) return Line(Indent, Name + " = " + component->Name());
    if (!owner || owner->Name().empty()) return;
    Line(Indent, Name + " = " + owner->Name() + "." + component->Name());
  }

  void WriteBinary(const std::vector<std::uint8_t>& Bytes, const AnsiString& Name, int Indent) {
    Line(Indent, Name + " = {");
    for (std::size_t i = 0; i < Bytes.size(); i += HexBytesPerLine) {
      AnsiString hex;
      for (std::size_t j = i; j < Bytes.size() && j < i + HexBytesPerLine; ++j) {
        hex += Format("%02X", Bytes[j]);
      }
      // The brace joins the last row of digits: 40 bytes give a row of 32 and a row of 8 with the
      // brace, while exactly 32 give one row.
      if (i + HexBytesPerLine >= Bytes.size()) hex += '}';
      Line(Indent + 1, hex);
    }
    // With no bytes the loop writes no row, so the brace opened above is closed here.
    if (Bytes.empty()) Line(Indent + 1, "}");
  }

  TComponent* FRoot;
  AnsiString FOut;
};

}  // namespace

AnsiString WriteComponentDefinition(TComponent* Root) { return TFormWriter(Root).Write(); }
