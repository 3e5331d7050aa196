#include "driver/sref/YSRSNode.h"

namespace CCPlugIns {

YSRSNode::YSRSNode(const char* value) : OGR_SRSNode(value), CC::YSRSNode(CC::kDriverClass) {
    m_hDriverObject = GdalNode();
}

YSRSNode::YSRSNode(const YSRSNode& other)
    : OGR_SRSNode(other.GetValue()), CC::YSRSNode(CC::kDriverClass) {
    m_hDriverObject = GdalNode();
    CopyChildren(*this, other);
}

YSRSNode& YSRSNode::operator=(const YSRSNode& other) {
    if (this == &other)
        return *this;
    // `other` may sit inside this tree: copy it out before the children go.
    YSRSNode copy(other);
    SetValue(copy.GetValue());
    ClearChildren();
    CopyChildren(*this, copy);
    return *this;
}

YSRSNode::~YSRSNode() {
    // The facade part must not destroy this node through the driver table.
    m_hDriverObject = nullptr;
}

void YSRSNode::CopyChildren(OGR_SRSNode& target, const OGR_SRSNode& source) {
    for (int i = 0; i < source.GetChildCount(); ++i)
        InsertCopy(target, *source.GetChild(i), target.GetChildCount());
}

OGR_SRSNode* YSRSNode::InsertCopy(OGR_SRSNode& parent, const OGR_SRSNode& source, int position) {
    auto* copy = new OGR_SRSNode(source.GetValue());
    parent.InsertChild(copy, position);
    CopyChildren(*copy, source);
    return copy;
}

}  // namespace CCPlugIns
