// Key symbols of the X protocol (and XKB) to virtual keys.
#include <gtest/gtest.h>

#include <brix/windows/KeySyms.h>
#include <brix/windows/WinUser.h>

namespace {

// The rows probe the ends of a range: F1 is 0xFFBE, so F24 is 0xFFBE + 23 = 0xFFD5, and 0xFFD6
// must already give 0.
TEST(KeySyms, EveryKeyOfAStandardKeyboardHasItsVirtualKey) {
  struct Case {
    // A Latin-1 symbol equals its character code, so those rows can use character literals.
    std::uint32_t sym;
    // Symbols may share a key: '!' expects '1', and 0xFF0D and 0xFF8D both expect VK_RETURN.
    UINT vk;
  } cases[] = {
      {'a', 'A'},          {'Z', 'Z'},          {'7', '7'},           {'!', '1'},  // shifted 1
      {'(', '9'},          {0xFFBE, VK_F1},     {0xFFBF, VK_F2},      {0xFFC7, VK_F10},
      {0xFFD5, VK_F24},    {0xFFD6, 0},         // F25 has no key
      {0xFF50, VK_HOME},   {0xFF57, VK_END},    {0xFF55, VK_PRIOR},   {0xFF56, VK_NEXT},
      {0xFF63, VK_INSERT}, {0xFFFF, VK_DELETE}, {0xFF1B, VK_ESCAPE},  {0xFF09, VK_TAB},
      {0xFE20, VK_TAB},    {0xFF08, VK_BACK},   {0xFF0D, VK_RETURN},  {0xFF8D, VK_RETURN},
      {0x20, VK_SPACE},    {0xFF51, VK_LEFT},   {0xFF54, VK_DOWN},    {0xFFE1, VK_SHIFT},
      {0xFFE4, VK_CONTROL}, {0xFFE9, VK_MENU},  {0xFF67, VK_APPS},    {0xFFB0, VK_NUMPAD0},
      {0xFFB9, VK_NUMPAD9}, {0xFF95, VK_HOME},  {0xFFAB, VK_ADD},     {';', VK_OEM_1},
      {'/', VK_OEM_2},     {'~', VK_OEM_3},     {0x00E9, 0},          // é: no key of its own
  };
  // EXPECT_EQ doesn't stop the loop, so one run reports every wrong row.
  for (const Case& c : cases)
    EXPECT_EQ(win::VirtualKeyOfKeySym(c.sym), c.vk) << std::hex << "keysym 0x" << c.sym;
}

}  // namespace
