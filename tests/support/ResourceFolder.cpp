#include "tests/support/ResourceFolder.h"

#include <gtest/gtest.h>

#include <cpl_csv.h>

#include <thread>

#include "driver/Ycc.h"
#include "driver/tables/FileChangeWatch.h"
#include "abi/YRDccEntryPoints.h"
#include "facade/YRDccGlobal.h"
#include "tests/support/TestFiles.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace testsupport {

void UseResourceFolder(const std::string& folder) {
    // The first facade object of a process loads the driver through its handle, which points
    // the driver at the SDK's resource folder; loading it first keeps the test's folder.
    GetYRDccGlobal();
    ASSERT_TRUE(eYRDccHandleInitialize(YString(folder.c_str()), nullptr)) << folder;
    ForgetCsvTables();
}

void ForgetCsvTables() {
    CCPlugIns::Ycc::CleanupCoord();
    CSVDeaccess(nullptr);
}

void WaitUntilEditsShow() {
    std::this_thread::sleep_for(CCPlugIns::FileChangeWatch::kSeenWithin +
                                std::chrono::milliseconds(1));
}

ResourceFolder::ResourceFolder(const std::string& prefix, const std::vector<std::string>& sources)
    : m_Folder(prefix), m_Previous(CCPlugIns::Ycc::m_ResourcePath.c_str()) {
    for (const std::string& source : sources)
        CopyFiles(source, Path());
    Use();
}

ResourceFolder::~ResourceFolder() { UseResourceFolder(m_Previous); }

}  // namespace testsupport
