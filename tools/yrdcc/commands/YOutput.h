#pragma once

#include <string>
#include <string_view>

namespace yrdcc {

// Buffered writing to standard output; the buffer goes out when it grows large and on Flush
// (also at destruction). A write error (a full disk, a closed pipe) is reported once by Flush.
class YOutput {
public:
    static constexpr std::size_t kFlushSize = 1 << 16;

    YOutput() { m_Buffer.reserve(kFlushSize * 2); }
    ~YOutput();
    YOutput(const YOutput&) = delete;
    YOutput& operator=(const YOutput&) = delete;

    void Append(std::string_view text) {
        m_Buffer.append(text);
        if (m_Buffer.size() >= kFlushSize)
            Write();
    }
    // The buffer itself, for formatting in place; call Written() afterwards.
    std::string& Buffer() { return m_Buffer; }
    void Written() {
        if (m_Buffer.size() >= kFlushSize)
            Write();
    }
    // Writes what is buffered; a data error when standard output could not take everything.
    void Flush();

    // One line straight to standard output.
    static void Line(const std::string& text);

    // Outside text as a message may quote it: control bytes and bytes that are not UTF-8
    // written as \xNN (so no escape sequence reaches a terminal), and text beyond `limit`
    // bytes replaced by "...".
    static std::string Excerpt(std::string_view text, std::size_t limit = kExcerptBytes);
    static constexpr std::size_t kExcerptBytes = 60;

    // Text for a person to read, whole: escaped as Excerpt does, except that line ends and tabs
    // stay (the multi-line forms of WKT and the listings keep their layout).
    static std::string Shown(std::string_view text);
    // One field of a line (a name): escaped whole, line ends and tabs too.
    static std::string Field(std::string_view text);

private:
    void Write();

    std::string m_Buffer;
    bool m_bFailed = false;
};

}  // namespace yrdcc
