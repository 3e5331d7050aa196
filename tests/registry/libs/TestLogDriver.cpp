// A stand-in log driver for the tests. Built twice: with "__Destory" (TEST_LOG_WITH_DESTROY=1)
// and without it. "__Destory" announces itself on standard output so that the process that
// loaded the driver shows whether teardown called it.

#include <cstdio>

#include "runtime/YExport.h"

YRD_EXTERN_C void __Log(int nLevel, const char* pszMessage) {
    std::printf("log %d %s\n", nLevel, pszMessage != nullptr ? pszMessage : "");
    std::fflush(stdout);
}

#if TEST_LOG_WITH_DESTROY
YRD_EXTERN_C void __Destory() {
    std::printf("log driver destroyed\n");
    std::fflush(stdout);
}
#endif
