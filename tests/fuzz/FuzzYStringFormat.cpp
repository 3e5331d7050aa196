// YString::Format with formats and arguments built from the input. Only the conversions
// d s f e g x c and %% are generated, each with the flags, width and precision C allows for
// it, and the arguments match the conversions, so every call is well-defined. The result must
// equal what snprintf prints for the same call.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "runtime/YString.h"

namespace {

// Bounds that keep one input fast; widths and precisions still reach past every estimate.
constexpr int kMaxArguments = 5;
constexpr int kMaxFieldSize = 4000;
constexpr std::size_t kMaxFormatLength = 512;

using Argument = std::variant<int, double, const char*>;

// Texts a %s argument may point at (index 0 is the null pointer).
const std::string kLongText(1500, 'w');
const std::string kHighText = "\xC3\xA9t\xE9\x80%\xFF";
const char* const kStrings[] = {nullptr, "", "abc", kHighText.c_str(), kLongText.c_str()};

// Reads the input front to back; past its end every read gives zeros.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_pos >= m_size; }
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    template <class T>
    T Value() {
        T value{};
        std::uint8_t bytes[sizeof(T)] = {};
        for (std::uint8_t& b : bytes)
            b = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    // A field size in [-kMaxFieldSize, kMaxFieldSize] (negative only when allowNegative).
    int FieldSize(bool allowNegative) {
        const int raw = Value<std::int16_t>();
        const int size = raw % (kMaxFieldSize + 1);
        return allowNegative ? size : std::abs(size);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A format and its arguments.
struct Call {
    std::string format;
    std::vector<Argument> arguments;
};

// One conversion from the reader, appended to call; false when the argument budget is spent.
bool AppendConversion(InputReader& in, Call& call) {
    static const char kConversions[] = "dsfegxc%";
    const std::uint8_t control = in.Byte();
    const char conversion = kConversions[in.Byte() % 8];
    if (conversion == '%') {
        call.format += "%%";
        return true;
    }
    const bool numeric = conversion != 's' && conversion != 'c';
    const bool alternate =
        conversion == 'x' || conversion == 'f' || conversion == 'e' || conversion == 'g';
    const int widthMode = (control >> 5) & 3;  // 0 none, 1 digits, 2 or 3 '*'
    const bool precision = (control & 0x80) != 0 && conversion != 'c';
    const bool precisionStar = precision && (in.Byte() & 1) != 0;
    const int needed = 1 + (widthMode >= 2) + precisionStar;
    if (static_cast<int>(call.arguments.size()) + needed > kMaxArguments)
        return false;

    call.format += '%';
    if (control & 0x01)
        call.format += '-';
    if (control & 0x02 && numeric && conversion != 'x')
        call.format += '+';
    if (control & 0x04 && numeric && conversion != 'x')
        call.format += ' ';
    if (control & 0x08 && numeric)
        call.format += '0';
    if (control & 0x10 && alternate)
        call.format += '#';
    if (widthMode == 1) {
        call.format += std::to_string(in.FieldSize(false));
    } else if (widthMode >= 2) {
        call.format += '*';
        call.arguments.emplace_back(in.FieldSize(true));
    }
    if (precision) {
        call.format += '.';
        if (precisionStar) {
            call.format += '*';
            call.arguments.emplace_back(in.FieldSize(true));
        } else {
            call.format += std::to_string(in.FieldSize(false));
        }
    }
    call.format += conversion;

    switch (conversion) {
    case 's':
        call.arguments.emplace_back(kStrings[in.Byte() % (sizeof kStrings / sizeof *kStrings)]);
        break;
    case 'f':
    case 'e':
    case 'g':
        call.arguments.emplace_back(in.Value<double>());
        break;
    case 'x':
        // An unsigned conversion takes a value that int and unsigned both represent.
        call.arguments.emplace_back(in.Value<int>() & 0x7FFFFFFF);
        break;
    default:
        call.arguments.emplace_back(in.Value<int>());
        break;
    }
    return true;
}

Call BuildCall(InputReader& in) {
    Call call;
    while (!in.AtEnd() && call.format.size() < kMaxFormatLength) {
        const std::uint8_t b = in.Byte();
        if (b == '%') {
            if (!AppendConversion(in, call))
                break;
        } else if (b != 0) {
            call.format += static_cast<char>(b);
        }
    }
    return call;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

// Calls Format and snprintf with the arguments unpacked to their own types.
template <class... Done>
void Run(const Call& call, std::size_t next, Done... done) {
    if (next == call.arguments.size()) {
        const char* format = call.format.c_str();
        YString text("previous contents");
        text.Format(format, done...);
        const int expected = std::snprintf(nullptr, 0, format, done...);
        Check(expected >= 0);
        std::vector<char> buffer(static_cast<std::size_t>(expected) + 1);
        std::snprintf(buffer.data(), buffer.size(), format, done...);
        Check(text.GetLength() == static_cast<int>(std::strlen(buffer.data())));
        Check(std::strcmp(text.c_str(), buffer.data()) == 0);
        Check(text.GetCapacity() >= text.GetLength());
        return;
    }
    if constexpr (sizeof...(Done) < kMaxArguments) {
        const Argument& argument = call.arguments[next];
        if (const int* i = std::get_if<int>(&argument))
            Run(call, next + 1, done..., *i);
        else if (const double* d = std::get_if<double>(&argument))
            Run(call, next + 1, done..., *d);
        else
            Run(call, next + 1, done..., std::get<const char*>(argument));
    }
}

#pragma GCC diagnostic pop

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    Run(BuildCall(in), 0);
    return 0;
}
