#include "runtime/YObject.h"

#include "runtime/YArchive.h"
#include "runtime/YRuntimeClass.h"

YObject::YObject() : m_nReserved(0) {}

// A copy is a new object: its reserved member starts at 0 and it gets a lock of its own.
YObject::YObject(const YObject&) : m_nReserved(0) {}

YObject& YObject::operator=(const YObject&) { return *this; }

// The lock is left as it is: other SDK modules share the object layout and own no state in it.
YObject::~YObject() = default;

YRuntimeClass* YObject::GetRuntimeClass() const { return GetYObjectRuntimeClass(); }

bool YObject::IsKindOf(const YRuntimeClass* cls) const {
    for (const YRuntimeClass* c = GetRuntimeClass(); c != nullptr; c = c->m_pBaseClass)
        if (c == cls)
            return true;
    return false;
}

void YObject::Serialize(YArchive& archive) {
    if (archive.IsLoading())
        archive.ReadClassBlock(GetRuntimeClass());
    else
        archive.WriteClassBlock(GetRuntimeClass());
}
