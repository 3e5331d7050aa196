#pragma once

#include <string>
#include <vector>

namespace CC {
class YSpatialReference;
}

namespace yrdcc {

// The coordinates a system has, in the order transform writes them: easting or longitude
// first, then northing or latitude, then the height or the geocentric Z when it has one.
struct YTargetAxes {
    std::vector<std::string> names;  // the axes' names as the definition gives them

    // Two for a horizontal system, three for a geocentric, 3D geographic or compound one.
    std::size_t Count() const { return names.size(); }
    bool HasThird() const { return names.size() >= 3; }

    static YTargetAxes Of(CC::YSpatialReference& reference);
};

}  // namespace yrdcc
