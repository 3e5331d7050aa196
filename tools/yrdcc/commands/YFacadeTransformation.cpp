/*
 * Builds the driver's transformation object once, in the constructor, from the driver objects of
 * the two references, so an instance that exists holds a non-null handle and a failed build
 * surfaces as a data error.
 */
#include "tools/yrdcc/commands/YFacadeTransformation.h"

#include "facade/CCSpatialReference.h"
#include "facade/YRDccGlobal.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

constexpr std::size_t kReasonBytes = 160;

}  // namespace

YFacadeTransformation::YFacadeTransformation(const CC::YSpatialReference& source,
                                             const CC::YSpatialReference& target) {
    YRDccGlobal& table = YDriverSession::RequireDriver();
    // Drops any message left by earlier work on this thread; otherwise a failure below could quote
    // a reason that belongs to another call.
    YDriverSession::TakeGdalError();
    m_hDriverObject =
        table.eYRDccCreateCoordTrans(source.GetDriverObject(), target.GetDriverObject());
    if (m_hDriverObject == nullptr) {
        const std::string reason = YDriverSession::TakeGdalError();
        // GDAL's reason quotes both definitions whole; a message keeps its start.
        const std::string why =
            reason.empty() ? std::string() : " (" + YOutput::Excerpt(reason, kReasonBytes) + ")";
        throw YToolError::Data("there is no transformation between the two systems" + why +
                               "; check both definitions with 'yrdcc info'");
    }
}

}  // namespace yrdcc
