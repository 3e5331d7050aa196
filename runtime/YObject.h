#pragma once

#include <cstdint>

#include "runtime/YPlatform.h"

class YArchive;
struct YRuntimeClass;

// The root class of the SDK's object classes (containers, facade classes).
//
// Its layout is shared with the other SDK modules: the table of virtual operations, a
// reserved 32-bit member, then the lock. The lock is initialised and never entered; it is
// there so that every module sees the same object layout.
class YObject {
public:
    YObject();
    YObject(const YObject& other);
    YObject& operator=(const YObject& other);
    virtual ~YObject();

    // The "YObject" run-time class record (every class derived from YObject reports it), or
    // null when the SDK global object cannot be obtained.
    virtual YRuntimeClass* GetRuntimeClass() const;
    // True when cls is this object's run-time class or one of its base records.
    virtual bool IsKindOf(const YRuntimeClass* cls) const;
    // Writes (storing archive) or reads (loading archive) the object's class block.
    virtual void Serialize(YArchive& archive);

    std::int32_t GetReserved() const { return m_nReserved; }

private:
    std::int32_t m_nReserved;
    YCriticalSection m_Lock;
};
