/*
 * Feeds short texts to the form lexer and checks the kind, value and line of the tokens that come
 * back. The constructor already reads the first token, so Current() is valid at once and bad input
 * can throw before any call to Next().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <brix/classes/FormLexer.h>

namespace {

TEST(FormLexer, DecodesStringsNumbersAndBinary) {
  TFormLexer lex("A.B = -$1F 'x'#65#$42'y' #1055 {0a 0B\n ff} end>");
  EXPECT_TRUE(lex.Current().IsWord("a.b"));
  lex.Next();
  EXPECT_TRUE(lex.Current().IsSymbol('='));
  lex.Next();
  // The minus sign and the hexadecimal digits form one token: $1F is 31, so the value is -31.
  EXPECT_EQ(lex.Current().Int, -31);
  lex.Next();
  // Quoted pieces and character codes that touch are joined into one string: x, then 65 as A, $42
  // as B, then y. The space before #1055 ends it.
  EXPECT_EQ(lex.Current().Text, "xABy");
  lex.Next();
  EXPECT_EQ(lex.Current().Text, "\xD0\x9F") << "codes above 127 become UTF-8";
  lex.Next();
  EXPECT_EQ(lex.Current().Bytes, (std::vector<std::uint8_t>{0x0A, 0x0B, 0xFF}));
  EXPECT_EQ(lex.Current().Line, 1);
  lex.Next();
  EXPECT_TRUE(lex.Current().IsWord("end"));
  EXPECT_EQ(lex.Current().Line, 2);
  lex.Next();
  EXPECT_TRUE(lex.Current().IsSymbol('>'));
  lex.Next();
  EXPECT_EQ(lex.Current().Kind, TTokenKind::EndOfText);
}

TEST(FormLexer, NumbersAtTheLimits) {
  TFormLexer lex("-9223372036854775808 9223372036854775807");
  // The magnitude 9223372036854775808 fits only with the minus sign, so the sign must be taken
  // into account before the digits are judged too large.
  EXPECT_EQ(lex.Current().Int, INT64_MIN);
  lex.Next();
  EXPECT_EQ(lex.Current().Int, INT64_MAX);
  EXPECT_THROW(TFormLexer("9223372036854775808"), EReadError);
  EXPECT_THROW(TFormLexer("$"), EReadError);
  EXPECT_TRUE(TFormLexer("\xEF\xBB\xBFobject").Current().IsWord("object")) << "BOM skipped";
}

// The program's own window definition must at least tokenize cleanly.
TEST(FormLexer, TokenizesTheStoredWindowDefinition) {
  std::ifstream file(BRIX_SOURCE_DIR "/resources/Unit1.dfm", std::ios::binary);
  ASSERT_TRUE(file) << "no stored window definition";
  std::stringstream text;
  text << file.rdbuf();
  const std::string all = text.str();
  TFormLexer lex(all);
  int binaries = 0;
  for (; lex.Current().Kind != TTokenKind::EndOfText; lex.Next()) {
    // The comparison yields 0 or 1, so the sum counts the binary blocks.
    binaries += lex.Current().Kind == TTokenKind::Binary;
  }
  EXPECT_EQ(binaries, 6);
}

}  // namespace
