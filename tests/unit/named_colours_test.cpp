// Invariants of the named colour table: count, format, order, names, values.
#include "catalogue/named_colours.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "core/colour_codes.h"

namespace kolorvik {
namespace {

// Cuts before " = RGB(", so "Zomp = RGB(57, 167, 142)" gives "Zomp". An entry without that
// separator comes back whole, and then fails the character check in the format test.
std::string NameOf(std::string_view entry) { return std::string(entry.substr(0, entry.find(" = RGB("))); }

// Folds ASCII letters only. Folding down rather than up matters to the order test: '_' sorts
// before 'a' but after 'Z', so upper case would change where names with underscores belong.
std::string Folded(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

TEST(NamedColourTable, HoldsTheEntriesInTheirFixedPlaces) {
  ASSERT_EQ(NamedColourTable.size(), 1181u);
  EXPECT_EQ(NamedColourTable.front(), "AcidGreen = RGB(176, 191, 26)");
  EXPECT_EQ(NamedColourTable.back(), "Zomp = RGB(57, 167, 142)");
}

TEST(NamedColourTable, EveryEntryHasTheOneFormat) {
  for (const std::string_view e : NamedColourTable) {
    const std::string name = NameOf(e);
    ASSERT_GE(name.size(), 3u) << e;
    ASSERT_LE(name.size(), 36u) << e;
    ASSERT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << e;
    for (char c : name) {
      ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
          << e;
    }
    // Takes the part after the "=" and reads it with the program's own parser, so the entries are
    // checked as the program's parsing code sees them.
    const ColourState v = ParseRgbText(FieldAt(e, 2, '='));
    for (int32_t ch : {v.red, v.green, v.blue}) {
      ASSERT_GE(ch, 0) << e;
      ASSERT_LE(ch, 255) << e;
    }
    // Rebuilding the text from its parts gives it back exactly: no leading
    // zeros, one "=", no space after "(".
    const std::string rebuilt = name + " = RGB(" + DecimalText(v.red) + ", " + DecimalText(v.green) + ", " +
                                DecimalText(v.blue) + ")";
    ASSERT_EQ(rebuilt, e);
    // Tighter than the parts alone imply: names of 3 to 36 characters with the 15 to 21 that
    // follow would allow 18 to 57.
    ASSERT_GE(e.size(), 20u);
    ASSERT_LE(e.size(), 55u);
  }
}

TEST(NamedColourTable, IsOrderedByFoldedNameWithOneEntryAmongTheJs) {
  const std::string outsider = "Quorl_ChickenColor_HTML_CSS_Khaki";
  // Starts empty, which sorts before every name, so the first entry passes.
  std::string previous;
  size_t outsiderAt = 0;
  for (size_t i = 0; i < NamedColourTable.size(); ++i) {
    const std::string name = NameOf(NamedColourTable[i]);
    // The outsider is skipped without touching previous, so its neighbours are compared with each
    // other: Jasper must still sort before JazzberryJam.
    if (name == outsider) {
      outsiderAt = i;
      continue;
    }
    const std::string folded = Folded(name);
    ASSERT_LT(previous, folded) << "at " << name;  // strictly: also no case-free duplicates
    previous = folded;
  }
  // Zero would mean the outsider was not found or stands first; either way the index minus one
  // below would wrap round.
  ASSERT_GT(outsiderAt, 0u);
  EXPECT_EQ(NameOf(NamedColourTable[outsiderAt - 1]), "Jasper");
  EXPECT_EQ(NameOf(NamedColourTable[outsiderAt + 1]), "JazzberryJam");
}

TEST(NamedColourTable, CountsByInitialLetter) {
  // The counts add up to the table's 1181 entries, so adding or removing an entry means changing
  // both. The outsider is among the 14 under J, not the 4 under Q.
  const std::map<char, int> expected = {
      {'A', 49}, {'B', 94}, {'C', 107}, {'D', 125}, {'E', 26}, {'F', 49}, {'G', 38},  {'H', 19}, {'I', 25},
      {'J', 14}, {'K', 8},  {'L', 79},  {'M', 76},  {'N', 14}, {'O', 33}, {'P', 109}, {'Q', 4},  {'R', 75},
      {'S', 91}, {'T', 45}, {'U', 24},  {'V', 45},  {'W', 16}, {'X', 1},  {'Y', 12},  {'Z', 3}};
  std::map<char, int> counted;
  for (size_t i = 0; i < NamedColourTable.size(); ++i) {
    const std::string name = NameOf(NamedColourTable[i]);
    // The outsider counts with the names around it.
    const bool outsider = name == "Quorl_ChickenColor_HTML_CSS_Khaki";
    ++counted[outsider ? 'J' : name[0]];
  }
  EXPECT_EQ(counted, expected);
}

TEST(NamedColourTable, NamesEndingInUnderscoreFollowTheirTwinWithAnotherValue) {
  const std::set<std::string> expected = {"DarkImperialBlue_", "Peach_",   "RoyalBlue_",
                                          "Scarlet_",          "TeaRose_", "Vermilion_"};
  std::set<std::string> found;
  int withUnderscore = 0, withDigits = 0;
  for (size_t i = 0; i < NamedColourTable.size(); ++i) {
    const std::string name = NameOf(NamedColourTable[i]);
    // Both counts come before the skip below, so they cover underscores and digits anywhere in a
    // name, the outsider's included.
    if (name.find('_') != std::string::npos) ++withUnderscore;
    if (name.find_first_of("0123456789") != std::string::npos) ++withDigits;
    if (name.back() != '_') continue;
    found.insert(name);
    ASSERT_GT(i, 0u);
    const std::string_view twin = NamedColourTable[i - 1];
    EXPECT_EQ(NameOf(twin) + "_", name);
    // Comparing the texts is enough: the format test allows each value just one spelling, so
    // different texts mean different colours.
    EXPECT_NE(FieldAt(twin, 2, '='), FieldAt(NamedColourTable[i], 2, '='));
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(withUnderscore, 114);
  EXPECT_EQ(withDigits, 13);
}

TEST(NamedColourTable, SharesValuesInTheKnownGroups) {
  std::map<std::tuple<int32_t, int32_t, int32_t>, std::set<std::string>> byValue;
  for (const std::string_view e : NamedColourTable) {
    const ColourState v = ParseRgbText(FieldAt(e, 2, '='));
    byValue[{v.red, v.green, v.blue}].insert(NameOf(e));
  }
  // The figures here hang together: 1181 entries less 1027 distinct values leaves 154 repeats, and
  // the groups below give 99 * 1 + 13 * 2 + 4 * 3 + 3 * 4 + 1 * 5 = 154. A changed colour value
  // can therefore upset several of them at once.
  EXPECT_EQ(byValue.size(), 1027u);
  std::map<size_t, int> groupsBySize;
  for (const auto& [value, names] : byValue) {
    if (names.size() > 1) ++groupsBySize[names.size()];
  }
  const std::map<size_t, int> expectedGroups = {{2, 99}, {3, 13}, {4, 4}, {5, 3}, {6, 1}};
  EXPECT_EQ(groupsBySize, expectedGroups);
  const std::set<std::string> blacks = {
      "Black", "CoolBlack", "DOS_Black", "RegistrationBlack", "RichBlack_Typical", "WarmBlack"};
  // This is the single group of six counted above. Indexing the map would add an empty set for a
  // missing key, so it comes after the size check; the last line uses count, which adds nothing.
  EXPECT_EQ(byValue[std::make_tuple(0, 0, 0)], blacks);
  EXPECT_EQ(byValue.count(std::make_tuple(127, 127, 127)), 0u);  // the start colour is no entry's
}

}  // namespace
}  // namespace kolorvik
