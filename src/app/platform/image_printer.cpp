#include "app/platform/image_printer.h"

#include "app/platform/platform_logging.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace qemi {

namespace {

ImagePrinter::Answer& automaticAnswer() {
    static ImagePrinter::Answer answer;
    return answer;
}

} // namespace

void ImagePrinter::setAutomaticAnswer(Answer answer) {
    automaticAnswer() = std::move(answer);
}

bool ImagePrinter::paint(QPrinter& printer, const QImage& image) {
    if (image.isNull()) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // The painter's origin is the page's printable area: the picture fills as much of it as its
    // proportions allow, centred.
    const QRect area(QPoint(0, 0),
                     printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const QSize size = image.size().scaled(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return painter.end();
}

void ImagePrinter::print(const QImage& image, const QString& documentName, QObject* context,
                         Done done) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setPageOrientation(image.width() > image.height() ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
    const QPointer<QObject> guard(context);
    // What follows the student's answer: the page drawn, or nothing.
    auto finish = [printer, image, guard, done = std::move(done)](bool accepted) {
        if (!guard) {
            return;
        }
        if (!accepted) {
            done(Outcome::Cancelled);
            return;
        }
        const bool printed = paint(*printer, image);
        if (!printed) {
            qCWarning(lcPrint) << "the picture could not be drawn on the printer"
                               << printer->printerName();
        }
        done(printed ? Outcome::Printed : Outcome::Failed);
    };

    if (automaticAnswer()) {
        QTimer::singleShot(0, context, [printer, finish]() mutable {
            finish(automaticAnswer() && automaticAnswer()(*printer));
        });
        return;
    }
    // The system's dialog is a widget: it needs the application object the program makes.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qCWarning(lcPrint) << "no print dialog without a widget application";
        QTimer::singleShot(0, context, [finish]() mutable { finish(false); });
        return;
    }
    auto* dialog = new QPrintDialog(printer.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Print"));
    // Its window exists now and belongs to the program's: open() makes it modal to that window.
    dialog->winId();
    if (QWindow* over = QGuiApplication::focusWindow(); over && dialog->windowHandle()) {
        dialog->windowHandle()->setTransientParent(over);
    }
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [finish](int result) mutable { finish(result == QDialog::Accepted); });
    dialog->open();
}

} // namespace qemi
