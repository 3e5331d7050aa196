/*
 * Keeps, per thread, the reason the last facade call failed. A CallScope brackets a driver call
 * with BeginCall and EndCall, and its destructor stores the message or clears the state; the Note
 * functions record failures that gave no message, and GetLastErrorText words some of them only
 * when asked. NoteErrorCode has to run after the scope has ended, since that ending overwrites
 * what was stored.
 */
#include "facade/CCDiagnostics.h"

#include <atomic>
#include <cstdio>

#include "facade/YRDccDiagnostics.h"
#include "facade/YRDccGlobal.h"
#include "facade/YRDccLoadStatus.h"
#include "runtime/YPlatform.h"

namespace CC {

namespace {

// What the thread's last facade call left behind.
enum LastErrorKind : int {
    kNoError = 0,
    kMessage = 1,        // GDAL's message, or the facade's own, in t_LastError.text
    kDriverMissing = 2,  // worded from the load status when asked
    kNoDriverObject = 3,
};

// A plain buffer: nothing to construct or destroy per thread, so that every call's access is a
// fixed offset. Longer messages are cut.
constexpr std::size_t kLastErrorSize = 1024;
struct LastError {
    int kind;
    char text[kLastErrorSize];
};
// Zero-initialised in each new thread, which reads as kNoError with an empty text; kNoError must
// therefore stay 0.
thread_local LastError t_LastError;

// Passing the message through "%s" keeps its percent signs from being read as formats. The source
// must not lie inside t_LastError.text, because snprintf does not allow overlap.
void SetText(const char* text) { std::snprintf(t_LastError.text, kLastErrorSize, "%s", text); }

// This module's choice: one flag per module that carries the facade.
std::atomic<bool> g_bQuiet{false};

// The services record found in a driver library, per thread so that no lock is needed.
struct ServicesCache {
    void* hDriver = nullptr;
    const YRDccServices* pServices = nullptr;
};
thread_local ServicesCache t_Services;

const YRDccServices* FindServices(void* hDriver) {
    auto get = YPlatform::FindFunction<PFN_eYRDccGetServices>(hDriver, kYRDccServicesName);
    const YRDccServices* services = get != nullptr ? get() : nullptr;
    // A record older than kYRDccServicesVersion counts as absent; a newer one is accepted.
    return services != nullptr && services->m_nVersion >= kYRDccServicesVersion ? services
                                                                                : nullptr;
}

const char* OgrErrorMeaning(int nCode) {
    switch (nCode) {
    case 1:
        return "not enough data";
    case 2:
        return "not enough memory";
    case 4:
        return "unsupported operation";
    case 5:
        return "corrupt data";
    case 6:
        return "failure";
    case 7:
        return "unsupported spatial reference";
    default:
        return "error";
    }
}

}  // namespace

namespace detail {

const YRDccServices* DriverServices(const YRDccGlobal* driver) {
    if (driver == nullptr || driver->m_hDriver == nullptr) {
        return nullptr;
    }
    // A null result is cached as well, so a driver without usable services is searched once, not
    // at every call.
    if (t_Services.hDriver != driver->m_hDriver) {
        t_Services.pServices = FindServices(driver->m_hDriver);
        t_Services.hDriver = driver->m_hDriver;
    }
    return t_Services.pServices;
}

CallScope::CallScope(const YRDccGlobal* driver) : m_pServices(DriverServices(driver)) {
    if (m_pServices != nullptr) {
        m_pServices->BeginCall(g_bQuiet.load(std::memory_order_relaxed));
    }
}

CallScope::~CallScope() {
    // Without services the call ends as kNoError even if it failed, which leaves room for
    // NoteErrorCode to word the returned code.
    const char* message = m_pServices != nullptr ? m_pServices->EndCall() : nullptr;
    if (message != nullptr) {
        t_LastError.kind = kMessage;
        SetText(message);
    } else {
        t_LastError.kind = kNoError;
        t_LastError.text[0] = '\0';
    }
}

void NoteDriverMissing() {
    t_LastError.kind = kDriverMissing;
    t_LastError.text[0] = '\0';
}

void NoteNoDriverObject() {
    t_LastError.kind = kNoDriverObject;
    t_LastError.text[0] = '\0';
}

void NoteErrorCode(const char* operation, int nCode) {
    // A reason already stored is kept in preference to the bare code. Otherwise code 7 ends the
    // text with "GDAL error 7 (unsupported spatial reference)".
    if (nCode == 0 || t_LastError.kind != kNoError) {
        return;
    }
    char text[256];
    std::snprintf(text, sizeof text, "%s failed with GDAL error %d (%s)", operation, nCode,
                  OgrErrorMeaning(nCode));
    t_LastError.kind = kMessage;
    SetText(text);
}

KeepLastError::KeepLastError() : m_nKind(t_LastError.kind), m_Text(t_LastError.text) {}

// Restores the kind along with the text, so a reason not yet worded can still be worded later.
KeepLastError::~KeepLastError() {
    t_LastError.kind = m_nKind;
    SetText(m_Text.c_str());
}

}  // namespace detail

const char* GetLastErrorText() {
    LastError& last = t_LastError;
    if (last.kind == kDriverMissing || last.kind == kNoDriverObject) {
        const YRDccLoadStatus status = GetYRDccLoadStatus();
        // The load status is checked first for both kinds, and as it stands now, not as it was
        // when the call failed.
        if (!status.IsLoaded()) {
            SetText(status.Describe().c_str());
        } else if (last.kind == kNoDriverObject) {
            SetText(
                "the object stands for no driver object: it was made before the driver was "
                "loaded, or the driver could not make it");
        } else {
            SetText("the loaded driver lacks the entry point of this operation");
        }
        // From here on the text is fixed: asking again returns the same words even if the load
        // status changes.
        last.kind = kMessage;
    }
    return last.text;
}

void SetQuietDiagnostics(bool quiet) { g_bQuiet.store(quiet, std::memory_order_relaxed); }

}  // namespace CC
