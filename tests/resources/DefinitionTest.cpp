// The embedded window definition and manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include <brix/classes/FormBinary.h>
#include <brix/classes/Resources.h>

#include "StoredImage.h"

namespace {

// Binary mode keeps the newline bytes as they are, so callers compare exact contents. A file that
// cannot be opened gives an empty string, which then fails the comparison with the generated text.
std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(BRIX_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Names of the properties each panel item stores, in stored order.
std::vector<std::vector<std::string>> PanelProperties(const std::string& dfm) {
  // Reading starts at the first "Panels = <", which the text must contain: substr throws when find
  // returns npos. The opening line itself is then dropped.
  std::istringstream in(dfm.substr(dfm.find("Panels = <")));
  std::vector<std::vector<std::string>> items;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::string trimmed = line.substr(line.find_first_not_of(' '));
    // An "item" line opens a new list and later names go to the newest one. "Picture.Data = {"
    // yields Picture.Data, while the hex lines under it hold no " = " and are passed over.
    if (trimmed == "item")
      items.emplace_back();
    else if (auto eq = trimmed.find(" = "); eq != std::string::npos && !items.empty())
      items.back().push_back(trimmed.substr(0, eq));
    // The last item's end carries the collection's closing bracket, so stopping here keeps the
    // properties of later components out.
    if (trimmed.ends_with("end>")) break;
  }
  return items;
}

// The generated text, its committed copy, and the embedded resource: that
// text compiled.
TEST(WindowDefinition, CommittedCopyMatchesTheEmbeddedOne) {
  const std::string text = DefinitionText();
  ASSERT_FALSE(text.empty()) << "no generated " << BRIX_GENERATED_DFM;
  EXPECT_TRUE(text.starts_with("object Form1: TForm1\n"));
  EXPECT_EQ(ReadSourceFile("resources/Unit1.dfm"), text)
      << "resources/Unit1.dfm is stale: run resources/tools/regenerate.sh";
  auto embedded = FindResource(RT_RCDATA, "TFORM1");
  // Ends the test when the resource is absent, since the lines below dereference the optional.
  ASSERT_TRUE(embedded.has_value()) << "no RCDATA resource TFORM1";
  EXPECT_TRUE(IsBinaryDefinition(*embedded));
  const std::vector<std::uint8_t> compiled = CompileComponentDefinition(text);
  // The lengths are compared too, so a truncated resource fails.
  EXPECT_TRUE(std::ranges::equal(*embedded, compiled))
      << "the embedded definition is not the text compiled";
  // The images are stored raw: the compiled form is well under half the text.
  EXPECT_LT(compiled.size() * 2, text.size());
}

TEST(WindowDefinition, PanelsStoreOnlyValuesThatDifferFromTheDefaults) {
  // Equality covers the number of items and the order of the names, so one default value written
  // to a panel fails the test.
  const std::vector<std::vector<std::string>> want = {
      {"Picture.Data", "Text", "Width"},
      {"Picture.Data", "Width", "Alignment"},
      {"Width", "Alignment"},
      {"Picture.Data", "Alignment"},
  };
  EXPECT_EQ(PanelProperties(DefinitionText()), want);
}

TEST(WindowDefinition, HexBlocksAreUppercaseLinesOf32Bytes) {
  std::istringstream in(DefinitionText());
  std::string line;
  int hexLines = 0;
  while (std::getline(in, line)) {
    std::string t = line.substr(line.find_first_not_of(' '));
    // The closing brace follows the last digits on their line, so it comes off before the digit
    // check.
    if (t.ends_with("}")) t.pop_back();
    if (t.empty() || t.find_first_not_of("0123456789ABCDEF") != std::string::npos) continue;
    ++hexLines;
    // 32 bytes at two digits each make 64 characters; a block's last line may be shorter but still
    // holds whole bytes.
    EXPECT_LE(t.size(), 64u) << line;
    EXPECT_EQ(t.size() % 2, 0u) << line;
  }
  // Keeps the test from passing when the filter above recognises no lines.
  EXPECT_GT(hexLines, 50);
}

TEST(Manifest, SelectsCommonControls6AndNothingElse) {
  auto data = FindResource(RT_MANIFEST, "1");
  ASSERT_TRUE(data.has_value());
  std::string xml(data->begin(), data->end());
  EXPECT_TRUE(xml.starts_with(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
  for (const char* part :
       {R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)",
        "<description>Windows Forms Common Control manifest</description>", R"(type="win32")",
        R"(name="Microsoft.Windows.Common-Controls")", R"(version="6.0.0.0")",
        R"(processorArchitecture="X86")", R"(publicKeyToken="6595b64144ccf1df")", R"(language="*")",
        "</assembly>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  auto count = [&](const std::string& s) {
    std::size_t n = 0;
    for (auto at = xml.find(s); at != std::string::npos; at = xml.find(s, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<dependency>"), 1u);
  // The tag is searched without its closing bracket because attributes follow it.
  EXPECT_EQ(count("<assemblyIdentity"), 1u) << "the application declares no identity of its own";
  EXPECT_EQ(count("trustInfo"), 0u);
}

}  // namespace
