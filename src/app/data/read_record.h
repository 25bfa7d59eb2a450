#pragma once

#include "app/common/rest/api_result.h"

#include <QString>
#include <exception>
#include <optional>
#include <utility>

namespace qemi {

// A record read from one answer of the portal, or why there is none: the request failed, or the
// body broke one of the record's rules (the reason names the key). The reason is for the log.
template <typename T> class Read {
public:
    static Read of(T value) {
        Read r;
        r.m_value.emplace(std::move(value));
        return r;
    }
    static Read failure(QString why) {
        Read r;
        r.m_error = std::move(why);
        return r;
    }

    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    const QString& error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};

// Reads a successful answer's body with `read` (a record's fromJson, or a function that checks
// more than the record does). This is the one place where a record's rule broken by the body
// becomes a value: the strict reader throws only as far as here.
template <typename Reader>
auto readRecord(const ApiResult& result, Reader read)
    -> Read<std::decay_t<decltype(read(result.data))>> {
    using T = std::decay_t<decltype(read(result.data))>;
    if (!result.ok()) {
        return Read<T>::failure(result.errorText);
    }
    try {
        return Read<T>::of(read(result.data));
    } catch (const std::exception& e) {
        return Read<T>::failure(QString::fromUtf8(e.what()));
    }
}

// Reads a successful answer's body as the record T (T::fromJson).
template <typename T> Read<T> readRecord(const ApiResult& result) {
    return readRecord(result, [](const QJsonValue& body) { return T::fromJson(body); });
}

} // namespace qemi
