#include "app/platform/page_process_messages.h"

#include <QList>

namespace qemi {
namespace {

QByteArray field(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1Char('\t'), QLatin1Char(' '));
    plain.replace(QLatin1Char('\r'), QLatin1Char(' '));
    plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return plain.toUtf8();
}

std::optional<int> number(const QByteArray& text, int min, int max) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

} // namespace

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
    }
    return out + '\n';
}

std::optional<PageProcessMessage> PageProcessMessage::read(QByteArrayView line) {
    if (line.size() > kMaxLine) {
        return std::nullopt;
    }
    QByteArray text = line.toByteArray();
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    if (text.endsWith('\r')) {
        text.chop(1);
    }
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
    return std::nullopt;
}

} // namespace qemi
