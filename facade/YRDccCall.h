#pragma once

#include <utility>

#include "facade/YRDccDiagnostics.h"
#include "facade/YRDccGlobal.h"

// Calling the driver's entry points through the handle, with a failure value when the handle
// or the entry point is missing. `Slot` is a pointer to a member of YRDccGlobal, for example
// CallEntry<&YRDccGlobal::eYSRef_IsGeographic>(driver, 0, handle). Each call leaves the
// thread's last error (CC::GetLastErrorText) behind.
namespace CC::detail {

template <typename T>
struct SlotTraits;

template <typename R, typename... P>
struct SlotTraits<R (*YRDccGlobal::*)(P...)> {
    using Result = R;
};

template <auto Slot>
using SlotResult = typename SlotTraits<decltype(Slot)>::Result;

// A slot of a driver of another major SDK version is filled but never called: that driver was
// not initialised, and its entry points need not mean what this facade's do.
template <auto Slot>
bool HasEntry(const YRDccGlobal* driver) {
    return driver != nullptr && driver->*Slot != nullptr &&
           (driver->m_bInitialized || IsDriverOfThisVersion(*driver));
}

template <auto Slot, typename... Args>
SlotResult<Slot> CallEntry(const YRDccGlobal* driver, SlotResult<Slot> failure, Args&&... args) {
    if (!HasEntry<Slot>(driver)) {
        NoteDriverMissing();
        return failure;
    }
    const CallScope scope(driver);
    return (driver->*Slot)(std::forward<Args>(args)...);
}

// For entry points that return nothing: does nothing when the entry point is missing.
template <auto Slot, typename... Args>
void CallEntryIfPresent(const YRDccGlobal* driver, Args&&... args) {
    if (!HasEntry<Slot>(driver)) {
        NoteDriverMissing();
        return;
    }
    const CallScope scope(driver);
    (driver->*Slot)(std::forward<Args>(args)...);
}

// The same for entry points that act on a driver object: a facade that stands for no object
// answers with the failure value rather than handing the driver a null handle.
template <auto Slot, typename Handle, typename... Args>
SlotResult<Slot> CallOn(const YRDccGlobal* driver, SlotResult<Slot> failure, Handle* handle,
                        Args&&... args) {
    if (handle == nullptr) {
        NoteNoDriverObject();
        return failure;
    }
    return CallEntry<Slot>(driver, failure, handle, std::forward<Args>(args)...);
}

template <auto Slot, typename Handle, typename... Args>
void CallOnIfPresent(const YRDccGlobal* driver, Handle* handle, Args&&... args) {
    if (handle == nullptr) {
        NoteNoDriverObject();
        return;
    }
    CallEntryIfPresent<Slot>(driver, handle, std::forward<Args>(args)...);
}

// Destroys a driver object the facade owns, when there is one and the entry point is present.
// A destruction is not a call whose reason anyone asks for: the thread's last error stays as
// it was.
template <auto Slot, typename Handle>
void DestroyOn(const YRDccGlobal* driver, Handle* handle) {
    if (handle != nullptr && HasEntry<Slot>(driver)) {
        (driver->*Slot)(handle);
    }
}

}  // namespace CC::detail
