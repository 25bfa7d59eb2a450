// The API client's reading of an answer: status, content type and body to the result callers
// see. Input: two bytes of status, one byte of flags (raw bytes; which content type), a content
// type line when the flags ask for one, then the body.
#include "fuzz_harness.h"

#include "app/common/rest/answer_decoding.h"

namespace qemi::fuzz {

int fuzzApiReply(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const int high = in.byte();
    const int status = 100 + ((high << 8) | in.byte()) % 500;
    const std::uint8_t flags = in.byte();
    const bool rawBytes = flags & 1;
    QByteArray type;
    switch ((flags >> 1) % 4) {
    case 0:
        type = "application/json";
        break;
    case 1:
        type = "text/html; charset=utf-8";
        break;
    case 2:
        type = "application/problem+json; charset=utf-8";
        break;
    default:
        type = in.until('\n');
        break;
    }
    const QByteArray body = in.rest();
    const ApiResult result = decodeAnswer(status, type, body, rawBytes);

    const bool success = status >= 200 && status <= 299;
    FUZZ_REQUIRE(result.statusCode == status);
    FUZZ_REQUIRE(result.body == body);
    FUZZ_REQUIRE(result.hasResponse());
    if (!success) {
        FUZZ_REQUIRE(result.error == ApiResult::Error::BadResponse);
        FUZZ_REQUIRE(result.uploadStatus() == 400);
    } else {
        FUZZ_REQUIRE(result.error == ApiResult::Error::None ||
                     result.error == ApiResult::Error::Decode);
    }
    const bool json = isJsonType(type);
    if (!json || (success && rawBytes)) {
        // Bytes the caller reads itself: nothing decoded, never a decoding failure.
        FUZZ_REQUIRE(!result.isJson);
        FUZZ_REQUIRE(result.data.isUndefined());
        FUZZ_REQUIRE(result.ok() == success);
    }
    if (result.isJson) {
        FUZZ_REQUIRE(result.data.isObject() || result.data.isArray() || result.data.isNull());
        FUZZ_REQUIRE(result.data.isNull() == body.trimmed().isEmpty());
    }
    if (result.ok() && json && !rawBytes) {
        // A successful JSON answer always carries its decoded body.
        FUZZ_REQUIRE(result.isJson);
    }
    if (result.error == ApiResult::Error::Decode) {
        FUZZ_REQUIRE(success && json && !result.isJson && !result.errorText.isEmpty());
    }
    return 0;
}

} // namespace qemi::fuzz
