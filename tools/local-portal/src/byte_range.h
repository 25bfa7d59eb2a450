#pragma once

#include <QByteArray>

// The answer to a Range header for a resource of a known size.
struct ByteRange {
    enum class Kind {
        Whole,        // no usable Range: send everything with 200
        Partial,      // send [first, last] with 206
        Unsatisfiable // 416
    };
    Kind kind = Kind::Whole;
    qint64 first = 0;
    qint64 last = -1;
    qint64 length() const { return last - first + 1; }
};

// Reads a "bytes=" Range header (single range; first-last, first- or -suffix). Anything it does not
// understand, and lists of several ranges, give the whole resource, as HTTP allows.
ByteRange resolveByteRange(const QByteArray& rangeHeader, qint64 size);
