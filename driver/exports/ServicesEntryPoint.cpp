// The driver's services beside the entry points (abi/YRDccServices.h).

#include <cpl_error.h>

#include "abi/YRDccServices.h"
#include "runtime/YExport.h"

namespace CCPlugIns {

namespace {

// Per thread: how many facade calls are open, and whether the outermost one keeps GDAL quiet.
// (GDAL's error counter cannot tell whether a call raised an error: CPLErrorReset, which the
// driver calls itself, sets it back to zero. The last error is reset instead.)
struct CallState {
    int nDepth = 0;
    bool bQuiet = false;
};
thread_local CallState t_Call;

void BeginCall(bool quiet) {
    if (t_Call.nDepth++ > 0) {
        return;
    }
    t_Call.bQuiet = quiet;
    CPLErrorReset();
    if (quiet) {
        // On this thread's own handler stack, for this call only: other threads and the
        // process-wide handler stay as the program set them. GDAL still records the message.
        CPLPushErrorHandler(CPLQuietErrorHandler);
    }
}

const char* EndCall() {
    if (t_Call.nDepth == 0 || --t_Call.nDepth > 0) {
        return nullptr;
    }
    if (t_Call.bQuiet) {
        CPLPopErrorHandler();
    }
    if (CPLGetLastErrorType() < CE_Failure) {
        return nullptr;
    }
    const char* message = CPLGetLastErrorMsg();
    return message != nullptr && *message != '\0' ? message : nullptr;
}

constexpr YRDccServices kServices = {kYRDccServicesVersion, kYRDSdkVersionMajor,
                                     kYRDSdkVersionMinor, &BeginCall, &EndCall};

}  // namespace

}  // namespace CCPlugIns

extern "C" YRD_EXPORT const YRDccServices* eYRDccGetServices() { return &CCPlugIns::kServices; }
