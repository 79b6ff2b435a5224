/*
 * Holds a font description as a request to the graphics layer, with a colour, a pitch and a
 * resolution beside it. The property setters store their value and end in Changed, which fires
 * OnChange; SetPixelsPerInch stays silent. Only the height is stored, and Size is worked out from
 * it and the resolution on each read. Face hands the current request to the graphics layer, so it
 * follows every change of the request.
 */
#include <brix/vcl/Font.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>

namespace {

// Built on first use: class tables may be built by another file's start-up
// code (a component registration), before this file's own globals exist.
const TEnumInfo& StyleInfo() {
  // The names stand in the order of TFontStyle's values, so the two lists must change together.
  static const TEnumInfo info{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
  return info;
}

const TEnumInfo& PitchInfo() {
  static const TEnumInfo info{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};
  return info;
}

const bool kRegistered = (RegisterClass("TFont", &TFont::StaticClass), true);

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  const std::int64_t product = std::int64_t(a) * b;
  // Half the divisor is added before the truncating division, and the sign is put back at the end,
  // so negatives round like positives. For -11 * 72 / 96 this is (792 + 48) / 96 = 8, returned as
  // -8. c must not be 0.
  const std::int64_t half = (c > 0 ? c : -c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
  return int(negative ? -magnitude : magnitude);
}

}  // namespace

const TIdentMap& CharsetIdents() {
  static const TIdentMap idents{{
      {"ANSI_CHARSET", ANSI_CHARSET},
      {"DEFAULT_CHARSET", DEFAULT_CHARSET},
      {"SYMBOL_CHARSET", SYMBOL_CHARSET},
      {"MAC_CHARSET", 77},
      {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
      {"HANGEUL_CHARSET", HANGUL_CHARSET},
      {"JOHAB_CHARSET", 130},
      {"GB2312_CHARSET", GB2312_CHARSET},
      {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
      {"GREEK_CHARSET", GREEK_CHARSET},
      {"TURKISH_CHARSET", TURKISH_CHARSET},
      {"VIETNAMESE_CHARSET", 163},
      {"HEBREW_CHARSET", HEBREW_CHARSET},
      {"ARABIC_CHARSET", ARABIC_CHARSET},
      {"BALTIC_CHARSET", BALTIC_CHARSET},
      {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
      {"THAI_CHARSET", THAI_CHARSET},
      {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
      {"OEM_CHARSET", 255},
  }};
  return idents;
}

const TMetaClass* TFont::StaticClass() {
  static const TMetaClass Meta =
      TMetaClassBuilder<TFont, TPersistent>("TFont")
          .Integer("Charset", &TFont::Charset, &TFont::SetCharset, &CharsetIdents())
          .Color("Color", &TFont::Color, &TFont::SetColor)
          .Integer("Height", &TFont::Height, &TFont::SetHeight)
          .String("Name", &TFont::Name, &TFont::SetName)
          .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, PitchInfo())
          .Default(fpDefault)
          // Height says the same and is what definitions keep.
          .Integer("Size", &TFont::Size, &TFont::SetSize)
          .Stored(false)
          .Set("Style", &TFont::Style, &TFont::SetStyle, StyleInfo());
  return &Meta;
}

TFont::TFont() : FColor(clWindowText) { (void)kRegistered; }

void TFont::SetName(const AnsiString& Value) {
  // Checked first, so a refused name leaves the font as it was and fires nothing.
  if (Value.empty()) throw EConvertError("A font name must not be empty");
  FRequest.name = Value;
  Changed();
}

void TFont::SetHeight(int Value) {
  FRequest.height = Value;
  Changed();
}

int TFont::Size() const { return -MulDiv(FRequest.height, 72, FPixelsPerInch); }

// Size 8 at 96 pixels per inch is 768 / 72 = 10.67, so the height becomes -11. The current
// resolution is used, so it has to be set before the size.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

TFontStyles TFont::Style() const {
  TFontStyles style;
  if (FRequest.bold) style.Include(fsBold);
  if (FRequest.italic) style.Include(fsItalic);
  if (FRequest.underline) style.Include(fsUnderline);
  if (FRequest.strikeout) style.Include(fsStrikeOut);
  return style;
}

void TFont::SetStyle(TFontStyles Value) {
  FRequest.bold = Value.Contains(fsBold);
  FRequest.italic = Value.Contains(fsItalic);
  FRequest.underline = Value.Contains(fsUnderline);
  FRequest.strikeout = Value.Contains(fsStrikeOut);
  Changed();
}

void TFont::SetColor(TColor Value) {
  FColor = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  FRequest.charset = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  FPitch = Value;
  Changed();
}

void TFont::SetPixelsPerInch(int Value) {
  if (Value <= 0) throw EInvalidOperation(Format("Invalid pixels per inch %d", Value));
  // The pixel height stays, and only the size read from it moves: -11 reads as 8 at 96 and as 7 at
  // 120.
  FPixelsPerInch = Value;
}

void TFont::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TFont*>(Source)) {
    // Assigning a font to itself fires no OnChange. From another font, the target keeps its own
    // resolution and handler, so the same height can read as a different Size.
    if (other == this) return;
    FRequest = other->FRequest;
    FColor = other->FColor;
    FPitch = other->FPitch;
    Changed();
  } else {
    TPersistent::Assign(Source);
  }
}

const gfx::Face& TFont::Face() const { return gfx::GetFace(FRequest); }

void TFont::Changed() {
  if (OnChange) OnChange(this);
}
