// A compiled definition (FormBinary.h) as a TFormSource. Every read checks
// that the bytes are there; errors name the offset of what was being read.
#include <limits>

#include <brix/classes/FormBinary.h>
#include <brix/classes/FormLexer.h>

#include "FormSource.h"

namespace {

class TBinaryFormSource final : public TFormSource {
 public:
  explicit TBinaryFormSource(std::span<const std::uint8_t> Data) : FData(Data) {
    if (FData.size() > std::size_t(std::numeric_limits<int>::max()))
      throw EReadError("compiled definition larger than 2 GB");
    if (!IsBinaryDefinition(FData)) Error("no compiled definition signature");
    FPos = sizeof formbin::Signature;
    Need(1, "the version");
    if (FData[FPos] != formbin::Version)
      Error(Format("unsupported version %d of the compiled definition", FData[FPos]));
    ++FPos;
  }

  int Position() const override { return int(FPos); }
  AnsiString Where(int Pos) const override { return Format("offset %d", Pos); }

  TFormHeader RootHeader() override {
    TFormHeader h;
    if (!ObjectHeader(h)) Error("expected an object but found " + Describe());
    return h;
  }

  bool ObjectHeader(TFormHeader& H) override {
    if (FPos >= FData.size() || (FData[FPos] & 0xF0) != formbin::ObjectTag) return false;
    H = TFormHeader();
    H.Pos = Position();
    const std::uint8_t flags = FData[FPos] & 0x0F;
    if (flags & ~(formbin::Inherited | formbin::Inline | formbin::HasIndex))
      Error(Format("bad object flags 0x%02X", FData[FPos]));
    ++FPos;
    H.Inherited = flags & formbin::Inherited;
    if (flags & formbin::HasIndex) {
      if (Value() != TFormValue::Integer)
        Error("expected a creation index but found " + Describe());
      Integer();
    }
    H.ClassName = Name(1, "a class name");
    H.Name = Name(0, "a component name");
    return true;
  }

  bool PropertyName(AnsiString& Path, int& Pos) override {
    if (FPos >= FData.size()) return false;
    const std::uint8_t b = FData[FPos];
    if (b == formbin::End || b > formbin::MaxPropertyName) return false;
    Pos = Position();
    Path = Name(1, "a property name");
    return true;
  }

  void EndOfObject() override {
    Need(1, "the end of an object");
    if (FData[FPos] != formbin::End) Error("expected the end of an object but found " + Describe());
    ++FPos;
  }

  void EndOfDefinition() override {
    if (FPos != FData.size())
      Error(Format("%zu bytes after the end of the root object", FData.size() - FPos));
  }

  TFormValue Value() const override {
    if (FPos >= FData.size()) return TFormValue::Other;
    switch (FData[FPos]) {
      case formbin::Int8:
      case formbin::Int16:
      case formbin::Int32:
      case formbin::Int64:
        return TFormValue::Integer;
      case formbin::Ident:
        return TFormValue::Identifier;
      case formbin::ShortString:
      case formbin::LongString:
        return TFormValue::String;
      case formbin::Binary:
        return TFormValue::Binary;
      case formbin::Set:
        return TFormValue::Set;
      case formbin::Collection:
        return TFormValue::Collection;
      default:
        return TFormValue::Other;
    }
  }

  // In the words the text's reader uses where they mean the same.
  AnsiString Describe() const override {
    if (FPos >= FData.size()) return "the end of the data";
    std::size_t at = FPos;
    switch (Value()) {
      case TFormValue::Integer:
        return Format("number %lld", static_cast<long long>(DecodeInteger(at)));
      case TFormValue::Identifier:
        if (FData.size() - FPos >= 2 && FData.size() - FPos - 2 >= FData[FPos + 1])
          return "'" +
                 AnsiString(reinterpret_cast<const char*>(&FData[FPos + 2]), FData[FPos + 1]) + "'";
        return "an identifier";
      case TFormValue::String:
        return "a string";
      case TFormValue::Binary:
        return "binary data";
      case TFormValue::Set:
        return "a set";
      case TFormValue::Collection:
        return "a collection";
      case TFormValue::Other:
        break;
    }
    if (FData[FPos] == formbin::End) return "an end";
    if ((FData[FPos] & 0xF0) == formbin::ObjectTag) return "an object";
    return Format("tag 0x%02X", FData[FPos]);
  }

  std::int64_t Integer() override { return DecodeInteger(FPos); }

  AnsiString Identifier() override {
    Tag(formbin::Ident, "an identifier");
    return Name(1, "an identifier");
  }

  AnsiString String() override {
    if (FPos < FData.size() && FData[FPos] == formbin::ShortString) {
      ++FPos;
      return Name(0, "a string");
    }
    const std::span<const std::uint8_t> bytes =
        Sized(formbin::LongString, "a string", TFormLexer::MaxStringLength);
    return AnsiString(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  std::span<const std::uint8_t> Binary() override {
    return Sized(formbin::Binary, "binary data", TFormLexer::MaxBinaryLength);
  }

  void BeginSet() override {
    if (Value() != TFormValue::Set) Error("expected a set but found " + Describe());
    ++FPos;
  }
  bool SetElement(AnsiString& Element) override {
    Need(1, "a set");
    if (FData[FPos] == formbin::End) {
      ++FPos;
      return false;
    }
    Element = Name(1, "a set element");
    return true;
  }

  void BeginCollection(const AnsiString& Property) override {
    if (Value() != TFormValue::Collection) {
      Error(Format("expected a collection for %s but found %s", Property.c_str(),
                   Describe().c_str()));
    }
    ++FPos;
  }

  bool CollectionItem() override {
    Need(1, "a collection");
    switch (FData[FPos]) {
      case formbin::End:
        ++FPos;
        return false;
      case formbin::Item:
        ++FPos;
        return true;
      case formbin::IndexedItem:
        ++FPos;
        if (Value() != TFormValue::Integer) Error("expected an item index but found " + Describe());
        Integer();
        return true;
      default:
        Error(Format("bad item tag 0x%02X", FData[FPos]));
    }
  }

 private:
  void Need(std::size_t Count, const char* What) const {
    if (FData.size() - FPos < Count) Error(Format("the data ends inside %s", What));
  }

  void Tag(std::uint8_t Expected, const char* What) {
    Need(1, What);
    if (FData[FPos] != Expected)
      Error(Format("expected %s but found %s", What, Describe().c_str()));
    ++FPos;
  }

  std::uint64_t Unsigned(std::size_t& At, int Bytes, const char* What) const {
    if (FData.size() - At < std::size_t(Bytes))
      ErrorAt(int(At), Format("the data ends inside %s", What));
    std::uint64_t value = 0;
    for (int i = 0; i < Bytes; ++i) value |= std::uint64_t(FData[At + i]) << (8 * i);
    At += std::size_t(Bytes);
    return value;
  }

  // A tagged integer at At, sign-extended from its width; At moves past it.
  std::int64_t DecodeInteger(std::size_t& At) const {
    if (At >= FData.size()) ErrorAt(int(At), "the data ends where a number should be");
    const std::uint8_t tag = FData[At];
    const int bytes = tag == formbin::Int8    ? 1
                      : tag == formbin::Int16 ? 2
                      : tag == formbin::Int32 ? 4
                      : tag == formbin::Int64 ? 8
                                              : 0;
    if (bytes == 0) ErrorAt(int(At), Format("expected a number but found tag 0x%02X", tag));
    std::size_t at = At + 1;
    const std::uint64_t raw = Unsigned(at, bytes, "a number");
    const int shift = 64 - 8 * bytes;
    At = at;
    return std::int64_t(raw << shift) >> shift;
  }

  // A length byte and that many bytes, of at least Min.
  AnsiString Name(std::size_t Min, const char* What) {
    Need(1, What);
    const std::size_t length = FData[FPos];
    if (length < Min) Error(Format("%s of length 0", What));
    Need(1 + length, What);
    AnsiString text(reinterpret_cast<const char*>(&FData[FPos + 1]), length);
    FPos += 1 + length;
    return text;
  }

  // Tag, a 4-byte length of at most Max, and the bytes.
  std::span<const std::uint8_t> Sized(std::uint8_t Expected, const char* What, std::size_t Max) {
    const std::size_t start = FPos;
    Tag(Expected, What);
    const std::uint64_t length = Unsigned(FPos, 4, What);
    if (length > Max) ErrorAt(int(start), Format("%s longer than %zu bytes", What, Max));
    Need(length, What);
    const std::span<const std::uint8_t> bytes = FData.subspan(FPos, length);
    FPos += length;
    return bytes;
  }

  std::span<const std::uint8_t> FData;
  std::size_t FPos = 0;
};

}  // namespace

std::unique_ptr<TFormSource> MakeBinaryFormSource(std::span<const std::uint8_t> Data) {
  return std::make_unique<TBinaryFormSource>(Data);
}
