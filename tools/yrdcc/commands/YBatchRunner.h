#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yrdcc {

// Runs a conversion on the coordinates of the command line or, when there are none, on every
// line of standard input (blank and '#' lines are passed through), writing one output line per
// input line in the same order.
//
// The converter turns the words of one input into one output line; it throws YToolError for
// input it cannot convert. On the command line that error ends the tool; in a batch the line
// gets the marker "*", the error is reported with its line number, and the tool ends with a
// non-zero status after the whole input.
class YBatchRunner {
public:
    using Converter = std::function<std::string(const std::vector<std::string_view>& words)>;

    static int Run(const std::string& command, const std::vector<std::string>& positionals,
                   const Converter& convert);
};

}  // namespace yrdcc
