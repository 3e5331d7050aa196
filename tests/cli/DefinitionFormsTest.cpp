// The definition forms people paste, info's exchange formats and identification, on the built
// tool; what it writes is read back by GDAL.

#include <gtest/gtest.h>

#include <ogr_spatialref.h>

#include <memory>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

// transform's answer for one point to UTM zone 33N, or the failure.
std::string ToUtm33(const std::string& definition, const std::string& x, const std::string& y) {
    // The tool's printed text is returned whole, so callers compare coordinates as strings. A
    // failure comes back as text starting with "status", which a caller has to look for before
    // trusting an equality.
    const ToolResult r = Yrdcc({"transform", definition, "EPSG:32633", x, y});
    return r.status == 0 ? r.out : "status " + std::to_string(r.status) + ": " + r.err;
}

// The value after "Label:" in info's summary.
std::string Field(const std::string& out, const std::string& label) {
    // rfind with position 0 matches only at the start of a line, so a label that merely occurs
    // inside another value is not taken. The first matching line wins.
    for (const std::string& line : Lines(out))
        if (line.rfind(label + ":", 0) == 0) {
            // For "Datum: WGS_1984" the label has 5 characters, the colon sits at index 5 and the
            // search starts at 6, so the padding is skipped whatever its width. A line with
            // nothing but blanks after the colon yields an empty string.
            const std::size_t value = line.find_first_not_of(' ', label.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    // A label that is absent gives a different answer from one whose value is empty, so a failed
    // expectation shows which of the two happened.
    return "(missing)";
}

// GDAL's reading of a text, longitude and easting first.
std::unique_ptr<OGRSpatialReference> GdalReads(const std::string& text) {
    auto reference = std::make_unique<OGRSpatialReference>();
    // Without this GDAL 3 follows the authority's axis order and would take latitude first for
    // EPSG:4326, swapping the coordinates the tests pass in.
    reference->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    // SetFromUserInput takes codes, WKT, PROJ strings and PROJJSON alike, which lets one helper
    // read both the case definitions and whatever format info wrote. Text GDAL rejects gives null,
    // so callers check before dereferencing.
    if (reference->SetFromUserInput(text.c_str()) != OGRERR_NONE)
        return nullptr;
    return reference;
}

// Longitude and latitude in a system, by GDAL.
bool GdalProjects(const OGRSpatialReference& to, double& x, double& y) {
    // x and y go in as degrees and are overwritten with the result, so a caller that needs the
    // degrees again must pass copies.
    OGRSpatialReference wgs84;
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    wgs84.importFromEPSG(4326);
    const std::unique_ptr<OGRCoordinateTransformation> transformation(
        OGRCreateCoordinateTransformation(&wgs84, &to));
    // GDAL returns a null transformation when it finds no way between the two systems; the test
    // for null has to come first, and both kinds of failure end up as false.
    return transformation != nullptr && transformation->Transform(1, &x, &y);
}

}  // namespace

// Each definition and its EPSG twin convert the same point, and the printed answers must be
// identical, so the table needs no expected coordinates of its own.
TEST(DefinitionForms, EachReadsAsItsEpsgTwin) {
    ScratchFolder folder;
    // The tool's own PROJJSON serves as input twice below: once as text on the command line and
    // once through a file path.
    const ToolResult projjson = Yrdcc({"info", "--format", "projjson", "EPSG:32633"});
    ASSERT_EQ(projjson.status, 0) << projjson.err;
    const std::string projjsonFile = folder.Path() + "/utm33.json";
    WriteFile(projjsonFile, projjson.out);
    // x and y are in the units of the twin's system: metres such as 500000 and 4982950.4 for UTM,
    // degrees such as 15 and 45 for EPSG:4326.
    struct Case {
        std::string definition, twin, x, y;
    };
    const Case cases[] = {
        {"urn:ogc:def:crs:EPSG::32633", "EPSG:32633", "500000", "4982950.4"},
        {"http://www.opengis.net/def/crs/EPSG/0/32633", "EPSG:32633", "500000", "4982950.4"},
        // Longitude first, as for every geographic system the tool reads.
        {"urn:ogc:def:crs:EPSG::4326", "EPSG:4326", "15", "45"},
        {"OGC:CRS84", "EPSG:4326", "15", "45"},
        {"https://www.opengis.net/def/crs/OGC/1.3/CRS84", "EPSG:4326", "15", "45"},
        {"WGS84", "EPSG:4326", "15", "45"},
        {"ESRI:102100", "EPSG:3857", "1669792.36", "5621521.49"},
        {"esri:102100", "EPSG:3857", "1669792.36", "5621521.49"},
        {"IGNF:LAMB93", "EPSG:2154", "700000", "6600000"},
        {projjson.out, "EPSG:32633", "500000", "4982950.4"},
        {projjsonFile, "EPSG:32633", "500000", "4982950.4"},
    };
    for (const Case& c : cases) {
        const std::string expected = ToUtm33(c.twin, c.x, c.y);
        // If the twin itself failed, both sides could hold the same failure text and compare
        // equal, so the twin's success is settled first.
        ASSERT_EQ(expected.rfind("status", 0), std::string::npos) << expected;
        EXPECT_EQ(ToUtm33(c.definition, c.x, c.y), expected) << c.definition;
        const ToolResult info = Yrdcc({"info", c.definition});
        ASSERT_EQ(info.status, 0) << c.definition << ": " << info.err;
        EXPECT_EQ(Field(info.out, "Coordinate type"), "3 (georeferenced)") << c.definition;
        EXPECT_NE(Field(info.out, "Datum"), "(none)") << c.definition;
    }
}

TEST(DefinitionForms, FailuresSayWhatIsAccepted) {
    ScratchFolder folder;
    // The start of a little-endian GeoTIFF: NUL bytes and bytes that are no text.
    const std::string tiff = folder.Path() + "/image.tif";
    // The explicit length of 12 is needed because the bytes contain NULs; without it the string
    // would end after "II*". The expected message shows the other 9 of those 12 bytes as dots,
    // followed by "rest".
    WriteFile(tiff, std::string("II*\0\x08\0\0\0\x10\0\xff\xfe", 12) + "rest");
    struct Case {
        std::string definition;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"ESRI:999999", 1, "the definition 'ESRI:999999' could not be read"},
        {"urn:ogc:def:crs:EPSG::999999", 1, "could not be read"},
        {"{\"type\": \"ProjectedCRS\"", 1, "could not be read"},
        {"http://example.com/utm33.prj", 1, "fetches nothing from the network"},
        {"nonsense", 1, "is not a definition; give EPSG:n, AUTHORITY:CODE (ESRI:102100"},
        {tiff, 1, "holds no definition (it starts 'II*.........rest'); give EPSG:n"},
        // The driver leaves a geographic system where it cannot set the zone.
        {"kvt:1,118,99,1,9001", 1, "names UTM zone 99, which the driver could not set"},
        {"kvt:1,118,0,1,9001", 1, "names UTM zone 0"},
    };
    // Every definition goes through both info and transform, so the two commands must refuse it
    // with the same status and the same wording.
    for (const Case& c : cases)
        for (const std::string command : {"info", "transform"}) {
            std::vector<std::string> args = {command, c.definition};
            // transform needs a target system and a point besides the definition. They are valid
            // here, which leaves the definition as the only cause of the refusal.
            if (command == std::string("transform"))
                args.insert(args.end(), {"EPSG:4326", "15", "45"});
            const ToolResult r = Yrdcc(args);
            EXPECT_EQ(r.status, c.status) << command << " " << c.definition << ": " << r.err;
            EXPECT_EQ(r.out, "") << c.definition;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            // One line is required even for the binary file, whose raw bytes must not break the
            // message up.
            EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        }
}

// The formats word the same system differently, so the check compares where a point lands rather
// than the texts: one projection through the definition, one through each exported format.
TEST(InfoFormats, GdalReadsEveryFormatBack) {
    struct Case {
        std::string definition;
        double longitude, latitude;
    };
    const Case cases[] = {
        {"EPSG:32633", 15.5, 45.5},
        {"IGNF:LAMB93", 2.5, 47.5},
        {"+proj=utm +zone=33 +datum=WGS84", 15.5, 45.5},
        {"kvt:1,118,33,1,9001", 15.5, 45.5},
        {"EPSG:4326", 15.5, 45.5},
    };
    for (const Case& c : cases) {
        // GDAL does not know the kvt: form, so the reference for it is EPSG:32633, the system its
        // zone 33 should come out as.
        const std::unique_ptr<OGRSpatialReference> original = GdalReads(
            c.definition.rfind("kvt:", 0) == 0 ? std::string("EPSG:32633") : c.definition);
        ASSERT_NE(original, nullptr) << c.definition;
        double x = c.longitude, y = c.latitude;
        ASSERT_TRUE(GdalProjects(*original, x, y));
        for (const char* format : {"wkt1", "wkt2", "esri", "proj4", "projjson"}) {
            const ToolResult r = Yrdcc({"info", "--format", format, c.definition});
            ASSERT_EQ(r.status, 0) << format << " " << c.definition << ": " << r.err;
            const std::unique_ptr<OGRSpatialReference> read = GdalReads(r.out);
            ASSERT_NE(read, nullptr) << format << " " << c.definition << ":\n" << r.out;
            // These start again from the degrees, because x and y already hold the projected
            // reference.
            double readX = c.longitude, readY = c.latitude;
            ASSERT_TRUE(GdalProjects(*read, readX, readY)) << format << " " << c.definition;
            // The tolerance is in the system's own units: a micrometre for the projected systems,
            // and for EPSG:4326 a millionth of a degree, roughly 0.1 m.
            EXPECT_NEAR(readX, x, 1e-6) << format << " " << c.definition;
            EXPECT_NEAR(readY, y, 1e-6) << format << " " << c.definition;
        }
    }
    const ToolResult wrong = Yrdcc({"info", "--format", "xml", "EPSG:4326"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("give summary|wkt1|wkt2|esri|proj4|projjson|json"), std::string::npos)
        << wrong.err;
    EXPECT_EQ(Yrdcc({"info", "--format", "json", "EPSG:4326"}).out,
              Yrdcc({"info", "--json", "EPSG:4326"}).out);
}

TEST(InfoFormats, SummaryUsesGdalNamesWhereTheDriverHasNone) {
    const ToolResult r = Yrdcc({"info", "+proj=utm +zone=33 +datum=WGS84"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Field(r.out, "Projection"), "Transverse_Mercator");
    EXPECT_EQ(Field(r.out, "Datum"), "WGS_1984");
    // Names of the driver's tables stay.
    EXPECT_EQ(Field(Yrdcc({"info", "EPSG:32633"}).out, "Projection"), "WGS 84 / UTM zone 33N");
}

TEST(InfoFormats, JsonIsUtf8WhateverTheDefinitionHolds) {
    ScratchFolder folder;
    // A Latin-1 name with a control character, as old .prj files hold them.
    const std::string prj = folder.Path() + "/latin1.prj";
    // Byte E9 is a letter in Latin-1 but malformed UTF-8 before an "s", and byte 01 is a control
    // character, which JSON allows only in escaped form.
    WriteFile(prj,
              "GEOGCS[\"R\xe9seau \x01\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
              "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]");
    // The same definition arrives once as a file path and once as text, so both ways in must
    // produce clean UTF-8.
    for (const std::string& definition : {prj, ReadFile(prj)}) {
        const ToolResult r = Yrdcc({"info", "--json", definition});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(IsWellFormedJson(r.out)) << r.out;
        EXPECT_EQ(r.out.find('\xe9'), std::string::npos);
        EXPECT_NE(r.out.find("\"datum\":\"R\\ufffdseau \\u0001\""), std::string::npos) << r.out;
    }
}

TEST(InfoIdentify, NamesTheMatchingCodesWithGdalsConfidence) {
    // Only the first line is compared, as further candidates may follow it; its fields are code,
    // confidence and name, separated by tabs.
    struct Case {
        std::string definition, firstLine;
    };
    const Case cases[] = {
        {"+proj=utm +zone=33 +datum=WGS84", "EPSG:32633\t70\tWGS 84 / UTM zone 33N"},
        {"EPSG:32633", "EPSG:32633\t100\tWGS 84 / UTM zone 33N"},
        {"IGNF:LAMB93", "IGNF:LAMB93\t100\tRGF93 Lambert 93"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc({"info", "--identify", c.definition});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(Lines(r.out).empty());
        EXPECT_EQ(Lines(r.out)[0], c.firstLine) << r.out;
    }
    const ToolResult json = Yrdcc({"info", "--identify", "--json", "EPSG:32633"});
    EXPECT_TRUE(IsWellFormedJson(json.out)) << json.out;
    // A prefix test: the closing bracket of the array is left out so that more candidates may
    // follow the first.
    EXPECT_EQ(json.out.rfind("[{\"code\":\"EPSG:32633\",\"name\":\"WGS 84 / UTM zone 33N\","
                             "\"confidence\":100}",
                             0),
              0u)
        << json.out;

    // No match is status 1, an answer about the data, whereas combining --identify with --format
    // below is a command-line error, status 2.
    const ToolResult none = Yrdcc({"info", "--identify", "+proj=longlat +a=6000000 +b=5900000"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no system of PROJ's database matches"), std::string::npos);
    EXPECT_EQ(Yrdcc({"info", "--identify", "--format", "wkt2", "EPSG:4326"}).status, 2);
}
