#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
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
//   link LINK        the page opened a qemi:   setup K V [K V...] what the page shows and how
//                    link of the portal's own                     (its address, the watermark's
//                    origin                                       texts...): names of letters
//   console TEXT     the page wrote TEXT to                       and digits, each with its
//                    its console                                  value; a later setup replaces
//   loadFailed N TEXT  a page did not load                        the values it names
//                    (the web engine's error
//                    number N)
//   action NAME      the student pressed one
//                    of the page's own
//                    controls (letters only)
//
// Tabs and line breaks inside a text become spaces. A line that is not one of these is no
// message (read() gives nothing).
struct PageProcessMessage {
    enum class Kind {
        Ready,
        Loaded,
        Error,
        Link,
        Geometry,
        Visible,
        Setup,
        Console,
        LoadFailed,
        Action
    };

    Kind kind = Kind::Ready;
    // An error's code, a failed load's number or an action's name.
    QString code;
    QString text;
    QRect geometry;
    bool visible = false;
    // A setup's values by name.
    QMap<QString, QString> values;

    static PageProcessMessage ready() { return of(Kind::Ready); }
    static PageProcessMessage loaded() { return of(Kind::Loaded); }
    static PageProcessMessage error(const QString& code, const QString& text) {
        return of(Kind::Error, code, text);
    }
    static PageProcessMessage link(const QString& link) { return of(Kind::Link, {}, link); }
    static PageProcessMessage place(const QRect& geometry) {
        PageProcessMessage message = of(Kind::Geometry);
        message.geometry = geometry;
        return message;
    }
    static PageProcessMessage show(bool visible) {
        PageProcessMessage message = of(Kind::Visible);
        message.visible = visible;
        return message;
    }
    // Names that are not letters and digits alone are left out.
    static PageProcessMessage setup(const QMap<QString, QString>& values);
    static PageProcessMessage console(const QString& text) { return of(Kind::Console, {}, text); }
    static PageProcessMessage loadFailed(int number, const QString& text) {
        return of(Kind::LoadFailed, QString::number(number), text);
    }
    // A name that is not letters alone makes a line that is no message.
    static PageProcessMessage action(const QString& name) { return of(Kind::Action, name); }

    // The line, with its line break.
    QByteArray line() const;
    // The message of one line (with or without its line break).
    static std::optional<PageProcessMessage> read(QByteArrayView line);

    // The longest line either side reads; a longer one is dropped whole.
    static constexpr qsizetype kMaxLine = 64 * 1024;

private:
    static PageProcessMessage of(Kind kind, const QString& code = {}, const QString& text = {}) {
        PageProcessMessage message;
        message.kind = kind;
        message.code = code;
        message.text = text;
        return message;
    }
};

} // namespace qemi
