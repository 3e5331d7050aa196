#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yrdcc {

// Text from files and command lines may hold any bytes; what the tool prints must not.
class YUtf8 {
public:
    // The length of the well-formed UTF-8 sequence starting at `at` (1 to 4), or 0 when the
    // bytes there are none (a stray continuation byte, an overlong form, a surrogate, a cut
    // sequence, a code point past U+10FFFF).
    static std::size_t SequenceLength(std::string_view text, std::size_t at);

    // The text for a one-line message: control characters and bytes that are no UTF-8 become
    // '.', the way a hex dump shows them.
    static std::string Printable(std::string_view text);

    // True when the text holds a control character (C0, DEL, or C1 written in UTF-8), which
    // could drive a terminal that shows it.
    static bool HasControl(std::string_view text);
};

}  // namespace yrdcc
