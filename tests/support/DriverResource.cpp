/*
 * Initialises the driver on a folder, then empties its tables; ASSERT_TRUE returns on failure, so
 * the clean-up is skipped.
 */
#include "tests/support/DriverResource.h"

#include <gtest/gtest.h>

#include "driver/Ycc.h"
#include "abi/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace testsupport {

void UseResourceFolder(const std::string& folder)
{
    ASSERT_TRUE(eYRDccHandleInitialize(YString(folder.c_str()), nullptr)) << folder;
    CCPlugIns::Ycc::CleanupCoord();
}

}  // namespace testsupport
