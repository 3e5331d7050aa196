/*
 * Turns fixture files, WKT text and GDAL node trees into one another so that tests can compare
 * plain strings. Expected text passes through Normalised and results through NodeWkt, so both
 * sides are written by the same GDAL code. Buffers that GDAL allocates are copied and freed at
 * once, so callers own only the trees from ParseNode.
 */
#include "SrefTestSupport.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <ogr_spatialref.h>

#include "tests/support/TestFiles.h"

namespace sreftest {

std::string ReadFixture(const char* name) {
    const std::string path = testsupport::TestDataPath(std::string("sref/") + name);
    std::string result = testsupport::ReadFile(path);
    // Handles both line-break styles and removes repeated breaks too.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}

std::string NodeWkt(const OGR_SRSNode* node) {
    if (node == nullptr)
        return "";
    char* buffer = nullptr;
    node->exportToWkt(&buffer);
    std::string result = buffer ? buffer : "";
    CPLFree(buffer);
    return result;
}

OGR_SRSNode* ParseNode(const std::string& wkt) {
    auto* node = new OGR_SRSNode();
    const char* cursor = wkt.c_str();
    if (node->importFromWkt(&cursor) != OGRERR_NONE) {
        delete node;
        return nullptr;
    }
    return node;
}

std::string Normalised(const std::string& wkt) {
    // A rejected text gives a null node, which NodeWkt turns into an empty string and delete
    // ignores.
    OGR_SRSNode* node = ParseNode(wkt);
    std::string result = NodeWkt(node);
    delete node;
    return result;
}

int CountNodes(const OGR_SRSNode* node, const char* value) {
    if (node == nullptr)
        return 0;
    int count = EQUAL(node->GetValue(), value) ? 1 : 0;
    for (int i = 0; i < node->GetChildCount(); ++i)
        count += CountNodes(node->GetChild(i), value);
    return count;
}

std::string ExportWkt(const OGRSpatialReference& srs) {
    char* buffer = nullptr;
    srs.exportToWkt(&buffer);
    std::string result = buffer ? buffer : "";
    CPLFree(buffer);
    return result;
}

}  // namespace sreftest
