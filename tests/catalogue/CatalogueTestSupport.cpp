/*
 * Builds catalogue trees by hand, turns trees into text that tests can compare, and fetches
 * reference data from the disk and from GDAL. AddFolder and AddEntry append nodes straight to a
 * parent's child list without going through the manager, and Dump walks those lists in stored
 * order. A difference in order, nesting, code or definition therefore shows up as a difference in
 * text. Linking this code in also loads the driver before the first test.
 */
#include "CatalogueTestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <ogr_spatialref.h>

#include "driver/catalogue/YCoordFile.h"
#include "facade/YRDccGlobal.h"

namespace cattest {

using CCPlugIns::YCoordFile;
using CCPlugIns::YCoordFolder;
using CCPlugIns::YCoordNode;

// Lists one level only. The set puts the names in a fixed order, because a directory is read in no
// particular one.
std::set<std::string> FolderContents(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string FixturePath(const std::string& name) {
    return testsupport::TestDataPath("catalogue/" + name);
}

// Doesn't look for an existing child of that name, so two calls give two folders, as a catalogue
// with a repeated line does.
YCoordFolder* AddFolder(YCoordFolder* parent, const char* name) {
    auto* folder = new YCoordFolder();
    folder->m_pParent = parent;
    folder->m_Name = name;
    folder->m_Caption = name;
    parent->m_Children.AddTail(folder);
    return folder;
}

void AddEntry(YCoordFolder* parent, int code, const char* name, const char* definition) {
    auto* file = new YCoordFile();
    file->m_pParent = parent;
    file->m_Name = name;
    file->m_Caption = name;
    file->m_nCode = code;
    file->m_Definition = definition;
    parent->m_Children.AddTail(file);
}

// Recurses into folders: a folder A holding entry 1 named X, followed by entry 2 named A, gives
// "A{1|X|};2|A|". The names are not escaped.
std::string Dump(const YCoordFolder* folder) {
    std::string text;
    for (auto pos = folder->m_Children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<YCoordNode*>(folder->m_Children.GetNext(pos));
        if (!text.empty())
            text += ';';
        if (child->IsFolder()) {
            text += std::string(child->m_Name.c_str()) + "{" +
                    Dump(static_cast<YCoordFolder*>(child)) + "}";
        } else {
            auto* file = static_cast<YCoordFile*>(child);
            text += std::to_string(file->m_nCode) + "|" + file->m_Name.c_str() + "|" +
                    file->m_Definition.c_str();
        }
    }
    return text;
}

std::string Dump(const CCPlugIns::YCSFileManager& manager) {
    std::string text;
    for (const YCoordFolder* root :
         {manager.m_pGeographic, manager.m_pProjected, manager.m_pFavorite}) {
        if (!text.empty())
            text += ' ';
        text +=
            root != nullptr ? std::string(root->m_Name.c_str()) + "{" + Dump(root) + "}" : "null";
    }
    return text;
}

std::string ChildNames(const YCoordFolder* folder) {
    std::string names;
    for (auto pos = folder->m_Children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<YCoordNode*>(folder->m_Children.GetNext(pos));
        if (!names.empty())
            names += ' ';
        names += child->IsFolder() ? "[" + std::string(child->m_Name.c_str()) + "]"
                                   : std::string(child->m_Name.c_str());
    }
    return names;
}

// Returns an empty text if the import fails. exportToWkt allocates the buffer, so it is copied and
// then released with CPLFree.
std::string GdalWkt(int code) {
    OGRSpatialReference reference;
    if (reference.importFromEPSG(code) != OGRERR_NONE)
        return "";
    char* wkt = nullptr;
    reference.exportToWkt(&wkt);
    std::string text = wkt != nullptr ? wkt : "";
    CPLFree(wkt);
    return text;
}

}  // namespace cattest

namespace {

// The first driver object of the process loads and initialises the driver with the install's
// resource folder; doing that before any test keeps a test's folder in place.
class DriverHandleLoaded : public ::testing::Environment {
public:
    void SetUp() override { GetYRDccGlobal(); }
};

// Initialised before main, so the environment is registered before the tests run. Googletest takes
// ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kDriverHandleLoaded =
    ::testing::AddGlobalTestEnvironment(new DriverHandleLoaded);

}  // namespace
