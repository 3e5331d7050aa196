// The facade classes' object layout and virtual tables, which modules built against earlier
// headers index directly: sizes, member offsets, and the virtual-table slot of each class's
// first and last operation (a virtual added or moved anywhere shifts the last one).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "facade/CCCoordinateTransformation.h"
#include "facade/CCSRSNode.h"
#include "facade/CCSpatialReference.h"

namespace {

// The virtual-table slot a pointer to a virtual member function names (the Itanium C++ ABI
// stores one plus the slot's byte offset).
template <typename MemberFunction>
std::ptrdiff_t VirtualSlot(MemberFunction function) {
    struct {
        std::ptrdiff_t ptr;
        std::ptrdiff_t adj;
    } representation;
    static_assert(sizeof(function) == sizeof(representation));
    std::memcpy(&representation, &function, sizeof representation);
    return (representation.ptr - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

std::ptrdiff_t Offset(const void* object, const void* member) {
    return static_cast<const char*>(member) - static_cast<const char*>(object);
}

// Member offsets, read through classes that may see the protected members.
struct TransformationLayout : CC::YCoordinateTransformation {
    void Check() const {
        EXPECT_EQ(Offset(this, &m_pDriver), 56);
        EXPECT_EQ(Offset(this, &m_hDriverObject), 64);
        EXPECT_EQ(Offset(this, &m_SourceCS), 72);
        EXPECT_EQ(Offset(this, &m_TargetCS), 144);
    }
};

struct SpatialReferenceLayout : CC::YSpatialReference {
    void Check() const {
        EXPECT_EQ(Offset(this, &m_pDriver), 56);
        EXPECT_EQ(Offset(this, &m_hDriverObject), 64);
    }
};

TEST(FacadeLayout, SizesAndMemberOffsetsStayFixed) {
    EXPECT_EQ(sizeof(YObject), 56u);
    EXPECT_EQ(sizeof(CC::YSpatialReference), 72u);
    EXPECT_EQ(sizeof(CC::YCoordinateTransformation), 216u);
    EXPECT_EQ(sizeof(CC::YSRSNode), 32u);
    TransformationLayout().Check();
    SpatialReferenceLayout().Check();
}

TEST(FacadeLayout, VirtualTablesStayFixed) {
    using CT = CC::YCoordinateTransformation;
    EXPECT_EQ(VirtualSlot(&CT::Transform), 5);
    EXPECT_EQ(VirtualSlot(&CT::TransformEx), 6);
    EXPECT_EQ(VirtualSlot(static_cast<void (CT::*)(double&, double&)>(&CT::TransformPt)), 7);
    EXPECT_EQ(
        VirtualSlot(static_cast<void (CT::*)(double, double, double&, double&)>(&CT::TransformPt)),
        8);
    EXPECT_EQ(VirtualSlot(&CC::YSpatialReference::SetCoordType), 5);
    EXPECT_EQ(VirtualSlot(&CC::YSpatialReference::ImportFromESRIWisconsinWKT), 173);
    EXPECT_EQ(VirtualSlot(&CC::YSRSNode::IsLeafNode), 2);
    EXPECT_EQ(VirtualSlot(&CC::YSRSNode::applyRemapper), 22);
}

}  // namespace
