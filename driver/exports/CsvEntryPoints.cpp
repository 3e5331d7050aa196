// The plain entry points of the CSV utilities and the projection-parameter look-up. No
// exception crosses them: a failure leaves the caller's array or parameters as they were
// (entries appended before the failure stay).

#include <cstring>
#include <new>

#include "driver/Ycc.h"
#include "driver/epsg/Yogr_fromepsg.h"
#include "abi/YRDccEntryPoints.h"
#include "runtime/YArray.h"

YRD_CC_DECLARE_ENTRY_POINTS()

void eYRDccGetColomnCSV(const char* pszTable, const char* pszColumn, YArray<YString>& values) {
    try {
        CCPlugIns::Ycc::GetColomnCSV(pszTable, pszColumn, values);
    } catch (...) {
    }
}

void eYRDccGetRecordCSV(const char* pszTable, const char* pszColumn, const char* pszValue,
                        YArray<YString>& record) {
    try {
        CCPlugIns::Ycc::GetRecordCSV(pszTable, pszColumn, pszValue, record);
    } catch (...) {
    }
}

int eYRDccGetIndexCSV(const char* pszTable, const char* pszColumn, int nCode) {
    try {
        return CCPlugIns::Ycc::GetIndexCSV(pszTable, pszColumn, nCode);
    } catch (...) {
        return 0;
    }
}

int eYRDccGetProjTRFInfo(int nPCSCode, double* padfParams) {
    try {
        int codes[CCPlugIns::kEPSGProjParameterCount];
        int method = 0;
        double values[CCPlugIns::kEPSGProjParameterCount];
        if (!CCPlugIns::EPSGGetProjParameters(nPCSCode, codes, &method, values))
            return 0;
        if (padfParams)
            std::memcpy(padfParams, values, sizeof(values));
        return 1;
    } catch (...) {
        return 0;
    }
}
