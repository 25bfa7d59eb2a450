// What a message of the thread with the staff shows: an attachment shows the very name it is
// saved under, that name is plain and never one Windows Explorer acts on as it lists a folder,
// and text that is no attachment is only text.
#include "fuzz_harness.h"

#include "app/modules/contactus/controllers/message_content.h"

namespace qemi::fuzz {

int fuzzMessageContent(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(bytesOf(data, size));
    const MessageContent content = MessageContent::of(text);
    if (!content.isAttachment()) {
        FUZZ_REQUIRE(content.kind == MessageContent::Text);
        FUZZ_REQUIRE(content.address.isEmpty() && content.fileName.isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(text == QStringLiteral("files:") + content.address);
    const QString saved = content.saveName.fileName();
    FUZZ_REQUIRE(!saved.isEmpty());
    FUZZ_REQUIRE(!saved.contains(QLatin1Char('/')) && !saved.contains(QLatin1Char('\\')));
    const QString lower = saved.toLower();
    for (const char* acted : {".url", ".lnk", ".scf", ".library-ms", ".search-ms"}) {
        FUZZ_REQUIRE(!lower.endsWith(QLatin1String(acted)));
    }
    FUZZ_REQUIRE(lower != QLatin1String("desktop.ini"));
    if (content.kind == MessageContent::File) {
        FUZZ_REQUIRE(content.address.startsWith(QLatin1String("https://")));
        FUZZ_REQUIRE(content.fileName == saved); // shown as saved
    }
    return 0;
}

} // namespace qemi::fuzz
