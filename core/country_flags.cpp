/*
 * Turns a country code into a flag picture index by binary search in a constant table. The table
 * holds two- and three-letter codes side by side, so a country may take several rows with the same
 * index. Two checks at compile time guard it: one for the order the search depends on, one for the
 * row count published in the header. Nothing is built or changed at run time, so lookups need no
 * setup and may come in any order.
 */
#include "core/country_flags.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Sorted by code for the binary search below.
constexpr std::pair<std::string_view, int> kFlags[] = {
    {"ABW", 88},  {"AE", 87},   {"AG", 98},   {"AGO", 97},  {"AL", 95},   {"ALB", 95},
    {"AM", 89},   {"AO", 97},   {"AR", 90},   {"ARE", 87},  {"ARG", 90},  {"ARM", 89},
    {"AT", 108},  {"ATG", 98},  {"AU", 107},  {"AUS", 107}, {"AUT", 108}, {"AW", 88},
    {"AZ", 94},   {"AZE", 94},  {"BA", 60},   {"BD", 52},   {"BE", 57},   {"BEL", 57},
    {"BEN", 54},  {"BF", 63},   {"BFA", 63},  {"BG", 65},   {"BGD", 52},  {"BGR", 65},
    {"BH", 49},   {"BHR", 49},  {"BHS", 51},  {"BIH", 60},  {"BJ", 54},   {"BLR", 58},
    {"BLZ", 59},  {"BM", 53},   {"BMU", 53},  {"BO", 62},   {"BOL", 62},  {"BR", 66},
    {"BRA", 66},  {"BS", 51},   {"BW", 61},   {"BWA", 61},  {"BY", 58},   {"BZ", 59},
    {"CA", 138},  {"CAN", 138}, {"CD", 146},  {"CG", 145},  {"CH", 81},   {"CHE", 81},
    {"CHL", 132}, {"CHN", 126}, {"CI", 143},  {"CIV", 143}, {"CL", 132},  {"CM", 133},
    {"CMR", 133}, {"CN", 126},  {"CO", 144},  {"COD", 146}, {"COG", 145}, {"COL", 144},
    {"COM", 141}, {"CPV", 134}, {"CR", 142},  {"CRI", 142}, {"CU", 147},  {"CUB", 147},
    {"CUW", 149}, {"CV", 134},  {"CW", 149},  {"CY", 152},  {"CYM", 140}, {"CYP", 152},
    {"CZ", 131},  {"CZE", 131}, {"DE", 22},   {"DEU", 22},  {"DJ", 127},  {"DJI", 127},
    {"DK", 19},   {"DM", 20},   {"DMA", 20},  {"DNK", 19},  {"DO", 21},   {"DOM", 21},
    {"DZ", 96},   {"DZA", 96},  {"EC", 101},  {"ECU", 101}, {"EE", 100},  {"EG", 118},
    {"EGY", 118}, {"EL", 5},    {"ER", 99},   {"ERI", 99},  {"ES", 82},   {"ESP", 82},
    {"EST", 100}, {"FI", 172},  {"FIN", 172}, {"FJ", 171},  {"FJI", 171}, {"FM", 47},
    {"FR", 170},  {"FRA", 170}, {"FSM", 47},  {"GA", 1},    {"GB", 103},  {"GBR", 103},
    {"GE", 125},  {"GEO", 125}, {"GH", 0},    {"GI", 128},  {"GIB", 128}, {"GM", 2},
    {"GN", 6},    {"GR", 5},    {"GRD", 4},   {"GT", 3},    {"GW", 7},    {"HK", 175},
    {"HKG", 175}, {"HN", 109},  {"HND", 109}, {"HR", 150},  {"HRV", 150}, {"HT", 92},
    {"HTI", 92},  {"HU", 174},  {"HUN", 174}, {"ID", 121},  {"IDN", 121}, {"IE", 93},
    {"IL", 117},  {"IN", 120},  {"IND", 120}, {"IQ", 115},  {"IR", 116},  {"IRL", 93},
    {"IRN", 116}, {"IRQ", 115}, {"IS", 91},   {"ISL", 91},  {"ISR", 117}, {"IT", 119},
    {"ITA", 119}, {"JAM", 123}, {"JM", 123},  {"JO", 110},  {"JOR", 110}, {"JP", 122},
    {"JPN", 122}, {"KAZ", 135}, {"KE", 139},  {"KEN", 139}, {"KG", 151},  {"KGZ", 151},
    {"KH", 137},  {"KHM", 137}, {"KM", 141},  {"KN", 74},   {"KNA", 74},  {"KOR", 18},
    {"KR", 18},   {"KW", 148},  {"KWT", 148}, {"KY", 140},  {"KZ", 135},  {"LA", 23},
    {"LAO", 23},  {"LB", 27},   {"LBN", 27},  {"LBR", 24},  {"LBY", 31},  {"LC", 73},
    {"LCA", 73},  {"LI", 33},   {"LIE", 33},  {"LK", 79},   {"LKA", 79},  {"LR", 24},
    {"LT", 32},   {"LTU", 32},  {"LU", 29},   {"LUX", 29},  {"LV", 25},   {"LVA", 25},
    {"LY", 31},   {"MA", 39},   {"MAC", 34},  {"MAR", 39},  {"MC", 38},   {"MCO", 38},
    {"MD", 42},   {"MDA", 42},  {"MDV", 43},  {"MEX", 37},  {"MK", 64},   {"MKD", 64},
    {"ML", 36},   {"MLI", 36},  {"MLT", 44},  {"MM", 46},   {"MMR", 46},  {"MO", 34},
    {"MOZ", 41},  {"MU", 40},   {"MUS", 40},  {"MV", 43},   {"MX", 37},   {"MY", 35},
    {"MYS", 35},  {"MZ", 41},   {"NAM", 8},   {"NE", 15},   {"NER", 15},  {"NGA", 9},
    {"NI", 16},   {"NIC", 16},  {"NL", 11},   {"NLD", 11},  {"NO", 13},   {"NOR", 13},
    {"NP", 12},   {"NPL", 12},  {"NZ", 14},   {"NZL", 14},  {"OM", 106},  {"OMN", 106},
    {"PA", 163},  {"PAK", 165}, {"PAN", 163}, {"PE", 167},  {"PER", 167}, {"PG", 166},
    {"PH", 173},  {"PHL", 173}, {"PK", 165},  {"PL", 169},  {"PNG", 166}, {"POL", 169},
    {"PRT", 168}, {"PRY", 164}, {"PT", 168},  {"PY", 164},  {"QA", 136},  {"QAT", 136},
    {"RO", 28},   {"ROU", 28},  {"RS", 71},   {"RU", 26},   {"RUS", 26},  {"RW", 30},
    {"RWA", 30},  {"SA", 68},   {"SAU", 68},  {"SB", 76},   {"SC", 72},   {"SD", 77},
    {"SDN", 77},  {"SE", 80},   {"SEN", 70},  {"SG", 86},   {"SGP", 86},  {"SI", 84},
    {"SK", 83},   {"SL", 85},   {"SLB", 76},  {"SLE", 85},  {"SLV", 102}, {"SM", 69},
    {"SMR", 69},  {"SN", 70},   {"SO", 75},   {"SOM", 75},  {"SR", 78},   {"SRB", 71},
    {"SUR", 78},  {"SV", 102},  {"SVK", 83},  {"SVN", 84},  {"SWE", 80},  {"SYC", 72},
    {"TC", 156},  {"TCA", 156}, {"TCD", 130}, {"TD", 130},  {"TG", 158},  {"TGO", 158},
    {"TH", 155},  {"THA", 155}, {"TJ", 153},  {"TJK", 153}, {"TKM", 160}, {"TM", 160},
    {"TN", 161},  {"TO", 159},  {"TON", 159}, {"TR", 157},  {"TT", 162},  {"TTO", 162},
    {"TUN", 161}, {"TUR", 157}, {"TW", 17},   {"TWN", 17},  {"TZ", 154},  {"TZA", 154},
    {"UA", 114},  {"UG", 111},  {"UGA", 111}, {"UK", 103},  {"UKR", 114}, {"URY", 112},
    {"US", 45},   {"USA", 45},  {"UY", 112},  {"UZ", 113},  {"UZB", 113}, {"VA", 50},
    {"VAT", 50},  {"VE", 55},   {"VEN", 55},  {"VG", 104},  {"VGB", 104}, {"VN", 56},
    {"VNM", 56},  {"VU", 48},   {"VUT", 48},  {"WS", 67},   {"WSM", 67},  {"YE", 105},
    {"YEM", 105}, {"ZAF", 10},  {"ZM", 124},  {"ZMB", 124}, {"ZW", 129},  {"ZWE", 129},
};

// Compares each row with the one before it. The comparison is strict, so a code entered twice
// fails just like one out of place. Order is by character, not by length: "AG" comes before "AGO"
// because a prefix sorts first, and "AGO" comes before "AL" because G precedes L.
constexpr bool Sorted() {
  // Starts at 1 because row 0 has no predecessor.
  for (size_t i = 1; i < std::size(kFlags); ++i)
    if (!(kFlags[i - 1].first < kFlags[i].first)) return false;
  return true;
}
// A misplaced row would not crash the search but make it miss codes that are in the table, so the
// build stops here instead.
static_assert(Sorted(), "the flag table must stay sorted by code");
// Ties the table to the count in the header: adding or removing a row means changing kCodeCount as
// well, which also catches a row lost by accident while editing.
static_assert(std::size(kFlags) == country_flags::kCodeCount);

}  // namespace

namespace country_flags {

// Some countries have more than one two-letter code: "GB" and "UK" both give 103, "GR" and "EL"
// both give 5. Index 0 is a real flag ("GH"), so callers must compare with kNoFlag and not test
// for zero.
int FlagOfCountry(std::string_view code) {
  const auto* end = std::end(kFlags);
  // Finds the first row whose code is not less than the wanted one, in at most nine comparisons
  // for 342 rows. The lambda compares a row with a bare code, so no pair has to be built for the
  // search.
  const auto* it =
      std::lower_bound(std::begin(kFlags), end, code,
                       [](const auto& row, std::string_view c) { return row.first < c; });
  // The row found is only the place where the code would stand, so it must still be compared.
  // "AGX" lands on "AL" and gives kNoFlag; "ZZ" and lower-case "us" sort after the last row and
  // reach the end, which must be tested first because it cannot be read.
  return it != end && it->first == code ? it->second : kNoFlag;
}

}  // namespace country_flags
