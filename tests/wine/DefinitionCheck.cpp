// Reads the demo's stored window definition (resources/Unit1.dfm, named on
// the command line) token by token with the classes layer's lexer, and
// checks the tree it describes: the objects and their classes in order, the
// form's size and caption, every image's stored bytes, and that malformed
// text raises EReadError with its line. Prints what differs; exit status 0
// when all holds, 1 otherwise, 2 when the file cannot be read.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/classes/FormLexer.h>

namespace {

int gFailures = 0;

void Expect(bool Holds, const std::string& What) {
  if (!Holds) {
    ++gFailures;
    std::printf("FAIL: %s\n", What.c_str());
  }
}

struct TSummary {
  std::vector<std::string> Objects;  // "Name: Class", in order
  std::int64_t Width = 0, Height = 0;
  std::string Caption;
  std::vector<std::vector<std::uint8_t>> Blocks;
  int Depth = 0, MaxDepth = 0;  // of objects
};

// Walks the tokens: `object Name: Class` and a collection's `item` open a
// level, `end` closes one; the root's Width, Height and Caption and every
// binary block are kept.
TSummary Summarise(std::string_view Text) {
  TSummary s;
  TFormLexer lex(Text);
  std::string property;
  std::vector<bool> open;  // per level: whether it is an object
  for (; lex.Current().Kind != TTokenKind::EndOfText; lex.Next()) {
    const TToken& t = lex.Current();
    if (t.IsWord("object")) {
      lex.Next();
      std::string name = lex.Current().Text;
      lex.Next();
      if (!lex.Current().IsSymbol(':')) lex.Error("':' expected after the object's name");
      lex.Next();
      s.Objects.push_back(name + ": " + lex.Current().Text);
      open.push_back(true);
      s.MaxDepth = std::max(s.MaxDepth, ++s.Depth);
    } else if (t.IsWord("item")) {
      open.push_back(false);
    } else if (t.IsWord("end")) {
      if (open.empty()) lex.Error("'end' without an object");
      if (open.back()) --s.Depth;
      open.pop_back();
    } else if (t.Kind == TTokenKind::Identifier) {
      property = t.Text;
    } else if (t.Kind == TTokenKind::Integer && open.size() == 1) {
      if (property == "Width") s.Width = t.Int;
      if (property == "Height") s.Height = t.Int;
    } else if (t.Kind == TTokenKind::String && open.size() == 1 && property == "Caption") {
      s.Caption = t.Text;
    } else if (t.Kind == TTokenKind::Binary) {
      s.Blocks.push_back(t.Bytes);
    }
  }
  if (!open.empty()) lex.Error("the text ends inside an object");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: DefinitionCheck <Unit1.dfm>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  const std::string text{std::istreambuf_iterator<char>(in), {}};

  try {
    const TSummary s = Summarise(text);
    const std::vector<std::string> objects = {"Form1: TForm1", "BrixStatusBar1: TBrixStatusBar",
                                              "VProgressBar1: TVProgressBar", "Timer1: TTimer"};
    Expect(s.Objects == objects, "the objects are Form1, BrixStatusBar1, VProgressBar1, Timer1");
    Expect(s.Depth == 0 && s.MaxDepth == 2, "every object ends, two levels deep");
    Expect(s.Width == 440 && s.Height == 201, Format("the form is 440 x 201 (read %lld x %lld)",
                                                     (long long)s.Width, (long long)s.Height));
    Expect(s.Caption == "TBrixStatusBar Example", "the caption is 'TBrixStatusBar Example'");
    // Three bitmaps of the bar (a size, then a BMP file) and the panels'
    // pictures (a class name, then the image).
    Expect(s.Blocks.size() >= 4, Format("at least four images (read %zu)", s.Blocks.size()));
    if (!s.Blocks.empty()) {
      const auto& b = s.Blocks.front();
      Expect(b.size() > 6 && b[4] == 'B' && b[5] == 'M' &&
                 b.size() == std::size_t(b[0] | b[1] << 8 | b[2] << 16) + 4,
             "the first image is a BMP file after its size");
    }
    std::printf("%zu objects, %zu images, form %lld x %lld\n", s.Objects.size(), s.Blocks.size(),
                (long long)s.Width, (long long)s.Height);
  } catch (const Exception& e) {
    Expect(false, std::string("reading the definition raised: ") + e.Message());
  }

  // Exceptions cross the runtime as on Linux: a bad token raises EReadError
  // naming its line.
  const struct {
    const char* Text;
    const char* Line;
  } bad[] = {{"object A: TA\n  X = 'open\nend", "line 2"},
             {"object A: TA\n\n  Y = {0G}\nend", "line 3"}};
  for (const auto& c : bad) {
    std::string message;
    try {
      Summarise(c.Text);
    } catch (const EReadError& e) {
      message = e.Message();
    }
    Expect(message.rfind(c.Line, 0) == 0,
           Format("'%s' raises EReadError at %s (got '%s')", c.Text, c.Line, message.c_str()));
  }

  if (gFailures == 0)
    std::printf("all checks passed\n");
  else
    std::printf("%d checks failed\n", gFailures);
  return gFailures == 0 ? 0 : 1;
}
