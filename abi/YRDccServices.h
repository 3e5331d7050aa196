#pragma once

// What the driver offers besides the 201 entry points: the SDK version it was built for, and
// the diagnostics of facade calls (GDAL's reason for a failure, and keeping GDAL's messages off
// standard error for the modules that ask).
//
// Modules find it by name in the loaded driver library (the handle's m_hDriver), not in a slot
// of the handle, so the handle keeps the layout every module indexes. A driver without it is
// one of an SDK that predates it. The record only grows: a member is present when
// m_nVersion is at least the version that added it.

// The SDK version every module and the driver are built for. Modules of one major version
// work with each other's drivers.
constexpr int kYRDSdkVersionMajor = 1;
constexpr int kYRDSdkVersionMinor = 1;

// The exported name of the function that gives the record.
constexpr const char kYRDccServicesName[] = "eYRDccGetServices";

// The record's version: 1 for the members below.
constexpr int kYRDccServicesVersion = 1;

struct YRDccServices {
    int m_nVersion;
    int m_nSdkVersionMajor;
    int m_nSdkVersionMinor;
    // Opens a facade call on the calling thread: forgets GDAL's last error, and with `quiet`
    // keeps GDAL's messages raised until the matching EndCall off the process's error handler
    // (standard error by default). Calls made while one is open (the driver's own objects
    // calling back through the table) only nest.
    void (*BeginCall)(bool quiet);
    // Closes the call BeginCall opened: GDAL's message of the last failure it raised on this
    // thread, valid until the thread's next call, or null when it raised none.
    const char* (*EndCall)();
};

typedef const YRDccServices* (*PFN_eYRDccGetServices)();
