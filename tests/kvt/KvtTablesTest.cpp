/*
 * Checks the static KVT code tables and the Ycc functions that read them against values written
 * out here. Two compact strings list runs of KVT codes with their EPSG codes; Expand turns each
 * into one pair per code, and the first two tests compare these pairs with the library's rows by
 * position. The remaining tests call the projection and datum look-ups, including codes outside
 * the tables, and pin the records of the method and angular unit tables. Row order is part of what
 * is tested, so inserting or moving a row breaks these tests even if its contents are right.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "driver/Ycc.h"
#include "driver/tables/KVTTables.h"

using CCPlugIns::Ycc;
namespace kvt = CCPlugIns::kvt;

namespace {

// The published run notation of the two KVT tables ("a–b → c–d" written here as "a-b>c-d").
// The tests expand it independently of the library's own run list.
const char* const kProjectionNotation =
    "0>4326; 2-8>22191-22197; 9-15>22181-22187; 16-18>40017-40019; 19>29178; 20>40006; "
    "21>29179; 22>40007; 23>29180; 24>40008; 25>29181; 26>40009; 27>29182; 28>40010; "
    "29>29183; 30>40011; 31>29184; 32>40012; 33>29185; 34>40013; 35-36>3064-3065; "
    "37-40>40020-40023; 41-44>31466-31469; 45>40024; 46-74>28402-28430; 75-76>40025-40026; "
    "77>40002; 78>40005; 79>40001; 80>40004; 81>40000; 82-90>40003-40011; 91>27700; 92>0; "
    "93-94>26729-26730; 95-99>26748-26752; 100-106>26741-26747; 107-114>26753-26760; "
    "115-132>26766-26783; 133-137>26783-26787; 138-140>26801-26803; 141-143>26811-26813; "
    "144-151>26791-26798; 152-154>32001-32003; 155-181>32005-32031; 182-207>32033-32058; "
    "208-217>26731-26740; 218-222>40038-40042; 223-224>40036-40037; 225-226>26929-26930; "
    "227-231>26948-26952; 232-237>26941-26946; 238-245>26953-26960; 246-262>26966-26982; "
    "263>40043; 264-279>26983-26998; 280>32100; 281>32104; 282-305>32107-32130; "
    "306-331>32133-32158; 332-341>26931-26940; 342-346>26961-26965; 347>32161; "
    "348-352>40044-40048; 353>40016; 354-355>40049-40050; 356-375>0; 376-394>30161-30179; "
    "395-413>2443-2461; 414-415>40014-40015";

// Codes must run from 0 to 126 without a gap and in ascending order, because the datum test takes
// the position of a row as its code.
const char* const kDatumNotation =
    "0>4201; 1>4205; 2-3>4204-4205; 4>5149; 5>5122; 6-7>4209-4210; 8>4712; 9>5100; "
    "10-11>5098-5099; 12>5101; 13-14>4202-4203; 15>5011; 16>4714; 17>4216; 18>5123; 19>4219; "
    "20>4715; 21>4221; 22>5013; 23>5021; 24>5104; 25>4222; 26>4717; 27>5025; 28>4223; "
    "29>5150; 30>4672; 31-32>4224-4225; 33>5124; 34>5022; 35>5107; 36>4813; 37>5151; "
    "38>4719; 39>4229; 40>5117; 41>4230; 42>4668; 43>5125; 44>4233; 45>5152; 46>5126; "
    "47>5024; 48>4675; 49>4820; 50-51>5127-5128; 52>4255; 53>4658; 54>4738; 55>4236; "
    "56>5129; 57>5111; 58-59>5130-5131; 60>4725; 61>4244; 62>4698; 63>4245; 64>5002; "
    "65>4626; 66>4251; 67>4253; 68>4256; 69>5132; 70>5063; 71>4262; 72>4261; 73>5026; "
    "74>4727; 75>5004; 76>5061; 77-79>5133-5135; 80>4269; 81>4267; 82-83>5136-5137; "
    "84-87>5027-5030; 88>5069; 89>4277; 90-91>4728-4729; 92>4248; 93>5138; 94>4139; "
    "95>4284; 96>4287; 97>4285; 98>4806; 99-100>5139-5140; 101>4730; 102>4292; 103>5116; "
    "104>5141; 105>4618; 106>0; 107-108>5142-5143; 109>4297; 110>5144; 111>4298; 112>5000; "
    "113>4734; 114>5065; 115>4731; 116>5145; 117>4322; 118>4326; 119>4309; 120>4311; 121>0; "
    "122>4301; 123>5078; 124-126>5146-5148";

// Reads "2-8" as 2 and 8, and a single number such as "19" as both ends of a run of one. The first
// dash is the separator, so negative codes cannot be written. std::stoi skips the space left after
// each semicolon and throws on text that holds no number.
void ParseRange(const std::string& text, int& first, int& last) {
    const auto dash = text.find('-');
    first = std::stoi(text.substr(0, dash));
    last = dash == std::string::npos ? first : std::stoi(text.substr(dash + 1));
}

// Gives one pair per KVT code, in the order of the notation, so the result can be compared with a
// table by index.
std::vector<CCPlugIns::KVTCodePair> Expand(const char* notation) {
    std::vector<CCPlugIns::KVTCodePair> rows;
    std::stringstream in(notation);
    std::string item;
    while (std::getline(in, item, ';')) {
        const auto arrow = item.find('>');
        int kvtFirst, kvtLast, epsgFirst, epsgLast;
        ParseRange(item.substr(0, arrow), kvtFirst, kvtLast);
        ParseRange(item.substr(arrow + 1), epsgFirst, epsgLast);
        for (int code = kvtFirst; code <= kvtLast; ++code) {
            // A right-hand 0 means no EPSG code for the whole run and is not counted up: 356-375>0
            // gives twenty rows of 0, whereas 2-8>22191-22197 gives code 4 the value 22193.
            const int epsg = epsgFirst == 0 ? 0 : epsgFirst + (code - kvtFirst);
            rows.push_back({code, epsg});
        }
        // The rows are built from epsgFirst alone, so a mistyped end would go unnoticed without
        // this check. In 115-132>26766-26783 both sides span 17. EXPECT is used because a fatal
        // ASSERT cannot be used in a function that returns a value.
        if (epsgFirst != 0) {
            EXPECT_EQ(epsgLast - epsgFirst, kvtLast - kvtFirst) << item;
        }
    }
    return rows;
}

}  // namespace

TEST(KVTTables, ProjectionTableMatchesTheRunNotationRowByRow) {
    auto expected = Expand(kProjectionNotation);
    expected.push_back({0, 0});  // the final row
    // KVT code 1 has no row, so 0 and 2 to 415 make 415 rows, plus the final one. From code 2 on,
    // a row's index is therefore one less than its code. The assertion comes first because the
    // loop indexes the library table by this size.
    ASSERT_EQ(expected.size(), 416u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kvt::kProjectionTable[i].nKVTCode, expected[i].nKVTCode) << "row " << i;
        EXPECT_EQ(kvt::kProjectionTable[i].nEPSGCode, expected[i].nEPSGCode) << "row " << i;
    }
}

TEST(KVTTables, DatumTableMatchesTheRunNotationRowByRow) {
    const auto expected = Expand(kDatumNotation);
    ASSERT_EQ(expected.size(), 127u);
    for (size_t i = 0; i < expected.size(); ++i) {
        // The code is compared with the index itself: unlike the projection table, this one has no
        // gap.
        EXPECT_EQ(kvt::kDatumTable[i].nKVTCode, static_cast<int>(i));
        EXPECT_EQ(kvt::kDatumTable[i].nEPSGCode, expected[i].nEPSGCode) << "row " << i;
    }
}

TEST(KVTTables, ProjectionLookUps) {
    struct Case {
        int projection, zone, hemisphere, epsg;
    };
    // Projection 1 takes its code from the zone: 33 gives 32633 for hemisphere 1, and 32733 for
    // both 0 and 2. Projections 0 and 91 ignore the zone. A result of 0 covers codes listed
    // without an EPSG code (92, 360) as well as codes outside the table (416, -1). Different codes
    // may share a result, as 132 and 133 do.
    const Case cases[] = {
        {0, 7, 0, 4326},   {1, 33, 1, 32633},  {1, 33, 0, 32733},  {1, 33, 2, 32733},
        {2, 0, 0, 22191},  {415, 0, 0, 40015}, {92, 0, 0, 0},      {360, 0, 0, 0},
        {416, 0, 0, 0},    {-1, 0, 0, 0},      {132, 0, 0, 26783}, {133, 0, 0, 26783},
        {85, 0, 0, 40006}, {20, 0, 0, 40006},  {91, 5, 1, 27700},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ycc::KVTProjToEpsg(c.projection, c.zone, c.hemisphere), c.epsg)
            << c.projection << "," << c.zone << "," << c.hemisphere;
    }
}

TEST(KVTTables, DatumLookUps) {
    // 106 and 121 have rows holding 0, while 127 and -1 have no row; the caller gets 0 either way.
    const std::pair<int, int> cases[] = {{0, 4201}, {1, 4205}, {3, 4205}, {118, 4326}, {126, 5148},
                                         {106, 0},  {121, 0},  {127, 0},  {-1, 0}};
    for (const auto& [datum, epsg] : cases)
        EXPECT_EQ(Ycc::KVTDatumToEpsg(datum), epsg) << datum;
}

TEST(KVTTables, ProjectionMethodRecords) {
    const CCPlugIns::tabProjection* table = Ycc::GetProjectionTable();
    // Row 0 and row 18 in full; the method codes of every row.
    EXPECT_EQ(table[0].nMethodCode, 9801);
    EXPECT_STREQ(table[0].szName, "Lambert Conformal Conic 1SP");
    EXPECT_EQ(table[0].nParamCount, 5);
    // Codes, units and names are parallel arrays: slot 4 joins code 8807, unit 9001 and the name
    // "false northing". Slots from nParamCount on are zero.
    const int codes0[7] = {8801, 8802, 8805, 8806, 8807, 0, 0};
    const int units0[7] = {9110, 9110, 9201, 9001, 9001, 0, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(table[0].anParamCodes[i], codes0[i]);
        EXPECT_EQ(table[0].anUnitCodes[i], units0[i]);
    }
    EXPECT_STREQ(table[0].aszParamNames[4], "false northing");
    EXPECT_STREQ(table[0].aszParamNames[5], "");

    EXPECT_STREQ(table[18].szName, "Krovak Oblique Conic Conformal");
    EXPECT_EQ(table[18].anParamCodes[5], 8818);
    EXPECT_STREQ(table[18].aszParamNames[5], "pseudo standard parallel 1");
    // Row 15 is method 9816 and row 21 is 9822; their units differ from those row 0 has in the
    // same slots, 9110 and 9001.
    EXPECT_EQ(table[15].anUnitCodes[0], 9105);
    EXPECT_EQ(table[21].anUnitCodes[4], 9003);

    // The index is the row number, so a method added in the middle shifts all later rows,
    // including those addressed by number above.
    const int methods[25] = {9801, 9802, 9803, 9804, 9805, 9806, 9807, 9808, 9809,
                             9810, 9811, 9812, 9813, 9814, 9815, 9816, 9817, 9818,
                             9819, 9820, 9821, 9822, 9823, 9829, 0};
    const int counts[25] = {5, 6, 6, 5, 5, 4, 5, 5, 5, 5, 4, 7, 7,
                            4, 7, 4, 5, 4, 7, 4, 4, 6, 2, 4, 0};
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(table[row].nMethodCode, methods[row]) << row;
        EXPECT_EQ(table[row].nParamCount, counts[row]) << row;
        // Unused slots must hold code 0 and an empty name. Method 9823 has two parameters, so
        // slots 2 to 6 are checked; a row with seven has none left.
        for (int i = table[row].nParamCount; i < 7; ++i) {
            EXPECT_EQ(table[row].anParamCodes[i], 0) << row;
            EXPECT_EQ(table[row].aszParamNames[i][0], '\0') << row;
        }
    }
    // The geographic row: method 0, no parameters, zero-filled arrays.
    EXPECT_STREQ(table[24].szName, "Geographic(Long/Lat)");
    // The loop above does not look at unit codes, so the last row's are compared here with those
    // of a value-initialized record.
    const CCPlugIns::tabProjection zero{};
    EXPECT_EQ(std::memcmp(table[24].anUnitCodes, zero.anUnitCodes, sizeof zero.anUnitCodes), 0);
}

// Pins the order of the first four rows as well as their contents; nothing is checked beyond them.
TEST(KVTTables, AngularUnits) {
    const CCPlugIns::tabAngleUnits* units = Ycc::GetAngularTable();
    const std::pair<int, const char*> expected[4] = {
        {9122, "Degree"}, {9101, "Radian"}, {9105, "Grad"}, {9108, "Degree Minute Second"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(units[i].nCode, expected[i].first);
        EXPECT_STREQ(units[i].szName, expected[i].second);
    }
}
