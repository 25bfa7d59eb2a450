/*
 * Stops the process on a broken rule, and cuts a harness's input into pieces through one shared
 * position that only moves forward.
 */
#include "fuzz_harness.h"

#include <cstdio>
#include <cstdlib>

namespace qemi::fuzz {

void violated(const char* rule, const char* file, int line) {
    std::fprintf(stderr, "fuzz rule broken at %s:%d: %s\n", file, line, rule);
    std::fflush(stderr);
    // The trap runs no exit handlers, so the message is flushed first.
    __builtin_trap();
}

QByteArray Input::until(char separator) {
    const std::size_t start = m_pos;
    while (m_pos < m_size && m_data[m_pos] != static_cast<std::uint8_t>(separator)) {
        ++m_pos;
    }
    QByteArray piece(reinterpret_cast<const char*>(m_data + start),
                     static_cast<qsizetype>(m_pos - start));
    // Without a separator the piece runs to the end and m_pos stays at m_size.
    if (m_pos < m_size) {
        ++m_pos; // the separator
    }
    return piece;
}

QByteArray Input::rest() {
    const std::size_t start = m_pos;
    m_pos = m_size;
    return QByteArray(reinterpret_cast<const char*>(m_data + start),
                      static_cast<qsizetype>(m_size - start));
}

} // namespace qemi::fuzz
