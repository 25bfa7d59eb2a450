/*
 * Turns the command line and one environment variable into a configured LocalPortal, then hands
 * control to the Qt event loop that serves requests. Everything is set on the portal before
 * listen(), so the first request already meets the final configuration. Mistakes in how options
 * are used end with exit code 2, while a certificate or port that cannot be used ends with 1.
 */
#include "local_portal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

// local-portal: the portal stand-in as a program. Prints one line with its address once it
// listens, then serves until it is killed. The HMAC key comes from the environment
// (QEMI_HMAC_KEY), never from the command line.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("local-portal"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the QEMI portal."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption certOption(QStringLiteral("cert"),
                                        QStringLiteral("Server certificate (PEM) for HTTPS."),
                                        QStringLiteral("PEM"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("Private key (PEM) for HTTPS."),
                                       QStringLiteral("PEM"));
    const QCommandLineOption mediaOption(QStringLiteral("media-dir"),
                                         QStringLiteral("Folder of the generated media."),
                                         QStringLiteral("DIR"), LocalPortal::defaultMediaDir());
    const QCommandLineOption markingOption(
        QStringLiteral("marking-delay-ms"),
        QStringLiteral("Time until a submitted quiz shows its result."), QStringLiteral("MS"),
        QStringLiteral("3000"));
    parser.addOptions({portOption, certOption, keyOption, mediaOption, markingOption});
    // Ends the process itself for --help and for unknown options, so the code below sees only
    // options declared above.
    parser.process(app);

    QTextStream err(stderr);
    bool portOk = false;
    // portOk turns false for text that is no unsigned number, such as "abc" or "-1". 65536 does
    // parse, so the range needs its own check: the cast to quint16 further down would wrap it to
    // 0, which means any free port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "local-portal: --port needs a number from 0 to 65535\n";
        return 2;
    }

    LocalPortal portal;
    portal.setMediaDir(parser.value(mediaOption));
    // Only a warning: the portal still starts without its media folder.
    if (!QDir(portal.mediaDir()).exists())
        err << "local-portal: no media folder at " << portal.mediaDir()
            << "; videos and files will answer 404" << Qt::endl;
    // An unset and an empty variable are treated alike: the portal keeps the key setting it was
    // built with.
    const QByteArray key = qgetenv("QEMI_HMAC_KEY");
    if (!key.isEmpty())
        portal.setHmacKey(key);
    portal.setQuizMarkingDelay(std::chrono::milliseconds(parser.value(markingOption).toLongLong()));

    // True when exactly one of the two is given. With neither, the TLS step below is skipped.
    if (parser.isSet(certOption) != parser.isSet(keyOption)) {
        err << "local-portal: --cert and --key go together\n";
        return 2;
    }
    if (parser.isSet(certOption) &&
        !portal.setTlsFiles(parser.value(certOption), parser.value(keyOption))) {
        err << "local-portal: cannot use the certificate or key\n";
        return 1;
    }
    if (!portal.listen(static_cast<quint16>(port))) {
        err << "local-portal: cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }

    // Comes after listen(), since with --port 0 the real port is known only then.
    std::printf("QEMI local portal listening on %s\n",
                portal.baseUrl().toString().toUtf8().constData());
    // Output to a pipe is buffered in blocks and the program keeps running in exec(), so without
    // the flush a script waiting for the address might not see it.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
