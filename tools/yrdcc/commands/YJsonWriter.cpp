/*
 * Appends JSON to one growing string, with no whitespace between tokens. Each value and key passes
 * through BeforeValue, which decides on the comma from a stack holding one flag per open
 * container. Key and value calls must alternate inside an object, and each Begin needs its End,
 * since EndObject and EndArray pop the stack without checking it.
 */
#include "tools/yrdcc/commands/YJsonWriter.h"

#include <cmath>
#include <cstdio>

#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YUtf8.h"

namespace yrdcc {

void YJsonWriter::BeforeValue() {
    // A value after its key takes no comma, because Key already wrote the one before the pair. For
    // {"a":1,"b":2} the comma comes from the second Key call, which finds the flag set by the
    // first.
    if (m_bAfterKey) {
        m_bAfterKey = false;
        return;
    }
    if (!m_HasMember.empty()) {
        if (m_HasMember.back())
            m_Text += ',';
        m_HasMember.back() = true;
    }
}

void YJsonWriter::BeginObject() {
    BeforeValue();
    m_Text += '{';
    m_HasMember.push_back(false);
}

void YJsonWriter::EndObject() {
    m_Text += '}';
    m_HasMember.pop_back();
}

void YJsonWriter::BeginArray() {
    BeforeValue();
    m_Text += '[';
    m_HasMember.push_back(false);
}

void YJsonWriter::EndArray() {
    m_Text += ']';
    m_HasMember.pop_back();
}

void YJsonWriter::Key(std::string_view name) {
    BeforeValue();
    m_Text += Escape(name);
    m_Text += ':';
    m_bAfterKey = true;
}

void YJsonWriter::String(std::string_view value) {
    BeforeValue();
    m_Text += Escape(value);
}

void YJsonWriter::Number(double value) {
    BeforeValue();
    // JSON has no infinities or NaN.
    m_Text += std::isfinite(value) ? YNumbers::Shortest(value) : "null";
}

void YJsonWriter::Integer(long long value) {
    BeforeValue();
    m_Text += std::to_string(value);
}

void YJsonWriter::Null() {
    BeforeValue();
    m_Text += "null";
}

std::string YJsonWriter::Escape(std::string_view value) {
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i];
        const std::size_t length = YUtf8::SequenceLength(value, i);
        if (length == 0) {
            out += "\\ufffd";  // a byte that is no UTF-8: the replacement character
            ++i;
            continue;
        }
        // A multi-byte sequence is copied whole and unescaped; its bytes never reach the switch,
        // which deals with single-byte characters.
        if (length > 1) {
            out.append(value.substr(i, length));
            i += length;
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

}  // namespace yrdcc
