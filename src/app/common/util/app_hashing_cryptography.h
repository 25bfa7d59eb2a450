#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

namespace qemi {

// The signed nonce that lecture-video media requests carry so that the media server can tell
// they come from this program: a fresh number and its HMAC-SHA256 under the key shared with the
// portal (the QEMI_HMAC_KEY setting, read on every call).
class AppHashingCryptography {
public:
    // {"noune": decimal nonce, "hash": its HMAC-SHA256 in 64 lower-case hex digits}; new on
    // every call.
    static QMap<QString, QString> getExtraHashedData();

    // (now in ms since the epoch, from the timing seam) mod 100000, times 100000, plus a random
    // number from 0 to 99999: the upper five digits are the clock's low five, the lower five are
    // random. Ranges from 0 to 9 999 999 999.
    static qint64 generateUniqueNumber();

    // HMAC-SHA256 of the nonce's decimal text (UTF-8), keyed with the setting's key, in
    // lower-case hex.
    static QString convertToHMACSHA256(qint64 nonce);
};

} // namespace qemi
