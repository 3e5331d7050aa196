// The loader and the facade with no driver library in CCDrivers/ beside the executable.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LoaderTestSupport.h"
#include "facade/CCCoordinateTransformation.h"
#include "facade/CCDiagnostics.h"
#include "facade/CCSRSNode.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccLoadStatus.h"

namespace {

using namespace LoaderTest;

// A table is registered even when there is nothing to load. Later requests find that table and
// return it, which is why the missing driver is looked for once and not at each facade call.
TEST(LoaderNoDriver, RegistersAnEmptyTableAndNeverRetries) {
    namespace fs = std::filesystem;
    // A library left behind by an interrupted run would be loaded.
    const fs::path folder =
        fs::path(YPlatform::GetExecutablePath().c_str()).parent_path() / "CCDrivers";
    fs::remove_all(folder);

    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->m_bInitialized);
    EXPECT_EQ(table->m_hDriver, nullptr);
    EXPECT_EQ(FilledEntryCount(*table), 0);

    // A driver that appears later is not picked up by this process.
    fs::create_directories(folder);
    // With a library file now in the searched place, the null handle below means that no second
    // load was tried.
    fs::copy_file(YRD_STUB_DRIVER_PATH, folder / kYRDccDriverFileName,
                  fs::copy_options::overwrite_existing);
    CC::YSpatialReference facade;
    EXPECT_EQ(GetYRDccGlobal(), table);
    EXPECT_EQ(table->m_hDriver, nullptr);
    EXPECT_EQ(facade.GetDriverObject(), nullptr);
    // The status test that follows expects "no such file", so the copied library must not stay
    // behind.
    fs::remove_all(folder);
}

TEST(LoaderNoDriver, StatusNamesTheFileLookedFor) {
    const YRDccLoadStatus status = GetYRDccLoadStatus();
    EXPECT_EQ(status.m_nProblem, YRDccLoadProblem::kNoDriverLibrary);
    const std::string file = status.m_File.c_str();
    EXPECT_EQ(file, std::string(GetModuleFolder().c_str()) + "CCDrivers/YRDccGDALDriver.so");
    EXPECT_STREQ(status.m_Reason.c_str(), "no such file");
    EXPECT_EQ(status.m_Name.GetLength(), 0);
    const std::string text = status.Describe().c_str();
    EXPECT_NE(text.find(file), std::string::npos) << text;
    EXPECT_NE(text.find("YRD_HOME"), std::string::npos) << text;

    // A facade call that fails for want of the driver gives the same reason.
    CC::YSpatialReference sr;
    EXPECT_EQ(sr.importFromEPSG(4326), -1);
    EXPECT_EQ(std::string(CC::GetLastErrorText()), text);
}

// Without a driver the kind of result decides the answer: -1 for error codes, counts and indexes,
// -1.0 for measures, 0 for yes/no questions, null for pointers and a fixed message for strings.
// Callers can therefore use the facade without testing for the driver first.
TEST(LoaderNoDriver, SpatialReferenceAnswersWithFailureValues) {
    CC::YSpatialReference sr;
    CC::YSpatialReference other;
    YString text;
    char* pszText = nullptr;
    int nValue = 0;

    EXPECT_EQ(sr.GetDriverObject(), nullptr);
    EXPECT_EQ(sr.importFromEPSG(4326), -1);
    EXPECT_EQ(sr.importFromWkt(YString("GEOGCS[\"x\"]")), -1);
    EXPECT_EQ(sr.exportToWkt(text), -1);
    EXPECT_EQ(sr.exportToXML(text), -1);
    EXPECT_EQ(sr.exportToPCI(&pszText, &pszText, nullptr), -1);
    EXPECT_EQ(sr.GetCoordType(), -1);
    EXPECT_EQ(sr.GetReferenceCount(), -1);
    EXPECT_EQ(sr.GetUTMZone(&nValue), -1);
    EXPECT_EQ(sr.FindProjParm("scale_factor"), -1);
    EXPECT_EQ(sr.SetUTM(33), -1);
    // These questions answer 0, because -1 would count as true in a plain condition.
    EXPECT_EQ(sr.IsGeographic(), 0);
    EXPECT_EQ(sr.IsSame(&other), 0);
    EXPECT_EQ(sr.IsUTM(), 0);
    EXPECT_EQ(sr.EPSGTreatsAsLatLong(), 0);
    EXPECT_EQ(sr.GetSemiMajor(), -1.0);
    EXPECT_EQ(sr.GetLinearUnits(), -1.0);
    EXPECT_EQ(sr.GetAuthorityCode("GEOGCS"), nullptr);
    EXPECT_EQ(sr.GetAttrValue("GEOGCS", 0), nullptr);
    EXPECT_EQ(sr.GetRoot(), nullptr);
    EXPECT_EQ(sr.Clone(), nullptr);
    EXPECT_EQ(sr.CloneGeogCS(), nullptr);
    // Both calls return a string object, so the failure is told by its text; the pointer form of
    // GetAttrValue above returns null instead.
    EXPECT_STREQ(sr.GetProjectionName().c_str(), "Error: YRDcc Ext driver not loaded");
    EXPECT_STREQ(sr.GetAttrValue(YString("GEOGCS")).c_str(), "Error: YRDcc Ext driver not loaded");
    // This call reports failure as 6, not as the -1 of the other calls that return an error code.
    EXPECT_EQ(sr.CopyGeogCSFrom(nullptr), 6);
    // These calls have no result to check; they only have to get through without a driver object,
    // and so does the assignment between two such objects.
    sr.Clear();
    sr.Release();
    sr = other;
    EXPECT_EQ(sr.GetDriverObject(), nullptr);
    // The two failed exports above were given this string and must have left it empty.
    EXPECT_EQ(text.GetLength(), 0);
}

TEST(LoaderNoDriver, NodeAndTransformationAnswerWithFailureValues) {
    CC::YSRSNode node("GEOGCS");
    CC::YSRSNode child("DATUM");
    node.AddChild(&child);
    EXPECT_EQ(node.GetDriverObject(), nullptr);
    // Unlike the yes/no questions of the spatial reference, this one answers -1, so callers have
    // to compare the value and not just test it for truth.
    EXPECT_EQ(node.IsLeafNode(), -1);
    // The child added above is not counted: the answer is the failure value and not 1.
    EXPECT_EQ(node.GetChildCount(), -1);
    EXPECT_EQ(node.FindChild("DATUM"), -1);
    EXPECT_EQ(node.GetChild(0), nullptr);
    EXPECT_EQ(node.GetValue(), nullptr);
    EXPECT_EQ(node.Clone(), nullptr);

    CC::YSpatialReference source;
    CC::YSpatialReference target;
    CC::YCoordinateTransformation between(source, target);
    EXPECT_EQ(between.GetDriverObject(), nullptr);
    double pointX = 15.0;
    double pointY = 1.0;
    EXPECT_EQ(between.Transform(1, &pointX, &pointY), -1);
    // A failed transformation leaves the caller's coordinates as they were.
    EXPECT_EQ(pointX, 15.0);

    CC::YCoordinateTransformation ct;
    double x = 15.0;
    double y = 1.0;
    double outX = 0.0;
    double outY = 0.0;
    EXPECT_EQ(ct.Transform(1, &x, &y), -1);
    EXPECT_EQ(ct.TransformEx(1, &x, &y), -1);
    // TransformPt returns no status. It hands the input through instead, so the outputs change
    // from 0.0 and 0.0 to 15.0 and 1.0.
    ct.TransformPt(x, y, outX, outY);
    EXPECT_EQ(outX, 15.0);
    EXPECT_EQ(outY, 1.0);
}

}  // namespace
