/*
 * Next hands getline one buffer that grows as needed and is reused between calls, so a longer line
 * costs an allocation and a new line overwrites the previous one.
 */
#include "driver/catalogue/YLineReader.h"

#include <cstdlib>
#include <cstring>
#include <sys/types.h>

namespace CCPlugIns {

YLineReader::YLineReader(FILE* file) : m_pFile(file) {}

YLineReader::~YLineReader() { std::free(m_pBuffer); }

bool YLineReader::Next() {
    const ssize_t nRead = getline(&m_pBuffer, &m_nCapacity, m_pFile);
    if (nRead < 0) {
        m_Line = std::string_view();
        return false;
    }
    m_Line = std::string_view(m_pBuffer, strnlen(m_pBuffer, static_cast<std::size_t>(nRead)));
    return true;
}

}  // namespace CCPlugIns
