#pragma once

// A spatial reference as PROJ's operation searches can take it.
//
// PROJ 9.1 dereferences a null pointer when it looks for operations from a geographic system
// whose authority code names, in its database, a geodetic system that is not geographic (the
// geocentric EPSG 4978, say) and whose definition differs from that system: exporting the
// definition to PROJ.4 (which looks for a way to WGS 84) and creating a transformation crash.
// Such a code contradicts its own definition, so the searches are given a copy without it;
// every other definition is handed over as it is.

#include <memory>

#include <ogr_spatialref.h>

namespace CCPlugIns {

class YProjSafeReference {
public:
    // srs may be null; it must outlive this object.
    explicit YProjSafeReference(const OGRSpatialReference* srs);

    // srs, or the copy without its contradicting codes (null when srs is null, or when the
    // copy is needed and storage ran out).
    const OGRSpatialReference* Get() const { return m_pCopy ? m_pCopy.get() : m_pSource; }

private:
    const OGRSpatialReference* m_pSource;
    std::unique_ptr<OGRSpatialReference> m_pCopy;
};

// True when PROJ's database holds, under the authority and code, a geodetic system that is not
// geographic. Answers are remembered.
bool NamesNonGeographicGeodeticSystem(const char* authority, const char* code);

}  // namespace CCPlugIns
