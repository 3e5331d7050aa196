#pragma once

#include <cstdint>

class YObject;

// The run-time class record of a class derived from YObject.
//
// Records live on the SDK's shared heap and are registered by class name in the class table of
// the SDK global object (YRDGlobal::m_ClassMap), which owns them; the layout is shared with the
// other SDK modules.
struct YRuntimeClass {
    using CreateObjectProc = YObject* (*)();

    const char* m_pszClassName;
    std::int32_t m_nObjectSize;
    std::uint32_t m_nSchema;
    CreateObjectProc m_pfnCreateObject;  // a new instance on the shared heap, or null
    YRuntimeClass* m_pBaseClass;         // null for a root class
};

// The name and schema of the one run-time class the runtime defines.
constexpr const char kYObjectClassName[] = "YObject";
constexpr std::uint32_t kYObjectSchema = 1;

// The "YObject" record from the SDK global object's class table, registered there on first
// use; null when the SDK global object cannot be obtained.
YRuntimeClass* GetYObjectRuntimeClass();

// Frees a record taken out of the class table (null is ignored).
void FreeRuntimeClass(YRuntimeClass* record);
