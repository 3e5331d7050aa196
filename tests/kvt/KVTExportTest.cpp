// KVT codes and EPSG codes read back from spatial references.

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <array>
#include <cstdio>
#include <string>

#include "driver/sref/YSpatialReference.h"
#include "tests/kvt/KvtTestSupport.h"

using CCPlugIns::YSpatialReference;
using kvttest::KvtResource;

namespace {

// The sentinel is none of the codes, old identifiers or results expected here, so finding it after
// a call proves that the export left that output alone. Zero could not serve, because an empty
// definition really does write 0 into its codes.
constexpr int kUntouched = -5;
// This tells a zeroed parameter block, which a geographic definition gives, from one that was not
// written at all, as with an empty definition. The value is exact in binary, so the tests may
// compare it with ==.
constexpr double kUntouchedParam = -5.0;

using Params = std::array<double, 7>;

// The projected code set as exportToPcsKVT writes it, from sentinel values.
struct PcsCodes {
    int result = kUntouched;
    int geog = kUntouched, ellipsoid = kUntouched, unit = kUntouched, method = kUntouched;
    // All seven values are written out because aggregate initialisation fills missing elements
    // with 0, which would look like a block the export had zeroed.
    Params params{kUntouchedParam, kUntouchedParam, kUntouchedParam, kUntouchedParam,
                  kUntouchedParam, kUntouchedParam, kUntouchedParam};
};

// Each call starts from fresh sentinels, so a test may export several definitions into the same
// variable without codes of the previous one showing through.
PcsCodes ExportPcs(YSpatialReference& srs) {
    PcsCodes codes;
    codes.result = srs.exportToPcsKVT(&codes.geog, &codes.ellipsoid, &codes.unit, &codes.method,
                                      codes.params.data());
    return codes;
}

// A definition built from WKT, with GDAL's own nodes then edited by `edit`.
template <typename Edit>
void FromWkt(YSpatialReference& srs, const std::string& wkt, Edit edit) {
    // The base reference selects GDAL's own importFromWkt on plain text, and hands `edit` GDAL's
    // node tree instead of the driver's interface.
    OGRSpatialReference& ogr = srs;
    // A fatal assertion returns from this helper only: after a failed import the edit is skipped,
    // so it cannot dereference nodes that do not exist, but the calling test carries on with what
    // is left.
    ASSERT_EQ(ogr.importFromWkt(wkt.c_str()), OGRERR_NONE) << wkt;
    // The edit runs after parsing, so GDAL's reader never sees the changed names or missing nodes
    // and cannot adjust them; the export meets them exactly as set.
    edit(ogr);
}
// For definitions that need no editing, this passes an edit that does nothing, so both forms share
// the same import and check.
void FromWkt(YSpatialReference& srs, const std::string& wkt) {
    FromWkt(srs, wkt, [](OGRSpatialReference&) {});
}

// FindProjParm gives a child position within the PROJCS node it is handed, so the same node must
// be the one that destroys the child. An absent parameter gives a negative index, and the
// assertion returns before DestroyChild could use it.
void RemoveParameter(OGRSpatialReference& srs, const char* name) {
    OGR_SRSNode* projcs = srs.GetAttrNode("PROJCS");
    const int index = srs.FindProjParm(name, projcs);
    ASSERT_GE(index, 0) << name;
    projcs->DestroyChild(index);
}

// The geographic part of the test definitions, without authorities.
const char* const kWGS84Geogcs =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";

// Joins the parts in the order name, GEOGCS, PROJECTION, parameters, UNIT. The commas around
// `parameters` are added here, so it must hold at least one PARAMETER and neither begin nor end
// with a comma. No AUTHORITY is written for the projected system, so a test built on this text
// shows what the driver derives from names and values.
std::string Projected(const std::string& projection, const std::string& parameters,
                      const std::string& unit = "UNIT[\"metre\",1]",
                      const std::string& geogcs = kWGS84Geogcs) {
    return "PROJCS[\"test\"," + geogcs + ",PROJECTION[\"" + projection + "\"]," + parameters + "," +
           unit + "]";
}

// Tests that expect a look-up to fail depend on there being no user's catalogue, so proj4.dat is
// removed on both sides of each test: before, in case an earlier run left one, and after, so that
// no other test finds it. TearDown also runs when a fatal assertion has ended the test early.
class KVTExport : public ::testing::Test {
protected:
    void SetUp() override {
        KvtResource::Use();
        // The result of the removal is ignored, since the file is normally absent.
        std::remove(KvtResource::File("proj4.dat").c_str());
    }
    void TearDown() override { std::remove(KvtResource::File("proj4.dat").c_str()); }
};

// The catalogue tests write this text into proj4.dat, so an entry agrees with the driver's own
// output and no PROJ.4 spelling has to be fixed in the test. The returned string is a copy, made
// before the local YString goes away.
std::string Proj4Of(YSpatialReference& srs) {
    YString text;
    srs.exportToProj4(text);
    return text.c_str();
}

}  // namespace

// --- exportToPcsKVT ----------------------------------------------------------------------------

TEST_F(KVTExport, UTMZoneFromEPSGGivesItsKVTCodes) {
    YSpatialReference srs;
    ASSERT_EQ(srs.importFromEPSG(32633), OGRERR_NONE);
    const PcsCodes codes = ExportPcs(srs);
    EXPECT_EQ(codes.result, OGRERR_NONE);
    EXPECT_EQ(codes.geog, 4326);
    EXPECT_EQ(codes.ellipsoid, 7030);
    EXPECT_EQ(codes.unit, 9001);
    EXPECT_EQ(codes.method, 9807);
    // The slots of method 9807 are latitude of origin, central meridian, scale factor, false
    // easting and false northing; the last two have no use there and come back as 0.
    EXPECT_EQ(codes.params, (Params{0, 15, 0.9996, 500000, 0, 0, 0}));

    // One variable serves three getters in turn. The expected codes differ (32633, 4326, 6326), so
    // a getter that wrote nothing would be caught by the value left from the one before.
    int code = kUntouched;
    EXPECT_EQ(srs.GetRefSysCode(&code), OGRERR_NONE);
    EXPECT_EQ(code, 32633);
    EXPECT_EQ(srs.GetGeoRefSysCode(&code), OGRERR_NONE);
    EXPECT_EQ(code, 4326);
    EXPECT_EQ(srs.GetDatumCode(&code), OGRERR_NONE);
    EXPECT_EQ(code, 6326);
    // In the old code set UTM as a whole is projection 1, with the zone kept apart from it, and
    // datum 118 stands for EPSG 4326.
    EXPECT_EQ(srs.GetOldProjID(), 1);
    EXPECT_EQ(srs.GetOldDatumID(), 118);
}

// The meaning of a slot depends on the method: the third value is the first standard parallel for
// 9802 but the scale factor for 9810. The Lambert case therefore fills six slots, 46.5, 3, 49, 44,
// 700000 and 6600000, and keeps the parallels in the order of the definition.
TEST_F(KVTExport, ParameterLayoutsOfDefinitionsFromWkt) {
    struct Case {
        const char* what;
        std::string wkt;
        int method;
        Params params;
    };
    const Case cases[] = {
        {"Lambert conformal conic 2SP",
         Projected("Lambert_Conformal_Conic_2SP",
                   "PARAMETER[\"standard_parallel_1\",49],PARAMETER[\"standard_parallel_2\",44],"
                   "PARAMETER[\"latitude_of_origin\",46.5],PARAMETER[\"central_meridian\",3],"
                   "PARAMETER[\"false_easting\",700000],PARAMETER[\"false_northing\",6600000]"),
         9802,
         {46.5, 3, 49, 44, 700000, 6600000, 0}},
        {"polar stereographic, south",
         Projected("Polar_Stereographic",
                   "PARAMETER[\"latitude_of_origin\",-71],PARAMETER[\"central_meridian\",0],"
                   "PARAMETER[\"scale_factor\",1],PARAMETER[\"false_easting\",0],"
                   "PARAMETER[\"false_northing\",0]"),
         9810,
         {-71, 0, 1, 0, 0, 0, 0}},
        {"unrecognised projection",
         Projected("Robinson",
                   "PARAMETER[\"central_meridian\",10],PARAMETER[\"false_easting\",0],"
                   "PARAMETER[\"false_northing\",0]"),
         kUntouched,
         {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YSpatialReference srs;
        FromWkt(srs, c.wkt);
        const PcsCodes codes = ExportPcs(srs);
        EXPECT_EQ(codes.result, OGRERR_NONE);
        // A projection without a method code is not an error: for Robinson the call still
        // succeeds, the method keeps its sentinel, and the seven parameters are zeroed, so its
        // central meridian of 10 is not passed on.
        EXPECT_EQ(codes.method, c.method);
        EXPECT_EQ(codes.params, c.params);
        // No authority on the geographic system: WGS 84's codes.
        EXPECT_EQ(codes.geog, 4326);
        EXPECT_EQ(codes.ellipsoid, 7030);
    }
}

// Only the first case removes the latitude, so its 90 has to be supplied by the export. The other
// two keep theirs, and the last shows that a stored 0 is passed on as it is and not taken for a
// missing value.
TEST_F(KVTExport, PolarStereographicWithoutLatitudeTakesThePoleOfItsSide) {
    struct Case {
        double latitude;
        bool remove;
        double expected;
    };
    const Case cases[] = {{90, true, 90}, {-90, false, -90}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        YSpatialReference srs;
        // std::to_string prints six decimals, so 90 goes into the WKT as 90.000000 and reads back
        // exactly.
        FromWkt(srs,
                Projected("Polar_Stereographic", "PARAMETER[\"latitude_of_origin\"," +
                                                     std::to_string(c.latitude) +
                                                     "],PARAMETER[\"central_meridian\",0],"
                                                     "PARAMETER[\"scale_factor\",0.994],"
                                                     "PARAMETER[\"false_easting\",2000000],"
                                                     "PARAMETER[\"false_northing\",2000000]"),
                [&](OGRSpatialReference& ogr) {
                    if (c.remove)
                        RemoveParameter(ogr, "latitude_of_origin");
                });
        const PcsCodes codes = ExportPcs(srs);
        EXPECT_EQ(codes.method, 9810);
        EXPECT_EQ(codes.params, (Params{c.expected, 0, 0.994, 2000000, 2000000, 0, 0}));
    }
}

TEST_F(KVTExport, ProjectionNamesAreComparedIgnoringCase) {
    YSpatialReference srs;
    FromWkt(srs,
            Projected("Transverse_Mercator",
                      "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",9],"
                      "PARAMETER[\"scale_factor\",1],PARAMETER[\"false_easting\",3500000],"
                      "PARAMETER[\"false_northing\",0]"),
            [](OGRSpatialReference& ogr) {
                ogr.GetAttrNode("PROJECTION")->GetChild(0)->SetValue("transverse_mercator");
            });
    // Confirms that the edit reached the definition. With the usual spelling still in place, the
    // checks below would pass without testing the comparison.
    ASSERT_STREQ(static_cast<OGRSpatialReference&>(srs).GetAttrValue("PROJECTION"),
                 "transverse_mercator");
    const PcsCodes codes = ExportPcs(srs);
    EXPECT_EQ(codes.method, 9807);
    EXPECT_EQ(codes.params, (Params{0, 9, 1, 3500000, 0, 0, 0}));
}

// The code is looked for by name only when the unit carries no authority. An unmatched name leaves
// the unit at its sentinel while the export still succeeds, so a caller has to check the unit
// itself and not just the result.
TEST_F(KVTExport, LinearUnitWithoutCodeIsRecognisedByItsExactName) {
    struct Case {
        const char* name;
        double inMetres;
        int expected;
    };
    const Case cases[] = {
        {"US survey foot", 0.304800609601219, 9003},
        {"Clarke's link", 0.201166195164, 9039},
        {"Indian yard (1975)", 0.9143985, 9087},
        {"us survey foot", 0.304800609601219, kUntouched},  // names are case-sensitive
        {"furlong", 201.168, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YSpatialReference srs;
        FromWkt(srs,
                Projected("Cassini_Soldner",
                          "PARAMETER[\"latitude_of_origin\",10],PARAMETER[\"central_meridian\","
                          "-61],PARAMETER[\"false_easting\",0],PARAMETER[\"false_northing\",0]",
                          "UNIT[\"metre\",1]"),
                [&](OGRSpatialReference& ogr) {
                    // The path picks the linear unit directly under PROJCS; the GEOGCS has a UNIT
                    // of its own, the degree.
                    OGR_SRSNode* unit = ogr.GetAttrNode("PROJCS|UNIT");
                    // Only the name child changes and the factor stays that of the metre, so a
                    // code such as 9003 can have come from the name alone.
                    unit->GetChild(0)->SetValue(c.name);
                    // An AUTHORITY child would supply the unit's code directly and bypass the
                    // name, so one is destroyed if present.
                    const int authority = unit->FindChild("AUTHORITY");
                    if (authority >= 0)
                        unit->DestroyChild(authority);
                });
        const PcsCodes codes = ExportPcs(srs);
        EXPECT_EQ(codes.result, OGRERR_NONE);
        EXPECT_EQ(codes.unit, c.expected);
        EXPECT_EQ(codes.method, 9806);
    }
}

// The two failures leave different outputs. A geographic system still gets its geographic and
// ellipsoid codes, untouched unit and method, and zeroed parameters; an empty one gets four codes
// of 0 and untouched parameters.
TEST_F(KVTExport, GeographicAndEmptyDefinitionsHaveNoProjectedCodes) {
    YSpatialReference geographic;
    ASSERT_EQ(geographic.importFromKVT(4326, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), OGRERR_NONE);
    PcsCodes codes = ExportPcs(geographic);
    EXPECT_EQ(codes.result, OGRERR_FAILURE);
    EXPECT_EQ(codes.geog, 4326);
    EXPECT_EQ(codes.ellipsoid, 7030);
    EXPECT_EQ(codes.unit, kUntouched);
    EXPECT_EQ(codes.method, kUntouched);
    EXPECT_EQ(codes.params, Params{});
    // The old projection identifier separates the kinds: 0 for a geographic system, -1 for an
    // empty definition. The datum identifier does not, as 118 comes back for WGS 84 and for the
    // empty definition alike.
    EXPECT_EQ(geographic.GetOldProjID(), 0);
    EXPECT_EQ(geographic.GetOldDatumID(), 118);

    YSpatialReference empty;
    codes = ExportPcs(empty);
    EXPECT_EQ(codes.result, OGRERR_FAILURE);
    EXPECT_EQ(codes.geog, 0);
    EXPECT_EQ(codes.ellipsoid, 0);
    EXPECT_EQ(codes.unit, 0);
    EXPECT_EQ(codes.method, 0);
    EXPECT_EQ(codes.params[0], kUntouchedParam) << "parameters are not touched";
    EXPECT_EQ(empty.GetOldProjID(), -1);
    EXPECT_EQ(empty.GetOldDatumID(), 118);
}

// Old projection 16 on old datum 112 is projected system 40017 on geographic system 5000. Both
// exports must find ellipsoid 7022 for it, and the old identifiers must lead back to the pair that
// was imported.
TEST_F(KVTExport, MakersSystemsTakeTheirEllipsoidFromTheOverrideRecords) {
    YSpatialReference srs;
    ASSERT_EQ(srs.importFromOldKVT(16, 112, 0, 0, 9001), OGRERR_NONE);
    const PcsCodes codes = ExportPcs(srs);
    EXPECT_EQ(codes.result, OGRERR_NONE);
    EXPECT_EQ(codes.geog, 5000);
    EXPECT_EQ(codes.ellipsoid, 7022);
    EXPECT_EQ(codes.unit, 9001);
    EXPECT_EQ(codes.method, 9802);

    int geog = kUntouched, ellipsoid = kUntouched, unit = kUntouched;
    EXPECT_EQ(srs.exportToGcsKVT(&geog, &ellipsoid, &unit), OGRERR_NONE);
    EXPECT_EQ(geog, 5000);
    EXPECT_EQ(ellipsoid, 7022);
    // The geographic export reports the angular unit, 9122, where the projected export of the same
    // definition reported the linear one, 9001.
    EXPECT_EQ(unit, 9122);
    EXPECT_EQ(srs.GetOldProjID(), 16);
    EXPECT_EQ(srs.GetOldDatumID(), 112);
}

// --- exportToGcsKVT ----------------------------------------------------------------------------

TEST_F(KVTExport, GeographicCodesOfCodedAndUncodedSystems) {
    struct Case {
        const char* what;
        int result, geog, ellipsoid, unit;
    };
    YSpatialReference coded, noUnitCode, wgs84Uncoded, customUncoded;
    ASSERT_EQ(coded.importFromKVT(4230, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), OGRERR_NONE);
    // A unit the tables do not know leaves the unit without a code.
    ASSERT_EQ(noUnitCode.importFromKVT(4326, 12345, 0, 0, 0, 0, 0, 0, 0, 0, 0), OGRERR_NONE);
    FromWkt(wgs84Uncoded, kWGS84Geogcs);
    FromWkt(customUncoded,
            "GEOGCS[\"unnamed\",DATUM[\"unnamed\",SPHEROID[\"unnamed\",6378000,295]],"
            "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]");
    struct Row {
        const char* what;
        YSpatialReference* srs;
        Case expected;
    };
    // One missing code is enough for a failure, yet the codes that were found are still written:
    // the second row fails with 4326 and 7030 in place and only the unit untouched.
    const Row rows[] = {
        {"coded", &coded, {"", OGRERR_NONE, 4230, 7022, 9122}},
        {"no unit code", &noUnitCode, {"", OGRERR_FAILURE, 4326, 7030, kUntouched}},
        // GDAL recognises WGS 84 from the PROJ.4 text.
        {"WGS 84 without codes", &wgs84Uncoded, {"", OGRERR_NONE, 4326, 7030, 9122}},
        {"unnamed datum", &customUncoded, {"", OGRERR_FAILURE, kUntouched, kUntouched, kUntouched}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int geog = kUntouched, ellipsoid = kUntouched, unit = kUntouched;
        EXPECT_EQ(row.srs->exportToGcsKVT(&geog, &ellipsoid, &unit), row.expected.result);
        EXPECT_EQ(geog, row.expected.geog);
        EXPECT_EQ(ellipsoid, row.expected.ellipsoid);
        EXPECT_EQ(unit, row.expected.unit);
    }
}

// --- EPSG codes of a definition ----------------------------------------------------------------

TEST_F(KVTExport, UnnamedDatumHasNoCodes) {
    YSpatialReference srs;
    FromWkt(srs,
            Projected("Transverse_Mercator",
                      "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",9],"
                      "PARAMETER[\"scale_factor\",1],PARAMETER[\"false_easting\",0],"
                      "PARAMETER[\"false_northing\",0]",
                      "UNIT[\"metre\",1]",
                      "GEOGCS[\"unnamed\",DATUM[\"unnamed\",SPHEROID[\"unnamed\",6378000,295]],"
                      "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]"));
    int code = kUntouched;
    EXPECT_EQ(srs.GetDatumCode(&code), OGRERR_FAILURE);
    EXPECT_EQ(srs.GetGeoRefSysCode(&code), OGRERR_FAILURE);
    EXPECT_EQ(srs.GetRefSysCode(&code), OGRERR_FAILURE);
    // None of the three failing getters writes to its output, so the sentinel survives them all.
    EXPECT_EQ(code, kUntouched);
    // The value -2 marks a projected system with no old code, unlike the -1 of an empty
    // definition.
    EXPECT_EQ(srs.GetOldProjID(), -2);
    EXPECT_EQ(srs.GetOldDatumID(), 118);
    const PcsCodes codes = ExportPcs(srs);
    // The projected export falls back to WGS 84's codes here, whereas exportToGcsKVT fails and
    // writes nothing for the same unnamed datum.
    EXPECT_EQ(codes.geog, 4326);
    EXPECT_EQ(codes.ellipsoid, 7030);

    // A catalogue code stands in for the geographic system; its own GEOGCS code is used.
    kvttest::WriteFile(KvtResource::File("proj4.dat"), "4230," + Proj4Of(srs) + "\n");
    // The same question gave 118 before the file existed, so the catalogue has to be consulted at
    // the time of the call and not remembered from the earlier look-up.
    EXPECT_EQ(srs.GetOldDatumID(), 41);
}

// A projected code of 0 imports the system without an authority, so its code can only come from
// the catalogue. The first line of that file describes another system and has to be passed over to
// reach the match on the second.
TEST_F(KVTExport, UncodedProjectedSystemIsFoundInTheUsersCatalogue) {
    YSpatialReference srs;
    ASSERT_EQ(
        srs.importFromKVT(0, 9003, 4267, 9807, 43 + 50.0 / 60, -68.5, 0.9999, 984250, 0, 0, 0),
        OGRERR_NONE);
    int code = kUntouched;
    EXPECT_EQ(srs.GetRefSysCode(&code), OGRERR_FAILURE);
    EXPECT_EQ(srs.GetOldProjID(), -2);

    // The catalogue names it with the code that KVT codes 132 and 133 share; the lower wins.
    kvttest::WriteFile(KvtResource::File("proj4.dat"),
                       "1234,+proj=longlat +no_defs\n26783," + Proj4Of(srs) + "\n");
    EXPECT_EQ(srs.GetRefSysCode(&code), OGRERR_NONE);
    EXPECT_EQ(code, 26783);
    EXPECT_EQ(srs.GetOldProjID(), 132);
    EXPECT_EQ(srs.GetOldDatumID(), 81);  // its own GEOGCS code, NAD27
}

// Going from old identifiers to a definition and back need not return the same numbers. KVT 133
// becomes EPSG 26783, and the way back finds 132 first; datum 3 likewise returns as 1. Codes that
// stand alone, such as 91 and 112, come back unchanged.
TEST_F(KVTExport, OldIdentifiersOfSystemsSharingACode) {
    struct Case {
        const char* what;
        int projection, datum;
        int oldProj, oldDatum;
    };
    const Case cases[] = {
        // EPSG 26783 is KVT 132 and 133; EPSG 4205 is KVT datum 1 and 3.
        {"NAD27 / Maine East", 132, 81, 132, 81},
        {"same system from KVT 133", 133, 81, 132, 81},
        {"a projected system on Afgooye", 91, 3, 91, 1},
        {"the maker's own datum", 91, 112, 91, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YSpatialReference srs;
        ASSERT_EQ(srs.importFromOldKVT(c.projection, c.datum, 0, 0, 9001), OGRERR_NONE);
        EXPECT_EQ(srs.GetOldProjID(), c.oldProj);
        EXPECT_EQ(srs.GetOldDatumID(), c.oldDatum);
    }
    // An import by EPSG code ends at the same 132, so the identifier follows from the system's
    // code and not from how the definition was made.
    YSpatialReference fromEPSG;
    ASSERT_EQ(fromEPSG.importFromEPSG(26783), OGRERR_NONE);
    EXPECT_EQ(fromEPSG.GetOldProjID(), 132);
}

TEST_F(KVTExport, DatumCodeOfProjectedAndGeographicSystems) {
    YSpatialReference projected, geographic;
    ASSERT_EQ(projected.importFromOldKVT(91, 89, 0, 0, 9001), OGRERR_NONE);
    ASSERT_EQ(geographic.importFromKVT(4205, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), OGRERR_NONE);
    int code = kUntouched;
    EXPECT_EQ(projected.GetDatumCode(&code), OGRERR_NONE);
    EXPECT_EQ(code, 6277);
    EXPECT_EQ(geographic.GetDatumCode(&code), OGRERR_NONE);
    EXPECT_EQ(code, 6205);
    // For a geographic system the reference system code is the geographic code itself; the
    // variable held 6205 before, so the value is freshly written.
    EXPECT_EQ(geographic.GetRefSysCode(&code), OGRERR_NONE);
    EXPECT_EQ(code, 4205);
}
