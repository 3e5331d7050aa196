#pragma once

#include "runtime/YExport.h"

namespace CCPlugIns {

// Pieces of the projected system `nCode` read from pcs.csv, else pcs.override.csv: its linear
// unit and method codes (0 when not positive), its base geographic system and that system's
// ellipsoid (from gcs.csv, else gcs.override.csv). Every pointer may be null; without a
// geographic-code pointer the ellipsoid is not looked up. The parameters buffer is accepted
// and not written. 1 when the system is found, else 0 with nothing written.
YRD_EXPORT int GetKVTPCSInfo(int nCode, int* pnUnitCode, int* pnGeogCode, int* pnEllipsoidCode,
                             int* pnMethod, double* padfParams);

}  // namespace CCPlugIns
