// A stand-in driver library built from the one list of entry points: every entry point does
// nothing but count its calls. Built complete, and (with YRD_STUB_WITHOUT_LAST_ENTRY) without
// its last entry point, whose symbol is then exported under another name, and (with
// YRD_STUB_SDK_VERSION_MAJOR) as the driver of another SDK version.

#include "abi/YRDccEntryPoints.h"

#ifdef YRD_STUB_WITHOUT_LAST_ENTRY
#define eYSRCT_TransformEx eYSRCT_TransformEx_left_out
#endif

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {

int g_anCalls[kYRDccSlotCount];

template <typename Result>
Result Called(int nSlot) {
    ++g_anCalls[nSlot];
    return Result();
}

}  // namespace

YRD_CC_DECLARE_ENTRY_POINTS()

#define YRD_STUB_DEFINE(slot, name, result, params) \
    result name params { return Called<result>(slot); }
YRD_CC_ENTRY_POINTS(YRD_STUB_DEFINE)
#undef YRD_STUB_DEFINE

#ifdef YRD_STUB_SDK_VERSION_MAJOR
#include "abi/YRDccServices.h"
namespace {
void NoCall(bool) {}
const char* NoMessage() { return nullptr; }
constexpr YRDccServices kServices = {kYRDccServicesVersion, YRD_STUB_SDK_VERSION_MAJOR, 0, &NoCall,
                                     &NoMessage};
}  // namespace
// A driver that says which SDK version it belongs to.
YRD_EXTERN_C const YRDccServices* eYRDccGetServices() { return &kServices; }
#endif

// How often the entry point in `nSlot` has been called.
YRD_EXTERN_C int YRDStubCallCount(int nSlot) {
    return nSlot >= 0 && nSlot < kYRDccSlotCount ? g_anCalls[nSlot] : 0;
}
