#pragma once

#include "runtime/YString.h"

// Access to the SDK's module registry, the shared library YGlobal.so that keeps one pointer per
// SDK module so that every module of the process finds the same objects.
//
// The registry exports a getter "GetGlobal<slot>" (no argument, returns the stored pointer) and
// a setter "SetGlobal<slot>" (stores one pointer) for each of its eleven slots. The state kept
// here (one copy per module that carries the runtime) is either complete, with the library and
// all 22 functions, or empty.

// The eleven slots, in the registry's order. X(name, meaning).
#define YRD_REGISTRY_SLOTS(X)                                  \
    X(YRD, "SDK global object (YRDGlobal)")                    \
    X(CC, "coordinate-conversion driver handle (YRDccGlobal)") \
    X(MT, "math module")                                       \
    X(IO, "raster input and output")                           \
    X(IP, "image processing")                                  \
    X(VT, "vector data")                                       \
    X(GR, "graphics and rendering")                            \
    X(DB, "database access")                                   \
    X(UI, "user interface")                                    \
    X(PR, "printing and plotting")                             \
    X(NT, "network services")

enum class YRegistrySlot : int {
#define YRD_REGISTRY_SLOT_ENUM(name, meaning) name,
    YRD_REGISTRY_SLOTS(YRD_REGISTRY_SLOT_ENUM)
#undef YRD_REGISTRY_SLOT_ENUM
};

constexpr int kRegistrySlotCount = 0
#define YRD_REGISTRY_SLOT_COUNT(name, meaning) +1
    YRD_REGISTRY_SLOTS(YRD_REGISTRY_SLOT_COUNT)
#undef YRD_REGISTRY_SLOT_COUNT
    ;

// The file name of the registry library. It is looked for beside the executable first, then
// on the normal library search path.
constexpr const char kRegistryLibraryName[] = "YGlobal.so";

// Loads the registry unless it is loaded already (then true at once) and resolves its 22
// functions: the eleven getters in slot order, then the eleven setters. False when the library
// cannot be loaded, or when any function is missing (the library is then released again).
bool LoadGlobalRegistry();

// Releases the registry library, if loaded, and forgets it and its functions. Always true.
bool UnloadGlobalRegistry();

// True while the registry is loaded and complete.
bool IsGlobalRegistryLoaded();

// The pointer stored in `slot`, loading the registry first when needed; null when nothing is
// stored or the registry is unavailable.
void* GetGlobalSlot(YRegistrySlot slot);

// Stores `pointer` in `slot`, loading the registry first when needed. False when the registry
// is unavailable.
bool SetGlobalSlot(YRegistrySlot slot, void* pointer);

// The full path of the registry library this module loaded, as the dynamic loader found it;
// the empty text while it is not loaded.
YString GetGlobalRegistryPath();

// The exported name of a slot's getter or setter ("GetGlobalYRD", "SetGlobalCC", ...).
const char* GetGlobalSlotGetterName(YRegistrySlot slot);
const char* GetGlobalSlotSetterName(YRegistrySlot slot);
