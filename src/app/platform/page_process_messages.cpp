/*
 * Turns messages into tab-separated lines and back. line() passes texts through field() so that
 * they cannot break the framing, and read() checks a line's name together with its number of
 * fields before it uses them, then builds the message through the same factory functions a sender
 * uses. The two must change together: a kind written by one and unknown to the other is lost,
 * since read() answers nullopt for whatever it does not recognise.
 */
#include "app/platform/page_process_messages.h"

#include <QList>

namespace qemi {
namespace {

// A tab left in a text would shift the fields after it, and a line break would end the message
// early. Each such character becomes one space, so "\r\n" becomes two.
QByteArray field(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1Char('\t'), QLatin1Char(' '));
    plain.replace(QLatin1Char('\r'), QLatin1Char(' '));
    plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return plain.toUtf8();
}

// Both bounds are inclusive; text that is no integer or overflows int gives nullopt, like a value
// out of range.
std::optional<int> number(const QByteArray& text, int min, int max) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// A whole number written as number() writes it (no sign but "-", no leading zeros).
std::optional<int> readNumber(const QByteArray& text) {
    // toInt() is more lenient than the format, so the value is written back and compared: "007"
    // becomes "7" and is refused, "-105" comes back unchanged.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || QByteArray::number(value) != text) {
        return std::nullopt;
    }
    return value;
}

// Takes ASCII only, 1 to 64 bytes; the bytes of any other UTF-8 character fall outside the ranges.
// That is why read() can convert accepted names with fromLatin1().
bool isName(QByteArrayView text, bool digits) {
    if (text.isEmpty() || text.size() > 64) {
        return false;
    }
    for (char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(digits && c >= '0' && c <= '9')) {
            return false;
        }
    }
    return true;
}

} // namespace

PageProcessMessage PageProcessMessage::setup(const QMap<QString, QString>& values) {
    PageProcessMessage message = of(Kind::Setup);
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The same test read() applies: one bad name sent along would make the receiver refuse the
        // whole setup.
        if (isName(it.key().toUtf8(), true)) {
            message.values.insert(it.key(), it.value());
        }
    }
    return message;
}

QByteArray PageProcessMessage::line() const {
    QByteArray out;
    switch (kind) {
    case Kind::Ready:
        out = "ready";
        break;
    case Kind::Loaded:
        out = "loaded";
        break;
    case Kind::Error:
        out = "error\t" + field(code) + '\t' + field(text);
        break;
    case Kind::Link:
        out = "link\t" + field(text);
        break;
    case Kind::Geometry:
        out = QByteArray("geometry\t") + QByteArray::number(geometry.x()) + '\t' +
              QByteArray::number(geometry.y()) + '\t' + QByteArray::number(geometry.width()) +
              '\t' + QByteArray::number(geometry.height());
        break;
    case Kind::Visible:
        out = visible ? "visible\t1" : "visible\t0";
        break;
    case Kind::Setup:
        out = "setup";
        // QMap iterates in key order, so b=2 and a=1 go out as "setup", "a", "1", "b", "2",
        // whatever the order of insertion.
        for (auto it = values.begin(); it != values.end(); ++it) {
            out += '\t' + field(it.key()) + '\t' + field(it.value());
        }
        break;
    case Kind::Console:
        out = "console\t" + field(text);
        break;
    case Kind::LoadFailed:
        out = "loadFailed\t" + field(code) + '\t' + field(text);
        break;
    case Kind::Action:
        out = "action\t" + field(code);
        break;
    }
    return out + '\n';
}

std::optional<PageProcessMessage> PageProcessMessage::read(QByteArrayView line) {
    // The size includes the line break when the caller passes it along.
    if (line.size() > kMaxLine) {
        return std::nullopt;
    }
    QByteArray text = line.toByteArray();
    // The order matters: "ready\r\n" loses its "\n" first, which leaves the "\r" at the end for
    // the next test.
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    if (text.endsWith('\r')) {
        text.chop(1);
    }
    // split() keeps empty fields and returns at least one part even for an empty line, so first()
    // has something to refer to.
    const QList<QByteArray> parts = text.split('\t');
    const QByteArray& name = parts.first();
    if (parts.size() == 1 && name == "ready") {
        return ready();
    }
    if (parts.size() == 1 && name == "loaded") {
        return loaded();
    }
    if (parts.size() == 3 && name == "error" && !parts[1].isEmpty()) {
        return error(QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2]));
    }
    if (parts.size() == 2 && name == "link" && !parts[1].isEmpty()) {
        return link(QString::fromUtf8(parts[1]));
    }
    if (parts.size() == 5 && name == "geometry") {
        // A window is never larger than this, and never placed further out.
        constexpr int kFar = 1 << 20;
        // The limit is 1048576 either way for a position; sizes start at 0, so an empty rectangle
        // is accepted. One bad number refuses the whole line.
        const auto x = number(parts[1], -kFar, kFar);
        const auto y = number(parts[2], -kFar, kFar);
        const auto w = number(parts[3], 0, kFar);
        const auto h = number(parts[4], 0, kFar);
        if (x && y && w && h) {
            return place(QRect(*x, *y, *w, *h));
        }
        return std::nullopt;
    }
    if (parts.size() == 2 && name == "visible" && (parts[1] == "0" || parts[1] == "1")) {
        return show(parts[1] == "1");
    }
    // The name plus whole pairs makes an odd count: two values give 5 parts, while 4 parts would
    // leave a name without its value.
    if (name == "setup" && parts.size() >= 3 && parts.size() % 2 == 1) {
        QMap<QString, QString> values;
        for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
            // A repeated name refuses the line instead of letting the later value win.
            if (!isName(parts[i], true) || values.contains(QString::fromLatin1(parts[i]))) {
                return std::nullopt;
            }
            values.insert(QString::fromLatin1(parts[i]), QString::fromUtf8(parts[i + 1]));
        }
        return setup(values);
    }
    if (parts.size() == 2 && name == "console") {
        return console(QString::fromUtf8(parts[1]));
    }
    if (parts.size() == 3 && name == "loadFailed") {
        // Keeps only numbers that loadFailed() writes back identically, so the receiver can turn
        // the code into an int again.
        if (const auto number = readNumber(parts[1])) {
            return loadFailed(*number, QString::fromUtf8(parts[2]));
        }
        return std::nullopt;
    }
    if (parts.size() == 2 && name == "action" && isName(parts[1], false)) {
        return action(QString::fromLatin1(parts[1]));
    }
    return std::nullopt;
}

} // namespace qemi
