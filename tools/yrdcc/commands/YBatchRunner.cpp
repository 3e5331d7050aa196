/*
 * Runs a converter once on the positional words, or else once per convertible line of stdin. In
 * the batch loop the answers gather in a YOutput, which the input's idle handler flushes, while
 * YToolErrors go to a YFailureLog whose Finish gives the exit status.
 */
#include "tools/yrdcc/commands/YBatchRunner.h"

#include <cstdio>

#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YFailureLog.h"
#include "tools/yrdcc/commands/YLineInput.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

int YBatchRunner::Run(const std::string& command, const std::vector<std::string>& positionals,
                      const Converter& convert) {
    if (!positionals.empty()) {
        const std::vector<std::string_view> words(positionals.begin(), positionals.end());
        std::size_t used = words.size();
        const std::string answer = convert(words, used);
        // With three words and used at 2, words[2] is the first word left over and the one quoted.
        if (used < words.size())
            throw YToolError::Usage("too many arguments ('" + YOutput::Excerpt(words[used]) +
                                    "' is one too many)");
        YOutput::Line(answer);
        return kExitSuccess;
    }

    YLineInput input(stdin);
    YFailureLog failures(command);
    YOutput out;
    input.SetIdleHandler([&out] { out.Flush(); });
    std::vector<std::string_view> words;
    std::string_view line;
    long long converted = 0;
    while (input.Next(line)) {
        if (YLineInput::IsPassThrough(line)) {
            out.Append(line);
            out.Append("\n");
            continue;
        }
        YLineInput::SplitWords(line, words);
        // Counted before converting, so failed lines are in the total and passed-through lines are
        // not.
        ++converted;
        try {
            std::size_t used = words.size();
            const std::string answer = convert(words, used);
            out.Append(answer);
            out.Append(YLineInput::TextAfter(line, words, used));
        } catch (const YToolError& error) {
            // The answer is appended only after convert returns, so no partial answer precedes the
            // marker.
            out.Append("*");
            failures.Report(input.LineNumber(), error.what());
        }
        out.Append("\n");
    }
    out.Flush();
    return failures.Finish(converted, "lines");
}

}  // namespace yrdcc
