// The names files are saved under: the plain form of a name, the name a download address
// gives, and the "(n)" names of taken ones. None may leave the folder or hide the file.
#include "fuzz_harness.h"

#include "app/common/download/download_manager.h"
#include "app/common/download/save_rule.h"

#include <QUrl>

namespace qemi::fuzz {
namespace {

void requirePlain(const QString& name) {
    FUZZ_REQUIRE(!name.isEmpty());
    FUZZ_REQUIRE(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')));
    FUZZ_REQUIRE(!name.contains(QLatin1Char(':')));
    FUZZ_REQUIRE(name != QLatin1String(".") && name != QLatin1String(".."));
    FUZZ_REQUIRE(!name.startsWith(QLatin1Char('.')));
    for (const QChar c : name) {
        FUZZ_REQUIRE(c.unicode() >= 0x20 && c != QChar(0x7f) && c != QChar(0x202e));
    }
}

} // namespace

int fuzzSaveNames(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const int n = in.byte() % 12;
    const QString text = QString::fromUtf8(in.rest());

    const QString plain = SaveRule::plainName(text);
    FUZZ_REQUIRE(!plain.contains(QLatin1Char('/')) && !plain.contains(QLatin1Char('\\')));
    FUZZ_REQUIRE(SaveRule::plainName(plain) == plain);

    const SaveName fromName = SaveName::fromFileName(text);
    requirePlain(fromName.fileName());
    requirePlain(fromName.fileName(n));
    if (n > 0) {
        FUZZ_REQUIRE(fromName.fileName(n) != fromName.fileName());
    }

    const SaveName fromAddress = DownloadManager::nameFromAddress(QUrl(text));
    requirePlain(fromAddress.fileName());
    requirePlain(fromAddress.fileName(n));
    return 0;
}

} // namespace qemi::fuzz
