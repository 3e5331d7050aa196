#pragma once

#include "runtime/YExport.h"

// Why a facade call failed, for modules that have no GDAL of their own.
namespace CC {

// The calling thread's reason for its last facade call that failed: GDAL's message (the
// driver reports its own failures the same way), or the facade's own words when GDAL said
// nothing (the driver is not loaded and why, an object that stands for no driver object, an
// import refused with an error code). The empty text after a call that raised no failure.
// The text belongs to the thread and stays valid until its next facade call.
YRD_EXPORT const char* GetLastErrorText();

// With true, GDAL's messages raised by this module's facade calls no longer reach the
// process's error handler (standard error unless the program set one); GetLastErrorText still
// gives them. Other modules' calls, and this module's own direct use of GDAL, are not
// affected. Effective with a driver of this SDK version or later; false restores the default.
YRD_EXPORT void SetQuietDiagnostics(bool quiet);

}  // namespace CC
