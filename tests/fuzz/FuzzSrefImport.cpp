// The spatial-reference importers reached through the driver's plain entry points, on
// arbitrary text. The first input byte picks the importer, the rest is the text. A definition
// that imports is exported, cloned, queried and transformed to and from WGS 84, so that
// whatever the importer built is used.

#include <cstddef>
#include <cstdint>
#include <string>

#include <cpl_conv.h>

#include "FuzzSupport.h"
#include "abi/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace {

using yrdfuzz::Check;

enum Importer : std::uint8_t { kWkt, kProj4, kEsri, kUserInput, kNodeWkt, kImporterCount };

constexpr int kSuccess = 0;

OGRSpatialReference* Wgs84() {
    static OGRSpatialReference* const wgs84 = [] {
        OGRSpatialReference* srs = eYSRef_Create(nullptr);
        eYSRef_importFromEPSG(srs, 4326);
        return srs;
    }();
    return wgs84;
}

// Transformations to and from WGS 84, made and used as a host does.
void TransformWithWgs84(OGRSpatialReference* srs) {
    for (OGRCoordinateTransformation* ct :
         {eYRDccCreateCoordTrans(srs, Wgs84()), eYRDccCreateCoordTrans(Wgs84(), srs)}) {
        if (ct == nullptr)
            continue;
        double x = 1.0, y = 1.0, z = 0.0;
        eYSRCT_Transform(ct, 1, &x, &y, &z);
        eYSRCT_DestroyCT(ct);
    }
}

// Uses an imported definition the way callers do.
void Exercise(OGRSpatialReference* srs) {
    YString wkt;
    if (eYSRef_exportToWkt(srs, wkt) == kSuccess && !wkt.IsEmpty()) {
        // What the driver wrote, it reads back.
        OGRSpatialReference* again = eYSRef_Create(nullptr);
        char* cursor = const_cast<char*>(wkt.c_str());
        eYSRef_importFromWkt(again, &cursor);
        eYSRef_Destory(again);
    }
    YString proj4;
    eYSRef_exportToProj4(srs, proj4);
    TransformWithWgs84(srs);
    eYSRef_IsGeographic(srs);
    eYSRef_GetAttrValue(srs, "PROJCS", 0);
    OGRSpatialReference* clone = eYSRef_Clone(srs);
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
    // The cursor handed back stays inside the caller's text.
    Check(cursor >= begin && cursor <= begin + text.size());
    eYSRSNode_Destory(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    yrdfuzz::InitializeDriverOnce();
    const auto importer = static_cast<Importer>(data[0] % kImporterCount);
    std::string text = yrdfuzz::TextOf(data + 1, size - 1);

    if (importer == kNodeWkt) {
        ImportNode(text);
        return 0;
    }
    if ((importer == kProj4 || importer == kUserInput) && yrdfuzz::CouldNameAFile(text))
        return 0;

    OGRSpatialReference* srs = eYSRef_Create(nullptr);
    Check(srs != nullptr);
    char* cursor = text.data();
    int result = -1;
    switch (importer) {
    case kWkt:
        result = eYSRef_importFromWkt(srs, &cursor);
        break;
    case kProj4:
        result = eYSRef_importFromProj4(srs, text.c_str());
        break;
    case kEsri:
        result = eYSRef_importFromESRI(srs, &cursor);
        break;
    default:
        result = eYSRef_SetFromUserInput(srs, text.c_str());
        break;
    }
    if (result == kSuccess)
        Exercise(srs);
    eYSRef_Destory(srs);
    return 0;
}
