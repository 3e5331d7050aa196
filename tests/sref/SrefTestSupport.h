#pragma once

#include <string>

#include "tests/support/QuietGdal.h"

class OGR_SRSNode;
class OGRSpatialReference;

namespace sreftest {

// Silences GDAL's error reports for the life of the object.
using QuietErrors = testsupport::QuietGdal;

// Contents of tests/data/sref/<name>, without a trailing line break.
std::string ReadFixture(const char* name);

// The WKT of a node tree as GDAL writes it (quoting normalised), "" for null.
std::string NodeWkt(const OGR_SRSNode* node);
// A free-standing node tree parsed from WKT (the caller deletes it); null when GDAL rejects it.
OGR_SRSNode* ParseNode(const std::string& wkt);
// The same WKT as GDAL writes it after a round trip through the node parser.
std::string Normalised(const std::string& wkt);
// How many nodes of the tree (the node itself included) have `value`, ignoring case.
int CountNodes(const OGR_SRSNode* node, const char* value);
// The definition's WKT as GDAL exports it, "" when it exports nothing.
std::string ExportWkt(const OGRSpatialReference& srs);

}  // namespace sreftest
