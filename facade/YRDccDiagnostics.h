#pragma once

#include <string>

#include "abi/YRDccServices.h"

struct YRDccGlobal;

// The facade's side of CC::GetLastErrorText: every forwarding call runs in a CallScope.
namespace CC::detail {

// The driver's services record, or null for a driver without one (or no driver).
const YRDccServices* DriverServices(const YRDccGlobal* driver);

// One call into the driver: opened before the entry point runs, and on destruction keeps
// GDAL's failure message, if the call raised one, as the thread's last error (or forgets it).
class CallScope {
public:
    explicit CallScope(const YRDccGlobal* driver);
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    const YRDccServices* m_pServices;
};

// The call found no driver or no entry point.
void NoteDriverMissing();
// The call was made on a facade that stands for no driver object.
void NoteNoDriverObject();
// The driver answered a GDAL error code other than 0: kept as the reason when GDAL gave none.
void NoteErrorCode(const char* operation, int nCode);

// Keeps the thread's last error through the bookkeeping calls that follow a facade operation's
// main call (an importer's coordinate type), so they do not replace the main call's reason.
class KeepLastError {
public:
    KeepLastError();
    ~KeepLastError();
    KeepLastError(const KeepLastError&) = delete;
    KeepLastError& operator=(const KeepLastError&) = delete;

private:
    int m_nKind;
    std::string m_Text;
};

}  // namespace CC::detail
