// EPSG definitions from the CSV tables: units, angles, prime meridians, geographic systems,
// ellipsoids, datum shifts and projection parameters.

#include <cmath>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gtest/gtest.h>

#include "EpsgTestSupport.h"
#include "driver/Ycc.h"
#include "driver/epsg/Yogr_fromepsg.h"
#include "abi/YRDccEntryPoints.h"

// Checks the look-ups that turn EPSG codes into units, meridians, datum shifts, ellipsoids and
// projection parameters against small hand-made tables, and also the angle and datum-name
// conversions, which run without those tables. A look-up answers 1 or 0 and writes its results
// through pointers, where null stands for a value the caller does not want. Texts come back as
// heap strings that the caller must free. Output variables mostly start at values the expected
// result differs from, so an assertion also shows whether the look-up wrote to them.
YRD_CC_DECLARE_ENTRY_POINTS()

using namespace CCPlugIns;

namespace {

// A CPLStrdup string handed out by a look-up, freed at the end.
struct OwnedText {
    char* text = nullptr;
    // CPLFree accepts null, so an object whose look-up handed out nothing needs no special case.
    ~OwnedText() { CPLFree(text); }
    // The placeholder keeps a missing text apart from an empty one, and avoids building a
    // std::string from null, which is undefined.
    std::string str() const { return text ? text : "<null>"; }
};

// Collects the CPLDebug messages of the OGR category while it lives.
class DebugMessages {
public:
    // The handler is static, so the object's address travels with it as user data. The object must
    // therefore stay where it is until the destructor has popped the handler.
    DebugMessages() {
        CPLSetConfigOption("CPL_DEBUG", "ON");
        CPLPushErrorHandlerEx(&DebugMessages::Collect, this);
    }
    // Popping removes whichever handler is on top of the thread's stack, so objects of this class
    // must end in the reverse order of their creation; block scopes see to that.
    ~DebugMessages() {
        CPLPopErrorHandler();
        CPLSetConfigOption("CPL_DEBUG", nullptr);
    }
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    static void CPL_STDCALL Collect(CPLErr level, CPLErrorNum, const char* message) {
        auto* self = static_cast<DebugMessages*>(CPLGetErrorHandlerUserData());
        // The filter goes by text, not by category, so unrelated debug output cannot upset the
        // message counts. It searches for a part of the message because CPLDebug puts the category
        // in front.
        if (level == CE_Debug && std::string(message).find("Non-unity") != std::string::npos)
            self->m_messages.push_back(message);
    }
    std::vector<std::string> m_messages;
};

class EpsgDefinitions : public ::testing::Test {
protected:
    // gtest constructs the fixture anew for each test, so every test starts with its own folder of
    // tables.
    epsgtest::FixtureTables m_folder;
};

TEST(EpsgAngles, TextInUnitToDegrees) {
    struct Case {
        const char* text;
        int unit;
        double degrees;
    };
    // In unit 9110 the digits after the point are positions: two for minutes, two for seconds,
    // then decimals of a second. So "10.3" is 10 degrees 30 minutes, or 10.5, and "10.301" has 10
    // seconds, not 1. The minus sign covers the whole angle, also in "-0.3", which is -0.5. The
    // other units scale the number, as 100 grads times 0.9 give 90.
    const Case cases[] = {
        {"-10.3015", 9110, -(10 + 30 / 60.0 + 15 / 3600.0)},
        {"10.3", 9110, 10.5},
        {"10", 9110, 10.0},
        {"10.", 9110, 10.0},
        {"10.301", 9110, 10 + 30 / 60.0 + 10 / 3600.0},
        {"50.4752134", 9110, 50 + 47 / 60.0 + 52.134 / 3600.0},
        {"-0.3", 9110, -0.5},
        {"100", 9105, 90.0},
        {"50", 9106, 45.0},
        {"3.14159265358979323846", 9101, 180.0},
        {"30", 9103, 0.5},
        {"36", 9104, 0.01},
        {"12.25", 9122, 12.25},
        {"", 9102, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EPSGAngleToDegrees(c.text, c.unit), c.degrees, 1e-12)
            << c.text << " in " << c.unit;
}

TEST(EpsgDatumNames, NormalisedAndMappedToGdalNames) {
    // A run of characters other than ASCII letters and digits becomes one underscore, and a
    // trailing one is dropped while a leading one stays: "__x__" gives "_x". The bytes of an
    // accented letter count as such characters, so they join the space before them in "Datum_t".
    // Known names are then replaced as a whole, whatever their case.
    const std::pair<const char*, const char*> cases[] = {
        {"World Geodetic System 1984", "WGS_1984"},
        {"world geodetic system 1984", "WGS_1984"},
        {"European Terrestrial Reference System 89", "European_Reference_System_1989"},
        {"WGS 72 Transit Broadcast Ephemeris", "WGS_1972_Transit_Broadcast_Ephemeris"},
        {"Nouvelle Triangulation Francaise (Paris)", "Nouvelle_Triangulation_Francaise_Paris"},
        {"a--b  c.", "a_b_c"},
        {"__x__", "_x"},
        {"Datum \xC3\xA9t\xC3\xA9", "Datum_t"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The name must be a heap string passed by address, since its replacement can be longer:
        // the WGS 72 name grows from 34 to 36 characters. The pointer to free is the one held
        // after the call.
        char* name = CPLStrdup(c.first);
        NormalizeEPSGDatumName(&name);
        EXPECT_STREQ(name, c.second) << c.first;
        CPLFree(name);
    }
}

TEST_F(EpsgDefinitions, AngleAndLengthUnits) {
    struct Case {
        int code;
        int result;
        const char* name;
        double size;
    };
    // Sizes are degrees per unit: a grad is 0.9, and a microradian is 180 / pi / 1000000.
    const Case angles[] = {
        {9102, 1, "degree", 1.0},  // from the table, renamed
        {9122, 1, "degree", 1.0},
        {9104, 1, "arc-second", 1 / 3600.0},
        {9105, 1, "grad", 0.9},
        {9110, 1, "degree", 1.0},  // no factor in the table
        {9107, 1, "degree", 1.0},  // not in the table: well-known codes
        {9109, 1, "microradian", 0.00005729577951308238},
        {9150, 0, nullptr, 0.0},
    };
    for (const Case& c : angles) {
        OwnedText name;
        double size = 0;
        EXPECT_EQ(EPSGGetAngleUnit(c.code, &name.text, &size), c.result) << c.code;
        // Rows that expect failure have a null name, and comparing a std::string with a null
        // pointer is undefined.
        if (c.result) {
            EXPECT_EQ(name.str(), c.name) << c.code;
            EXPECT_NEAR(size, c.size, 1e-12) << c.code;
        }
    }
    const Case lengths[] = {
        {9001, 1, "metre", 1.0},
        {9002, 1, "foot", 0.3048},
        {9999, 1, "length without factor", 0.0},
        {9003, 0, nullptr, 0.0},
    };
    for (const Case& c : lengths) {
        OwnedText name;
        // Starting from -1 shows that the 0.0 of unit 9999 was written: a unit without a factor
        // counts as found, with size 0.
        double size = -1;
        EXPECT_EQ(EPSGGetLengthUnit(c.code, &name.text, &size), c.result) << c.code;
        if (c.result) {
            EXPECT_EQ(name.str(), c.name);
            EXPECT_DOUBLE_EQ(size, c.size);
        }
    }
}

TEST_F(EpsgDefinitions, MetreAndGreenwichNeedNoTable) {
    // This empty folder takes over from the fixture's for the rest of the test, so what is still
    // found here cannot come from a table.
    const testsupport::ResourceFolder empty("yrd-epsg");
    OwnedText metre, greenwich;
    double size = 0, longitude = 1;
    EXPECT_EQ(EPSGGetLengthUnit(9001, &metre.text, &size), 1);
    EXPECT_EQ(metre.str(), "metre");
    EXPECT_EQ(EPSGGetPrimeMeridian(7022, &greenwich.text, &longitude), 1);
    EXPECT_EQ(greenwich.str(), "Greenwich");
    EXPECT_EQ(longitude, 0.0);
    // The foot is in the fixture's table, yet fails here. Meridian 8901 fails too: the answer that
    // needs no table belongs to code 7022.
    EXPECT_EQ(EPSGGetLengthUnit(9002, nullptr, &size), 0);
    EXPECT_EQ(EPSGGetPrimeMeridian(8901, nullptr, &longitude), 0);
}

TEST_F(EpsgDefinitions, PrimeMeridiansInTheirUnits) {
    OwnedText paris;
    double longitude = 0;
    ASSERT_EQ(EPSGGetPrimeMeridian(8903, &paris.text, &longitude), 1);
    EXPECT_EQ(paris.str(), "Paris");
    // Paris is held in grads: 2.5969213 times 0.9 is about 2.33723 degrees.
    EXPECT_NEAR(longitude, 2.5969213 * 0.9, 1e-12);
    ASSERT_EQ(EPSGGetPrimeMeridian(8904, nullptr, &longitude), 1);
    EXPECT_NEAR(longitude, -(74 + 4 / 60.0 + 51.3 / 3600.0), 1e-12);
    EXPECT_EQ(EPSGGetPrimeMeridian(8999, nullptr, &longitude), 0);  // no unit
    EXPECT_EQ(EPSGGetPrimeMeridian(1, nullptr, nullptr), 0);
}

TEST_F(EpsgDefinitions, DatumShiftsToWgs84) {
    struct Case {
        int code;
        int result;
        std::vector<double> values;
    };
    const Case cases[] = {
        {4230, 1, {-87, -98, -121, 0, 0, 0, 0}},
        {4326, 1, {1, 2, 3, 4, 5, 6, 7}},           // the override's record
        {4900, 1, {1, 2, 3, -0.1, -0.2, -0.3, 4}},  // coordinate frame: rotations negated
        {4807, 0, {}},                              // no method
        {4901, 0, {}},                              // row without the fields
        {1234, 0, {}},
    };
    for (const Case& c : cases) {
        // The 99s show two things: a failed look-up leaves the array untouched, and a shift of
        // three values, as for 4230, has its other four set to zero.
        std::vector<double> values(7, 99.0);
        EXPECT_EQ(EPSGGetTOWGS84(c.code, values.data()), c.result) << c.code;
        EXPECT_EQ(values, c.result ? c.values : std::vector<double>(7, 99.0)) << c.code;
    }
}

TEST_F(EpsgDefinitions, GeographicSystemInfo) {
    OwnedText name, datumName;
    int datum = 0, meridian = 0, ellipsoid = 0, unit = 0, cs = -1;
    ASSERT_EQ(EPSGGetGeogCSInfo(4807, &name.text, &datum, &datumName.text, &meridian, &ellipsoid,
                                &unit, &cs),
              1);
    EXPECT_EQ(name.str(), "NTF (Paris)");
    EXPECT_EQ(datumName.str(), "Nouvelle Triangulation Francaise (Paris)");
    EXPECT_EQ(std::vector<int>({datum, meridian, ellipsoid, unit, cs}),
              std::vector<int>({6807, 8903, 7011, 9105, 6403}));

    // Only in the override, which has no coordinate-system column.
    OwnedText user;
    // The variable still holds 6403 from the call before, so the 0 checked below was written by
    // this one.
    ASSERT_EQ(EPSGGetGeogCSInfo(4999, &user.text, &datum, nullptr, nullptr, nullptr, nullptr, &cs),
              1);
    EXPECT_EQ(user.str(), "User GCS");
    EXPECT_EQ(datum, 6230);
    EXPECT_EQ(cs, 0);

    // A missing ellipsoid fails after the datum and meridian were handed out.
    datum = meridian = ellipsoid = 0;
    EXPECT_EQ(
        EPSGGetGeogCSInfo(4905, nullptr, &datum, nullptr, &meridian, &ellipsoid, nullptr, nullptr),
        0);
    EXPECT_EQ(datum, 6326);
    EXPECT_EQ(meridian, 8901);
    EXPECT_EQ(ellipsoid, 0);
    // The row of 4901 ends after its datum code, and a row without the further fields fails even
    // when the caller asks for no values.
    EXPECT_EQ(
        EPSGGetGeogCSInfo(4901, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(
        EPSGGetGeogCSInfo(1234, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(EpsgDefinitions, EllipsoidsInMetresWithDerivedFlattening) {
    struct Case {
        int code;
        int result;
        const char* name;
        double semiMajor;
        double invFlattening;
    };
    // Where the table gives a semi-minor axis b, the inverse flattening is a / (a - b), about
    // 293.466 for 7011. A sphere has a equal to b and must give 0 instead of a division by zero.
    // For 7999 the axis becomes 6096000 metres, while 300 is a ratio and stays.
    const Case cases[] = {
        {7030, 1, "WGS 84", 6378137.0, 298.257223563},
        {7011, 1, "Clarke 1880 (IGN)", 6378249.2, -1.0 / (6356515.0 / 6378249.2 - 1.0)},
        {7048, 1, "GRS 1980 Authalic Sphere", 6371007.0, 0.0},
        {7999, 1, "Feet ellipsoid", 20000000 * 0.3048, 300.0},
        {7777, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        OwnedText name;
        double a = 0, rf = 0;
        EXPECT_EQ(EPSGGetEllipsoid(c.code, &name.text, &a, &rf), c.result) << c.code;
        if (c.result) {
            EXPECT_EQ(name.str(), c.name);
            EXPECT_DOUBLE_EQ(a, c.semiMajor);
            EXPECT_NEAR(rf, c.invFlattening, 1e-9);
        }
    }
}

TEST_F(EpsgDefinitions, ProjectionParametersInDegreesMetresAndPlainScale) {
    int codes[7] = {}, method = 0;
    double values[7] = {};
    ASSERT_EQ(EPSGGetProjParameters(32700, codes, &method, values), 1);
    EXPECT_EQ(method, 9801);
    EXPECT_EQ(std::vector<int>(codes, codes + 7),
              std::vector<int>({8801, 8802, 8805, 8806, 8807, 0, 0}));
    // Values stand in the same order as the codes, and unused slots hold 0 in both arrays. The
    // fourth, 304.8 metres, is what 1000 feet come to.
    const std::vector<double> expected = {
        -(10 + 30 / 60.0 + 15 / 3600.0), 10.5, 1.0, 304.8, 0.0, 0.0, 0.0};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-9) << i;

    // Present in both tables: the parameters come from the override.
    ASSERT_EQ(EPSGGetProjParameters(32633, codes, nullptr, values), 1);
    EXPECT_EQ(values[1], 21.0);
    // Unknown code: nothing written.
    values[0] = 99;
    EXPECT_EQ(EPSGGetProjParameters(1234, codes, &method, values), 0);
    EXPECT_EQ(values[0], 99);
}

TEST_F(EpsgDefinitions, ScaleFactorUnitsAndTheirDebugMessage) {
    int codes[7];
    double values[7];
    {
        // A scale factor stored with a length unit is a plain number, silently.
        DebugMessages debug;
        ASSERT_EQ(EPSGGetProjParameters(29900, codes, nullptr, values), 1);
        EXPECT_EQ(values[2], 1.5);
        EXPECT_TRUE(debug.Messages().empty());
    }
    {
        DebugMessages debug;
        ASSERT_EQ(EPSGGetProjParameters(32701, codes, nullptr, values), 1);
        // The scale factor is the first parameter of this system, hence index 0. It is already
        // multiplied by its unit's factor, which the message reports as other than one.
        EXPECT_EQ(values[0], 2.0);
        ASSERT_EQ(debug.Messages().size(), 1u);
        EXPECT_NE(debug.Messages()[0].find("Non-unity scale factor units!"), std::string::npos);
    }
}

TEST_F(EpsgDefinitions, ProjectedSystemInfoFromTheMainTableFirst) {
    OwnedText name;
    int unit = 0, angleUnit = -1, geog = 0, operation = 0, cs = 0;
    // For this code the parameters came from the override, but the system's description comes from
    // pcs.csv, so the name lacks the "(override)" mark. The angle unit goes from -1 to 0, so it is
    // written although there is none to report.
    ASSERT_EQ(EPSGGetProjCSInfo(32633, &name.text, &unit, &angleUnit, &geog, &operation, &cs), 1);
    EXPECT_EQ(name.str(), "WGS 84 / UTM zone 33N");
    EXPECT_EQ(std::vector<int>({unit, angleUnit, geog, operation, cs}),
              std::vector<int>({9001, 0, 4326, 16033, 4400}));

    OwnedText old;
    ASSERT_EQ(EPSGGetProjCSInfo(29900, &old.text, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(old.str(), "Old grid (deprecated)");
    EXPECT_EQ(EPSGGetProjCSInfo(1234, nullptr, &unit, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(EpsgDefinitions, ProjTRFInfoHandsOutTheValuesOnly) {
    double values[7] = {9, 9, 9, 9, 9, 9, 9};
    Ycc::GetProjTRFInfo(1234, values);
    EXPECT_EQ(values[0], 9);
    // A null array is accepted, here and by the entry point below, which still answers 1 for a
    // known code.
    Ycc::GetProjTRFInfo(32633, nullptr);
    Ycc::GetProjTRFInfo(27700, values);
    EXPECT_EQ(std::vector<double>(values, values + 7),
              std::vector<double>({49, -2, 0.9996012717, 400000, -100000, 0, 0}));

    // The entry point also tells whether the code was found.
    double fromEntryPoint[7] = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(eYRDccGetProjTRFInfo(1234, fromEntryPoint), 0);
    EXPECT_EQ(fromEntryPoint[0], 9);
    EXPECT_EQ(eYRDccGetProjTRFInfo(27700, nullptr), 1);
    EXPECT_EQ(eYRDccGetProjTRFInfo(27700, fromEntryPoint), 1);
    // Both routes must give the same seven values, the unused last two included, which turn from 9
    // to 0.
    EXPECT_EQ(std::vector<double>(fromEntryPoint, fromEntryPoint + 7),
              std::vector<double>(values, values + 7));
}

}  // namespace
