/*
 * Builds the path of a named fixture under epsg/ in the test data, and copies a YArray into a
 * standard vector.
 */
#include "EpsgTestSupport.h"

namespace epsgtest {

std::string FixtureFolder(const std::string& name) {
    return testsupport::TestDataPath("epsg/" + name);
}

std::vector<std::string> ToVector(const YArray<YString>& values) {
    std::vector<std::string> out;
    for (int i = 0; i < values.GetSize(); ++i)
        out.push_back(values[i].c_str());
    return out;
}

}  // namespace epsgtest
