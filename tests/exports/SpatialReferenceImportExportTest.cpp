// The importers and exporters of the spatial reference family, called through the driver's
// exported entry points: one good and one bad input each, the round trip through every
// exchange format, and the rules for the caller's text pointer and null text.

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <gtest/gtest.h>

#include "tests/exports/SrefApi.h"

namespace {

using yrdtest::ImportWkt;
using yrdtest::kUtm33Wkt;
using yrdtest::kWgs84Wkt;
using yrdtest::QuietErrors;
using yrdtest::Sref;
using yrdtest::SrefHandle;

// One row per importer, shared by the good-input and bad-input tests. The inputs are std::function
// objects because some of the lambdas capture a helper, which a plain function pointer could not
// hold.
struct ImporterCase {
    const char* name;
    std::function<int(OGRSpatialReference*)> good;  // null: no good input on this GDAL build
    std::function<int(OGRSpatialReference*)> bad;
    int badCode;  // GDAL's answer to the bad input, passed through unchanged
};

// Without the environment variable the folder is tests/data/exports relative to the working
// directory, so the program must then be started from a directory where that path exists.
std::string DataFolder() {
    const char* root = std::getenv("YRD_TEST_DATA");
    return std::string(root != nullptr ? root : "tests/data") + "/exports";
}

// Lets a constant text be passed where an importer takes a char**. The cast only satisfies the
// signature: the texts are constants, so a callee must not write through the pointer.
char* Text(const char* text) { return const_cast<char*>(text); }

// Builds the table on each call, while the entry points and parameter arrays are static and set up
// once. The lambdas refer to those statics without capturing them, so the returned rows stay
// usable after this function has ended.
std::vector<ImporterCase> Importers() {
    static const auto proj4 = YRD_FN(eYSRef_importFromProj4);
    static const auto epsgA = YRD_FN(eYSRef_importFromEPSGA);
    static const auto pci = YRD_FN(eYSRef_importFromPCI);
    static const auto usgs = YRD_FN(eYSRef_importFromUSGS);
    static const auto panorama = YRD_FN(eYSRef_importFromPanorama);
    static const auto ozi = YRD_FN(eYSRef_importFromOzi);
    static const auto ozi2 = YRD_FN(eYSRef_importFromOzi2);
    static const auto wmsAuto = YRD_FN(eYSRef_importFromWMSAUTO);
    static const auto xml = YRD_FN(eYSRef_importFromXML);
    static const auto dict = YRD_FN(eYSRef_importFromDict);
    static const auto urn = YRD_FN(eYSRef_importFromURN);
    static const auto crsUrl = YRD_FN(eYSRef_importFromCRSURL);
    static const auto erm = YRD_FN(eYSRef_importFromERM);
    static const auto miCoordSys = YRD_FN(eYSRef_importFromMICoordSys);
    static const auto userInput = YRD_FN(eYSRef_SetFromUserInput);
    static const auto statePlane = YRD_FN(eYSRef_ImportFromESRIStatePlaneWKT);
    static const auto exportToXML = YRD_FN(eYSRef_exportToXML);

    // UTM zone 33 on WGS 84 in the USGS and Panorama parameter conventions.
    static double usgsParams[15] = {};
    // The fourth value is the central meridian in radians, 15 * pi / 180 or about 0.2618. The
    // scale factor and the false easting follow it.
    static double panoramaParams[8] = {0, 0, 0, 15 * M_PI / 180, 0.9996, 500000, 0, 0};

    // Serves both Ozi importers: importFromOzi2 gets the whole null-terminated list, while
    // importFromOzi gets only entries 4, 5 and 6, the datum, projection and setup lines. Inserting
    // or removing a line shifts those indices.
    static const char* const oziLines[] = {
        "OziExplorer Map Data File Version 2.2",
        "sample",
        "sample.bmp",
        "1 ,Map Code,",
        "WGS 84,WGS 84,   0.0000,   0.0000,WGS 84",
        "Map Projection,Transverse Mercator,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No",
        "Projection Setup,0.0,15.0,0.9996,500000.0,0.0,,,,,",
        nullptr};
    // The list ends before the datum line is reached, which makes it too short instead of
    // malformed.
    static const char* const tooFewLines[] = {"OziExplorer Map Data File Version 2.2", nullptr};

    // GDAL finds dictionaries through its file finder.
    const auto dictionary = [](OGRSpatialReference* h, const char* code) {
        // The folder is registered just before the look-up so that the bare file name sample.dict
        // is found among the test data.
        CPLPushFinderLocation(DataFolder().c_str());
        return dict(h, "sample.dict", code);
    };

    // The expected code for bad input differs from row to row because it is GDAL's own answer. A
    // row whose bad input still returns OGRERR_NONE is checked only by the absence of a
    // projection.
    return {
        {"importFromWkt", [](OGRSpatialReference* h) { return ImportWkt(h, kUtm33Wkt); },
         [](OGRSpatialReference* h) { return ImportWkt(h, "PROJCS[\"broken\",GEOGCS["); },
         OGRERR_CORRUPT_DATA},
        {"importFromESRI",
         [](OGRSpatialReference* h) {
             // The importer wants the address of a modifiable pointer, so the text goes through a
             // local variable.
             char* text = Text(kUtm33Wkt);
             return Sref().importFromESRI(h, &text);
         },
         [](OGRSpatialReference* h) {
             char* text = Text("PROJCS[\"broken\"");
             return Sref().importFromESRI(h, &text);
         },
         OGRERR_CORRUPT_DATA},
        {"importFromProj4",
         [](OGRSpatialReference* h) { return proj4(h, "+proj=utm +zone=33 +datum=WGS84"); },
         [](OGRSpatialReference* h) { return proj4(h, "+proj=no_such_projection"); },
         OGRERR_CORRUPT_DATA},
        {"importFromEPSG", [](OGRSpatialReference* h) { return Sref().importFromEPSG(h, 32633); },
         [](OGRSpatialReference* h) { return Sref().importFromEPSG(h, 999999); }, OGRERR_FAILURE},
        {"importFromEPSGA", [](OGRSpatialReference* h) { return epsgA(h, 32633); },
         [](OGRSpatialReference* h) { return epsgA(h, -5); }, OGRERR_FAILURE},
        {"importFromPCI",
         [](OGRSpatialReference* h) { return pci(h, "UTM    33   D000", "METRE", nullptr); },
         [](OGRSpatialReference* h) { return pci(h, "NOSUCH", "METRE", nullptr); },
         OGRERR_CORRUPT_DATA},
        {"importFromUSGS", [](OGRSpatialReference* h) { return usgs(h, 1, 33, usgsParams, 12, 0); },
         [](OGRSpatialReference* h) { return usgs(h, 1, 99, usgsParams, 12, 0); },
         OGRERR_CORRUPT_DATA},
        // GDAL accepts any Panorama system code; an unknown one defines no projection.
        {"importFromPanorama",
         [](OGRSpatialReference* h) { return panorama(h, 1, 6, 9, panoramaParams); },
         [](OGRSpatialReference* h) { return panorama(h, 9999, 6, 9, panoramaParams); },
         OGRERR_NONE},
        {"importFromOzi",
         [](OGRSpatialReference* h) { return ozi(h, oziLines[4], oziLines[5], oziLines[6]); },
         [](OGRSpatialReference* h) { return ozi(h, oziLines[4], "Map Projection", nullptr); },
         OGRERR_NOT_ENOUGH_DATA},
        {"importFromOzi2", [](OGRSpatialReference* h) { return ozi2(h, oziLines); },
         [](OGRSpatialReference* h) { return ozi2(h, tooFewLines); }, OGRERR_NOT_ENOUGH_DATA},
        {"importFromWMSAUTO",
         [](OGRSpatialReference* h) { return wmsAuto(h, "AUTO:42001,9001,15,0"); },
         [](OGRSpatialReference* h) { return wmsAuto(h, "AUTO:49999,9001,15,0"); }, OGRERR_FAILURE},
        {"importFromXML",
         [](OGRSpatialReference* h) {
             // The good XML is produced by the exporter from the UTM definition, so this row
             // depends on exportToXML as well as on the importer.
             SrefHandle source(Sref().create(kUtm33Wkt));
             char* text = nullptr;
             exportToXML(source.get(), &text, nullptr);
             const int code = xml(h, text);
             // Freed only after the import has read the text, which is why the code is kept in a
             // variable and returned afterwards.
             CPLFree(text);
             return code;
         },
         [](OGRSpatialReference* h) { return xml(h, "<gml:ProjectedCRS><unclosed"); },
         OGRERR_CORRUPT_DATA},
        {"importFromDict", [=](OGRSpatialReference* h) { return dictionary(h, "utm33"); },
         [=](OGRSpatialReference* h) { return dictionary(h, "none"); }, OGRERR_UNSUPPORTED_SRS},
        {"importFromURN",
         [](OGRSpatialReference* h) { return urn(h, "urn:ogc:def:crs:EPSG::32633"); },
         [](OGRSpatialReference* h) { return urn(h, "urn:ogc:def:crs:NOBODY::1"); },
         OGRERR_FAILURE},
        {"importFromCRSURL",
         [](OGRSpatialReference* h) {
             return crsUrl(h, "http://www.opengis.net/def/crs/EPSG/0/32633");
         },
         [](OGRSpatialReference* h) {
             // The URL is well formed but names an authority that does not exist, so the failure
             // comes from the look-up and not from the shape of the text.
             return crsUrl(h, "http://www.opengis.net/def/crs/NOBODY/0/1");
         },
         OGRERR_FAILURE},
        // Debian's GDAL ships without the ERMapper definitions table, so it imports none.
        {"importFromERM", nullptr,
         [](OGRSpatialReference* h) { return erm(h, "NOSUCHPROJ", "NOSUCHDATUM", "METERS"); },
         OGRERR_UNSUPPORTED_SRS},
        {"importFromMICoordSys",
         [](OGRSpatialReference* h) {
             // After the projection and datum codes come the unit, the central meridian 15, the
             // latitude of origin 0, the scale factor, and the false easting and northing.
             return miCoordSys(h, "Earth Projection 8, 104, \"m\", 15, 0, 0.9996, 500000, 0");
         },
         [](OGRSpatialReference* h) { return miCoordSys(h, "garbage"); }, OGRERR_FAILURE},
        {"SetFromUserInput", [](OGRSpatialReference* h) { return userInput(h, "EPSG:32633"); },
         [](OGRSpatialReference* h) { return userInput(h, "no such definition"); },
         OGRERR_CORRUPT_DATA},
        {"ImportFromESRIStatePlaneWKT",
         [](OGRSpatialReference* h) { return statePlane(h, 0, nullptr, nullptr, 2229, nullptr); },
         [](OGRSpatialReference* h) { return statePlane(h, 0, nullptr, nullptr, 1, nullptr); },
         OGRERR_FAILURE},
    };
}

// Only the projected kind is checked, not the zone, because the state plane row does not describe
// UTM zone 33.
TEST(SpatialReferenceImport, GoodInputDefinesAProjectedSystem) {
    for (const ImporterCase& importer : Importers()) {
        // Calling an empty std::function would throw, so rows without a good input are skipped
        // here. Their bad input is still exercised by the next test.
        if (!importer.good)
            continue;
        SrefHandle srs;
        EXPECT_EQ(importer.good(srs.get()), OGRERR_NONE) << importer.name;
        EXPECT_TRUE(Sref().isProjected(srs.get())) << importer.name;
    }
}

// The returned code alone is not enough: a half-imported projection must not remain in the
// reference. For Panorama, where GDAL reports success, the missing projection is the only sign
// that the input was not understood.
TEST(SpatialReferenceImport, BadInputGivesGdalsCodeAndNoProjection) {
    QuietErrors quiet;
    for (const ImporterCase& importer : Importers()) {
        SrefHandle srs;
        EXPECT_EQ(importer.bad(srs.get()), importer.badCode) << importer.name;
        EXPECT_FALSE(Sref().isProjected(srs.get())) << importer.name;
    }
}

TEST(SpatialReferenceImport, DeprecatedEpsgCodeStaysTheCodeAskedFor) {
    static const auto epsgA = YRD_FN(eYSRef_importFromEPSGA);
    SrefHandle epsg, a;
    // The two calls cover both importers, one with a projected code and one with a geographic
    // code, which is why the authority is read from PROJCS in one case and GEOGCS in the other.
    ASSERT_EQ(Sref().importFromEPSG(epsg.get(), 2037), OGRERR_NONE);
    ASSERT_EQ(epsgA(a.get(), 4125), OGRERR_NONE);
    // Read through the GDAL class itself and not through an entry point, so the check sees what is
    // stored in the definition.
    EXPECT_STREQ(epsg.get()->GetAuthorityCode("PROJCS"), "2037");  // GDAL alone: 2960
    EXPECT_STREQ(a.get()->GetAuthorityCode("GEOGCS"), "4125");     // GDAL alone: 4613
}

// GDAL 3.6 reads past its token list for an empty datum line once both definition lines are
// there; the driver refuses such input and leaves the definition as it was.
TEST(SpatialReferenceImport, OziWithAnEmptyDatumIsRefused) {
    static const auto ozi = YRD_FN(eYSRef_importFromOzi);
    static const auto ozi2 = YRD_FN(eYSRef_importFromOzi2);
    const char* projection = "Map Projection,Transverse Mercator,PolyCal,No,AutoCalOnly,No";
    const char* setup = "Projection Setup,0,15,0.9996,500000,0,,,,,";
    SrefHandle srs;
    // A known definition is loaded first so that the refusals can be shown to leave it alone: zone
    // 33 must still be there after the three failed calls.
    ASSERT_EQ(Sref().importFromEPSG(srs.get(), 32633), OGRERR_NONE);
    EXPECT_EQ(ozi(srs.get(), nullptr, projection, setup), OGRERR_FAILURE);
    EXPECT_EQ(ozi(srs.get(), "", projection, setup), OGRERR_FAILURE);
    // The list form keeps the datum at index 4, the projection at 5 and the setup at 6, so this is
    // the same input as the two calls above, with an empty datum line.
    const char* const lines[] = {"", "", "", "", "", projection, setup, nullptr};
    EXPECT_EQ(ozi2(srs.get(), lines), OGRERR_FAILURE);
    EXPECT_EQ(Sref().getUTMZone(srs.get(), nullptr), 33);

    // The same projection and setup lines succeed once a datum is given, which shows that the
    // datum alone caused the refusals.
    EXPECT_EQ(ozi(srs.get(), "WGS 84", projection, setup), OGRERR_NONE);
}

TEST(SpatialReferenceImport, UrlFailsWithoutNetwork) {
    static const auto importFromUrl = YRD_FN(eYSRef_importFromUrl);
    QuietErrors quiet;
    // Limits how long a stalled request can hold up the test. The option is global to the process,
    // so it is cleared at the end; the checks in between are EXPECTs, which do not leave the
    // function early and skip that step.
    CPLSetConfigOption("GDAL_HTTP_TIMEOUT", "2");
    SrefHandle srs;
    // The target is on the local machine, so the outcome does not depend on an outside server.
    EXPECT_EQ(importFromUrl(srs.get(), "http://127.0.0.1:9/crs/32633.wkt"), OGRERR_FAILURE);
    EXPECT_EQ(Sref().getRoot(srs.get()), nullptr);
    CPLSetConfigOption("GDAL_HTTP_TIMEOUT", nullptr);
}

// The result for null is compared with the result for empty text instead of with a fixed code,
// since the importers may answer empty text differently. What matters is that the two inputs are
// treated alike.
TEST(SpatialReferenceImport, NullTextIsImportedAsEmptyText) {
    static const auto proj4 = YRD_FN(eYSRef_importFromProj4);
    static const auto xml = YRD_FN(eYSRef_importFromXML);
    static const auto urn = YRD_FN(eYSRef_importFromURN);
    static const auto crsUrl = YRD_FN(eYSRef_importFromCRSURL);
    static const auto wmsAuto = YRD_FN(eYSRef_importFromWMSAUTO);
    static const auto miCoordSys = YRD_FN(eYSRef_importFromMICoordSys);
    static const auto userInput = YRD_FN(eYSRef_SetFromUserInput);
    static const auto url = YRD_FN(eYSRef_importFromUrl);
    static const auto ozi = YRD_FN(eYSRef_importFromOzi);
    static const auto ozi2 = YRD_FN(eYSRef_importFromOzi2);
    using TextImporter = int (*)(OGRSpatialReference*, const char*);
    // These importers share one signature and fit in a table. The two Ozi importers take several
    // texts or a list and are checked separately at the end.
    const struct {
        const char* name;
        TextImporter import;
    } importers[] = {
        {"importFromProj4", proj4},      {"importFromXML", xml},
        {"importFromURN", urn},          {"importFromCRSURL", crsUrl},
        {"importFromWMSAUTO", wmsAuto},  {"importFromMICoordSys", miCoordSys},
        {"SetFromUserInput", userInput}, {"importFromUrl", url},
    };
    QuietErrors quiet;
    for (const auto& importer : importers) {
        // Two handles, so that whatever the first import leaves behind cannot influence the
        // second.
        SrefHandle fromNull, fromEmpty;
        EXPECT_EQ(importer.import(fromNull.get(), nullptr), importer.import(fromEmpty.get(), ""))
            << importer.name;
        EXPECT_EQ(Sref().getRoot(fromNull.get()), nullptr) << importer.name;
    }

    // The WKT and ESRI importers take the address of a text pointer, so null can occur at two
    // levels: a valid pointer to a null text, and a null address. Both have to behave like empty
    // text.
    for (auto charStarStar : {Sref().importFromWkt, Sref().importFromESRI}) {
        SrefHandle fromNull, fromEmpty;
        char* nullText = nullptr;
        char* emptyText = Text("");
        EXPECT_EQ(charStarStar(fromNull.get(), &nullText),
                  charStarStar(fromEmpty.get(), &emptyText));
        // The caller's null must stay null, even though the text is imported as if it were empty.
        EXPECT_EQ(nullText, nullptr);
        EXPECT_EQ(Sref().getCoordType(fromNull.get()), Sref().getCoordType(fromEmpty.get()));
        // Here the address itself is null. Reusing emptyText relies on the earlier call having
        // left that pointer where it was.
        EXPECT_EQ(charStarStar(fromNull.get(), nullptr), charStarStar(fromEmpty.get(), &emptyText));
    }

    SrefHandle srs;
    // With no lines at all the answer is that data is missing. This differs from a null datum next
    // to valid projection and setup lines, which gives OGRERR_FAILURE.
    EXPECT_EQ(ozi(srs.get(), nullptr, nullptr, nullptr), OGRERR_NOT_ENOUGH_DATA);
    EXPECT_EQ(ozi2(srs.get(), nullptr), OGRERR_NOT_ENOUGH_DATA);
}

// GDAL's own WKT importer moves the caller's pointer past the text it has read, so callers of the
// driver would notice the difference. The return codes are ignored because only the pointer is
// under test, for readable and for broken text.
TEST(SpatialReferenceImport, WktAndEsriLeaveTheCallersPointerWhereItWas) {
    QuietErrors quiet;
    for (auto charStarStar : {Sref().importFromWkt, Sref().importFromESRI}) {
        for (const char* text : {kUtm33Wkt, "GEOGCS[\"broken\""}) {
            SrefHandle srs;
            char* cursor = Text(text);
            charStarStar(srs.get(), &cursor);
            // Both sides are plain character pointers, so EXPECT_EQ compares addresses and not the
            // characters.
            EXPECT_EQ(cursor, text);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Exporters
// ---------------------------------------------------------------------------------------------

// Exports UTM zone 33N in one format and imports the result back into a fresh handle.
struct RoundTripCase {
    const char* name;
    // Returns the exporter's code if the export fails and the importer's code otherwise, so a
    // single comparison with OGRERR_NONE covers both halves.
    std::function<int(OGRSpatialReference* source, OGRSpatialReference* target)> run;
};

// Each format pairs an exporter with its matching importer. The WKT and PROJ.4 exporters fill a
// YString, which releases itself; the others hand out allocated memory that the row frees with
// CPLFree.
std::vector<RoundTripCase> RoundTrips() {
    static const auto exportToPCI = YRD_FN(eYSRef_exportToPCI);
    static const auto importFromPCI = YRD_FN(eYSRef_importFromPCI);
    static const auto exportToUSGS = YRD_FN(eYSRef_exportToUSGS);
    static const auto importFromUSGS = YRD_FN(eYSRef_importFromUSGS);
    static const auto exportToXML = YRD_FN(eYSRef_exportToXML);
    static const auto importFromXML = YRD_FN(eYSRef_importFromXML);
    static const auto exportToMICoordSys = YRD_FN(eYSRef_exportToMICoordSys);
    static const auto importFromMICoordSys = YRD_FN(eYSRef_importFromMICoordSys);
    static const auto importFromProj4 = YRD_FN(eYSRef_importFromProj4);

    return {
        {"Wkt",
         [](OGRSpatialReference* s, OGRSpatialReference* t) {
             // A failed export returns at once, so the importer never runs on text that was not
             // produced.
             YString out;
             const int code = Sref().exportToWkt(s, out);
             return code != OGRERR_NONE ? code : ImportWkt(t, out);
         }},
        {"PrettyWkt",
         [](OGRSpatialReference* s, OGRSpatialReference* t) {
             YString out;
             const int code = Sref().exportToPrettyWkt(s, out, 0);
             return code != OGRERR_NONE ? code : ImportWkt(t, out);
         }},
        {"Proj4",
         [](OGRSpatialReference* s, OGRSpatialReference* t) {
             YString out;
             const int code = Sref().exportToProj4(s, out);
             return code != OGRERR_NONE ? code : importFromProj4(t, out);
         }},
        {"PCI",
         [](OGRSpatialReference* s, OGRSpatialReference* t) {
             // The outputs start as null so that the CPLFree calls below are harmless for any the
             // exporter did not set. They run on both the success and the failure path.
             char* proj = nullptr;
             char* units = nullptr;
             double* params = nullptr;
             int code = exportToPCI(s, &proj, &units, &params);
             if (code == OGRERR_NONE)
                 code = importFromPCI(t, proj, units, params);
             // The importer reads these buffers, so they may be released only after it has
             // returned.
             CPLFree(proj);
             CPLFree(units);
             CPLFree(params);
             return code;
         }},
        {"USGS",
         [](OGRSpatialReference* s, OGRSpatialReference* t) {
             // The projection system, zone and datum travel as separate numbers beside the
             // parameter array, and all four must be passed on for the zone to be restored.
             long projSys = 0, zone = 0, datum = 0;
             double* params = nullptr;
             int code = exportToUSGS(s, &projSys, &zone, &params, &datum);
             if (code == OGRERR_NONE)
                 code = importFromUSGS(t, projSys, zone, params, datum, 0);
             CPLFree(params);
             return code;
         }},
        {"XML",
         [](OGRSpatialReference* s, OGRSpatialReference* t) {
             char* xml = nullptr;
             int code = exportToXML(s, &xml, nullptr);
             if (code == OGRERR_NONE)
                 code = importFromXML(t, xml);
             CPLFree(xml);
             return code;
         }},
        {"MICoordSys",
         [](OGRSpatialReference* s, OGRSpatialReference* t) {
             char* text = nullptr;
             int code = exportToMICoordSys(s, &text);
             // The import is attempted only after a successful export; otherwise the exporter's
             // code is kept and returned.
             if (code == OGRERR_NONE)
                 code = importFromMICoordSys(t, text);
             CPLFree(text);
             return code;
         }},
    };
}

// The zone is compared instead of the full WKT, so a format that does not carry names or authority
// codes can still pass. What must survive is the projection from which zone 33 is recognised.
TEST(SpatialReferenceExport, EveryFormatRoundTripsUtmZone33) {
    SrefHandle source(Sref().create(kUtm33Wkt));
    for (const RoundTripCase& format : RoundTrips()) {
        SrefHandle target;
        EXPECT_EQ(format.run(source.get(), target.get()), OGRERR_NONE) << format.name;
        EXPECT_EQ(Sref().getUTMZone(target.get(), nullptr), 33) << format.name;
    }
}

TEST(SpatialReferenceExport, ErmNamesUtmZone33) {
    static const auto exportToERM = YRD_FN(eYSRef_exportToERM);
    SrefHandle source(Sref().create(kUtm33Wkt));
    // The caller supplies the storage: GDAL's ERMapper exporter writes into three buffers of 32
    // characters and allocates nothing, so there is nothing to free.
    char proj[32] = {}, datum[32] = {}, units[32] = {};
    ASSERT_EQ(exportToERM(source.get(), proj, datum, units), OGRERR_NONE);
    // The name is made up of the hemisphere N, then UTM, then the zone number 33.
    EXPECT_STREQ(proj, "NUTM33");
    EXPECT_STREQ(datum, "WGS84");
    EXPECT_STREQ(units, "METERS");
}

// The expected values are not written out; they come from calling GDAL directly on the same
// definition. The test thus checks that the driver passes the outputs through unchanged and in the
// same order.
TEST(SpatialReferenceExport, PanoramaGivesGdalsAnswer) {
    static const auto exportToPanorama = YRD_FN(eYSRef_exportToPanorama);
    SrefHandle source(Sref().create(kUtm33Wkt));
    OGRSpatialReference plain(kUtm33Wkt);
    // Both sides start from the same values, so an output that GDAL leaves alone compares equal
    // only if the driver leaves it alone too.
    long driver[4] = {-1, -1, -1, -1}, gdal[4] = {-1, -1, -1, -1};
    double driverParams[8] = {}, gdalParams[8] = {};
    EXPECT_EQ(exportToPanorama(source.get(), &driver[0], &driver[1], &driver[2], &driver[3],
                               driverParams),
              plain.exportToPanorama(&gdal[0], &gdal[1], &gdal[2], &gdal[3], gdalParams));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(driver[i], gdal[i]) << i;
    // Exact comparison is right here, because both arrays should hold the results of the same
    // computation.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(driverParams[i], gdalParams[i]) << i;
}

// The failure code depends on the exporter: the text exporters answer OGRERR_FAILURE, while XML
// and ERMapper answer OGRERR_UNSUPPORTED_SRS.
TEST(SpatialReferenceExport, EmptyDefinitionGivesGdalsFailureAndEmptyText) {
    static const auto exportToXML = YRD_FN(eYSRef_exportToXML);
    static const auto exportToERM = YRD_FN(eYSRef_exportToERM);
    QuietErrors quiet;
    SrefHandle empty;

    // The strings start with old content so that the IsEmpty checks prove a failed export clears
    // its output. With empty strings they would pass even if nothing had been written.
    YString wkt("stale"), pretty("stale"), proj4("stale");
    EXPECT_EQ(Sref().exportToWkt(empty.get(), wkt), OGRERR_FAILURE);
    EXPECT_EQ(Sref().exportToPrettyWkt(empty.get(), pretty, 1), OGRERR_FAILURE);
    EXPECT_EQ(Sref().exportToProj4(empty.get(), proj4), OGRERR_FAILURE);
    EXPECT_TRUE(wkt.IsEmpty());
    EXPECT_TRUE(pretty.IsEmpty());
    EXPECT_TRUE(proj4.IsEmpty());

    char* xml = nullptr;
    EXPECT_EQ(exportToXML(empty.get(), &xml, nullptr), OGRERR_UNSUPPORTED_SRS);
    // CPLFree accepts null, so this is correct whether or not the failed export set the pointer.
    CPLFree(xml);
    char proj[32] = {}, datum[32] = {}, units[32] = {};
    EXPECT_EQ(exportToERM(empty.get(), proj, datum, units), OGRERR_UNSUPPORTED_SRS);
}

}  // namespace
