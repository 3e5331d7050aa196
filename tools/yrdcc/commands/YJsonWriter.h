#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yrdcc {

// A JSON text built member by member: objects, arrays, strings, numbers and null. Commas and
// string escapes are handled; the caller keeps the nesting balanced.
class YJsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the current object.
    void Key(std::string_view name);
    void String(std::string_view value);
    void Number(double value);
    void Integer(long long value);
    void Null();

    const std::string& Text() const { return m_Text; }

    static std::string Escape(std::string_view value);

private:
    void BeforeValue();

    std::string m_Text;
    // One entry per open object or array: whether it already holds a member.
    std::vector<bool> m_HasMember;
    bool m_bAfterKey = false;
};

}  // namespace yrdcc
