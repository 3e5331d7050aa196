// The definition parsers reached through the driver's plain entry points, on arbitrary text,
// without PROJ's searches (no transformation, no PROJ.4 export, no look-up of matching systems,
// no search of the database by name), so that a run covers many inputs. The first input byte
// picks the parser, the rest is the text. PROJ takes text that is no PROJ.4 text, PROJJSON or
// WKT for a name to search its database for, and GDAL hands it any URN, so the PROJ.4 and
// user-input parsers get their text after the start of their form ("+proj=", '{'), and URNs are
// left to the spatial-reference target. A definition that imports is written back out in the
// forms that need no search, read back, and queried.
//
// Texts that name files or URLs are fed as they come: the driver keeps definitions from any
// file outside PROJ's data folders and from the network.

#include <cstddef>
#include <cstdint>
#include <string>

#include <cpl_conv.h>

#include "FuzzSupport.h"
#include "abi/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace {

using yrdfuzz::Check;

enum Parser : std::uint8_t { kWkt, kProj4, kEsri, kUserInput, kXml, kNodeWkt, kParserCount };

constexpr int kSuccess = 0;

void ReadBack(const YString& wkt) {
    if (wkt.IsEmpty())
        return;
    OGRSpatialReference* again = eYSRef_Create(nullptr);
    char* cursor = const_cast<char*>(wkt.c_str());
    eYSRef_importFromWkt(again, &cursor);
    eYSRef_Destory(again);
}

// Uses an imported definition the way callers do, short of transforming with it.
void Exercise(OGRSpatialReference* srs) {
    YString wkt;
    if (eYSRef_exportToWkt(srs, wkt) == kSuccess)
        ReadBack(wkt);
    YString pretty;
    eYSRef_exportToPrettyWkt(srs, pretty, 1);
    char* xml = nullptr;
    eYSRef_exportToXML(srs, &xml, nullptr);
    CPLFree(xml);
    eYSRef_Validate2(srs);
    eYSRef_IsGeographic(srs);
    eYSRef_IsProjected(srs);
    eYSRef_GetAttrValue(srs, "PROJCS", 0);
    eYSRef_GetAttrValue(srs, "DATUM", 0);
    eYSRef_GetAuthorityCode(srs, nullptr);
    eYSRef_GetLinearUnits(srs, nullptr);
    int error = 0;
    eYSRef_GetSemiMajor(srs, &error);
    eYSRef_GetInvFlattening(srs, &error);
    double towgs84[7] = {};
    eYSRef_GetTOWGS84(srs, towgs84, 7);
    OGRSpatialReference* geographic = eYSRef_CloneGeogCS(srs);
    eYSRef_Destory(geographic);
    OGRSpatialReference* clone = eYSRef_Clone(srs);
    eYSRef_FixupOrdering(clone);
    eYSRef_StripCTParms(clone, nullptr);
    eYSRef_Destory(clone);
}

void ImportNode(std::string& text) {
    OGR_SRSNode* node = eYSRSNode_Create("");
    char* const begin = text.data();
    char* cursor = begin;
    if (eYSRSNode_importFromWkt(node, &cursor) == kSuccess) {
        char* out = nullptr;
        eYSRSNode_exportToWkt(node, &out);
        CPLFree(out);
        eYSRSNode_FixupOrdering(node);
    }
    Check(cursor >= begin && cursor <= begin + text.size());
    eYSRSNode_Destory(node);
}

int Import(Parser parser, OGRSpatialReference* srs, std::string& text) {
    char* cursor = text.data();
    switch (parser) {
    case kWkt: {
        const int code = eYSRef_importFromWkt(srs, &cursor);
        // The caller's pointer is not advanced.
        Check(cursor == text.data());
        return code;
    }
    case kProj4:
        return eYSRef_importFromProj4(srs, ("+proj=" + text).c_str());
    case kEsri:
        return eYSRef_importFromESRI(srs, &cursor);
    case kXml:
        return eYSRef_importFromXML(srs, text.c_str());
    default:
        // PROJJSON, the form of user input that only this reader takes.
        return eYSRef_SetFromUserInput(srs, ("{" + text).c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    yrdfuzz::InitializeDriverOnce();
    const auto parser = static_cast<Parser>(data[0] % kParserCount);
    std::string text = yrdfuzz::TextOf(data + 1, size - 1);
    if (parser == kNodeWkt) {
        ImportNode(text);
        return 0;
    }
    OGRSpatialReference* srs = eYSRef_Create(nullptr);
    Check(srs != nullptr);
    if (Import(parser, srs, text) == kSuccess)
        Exercise(srs);
    eYSRef_Destory(srs);
    return 0;
}
