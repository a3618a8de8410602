// The page's fields are written into index.html with their ranges and initial
// values, so that the page shows them before the module has loaded (and without
// scripts at all); they must be those of the inputs' table.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "sim/inputs.h"

namespace {

std::string ReadPage() {
  std::ifstream in(FIZEAU_INDEX_HTML);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The attributes of the <input> element with the given id.
std::map<std::string, std::string> InputAttributes(const std::string& page, const std::string& id) {
  std::map<std::string, std::string> attributes;
  const std::regex element("<input\\s[^>]*\\bid=\"" + id + "\"[^>]*>");
  std::smatch found;
  if (!std::regex_search(page, found, element)) {
    return attributes;
  }
  const std::string text = found.str();
  const std::regex attribute("([a-z-]+)=\"([^\"]*)\"");
  for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it) {
    attributes[(*it)[1].str()] = (*it)[2].str();
  }
  return attributes;
}

TEST(PageMarkup, FieldsShowTheInputsTable) {
  const std::string page = ReadPage();
  ASSERT_FALSE(page.empty()) << FIZEAU_INDEX_HTML;
  const struct {
    const char* Id;
    TInputRange Input;
  } fields[] = {{"molecules", MoleculesInput}, {"frame-speed", FrameSpeedInput}, {"water-speed", WaterSpeedInput}};
  for (const auto& field : fields) {
    SCOPED_TRACE(field.Id);
    std::map<std::string, std::string> attributes = InputAttributes(page, field.Id);
    EXPECT_EQ(attributes["value"], std::to_string(field.Input.Default));
    EXPECT_EQ(attributes["aria-valuenow"], std::to_string(field.Input.Default));
    EXPECT_EQ(attributes["aria-valuemin"], std::to_string(field.Input.MinValue));
    EXPECT_EQ(attributes["aria-valuemax"], std::to_string(field.Input.MaxValue));
  }
}

TEST(PageMarkup, RefractiveIndexFieldShowsItsRangeInDecimals) {
  const std::string page = ReadPage();
  std::map<std::string, std::string> attributes = InputAttributes(page, RefractiveIndexInput.Name.data());
  EXPECT_EQ(attributes["inputmode"], "decimal");
  EXPECT_EQ(attributes["value"], ThousandthsText(RefractiveIndexInput.Default));
  EXPECT_EQ(attributes["aria-valuenow"], ThousandthsText(RefractiveIndexInput.Default));
  EXPECT_EQ(attributes["aria-valuemin"], ThousandthsText(RefractiveIndexInput.MinValue));
  EXPECT_EQ(attributes["aria-valuemax"], ThousandthsText(RefractiveIndexInput.MaxValue));
  // The kind of molecules is a box.
  EXPECT_EQ(InputAttributes(page, RelativisticInput.Name.data())["type"], "checkbox");
}

} // namespace
