#pragma once

#include <QImage>
#include <QString>
#include <functional>

class QObject;
class QPrinter;

namespace qemi {

// Prints one picture: the system's print dialog opens (window-modal over the program's window),
// and once the student confirms, the picture is drawn as large as the page allows, centred, in
// its own proportions.
class ImagePrinter {
public:
    enum class Outcome { Printed, Cancelled, Failed };
    using Done = std::function<void(Outcome)>;
    // Tests: set up the printer (a PDF file, say) instead of the dialog and say whether to print.
    using Answer = std::function<bool(QPrinter& printer)>;

    // Opens the dialog for image; done runs later on the event loop (never inside this call),
    // unless context is destroyed first. The page starts in the picture's orientation, and
    // documentName names the print job.
    static void print(const QImage& image, const QString& documentName, QObject* context,
                      Done done);

    // Draws image fitted to the printer's page; false when nothing could be drawn.
    static bool paint(QPrinter& printer, const QImage& image);

    // Every print is answered by answer instead of the dialog; an empty function restores the
    // dialog.
    static void setAutomaticAnswer(Answer answer);
};

} // namespace qemi
