/*
 * Translates colours to and from their identifiers through one table, built on first use and
 * shared by both directions. IdentToColor searches it by name and ColorToString by value. A value
 * without a name is still written, as a decimal number, whereas an unknown name gives no colour.
 */
#include <brix/classes/Colors.h>

const TIdentMap& ColorIdents() {
  // Order matters where two names share a value: the earlier entry is the one written, while both
  // can be read. Put a new alias at the end, or ColorToString starts to write it in place of the
  // main name.
  static const TIdentMap map{{
      {"clBlack", clBlack},
      {"clMaroon", clMaroon},
      {"clGreen", clGreen},
      {"clOlive", clOlive},
      {"clNavy", clNavy},
      {"clPurple", clPurple},
      {"clTeal", clTeal},
      {"clGray", clGray},
      {"clSilver", clSilver},
      {"clRed", clRed},
      {"clLime", clLime},
      {"clYellow", clYellow},
      {"clBlue", clBlue},
      {"clFuchsia", clFuchsia},
      {"clAqua", clAqua},
      {"clWhite", clWhite},
      {"clMoneyGreen", clMoneyGreen},
      {"clSkyBlue", clSkyBlue},
      {"clCream", clCream},
      {"clMedGray", clMedGray},
      {"clActiveBorder", clActiveBorder},
      {"clActiveCaption", clActiveCaption},
      {"clAppWorkSpace", clAppWorkSpace},
      {"clBackground", clBackground},
      {"clBtnFace", clBtnFace},
      {"clBtnHighlight", clBtnHighlight},
      {"clBtnShadow", clBtnShadow},
      {"clBtnText", clBtnText},
      {"clCaptionText", clCaptionText},
      {"clDefault", clDefault},
      {"clGradientActiveCaption", clGradientActiveCaption},
      {"clGradientInactiveCaption", clGradientInactiveCaption},
      {"clGrayText", clGrayText},
      {"clHighlight", clHighlight},
      {"clHighlightText", clHighlightText},
      {"clHotLight", clHotLight},
      {"clInactiveBorder", clInactiveBorder},
      {"clInactiveCaption", clInactiveCaption},
      {"clInactiveCaptionText", clInactiveCaptionText},
      {"clInfoBk", clInfoBk},
      {"clInfoText", clInfoText},
      {"clMenu", clMenu},
      {"clMenuBar", clMenuBar},
      {"clMenuHighlight", clMenuHighlight},
      {"clMenuText", clMenuText},
      {"clNone", clNone},
      {"clScrollBar", clScrollBar},
      {"cl3DDkShadow", cl3DDkShadow},
      {"cl3DLight", cl3DLight},
      {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame},
      {"clWindowText", clWindowText},
      // Aliases after the main names, so that writing picks the main one.
      {"clLtGray", clLtGray},
      {"clDkGray", clDkGray},
  }};
  return map;
}

std::optional<TColor> IdentToColor(std::string_view Ident) {
  // The test is for a found entry, not for a nonzero colour, so a name whose value is 0 still
  // converts.
  if (auto value = ColorIdents().ValueOf(Ident)) return TColor(*value);
  return std::nullopt;
}

AnsiString ColorToString(TColor Color) {
  if (const AnsiString* name = ColorIdents().NameOf(Color)) return *name;
  // For example, 0x123456 comes out as "1193046" if no entry has that value. The format is signed,
  // so a value with the top bit set is written with a minus sign.
  return Format("%d", Color);
}
