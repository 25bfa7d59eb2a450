// The portal's dates: the "05 Mar 24" form of the cards and the date-time reader.
#include "fuzz_harness.h"

#include "app/common/util/utils.h"

#include <QRegularExpression>
#include <stdexcept>

namespace qemi::fuzz {

int fuzzDates(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(bytesOf(data, size));
    static const QRegularExpression shown(
        QStringLiteral("^\\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d\\d$"));
    try {
        const QString formatted = Utils::formatDate(text);
        FUZZ_REQUIRE(shown.match(formatted).hasMatch());
    } catch (const std::invalid_argument&) {
        // Not a date: the caller shows none.
    }
    const QDateTime when = Utils::parseDateTime(text);
    if (when.isValid()) {
        FUZZ_REQUIRE(when.date().isValid() && when.toUTC().isValid());
    }
    return 0;
}

} // namespace qemi::fuzz
