/*
 * Makes a number from the clock and a random part and signs its decimal text. getExtraHashedData()
 * draws the number once and uses it for both entries, so the hash matches the nonce beside it.
 */
#include "app/common/util/app_hashing_cryptography.h"

#include "app/common/util/app_settings.h"
#include "app/core/timing.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace qemi {

QMap<QString, QString> AppHashingCryptography::getExtraHashedData() {
    const qint64 nonce = generateUniqueNumber();
    return {{QStringLiteral("noune"), QString::number(nonce)},
            {QStringLiteral("hash"), convertToHMACSHA256(nonce)}};
}

qint64 AppHashingCryptography::generateUniqueNumber() {
    const qint64 now = Timing::current().nowMs();
    // With now = 1700000012345 this is 12345; with now = -1 the inner remainder is -1 and the
    // result 99999.
    const qint64 clockPart = ((now % 100000) + 100000) % 100000; // never negative
    // Not a cryptographic value: the HMAC is what the media server checks.
    const qint64 randomPart = QRandomGenerator::global()->bounded(100000);
    // Clock part 12345 and random part 678 give 1234500678.
    return clockPart * 100000 + randomPart;
}

QString AppHashingCryptography::convertToHMACSHA256(qint64 nonce) {
    const QByteArray key = AppSettings::instance().hmacKey().toUtf8();
    const QByteArray digest = QMessageAuthenticationCode::hash(QByteArray::number(nonce), key,
                                                               QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

} // namespace qemi
