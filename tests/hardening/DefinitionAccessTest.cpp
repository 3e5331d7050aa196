// What definitions reach beyond their text: files they name are opened only when files are
// allowed (watched with inotify on canary files), URLs are fetched only when the network is
// allowed (a loopback listener records any contact), the grids of PROJ's data folder stay
// usable, and a FIFO named as a file never blocks.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <proj.h>

#include "HardeningSupport.h"
#include "abi/YRDccEntryPoints.h"
#include "driver/sref/YDefinitionAccess.h"
#include "driver/sref/YSpatialReference.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace {

using CCPlugIns::kAllowFilesOption;
using CCPlugIns::kAllowNetworkOption;
using hardening::WriteFile;

// The import functions return 0 on success, whereas eYSRCT_Transform returns nonzero on success.
constexpr int kSuccess = 0;

// Tells whether a file was opened since the watch began.
class OpenWatch {
public:
    // The watched file must already exist, and opens before this point are not seen, so write the
    // canary first. With IN_NONBLOCK a read on an empty queue fails at once; without it Opened()
    // would wait forever for a file nobody opens.
    explicit OpenWatch(const std::string& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(inotify_add_watch(m_fd, path.c_str(), IN_OPEN), 0) << path;
    }
    // Closing the descriptor also drops its watch. Copying is ruled out because two owners would
    // close the same descriptor.
    ~OpenWatch() { close(m_fd); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Empties the event queue, so a second call tells only of opens after the first. Since IN_OPEN
    // alone was asked for, the events are not looked into and any one counts. Deleting the file
    // would queue an event too, so the canary has to stay in place while it is watched.
    bool Opened() {
        // The kernel writes inotify_event records into the buffer, which needs their alignment.
        alignas(inotify_event) char buffer[4096];
        bool opened = false;
        while (read(m_fd, buffer, sizeof(buffer)) > 0)
            opened = true;
        return opened;
    }

private:
    int m_fd;
};

// A grid of PROJ's data folder (a copy of it makes a canary PROJ can read), or empty.
std::string ProjDataFile(const char* name) {
    // The search path is a list of folders separated by colons, tried in order; the first folder
    // with a readable file of this name wins.
    const std::string searchPath = proj_info().searchpath;
    std::size_t start = 0;
    // With "/a:/b" the first pass takes "/a" and moves start to 3; the second finds no colon,
    // takes "/b" up to the end at 5 and moves start to 6, which ends the loop. As start always
    // ends up past the colon or the end, the loop terminates.
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        const std::string path = searchPath.substr(start, end - start) + "/" + name;
        if (access(path.c_str(), R_OK) == 0)
            return path;
        start = end + 1;
    }
    return std::string();
}

constexpr char kGrid[] = "BETA2007.gsb";  // DHDN to ETRS89, in proj-data

// Each search starts again from the beginning of the text, so the value must not contain the
// marker, or the loop would never end. The canary paths spell their name in lower case and the
// marker is in capitals.
std::string Replaced(std::string text, const std::string& marker, const std::string& value) {
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker))
        text.replace(at, marker.size(), value);
    return text;
}

// Selects which of the three import functions ImportAndUse calls.
enum class Importer { kProj4, kWkt, kUserInput };

// Imports the definition and uses it as callers do: exports and a transformation of a point to
// WGS 84 (2D, or the given EPSG code) and back. Returns the point's longitude in WGS 84, NaN when
// nothing came through.
double ImportAndUse(Importer importer, const std::string& text, int target = 4326) {
    // GDAL keeps its stack of error handlers per thread. The handler is therefore pushed here,
    // where it also covers the calls made from worker threads.
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    OGRSpatialReference* srs = eYSRef_Create(nullptr);
    std::string copy = text;
    // The WKT import takes the address of a char pointer that it may move, so it gets its own
    // cursor into a writable copy. The copy has to outlive the call.
    char* cursor = copy.data();
    int code = -1;
    if (importer == Importer::kProj4)
        code = eYSRef_importFromProj4(srs, text.c_str());
    else if (importer == Importer::kWkt)
        code = eYSRef_importFromWkt(srs, &cursor);
    else
        code = eYSRef_SetFromUserInput(srs, text.c_str());
    double longitude = std::nan("");
    if (code == kSuccess) {
        // The exported texts are thrown away; the exports run because a file could be opened at
        // this stage as well as during the import.
        YString out;
        eYSRef_exportToProj4(srs, out);
        eYSRef_exportToWkt(srs, out);
        OGRSpatialReference* wgs84 = eYSRef_Create(nullptr);
        eYSRef_importFromEPSG(wgs84, target);
        // Both directions are run, since either may be the one that reads a grid. Only the forward
        // result is returned, and a transformation that cannot be created is passed over.
        for (const bool forward : {true, false}) {
            OGRCoordinateTransformation* ct =
                forward ? eYRDccCreateCoordTrans(srs, wgs84) : eYRDccCreateCoordTrans(wgs84, srs);
            if (ct == nullptr)
                continue;
            // The point is set anew for each direction, so the backward run does not start from
            // the forward result. The transformation overwrites the coordinates in place.
            double x = 10.0, y = 50.0, z = 0.0;
            if (eYSRCT_Transform(ct, 1, &x, &y, &z) != 0 && forward)
                longitude = x;
            eYSRCT_DestroyCT(ct);
        }
        eYSRef_Destory(wgs84);
    }
    eYSRef_Destory(srs);
    return longitude;
}

// GoogleTest builds a new fixture for each test, so the folders are not shared between tests.
// GDAL's configuration options do outlast a test, which is why those that set one clear it at
// their end.
class DefinitionAccessTest : public ::testing::Test {
protected:
    hardening::ResourceFolder m_Resources;
    testsupport::TempFolder m_Folder{"yrd-definition-access"};
};

// Each route is tried with files ruled out (the canary must stay unopened) and then allowed
// (the canary is opened: the route is real).
TEST_F(DefinitionAccessTest, FilesNamedByDefinitionsOpenOnlyWhenAllowed) {
    // Without the real grid there would be nothing PROJ can read as a canary, so the test is
    // skipped instead of passing without proof.
    const std::string grid = ProjDataFile(kGrid);
    if (grid.empty())
        GTEST_SKIP() << "PROJ's data folder lacks " << kGrid;
    const std::string gridContent = hardening::ReadFile(grid);
    // An init file holds named sections: "+init=FILE:mine" reads the part between <mine> and <>.
    constexpr char kInit[] = "<mine> +proj=longlat +ellps=bessel <>\n";
    // One way in which a definition can name a file. The target is 4326 except for the geoid grid,
    // which shifts heights and so needs the three-dimensional 4979.
    struct Route {
        const char* label;
        Importer importer;
        const char* content;     // null: a copy of the grid
        std::string definition;  // CANARY stands for the canary's path
        int target = 4326;       // the system transformed to
    };
    // The target and source systems shared by the two BOUNDCRS routes below. The source is on the
    // Bessel ellipsoid, so that a datum shift, and with it the grid, comes into play.
    const std::string wgs84Wkt2 =
        "GEOGCRS[\"WGS 84\",DATUM[\"World Geodetic System 1984\",ELLIPSOID[\"WGS 84\",6378137,"
        "298.257223563]],CS[ellipsoidal,2],AXIS[\"latitude\",north],AXIS[\"longitude\",east],"
        "ANGLEUNIT[\"degree\",0.0174532925199433],ID[\"EPSG\",4326]]";
    const std::string besselWkt2 =
        "GEOGCRS[\"DHDN-ish\",DATUM[\"d\",ELLIPSOID[\"Bessel 1841\",6377397.155,299.1528128]],"
        "CS[ellipsoidal,2],AXIS[\"longitude\",east],AXIS[\"latitude\",north],"
        "ANGLEUNIT[\"degree\",0.0174532925199433]]";
    // The same grid file is named in several notations, because each is parsed along its own path
    // and a check on one would not cover the others.
    const Route routes[] = {
        {"+init=", Importer::kProj4, kInit, "+init=CANARY:mine"},
        {"+init= in user input", Importer::kUserInput, kInit, "+init=CANARY:mine"},
        {"+init= in a WKT extension", Importer::kWkt, kInit,
         "GEOGCS[\"x\",DATUM[\"d\",SPHEROID[\"Bessel 1841\",6377397.155,299.1528128]],"
         "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],"
         "EXTENSION[\"PROJ4\",\"+init=CANARY:mine\"]]"},
        {"+nadgrids=@", Importer::kProj4, nullptr, "+proj=longlat +ellps=bessel +nadgrids=@CANARY"},
        {"+nadgrids=", Importer::kUserInput, nullptr,
         "+proj=longlat +ellps=bessel +nadgrids=CANARY"},
        {"+geoidgrids=", Importer::kProj4, nullptr,
         "+proj=longlat +ellps=bessel +geoidgrids=CANARY +vunits=m", 4979},
        {"WKT 2 PARAMETERFILE", Importer::kWkt, nullptr,
         "BOUNDCRS[SOURCECRS[" + besselWkt2 + "],TARGETCRS[" + wgs84Wkt2 +
             "],ABRIDGEDTRANSFORMATION[\"t\",METHOD[\"NTv2\",ID[\"EPSG\",9615]],"
             "PARAMETERFILE[\"Latitude and longitude difference file\",\"CANARY\"]]]"},
        {"pipeline +grids=", Importer::kWkt, nullptr,
         "BOUNDCRS[SOURCECRS[" + besselWkt2 + "],TARGETCRS[" + wgs84Wkt2 +
             "],ABRIDGEDTRANSFORMATION[\"t\",METHOD[\"PROJ-based operation method: "
             "+proj=pipeline +step +proj=hgridshift +grids=CANARY\"]]]"},
        {"PROJJSON parameter file", Importer::kUserInput, nullptr,
         "{\"type\":\"BoundCRS\",\"source_crs\":{\"type\":\"GeographicCRS\",\"name\":\"x\","
         "\"datum\":{\"type\":\"GeodeticReferenceFrame\",\"name\":\"d\",\"ellipsoid\":{"
         "\"name\":\"Bessel 1841\",\"semi_major_axis\":6377397.155,\"inverse_flattening\":"
         "299.1528128}},\"coordinate_system\":{\"subtype\":\"ellipsoidal\",\"axis\":[{\"name\":"
         "\"Longitude\",\"abbreviation\":\"lon\",\"direction\":\"east\",\"unit\":\"degree\"},"
         "{\"name\":\"Latitude\",\"abbreviation\":\"lat\",\"direction\":\"north\",\"unit\":"
         "\"degree\"}]}},\"target_crs\":{\"type\":\"GeographicCRS\",\"name\":\"WGS 84\","
         "\"datum\":{\"type\":\"GeodeticReferenceFrame\",\"name\":\"World Geodetic System 1984\","
         "\"ellipsoid\":{\"name\":\"WGS 84\",\"semi_major_axis\":6378137,\"inverse_flattening\":"
         "298.257223563}},\"coordinate_system\":{\"subtype\":\"ellipsoidal\",\"axis\":[{\"name\":"
         "\"Latitude\",\"abbreviation\":\"lat\",\"direction\":\"north\",\"unit\":\"degree\"},"
         "{\"name\":\"Longitude\",\"abbreviation\":\"lon\",\"direction\":\"east\",\"unit\":"
         "\"degree\"}]},\"id\":{\"authority\":\"EPSG\",\"code\":4326}},\"transformation\":{"
         "\"name\":\"t\",\"method\":{\"name\":\"NTv2\",\"id\":{\"authority\":\"EPSG\",\"code\":"
         "9615}},\"parameters\":[{\"name\":\"Latitude and longitude difference file\",\"value\":"
         "\"CANARY\",\"id\":{\"authority\":\"EPSG\",\"code\":8656}}]}}"},
        {"a file given as user input", Importer::kUserInput, kInit, "CANARY"},
    };
    int n = 0;
    for (const Route& route : routes) {
        // Every route gets a file of its own, so that content remembered from an earlier route
        // cannot stand in for an open.
        const std::string canary = m_Folder.Path() + "/canary" + std::to_string(n++);
        WriteFile(canary, route.content != nullptr ? std::string(route.content) : gridContent);
        const std::string definition = Replaced(route.definition, "CANARY", canary);
        // The refused pass comes first. Were the file read in an allowed pass before it, a cached
        // copy could spare the open and the refused pass would prove nothing.
        for (const bool allowed : {false, true}) {
            CPLSetConfigOption(kAllowFilesOption, allowed ? "YES" : "NO");
            // The watch starts after the canary is written, so that write is not counted, and each
            // pass has a new watch without leftover events.
            OpenWatch watch(canary);
            ImportAndUse(route.importer, definition, route.target);
            EXPECT_EQ(watch.Opened(), allowed)
                << route.label << (allowed ? ": not opened although allowed" : ": opened");
        }
    }
    CPLSetConfigOption(kAllowFilesOption, nullptr);
}

TEST_F(DefinitionAccessTest, GridsOfProjsDataFolderStayUsable) {
    const std::string grid = ProjDataFile(kGrid);
    if (grid.empty())
        GTEST_SKIP() << "PROJ's data folder lacks " << kGrid;
    // The grid moves a point near Frankfurt by about 0.001 degree; without it nothing moves.
    for (const std::string& name : {std::string(kGrid), grid}) {
        const double longitude =
            ImportAndUse(Importer::kProj4, "+proj=longlat +ellps=bessel +nadgrids=" + name);
        // A failed import gives NaN, for which both comparisons are false, so it fails here too.
        // The lower bound shows that the grid was applied, the upper one that the shift is
        // plausible.
        EXPECT_GT(std::fabs(longitude - 10.0), 1e-4) << name;
        EXPECT_LT(std::fabs(longitude - 10.0), 1e-2) << name;
    }
}

TEST_F(DefinitionAccessTest, FifosAndDevicesNeverBlock) {
    const std::string fifo = m_Folder.Path() + "/fifo";
    // Opening a FIFO for reading waits until somebody opens it for writing, and nobody does here.
    // /dev/zero is the opposite case: it opens at once but never comes to an end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string definitions[] = {
        "+init=" + fifo + ":mine",
        "+proj=longlat +ellps=bessel +nadgrids=" + fifo,
        fifo,
        "+init=/dev/zero:mine",
    };
    for (const bool allowed : {false, true}) {
        // CPLSetConfigOption applies to the whole process, so the worker thread below sees the
        // setting as well.
        CPLSetConfigOption(kAllowFilesOption, allowed ? "YES" : "NO");
        for (const std::string& definition : definitions) {
            for (const Importer importer : {Importer::kProj4, Importer::kUserInput}) {
                // The import runs on its own thread so that a block can be noticed. The lambda
                // holds references to the loop variables, which is sound because every path waits
                // for the thread before the iteration ends.
                auto done = std::async(std::launch::async,
                                       [&] { return ImportAndUse(importer, definition); });
                // A future from std::async waits for its thread when destroyed, so giving up after
                // 20 seconds is not enough: the blocked thread has to be released first.
                if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                    // Let the blocked open go, so that the process can end.
                    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                    ADD_FAILURE() << definition << " blocked";
                    done.wait();
                    close(writer);
                    continue;
                }
                // Even with files allowed, none of these definitions may yield a transformed
                // point.
                EXPECT_TRUE(std::isnan(done.get())) << definition;
            }
        }
    }
    CPLSetConfigOption(kAllowFilesOption, nullptr);
}

TEST_F(DefinitionAccessTest, UrlsAreFetchedOnlyWhenAllowed) {
    testsupport::LoopbackServer server;
    const std::string url = server.Url() + "/definition.prj";
    // The import functions and the class methods are called through one signature; the lambdas
    // capture nothing and therefore convert to plain function pointers.
    struct Call {
        const char* label;
        int (*import)(OGRSpatialReference*, const char*);
    };
    const Call calls[] = {
        {"eYSRef_SetFromUserInput", eYSRef_SetFromUserInput},
        {"eYSRef_importFromUrl", eYSRef_importFromUrl},
        {"YSpatialReference::SetFromUserInput",
         [](OGRSpatialReference* srs, const char* text) {
             return static_cast<CCPlugIns::YSpatialReference*>(srs)->SetFromUserInput(text);
         }},
        {"YSpatialReference::importFromUrl",
         [](OGRSpatialReference* srs, const char* text) {
             return static_cast<CCPlugIns::YSpatialReference*>(srs)->importFromUrl(text);
         }},
    };
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    for (const Call& call : calls)
        for (const bool allowed : {false, true}) {
            CPLSetConfigOption(kAllowNetworkOption, allowed ? "YES" : "NO");
            // Forgets earlier contacts, so that Contacted() speaks of this call alone.
            server.Forget();
            OGRSpatialReference* srs = eYSRef_Create(nullptr);
            // The import is expected to fail in both passes, so its result cannot tell whether the
            // network was used. The contact seen by the server does.
            EXPECT_NE(call.import(srs, url.c_str()), kSuccess) << call.label;
            eYSRef_Destory(srs);
            EXPECT_EQ(server.Contacted(), allowed) << call.label;
        }
    CPLSetConfigOption(kAllowNetworkOption, nullptr);
}

TEST_F(DefinitionAccessTest, DictionariesComeFromGdalsDataUnlessFilesAreAllowed) {
    // A dictionary of GDAL's data folder; its first code is 1010.
    const std::string kGdalDictionary = "esri_StatePlane_extra.wkt";
    // A dictionary of the working directory, where GDAL's finder looks too.
    const std::string own = "own.wkt";
    const std::string ownPath = m_Folder.Path() + "/" + own;
    // The bare names "own.wkt" and "dict-fifo" resolve against the working directory, so it is
    // moved to the folder that holds them.
    ASSERT_EQ(chdir(m_Folder.Path().c_str()), 0);
    // A dictionary line is the code, a comma and the WKT; the import looks up the line by its
    // code.
    WriteFile(ownPath,
              "4326,GEOGCS[\"own\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
              "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]\n");
    const std::string fifo = m_Folder.Path() + "/dict-fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    // The two flags give the expected outcome of each pass. Only the dictionary in the working
    // directory changes with the option: refused without files, read with them.
    struct Case {
        std::string dictionary;
        bool readsWithoutFiles, readsWithFiles;
    };
    const Case cases[] = {
        {kGdalDictionary, true, true},
        {own, false, true},
        {ownPath, false, false},  // GDAL reads no dictionary by its full path
        {"dict-fifo", false, false},
    };
    for (const Case& c : cases)
        for (const bool allowed : {false, true}) {
            CPLSetConfigOption(kAllowFilesOption, allowed ? "YES" : "NO");
            OGRSpatialReference* srs = eYSRef_Create(nullptr);
            const char* code = c.dictionary == kGdalDictionary ? "1010" : "4326";
            const bool read = eYSRef_importFromDict(srs, c.dictionary.c_str(), code) == kSuccess;
            EXPECT_EQ(read, allowed ? c.readsWithFiles : c.readsWithoutFiles)
                << c.dictionary << (allowed ? " with files allowed" : "");
            eYSRef_Destory(srs);
        }
    CPLSetConfigOption(kAllowFilesOption, nullptr);
    // The working directory belongs to the whole process, so it is moved out of this test's folder
    // before the fixture goes away.
    ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
