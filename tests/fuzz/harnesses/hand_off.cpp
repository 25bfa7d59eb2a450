// The line a later start hands to the running client: the running client reads a link (or
// "show yourself") from any bytes, and a link the later start writes arrives whole.
#include "fuzz_harness.h"

#include "app/common/util/link_listener.h"
#include "app/platform/single_instance.h"

namespace qemi::fuzz {

int fuzzHandOff(const std::uint8_t* data, std::size_t size) {
    const QByteArray line = bytesOf(data, size);
    const QString link = SingleInstance::linkFromLine(line);
    FUZZ_REQUIRE(link == link.trimmed());

    // What a later start sends is one line; a link of one line arrives as it was sent, and any
    // link arrives naming the token a fresh start would read from it, or none.
    const QString sent = QString::fromUtf8(line).trimmed();
    const QByteArray written = SingleInstance::lineForLink(sent);
    FUZZ_REQUIRE(written.endsWith('\n') && written.count('\n') == 1);
    const QString received = SingleInstance::linkFromLine(written);
    if (!sent.contains(QLatin1Char('\n')) && !sent.contains(QLatin1Char('\r'))) {
        FUZZ_REQUIRE(received == sent);
    }
    FUZZ_REQUIRE(LinkListener::tokenFromLink(received) == LinkListener::tokenFromLink(sent));
    return 0;
}

} // namespace qemi::fuzz
