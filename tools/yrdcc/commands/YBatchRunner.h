#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yrdcc {

// Runs a conversion on the coordinates of the command line or, when there are none, on every
// line of standard input (blank and '#' lines are passed through), writing one output line per
// input line in the same order. Answers are written as soon as no further input is waiting,
// so a person typing points, or a slow pipe, sees each answer at once.
//
// The converter turns the first words of one input into one output line and sets `used` to
// the number of words it took; on a batch line, the text after them is copied behind the
// answer. It throws YToolError for input it cannot convert. On the command line that error
// ends the tool; in a batch the line gets the marker "*", the error is reported with its line
// number, and the tool ends with status 1 after the whole input.
class YBatchRunner {
public:
    using Converter =
        std::function<std::string(const std::vector<std::string_view>& words, std::size_t& used)>;

    static int Run(const std::string& command, const std::vector<std::string>& positionals,
                   const Converter& convert);
};

}  // namespace yrdcc
