#include <brix/windows/KeySyms.h>

#include <utility>

#include <brix/windows/WinUser.h>

namespace win {

namespace {

// Keysym numbers from the X protocol's list (the same in XKB).
constexpr std::uint32_t kF1 = 0xFFBE, kF24 = 0xFFD5;
constexpr std::uint32_t kKeypad0 = 0xFFB0, kKeypad9 = 0xFFB9;

// Symbols outside the ranges handled in VirtualKeyOfKeySym, with their keys.
constexpr std::pair<std::uint32_t, UINT> kTable[] = {
    {0xFF08, VK_BACK},      {0xFF09, VK_TAB},       {0xFE20, VK_TAB},  // ISO_Left_Tab
    {0xFF0B, VK_CLEAR},     {0xFF0D, VK_RETURN},    {0xFF8D, VK_RETURN},  // KP_Enter
    {0xFF13, VK_PAUSE},     {0xFF14, VK_SCROLL},    {0xFF1B, VK_ESCAPE},
    {0xFFFF, VK_DELETE},    {0xFF50, VK_HOME},      {0xFF51, VK_LEFT},
    {0xFF52, VK_UP},        {0xFF53, VK_RIGHT},     {0xFF54, VK_DOWN},
    {0xFF55, VK_PRIOR},     {0xFF56, VK_NEXT},      {0xFF57, VK_END},
    {0xFF58, VK_CLEAR},     {0xFF61, VK_SNAPSHOT},  {0xFF63, VK_INSERT},
    {0xFF67, VK_APPS},      {0xFF69, VK_CANCEL},    {0xFF7F, VK_NUMLOCK},
    // The keypad without Num Lock.
    {0xFF95, VK_HOME},      {0xFF96, VK_LEFT},      {0xFF97, VK_UP},
    {0xFF98, VK_RIGHT},     {0xFF99, VK_DOWN},      {0xFF9A, VK_PRIOR},
    {0xFF9B, VK_NEXT},      {0xFF9C, VK_END},       {0xFF9D, VK_CLEAR},
    {0xFF9E, VK_INSERT},    {0xFF9F, VK_DELETE},    {0xFF80, VK_SPACE},
    {0xFFAA, VK_MULTIPLY},  {0xFFAB, VK_ADD},       {0xFFAC, VK_SEPARATOR},
    {0xFFAD, VK_SUBTRACT},  {0xFFAE, VK_DECIMAL},   {0xFFAF, VK_DIVIDE},
    // Modifiers: both sides as one.
    {0xFFE1, VK_SHIFT},     {0xFFE2, VK_SHIFT},     {0xFFE3, VK_CONTROL},
    {0xFFE4, VK_CONTROL},   {0xFFE5, VK_CAPITAL},   {0xFFE9, VK_MENU},
    {0xFFEA, VK_MENU},      {0xFFEB, VK_LWIN},      {0xFFEC, VK_RWIN},
    // Punctuation of a US keyboard, plain and shifted.
    {0x3B, VK_OEM_1},       {0x3A, VK_OEM_1},       {0x3D, VK_OEM_PLUS},
    {0x2B, VK_OEM_PLUS},    {0x2C, VK_OEM_COMMA},   {0x3C, VK_OEM_COMMA},
    {0x2D, VK_OEM_MINUS},   {0x5F, VK_OEM_MINUS},   {0x2E, VK_OEM_PERIOD},
    {0x3E, VK_OEM_PERIOD},  {0x2F, VK_OEM_2},       {0x3F, VK_OEM_2},
    {0x60, VK_OEM_3},       {0x7E, VK_OEM_3},       {0x5B, VK_OEM_4},
    {0x7B, VK_OEM_4},       {0x5C, VK_OEM_5},       {0x7C, VK_OEM_5},
    {0x5D, VK_OEM_6},       {0x7D, VK_OEM_6},       {0x27, VK_OEM_7},
    {0x22, VK_OEM_7},       {0x20, VK_SPACE},       {0xFE03, VK_MENU},  // AltGr
};

// The digits' shifted symbols on a US keyboard, for displays that report
// the symbol typed rather than the key's first one.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

UINT VirtualKeyOfKeySym(std::uint32_t sym) {
  if (sym >= 'a' && sym <= 'z') return UINT('A' + (sym - 'a'));
  if ((sym >= 'A' && sym <= 'Z') || (sym >= '0' && sym <= '9')) return UINT(sym);
  if (sym >= kF1 && sym <= kF24) return UINT(VK_F1 + (sym - kF1));
  if (sym >= kKeypad0 && sym <= kKeypad9) return UINT(VK_NUMPAD0 + (sym - kKeypad0));
  for (int digit = 0; digit < 10; ++digit)
    if (sym == std::uint32_t(kShiftedDigits[digit])) return UINT('0' + digit);
  for (const auto& [symbol, vk] : kTable)
    if (symbol == sym) return vk;
  return 0;
}

}  // namespace win
