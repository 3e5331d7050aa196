// The loader when the module registry YGlobal.so cannot be found.

#include <gtest/gtest.h>

#include <string>

#include "LoaderTestSupport.h"
#include "facade/CCDiagnostics.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccLoadStatus.h"

namespace {

TEST(LoaderNoRegistry, NoHandleAndTheTwoGlobalObjectErrors) {
    EXPECT_EQ(GetYRDccGlobal(), nullptr);

    YString error;
    // Creating the table and loading it each report the missing global object in their own words;
    // the load's message is checked further down.
    EXPECT_FALSE(CreateYRDccGlobal(error));
    EXPECT_STREQ(error.c_str(), "Failed to get YRDGlobal");

    YRDccGlobal table;
    // The reset makes the flag false, so that LoadDriver gets past its check for an initialised
    // table and on to the global object.
    ResetDriverTable(&table);
    table.m_hDriver = &table;  // leftovers that loading must clear
    // Any non-null value will do, as the pointer is only counted and not called.
    table.eYSRef_Create = reinterpret_cast<PFN_eYSRef_Create>(&table);
    EXPECT_FALSE(LoadDriver(&table, error));
    EXPECT_STREQ(error.c_str(), "Error : Can't get YRDGlobal");
    // The table is emptied although the load failed, so no stale pointer survives.
    EXPECT_EQ(table.m_hDriver, nullptr);
    EXPECT_EQ(LoaderTest::FilledEntryCount(table), 0);
}

TEST(LoaderNoRegistry, StatusNamesTheRegistryLookedFor) {
    const YRDccLoadStatus status = GetYRDccLoadStatus();
    EXPECT_EQ(status.m_nProblem, YRDccLoadProblem::kNoRegistry);
    EXPECT_STREQ(status.m_File.c_str(), "YGlobal.so");
    EXPECT_NE(status.m_Reason.GetLength(), 0);
    // Asking for the status does not leave a registry loaded.
    EXPECT_FALSE(IsGlobalRegistryLoaded());
}

TEST(LoaderNoRegistry, FacadeAnswersWithFailureValues) {
    CC::YSpatialReference sr;
    EXPECT_EQ(sr.GetDriver(), nullptr);
    EXPECT_EQ(sr.importFromProj4("+proj=longlat"), -1);
    // The program learns why, and what to do.
    const std::string reason = CC::GetLastErrorText();
    EXPECT_EQ(reason, GetYRDccLoadStatus().Describe().c_str());
    EXPECT_NE(reason.find("YGlobal.so"), std::string::npos) << reason;
    EXPECT_NE(reason.find("LD_LIBRARY_PATH"), std::string::npos) << reason;
    EXPECT_STREQ(sr.GetDatumName().c_str(), "Error: YRDcc Ext driver not loaded");
    EXPECT_EQ(sr.SetWellKnownGeogCS("WGS84"), -1);
    ReleaseYRDccGlobal();  // nothing registered: does nothing
}

}  // namespace
