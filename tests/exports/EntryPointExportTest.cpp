// Every entry point of the spatial reference, node and transformation families and
// eYRDccCreateCoordTrans is exported under its exact name from the driver beside the
// executable.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/exports/DriverLibrary.h"

namespace {

// Slots served by other parts of the driver: the CSV utilities and the projected-system look-up
// (3-6), the driver initialisation (7, 8), and the naming and KVT members (53, 54, 73, 74, 77,
// 192-195).
const std::set<int> kSlotsServedElsewhere = {3,  4,  5,  6,   7,   8,   53, 54,
                                             73, 74, 77, 192, 193, 194, 195};

std::vector<YRDccEntryPointName> EntryPointsOfTheseFamilies() {
    std::vector<YRDccEntryPointName> names;
    for (const YRDccEntryPointName& entry : kYRDccEntryPointNames)
        if (kSlotsServedElsewhere.count(entry.nSlot) == 0)
            names.push_back(entry);
    return names;
}

TEST(EntryPointExport, DriverLoadsFromCCDriversBesideTheExecutable) {
    ASSERT_NE(yrdtest::DriverModule(), nullptr) << yrdtest::DriverPath() << ": " << dlerror();
}

TEST(EntryPointExport, EveryNameOfTheFamiliesResolves) {
    ASSERT_NE(yrdtest::DriverModule(), nullptr);
    const std::vector<YRDccEntryPointName> names = EntryPointsOfTheseFamilies();
    // 157 spatial reference members, 21 node members, 7 transformation members and
    // eYRDccCreateCoordTrans.
    EXPECT_EQ(names.size(), 186u);
    for (const YRDccEntryPointName& entry : names)
        EXPECT_NE(yrdtest::ResolveSymbol(entry.pszName), nullptr)
            << "slot " << entry.nSlot << " " << entry.pszName;
}

}  // namespace
