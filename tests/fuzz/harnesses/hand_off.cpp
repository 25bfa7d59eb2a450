// The line a later start hands to the running client: the running client reads a link (or
// "show yourself") from any bytes, and a link the later start writes arrives as it was sent.
#include "fuzz_harness.h"

#include "app/platform/single_instance.h"

namespace qemi::fuzz {

int fuzzHandOff(const std::uint8_t* data, std::size_t size) {
    const QByteArray line = bytesOf(data, size);
    const QString link = SingleInstance::linkFromLine(line);
    FUZZ_REQUIRE(link == link.trimmed());

    // What a later start sends for a link of one line is what the running client reads.
    const QString sent = QString::fromUtf8(line).trimmed();
    if (!sent.contains(QLatin1Char('\n'))) {
        QByteArray written = SingleInstance::lineForLink(sent);
        FUZZ_REQUIRE(written.endsWith('\n') && written.count('\n') == 1);
        FUZZ_REQUIRE(SingleInstance::linkFromLine(written) == sent);
    }
    return 0;
}

} // namespace qemi::fuzz
