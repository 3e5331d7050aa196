/*
 * Maps KVT projection and datum codes to EPSG codes, and hands out pointers to the constant method
 * and angle-unit tables. Geographic WGS 84 and UTM are answered before the table search. A result
 * of 0 means either an unknown code or a row without an EPSG code.
 */
#include "driver/Ycc.h"
#include "driver/tables/KVTTables.h"

namespace CCPlugIns {

const tabProjection* Ycc::GetProjectionTable() { return kvt::kProjectionMethods; }

const tabAngleUnits* Ycc::GetAngularTable() { return kvt::kAngleUnits; }

int Ycc::KVTProjToEpsg(int nProjection, int nZone, int nHemisphere) {
    if (nProjection == kvt::kProjGeographicWGS84)
        return 4326;
    if (nProjection == kvt::kProjUTM) {
        // Zone 33 gives 32600 + 33 = 32633 in the north; with any other hemisphere value it gives
        // 32733.
        const int base =
            nHemisphere == kvt::kHemisphereNorth ? kvt::kUTMNorthBase : kvt::kUTMSouthBase;
        // Any zone is accepted; the sum wraps like the 32-bit original instead of overflowing.
        return static_cast<int>(static_cast<unsigned>(base) + static_cast<unsigned>(nZone));
    }
    const KVTCodePair* row =
        kvt::FindKVTCode(kvt::kProjectionTable.data(), kvt::kProjectionTableRows, nProjection);
    return row ? row->nEPSGCode : 0;
}

int Ycc::KVTDatumToEpsg(int nDatum) {
    const KVTCodePair* row =
        kvt::FindKVTCode(kvt::kDatumTable.data(), kvt::kDatumTableRows, nDatum);
    return row ? row->nEPSGCode : 0;
}

}  // namespace CCPlugIns
