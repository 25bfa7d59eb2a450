// The update feed (an appcast) and the version comparison that decides whether it offers
// something newer.
#include "fuzz_harness.h"

#include "app/platform/update_signature.h"
#include "app/platform/updater.h"

namespace qemi::fuzz {
namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

int fuzzUpdateFeed(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    const Updater::FeedItem item = Updater::newestItem(bytes);
    if (!item.version.isEmpty()) {
        FUZZ_REQUIRE(Updater::compareVersions(item.version, item.version) == 0);
    }
    // Whatever signature a feed carries, it verifies nothing under a key whose private half
    // nobody holds (a fixed made-up key): the reader of the signature never lets a forged or
    // malformed one through, and says why.
    static const QByteArray key = QByteArray(32, '\x11').toBase64();
    QString why;
    FUZZ_REQUIRE(!UpdateSignature::verifies(bytes, item.edSignature, key, &why));
    FUZZ_REQUIRE(!why.isEmpty());

    // Two versions out of the input (split at the first newline): the comparison is an order.
    const qsizetype cut = bytes.indexOf('\n');
    const QString a = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString b = QString::fromUtf8(cut < 0 ? QByteArray() : bytes.mid(cut + 1));
    const int ab = Updater::compareVersions(a, b);
    FUZZ_REQUIRE(sign(ab) == -sign(Updater::compareVersions(b, a)));
    FUZZ_REQUIRE(Updater::compareVersions(a, a) == 0);
    if (!item.version.isEmpty()) {
        const int ia = Updater::compareVersions(item.version, a);
        if (sign(ia) > 0 && sign(ab) > 0) {
            FUZZ_REQUIRE(Updater::compareVersions(item.version, b) > 0);
        }
    }
    return 0;
}

} // namespace qemi::fuzz
