// LoadCSini and SaveCSini of a catalogue of 10,000 entries, IsExist on a "proj4.dat" of
// 10,000 records; LoadCSini of 100,000 entries in several folder shapes, each paired with the
// same entries in one folder per root; favourites given by repeated EPSG codes, paired with
// one import of each code.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "PairedBench.h"
#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/sref/YSpatialReference.h"
#include "facade/YRDccGlobal.h"

namespace {

constexpr int kEntries = 10000;
constexpr int kEntriesPerFolder = 100;
constexpr int kRecords = 10000;

const char kGridWkt[] =
    "PROJCS[\"Grid %d\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
    "PARAMETER[\"central_meridian\",15],PARAMETER[\"scale_factor\",0.9996],"
    "PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";

const char* const kRoots[] = {"GCS", "PCS", "Favorite"};

// Entry line serial of root r: geographic entries by code, the others with their WKT.
std::string EntryLine(int root, int serial) {
    if (root == 0)
        return std::to_string(4000 + serial) + ",System " + std::to_string(serial) + ",\n";
    char wkt[sizeof(kGridWkt) + 16];
    std::snprintf(wkt, sizeof(wkt), kGridWkt, serial);
    return "-2,Grid " + std::to_string(serial) + "," + wkt + "\n";
}

// How the entries of a catalogue are spread over folders. Each root holds its share of the
// entries (4, 4 and 2 tenths) in `folders` folders of the same share: side by side below the
// root, or each inside the one before when nested; none puts them in the root itself. Nested
// shapes stay within the catalogue's folder limits (150 folders: chains 60 deep).
struct Shape {
    int entries;
    int folders;
    bool nested;
};

// Writes one root's sections as SaveCSini lays them out: a folder's section, then those of
// its sub-folders.
void WriteRoot(std::ofstream& out, int root, int entries, int folders, bool nested, int& serial) {
    const std::string name = kRoots[root];
    if (folders == 0) {
        out << "[" << name << "]\n";
        for (int e = 0; e < entries; ++e)
            out << EntryLine(root, serial++);
        out << "-1\n";
        return;
    }
    const int perFolder = entries / folders;
    out << "[" << name << "]\n";
    if (nested) {
        out << "0,Level 0\n-1\n";
        std::string path = name;
        for (int f = 0; f < folders; ++f) {
            path += ":Level " + std::to_string(f);
            out << "[" << path << "]\n";
            if (f + 1 < folders)
                out << "0,Level " << f + 1 << "\n";
            for (int e = 0; e < perFolder; ++e)
                out << EntryLine(root, serial++);
            out << "-1\n";
        }
        return;
    }
    for (int f = 0; f < folders; ++f)
        out << "0,Folder " << f << "\n";
    out << "-1\n";
    for (int f = 0; f < folders; ++f) {
        out << "[" << name << ":Folder " << f << "]\n";
        for (int e = 0; e < perFolder; ++e)
            out << EntryLine(root, serial++);
        out << "-1\n";
    }
}

void WriteCatalogue(const std::string& path, const Shape& shape) {
    std::ofstream out(path, std::ios::binary);
    const int tenths[] = {4, 4, 2};
    int serial = 0;
    for (int r = 0; r < 3; ++r)
        WriteRoot(out, r, shape.entries * tenths[r] / 10, shape.folders * tenths[r] / 10,
                  shape.nested, serial);
    out << "[END]";
}

// Favourites given by EPSG code: kFavouriteCodes' codes, each repeated kFavouriteRepeats times.
const int kFavouriteCodes[] = {4326, 4258, 4230, 4269, 32633, 32632, 2154, 27700, 3857, 26915};
constexpr int kFavouriteRepeats = 100;

void WriteFavourites(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "[GCS]\n-1\n[PCS]\n-1\n[Favorite]\n";
    for (int i = 0; i < kFavouriteRepeats; ++i)
        for (int code : kFavouriteCodes)
            out << code << ",Favourite " << code << " " << i << ",\n";
    out << "-1\n[END]";
}

// Temporary resource folders for the whole run, one per catalogue; the driver's resource
// folder is pointed at one of them before each load.
class BenchResource {
public:
    static BenchResource& Instance() {
        static BenchResource resource;
        return resource;
    }
    ~BenchResource() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    const std::string& LastProj4() const { return m_LastProj4; }

    // Makes the folder named key (holding the catalogue write gives) the resource folder.
    template <typename Write>
    void Use(const std::string& key, Write write) {
        auto found = m_Folders.find(key);
        if (found == m_Folders.end()) {
            const std::string folder = m_Path + "/" + key;
            std::filesystem::create_directory(folder);
            write(folder + "/CoordSystems.ini");
            found = m_Folders.emplace(key, YString(folder.c_str())).first;
        }
        CCPlugIns::Ycc::m_ResourcePath = found->second;
    }
    void UseDefault() { CCPlugIns::Ycc::m_ResourcePath = m_Path.c_str(); }

private:
    BenchResource() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "yrd-bench-catalogue-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_Path = pattern;
        // The first driver object would point the driver at the SDK's resource folder; the
        // handle loaded first keeps the folders set here.
        GetYRDccGlobal();
        WriteCatalogue(m_Path + "/CoordSystems.ini",
                       Shape{kEntries, kEntries / kEntriesPerFolder, false});
        WriteProj4();
        UseDefault();
    }

    void WriteProj4() {
        std::ofstream out(m_Path + "/proj4.dat", std::ios::binary);
        for (int i = 0; i < kRecords; ++i) {
            m_LastProj4 = "+proj=tmerc +lat_0=0 +lon_0=" + std::to_string(i) +
                          " +k=0.9996 +x_0=500000 +y_0=0 +ellps=GRS80 +units=m +no_defs";
            out << 100000 + i << "," << m_LastProj4 << "\r\n";
        }
    }

    std::string m_Path;
    std::string m_LastProj4;
    std::map<std::string, YString> m_Folders;
};

void BM_LoadCSini(benchmark::State& state) {
    BenchResource::Instance().UseDefault();
    CCPlugIns::YCSFileManager manager;
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.LoadCSini());
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LoadCSini)->Unit(benchmark::kMillisecond);

void BM_SaveCSini(benchmark::State& state) {
    BenchResource::Instance().UseDefault();
    CCPlugIns::YCSFileManager manager;
    if (!manager.LoadCSini()) {
        state.SkipWithError("catalogue not loaded");
        return;
    }
    for (auto _ : state)
        manager.SaveCSini();
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SaveCSini)->Unit(benchmark::kMillisecond);

// The last record: the whole file is read.
void BM_IsExist(benchmark::State& state) {
    BenchResource::Instance().UseDefault();
    const YString wanted = BenchResource::Instance().LastProj4().c_str();
    CCPlugIns::YCSFileManager manager;
    int code = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.IsExist(wanted, code));
    if (code != 100000 + kRecords - 1)
        state.SkipWithError("last record not found");
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_IsExist)->Unit(benchmark::kMillisecond);

// ---- 100,000 entries whatever their folders ----------------------------------------------

constexpr int kShapeEntries = 100000;

// The resource folder of a shape's catalogue.
std::string ShapeKey(const Shape& shape) {
    return "shape-" + std::to_string(shape.folders) + (shape.nested ? "-nested" : "");
}

// Loads the catalogue of the shape; the peer loads the same entries without folders, so
// speedup is the flat load's time over the shape's (the goal: at least 1/1.3).
// Arguments: folders, nested (0 or 1).
void BM_LoadCSini_Shape(benchmark::State& state) {
    const Shape shape{kShapeEntries, static_cast<int>(state.range(0)), state.range(1) != 0};
    const Shape flat{kShapeEntries, 0, false};
    BenchResource& resource = BenchResource::Instance();
    const auto load = [&](const Shape& s) {
        resource.Use(ShapeKey(s), [&](const std::string& path) { WriteCatalogue(path, s); });
        CCPlugIns::YCSFileManager manager;
        if (!manager.LoadCSini())
            state.SkipWithError("catalogue not loaded");
    };
    load(shape);
    load(flat);
    yrdbench::RunPaired(
        state, [&] { load(shape); }, [&] { load(flat); }, kShapeEntries);
    resource.UseDefault();
}
BENCHMARK(BM_LoadCSini_Shape)
    ->ArgNames({"folders", "nested"})
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({20000, 0})
    ->Args({150, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Saves the catalogue of the shape, paired with saving the same entries without folders.
void BM_SaveCSini_Shape(benchmark::State& state) {
    const Shape shape{kShapeEntries, static_cast<int>(state.range(0)), state.range(1) != 0};
    const Shape flat{kShapeEntries, 0, false};
    BenchResource& resource = BenchResource::Instance();
    CCPlugIns::YCSFileManager shapeManager, flatManager;
    const auto use = [&](const Shape& s) {
        resource.Use(ShapeKey(s), [&](const std::string& path) { WriteCatalogue(path, s); });
    };
    use(shape);
    const bool shapeLoaded = shapeManager.LoadCSini();
    use(flat);
    if (!shapeLoaded || !flatManager.LoadCSini()) {
        state.SkipWithError("catalogue not loaded");
        return;
    }
    const auto save = [&](const Shape& s, CCPlugIns::YCSFileManager& manager) {
        use(s);
        if (manager.SaveCatalogue() != CCPlugIns::YCSFileManager::SaveResult::kSaved)
            state.SkipWithError("catalogue not saved");
    };
    yrdbench::RunPaired(
        state, [&] { save(shape, shapeManager); }, [&] { save(flat, flatManager); }, kShapeEntries);
    resource.UseDefault();
}
BENCHMARK(BM_SaveCSini_Shape)
    ->ArgNames({"folders", "nested"})
    ->Args({20000, 0})
    ->Args({150, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- Favourites by EPSG code ---------------------------------------------------------------

// A catalogue whose favourites repeat ten EPSG codes a hundred times each; the peer imports
// and exports each code once, the work the load cannot avoid, so speedup near 1 means one
// import per distinct code.
void BM_LoadCSini_RepeatedFavourites(benchmark::State& state) {
    BenchResource& resource = BenchResource::Instance();
    resource.Use("favourites", WriteFavourites);
    const auto load = [&] {
        CCPlugIns::YCSFileManager manager;
        if (!manager.LoadCSini())
            state.SkipWithError("catalogue not loaded");
    };
    const auto importEach = [] {
        CCPlugIns::YSpatialReference reference;
        for (int code : kFavouriteCodes) {
            YString wkt;
            if (reference.importFromEPSG(code) == 0)
                reference.exportToWkt(wkt);
            benchmark::DoNotOptimize(wkt.GetLength());
        }
    };
    load();
    importEach();
    yrdbench::RunPaired(state, load, importEach, std::size(kFavouriteCodes) * kFavouriteRepeats);
    resource.UseDefault();
}
BENCHMARK(BM_LoadCSini_RepeatedFavourites)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
