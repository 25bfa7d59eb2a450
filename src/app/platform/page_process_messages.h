#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QString>
#include <optional>

namespace qemi {

// The lines a web page's own process and the window that shows it exchange over the process's
// standard input and output, one message a line, fields separated by tabs:
//
//   from the page's process                    from the window
//   ready            its window is in place    geometry X Y W H   where the page goes (in the
//   loaded           the first page loaded                        window, logical pixels)
//   error CODE TEXT  the page cannot show      visible 0|1        whether the page may show
//   link LINK        the page opened a qemi:
//                    link of the portal's own
//                    origin
//
// Tabs and line breaks inside a text become spaces. A line that is not one of these is no
// message (read() gives nothing).
struct PageProcessMessage {
    enum class Kind { Ready, Loaded, Error, Link, Geometry, Visible };

    Kind kind = Kind::Ready;
    QString code;
    QString text;
    QRect geometry;
    bool visible = false;

    static PageProcessMessage ready() { return {Kind::Ready, {}, {}, {}, false}; }
    static PageProcessMessage loaded() { return {Kind::Loaded, {}, {}, {}, false}; }
    static PageProcessMessage error(const QString& code, const QString& text) {
        return {Kind::Error, code, text, {}, false};
    }
    static PageProcessMessage link(const QString& link) {
        return {Kind::Link, {}, link, {}, false};
    }
    static PageProcessMessage place(const QRect& geometry) {
        return {Kind::Geometry, {}, {}, geometry, false};
    }
    static PageProcessMessage show(bool visible) { return {Kind::Visible, {}, {}, {}, visible}; }

    // The line, with its line break.
    QByteArray line() const;
    // The message of one line (with or without its line break).
    static std::optional<PageProcessMessage> read(QByteArrayView line);

    // The longest line either side reads; a longer one is dropped whole.
    static constexpr qsizetype kMaxLine = 64 * 1024;
};

} // namespace qemi
