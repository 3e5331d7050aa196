#include "runtime/YRuntimeClass.h"

#include <mutex>
#include <new>

#include "runtime/YObject.h"
#include "runtime/YRDGlobal.h"

namespace {

YObject* CreateYObject() {
    void* block = YAllocate(sizeof(YObject));
    return block != nullptr ? new (block) YObject() : nullptr;
}

// Stores the record in the class table when the table does not hold the name yet.
void RegisterRuntimeClass(YRuntimeClass* record) {
    YRDGlobal* global = GetYRDGlobal();
    if (global == nullptr)
        return;
    const YString name(record->m_pszClassName);
    void* existing = nullptr;
    if (!global->m_ClassMap.Lookup(name, existing))
        global->m_ClassMap.SetAt(name, record);
}

}  // namespace

YRuntimeClass* GetYObjectRuntimeClass() {
    // Threads that ask for the record at the same time register it once.
    static std::mutex registration;
    const std::lock_guard<std::mutex> lock(registration);
    YRDGlobal* global = GetYRDGlobal();
    if (global == nullptr)
        return nullptr;
    void* found = nullptr;
    if (global->m_ClassMap.Lookup(YString(kYObjectClassName), found))
        return static_cast<YRuntimeClass*>(found);

    YRuntimeClass* record = static_cast<YRuntimeClass*>(YAllocate(sizeof(YRuntimeClass)));
    record->m_pszClassName = kYObjectClassName;
    record->m_nObjectSize = static_cast<std::int32_t>(sizeof(YObject));
    record->m_nSchema = kYObjectSchema;
    record->m_pfnCreateObject = &CreateYObject;
    record->m_pBaseClass = nullptr;
    RegisterRuntimeClass(record);
    return record;
}

void FreeRuntimeClass(YRuntimeClass* record) { YRelease(record); }
