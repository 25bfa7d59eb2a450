#pragma once

// The fuzz harnesses: one entry per way outside bytes come into the program. Each takes the
// bytes libFuzzer (or the replay test) hands it, runs them through the code under test and
// checks what must hold of the result; a broken rule stops the process (a crash for libFuzzer,
// a failed run for the replay test), never only "it did not crash".

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace qemi::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// Reports the broken rule on stderr and stops the process.
[[noreturn]] void violated(const char* rule, const char* file, int line);

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Reads the input piece by piece: a first byte choosing a case, small numbers, then the rest.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Up to the next separator byte (not included) or the end.
    QByteArray until(char separator);
    QByteArray rest();

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// The harnesses; the names are the folder names of their corpora, crash inputs and fuzzers.
#define QEMI_FUZZ_HARNESSES(X)                                                                     \
    X(records_core, fuzzRecordsCore)                                                               \
    X(records_study, fuzzRecordsStudy)                                                             \
    X(api_reply, fuzzApiReply)                                                                     \
    X(sign_in_link, fuzzSignInLink)                                                                \
    X(update_feed, fuzzUpdateFeed)                                                                 \
    X(dates, fuzzDates)                                                                            \
    X(save_names, fuzzSaveNames)                                                                   \
    X(credentials, fuzzCredentials)                                                                \
    X(body_encoders, fuzzBodyEncoders)                                                             \
    X(hand_off, fuzzHandOff)                                                                       \
    X(portal_multipart, fuzzPortalMultipart)                                                       \
    X(portal_range, fuzzPortalRange)                                                               \
    X(media_relay, fuzzMediaRelay)                                                                 \
    X(message_content, fuzzMessageContent)                                                         \
    X(page_process, fuzzPageProcess)

#define QEMI_FUZZ_DECLARE(name, function) int function(const std::uint8_t* data, std::size_t size);
QEMI_FUZZ_HARNESSES(QEMI_FUZZ_DECLARE)
#undef QEMI_FUZZ_DECLARE

} // namespace qemi::fuzz

#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::qemi::fuzz::violated(#condition, __FILE__, __LINE__);                                \
        }                                                                                          \
    } while (false)
