// The local portal's Range reader: whatever the header, the answer stays inside the resource.
#include "fuzz_harness.h"

#include "byte_range.h"

namespace qemi::fuzz {

int fuzzPortalRange(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    qint64 length = 0;
    // Five bytes, high byte first, give 0 to 2^40 - 1, never negative: 0, 0, 0, 1, 0 make 256.
    // Missing bytes count as 0.
    for (int i = 0; i < 5; ++i) {
        length = (length << 8) | in.byte();
    }
    const QByteArray header = in.rest();
    const ByteRange range = resolveByteRange(header, length);
    switch (range.kind) {
    case ByteRange::Kind::Partial:
        // last is inclusive: length 10 allows at most 0 to 9, and length 0 allows no partial
        // answer.
        FUZZ_REQUIRE(range.first >= 0 && range.first <= range.last && range.last < length);
        FUZZ_REQUIRE(range.length() >= 1 && range.length() <= length);
        break;
    case ByteRange::Kind::Unsatisfiable:
        FUZZ_REQUIRE(header.trimmed().toLower().startsWith("bytes="));
        break;
    case ByteRange::Kind::Whole:
        break;
    }
    return 0;
}

} // namespace qemi::fuzz
