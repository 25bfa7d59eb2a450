// The lines between the program's window and a web page's own process: any bytes read as a line
// give no message or one that, written again, is one line that reads back the same.
#include "fuzz_harness.h"

#include "app/platform/page_process_messages.h"

namespace qemi::fuzz {

int fuzzPageProcess(const std::uint8_t* data, std::size_t size) {
    const std::optional<PageProcessMessage> message = PageProcessMessage::read(bytesOf(data, size));
    if (!message) {
        return 0;
    }
    const QByteArray line = message->line();
    FUZZ_REQUIRE(line.endsWith('\n') && line.count('\n') == 1);
    const std::optional<PageProcessMessage> again = PageProcessMessage::read(line);
    FUZZ_REQUIRE(again.has_value());
    FUZZ_REQUIRE(again->kind == message->kind && again->code == message->code &&
                 again->geometry == message->geometry && again->visible == message->visible &&
                 again->values.keys() == message->values.keys());
    // A text comes back whole unless it held what cannot stand inside a line.
    if (!message->text.contains(QLatin1Char('\r'))) {
        FUZZ_REQUIRE(again->text == message->text);
    }
    return 0;
}

} // namespace qemi::fuzz
