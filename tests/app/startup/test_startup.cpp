/*
 * Checks what the program does from its launch up to its first window, at three levels. Lists of
 * steps are run through Initializer in this process; the functions for link registration and the
 * update feed are given temporary folders and ready-made text; and the last tests start the built
 * client as a separate process and judge it by its output, its exit code or the request it makes.
 * Where many cases share one body, a _data function lists them as rows, and the body fetches a
 * row, sets up what it describes and compares the outcome.
 */
#include "app/common/util/media_library.h"
#include "app/initializer.h"
#include "app/platform/scheme_registrar.h"
#include "app/platform/updater.h"
#include "local_portal.h"
#include "test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <utility>

using namespace qemi;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void stepsRunInOrder() {
        QStringList names;
        // Only the names are read here, so this loop runs no step.
        for (const StartupStep& s : Initializer::startupSteps([] {})) {
            names << s.name;
        }
        // The whole list is compared, so a step that is added, renamed or moved has to be changed
        // here as well.
        QCOMPARE(names, (QStringList{"scheme", "trust", "updater", "image cache", "video library",
                                     "storage", "error hooks", "services", "window"}));
    }

    void failingStepStopsTheRest() {
        QStringList ran;
        const QList<StartupStep> steps{
            {"a", [&] { ran << "a"; }},
            {"b",
             [&] {
                 // Noted before the throw, so that the list shows the step was entered.
                 ran << "b";
                 throw std::runtime_error("libmpv could not be initialised");
             }},
            {"window", [&] { ran << "window"; }},
        };
        // The exception's text is logged at info level behind a fixed prefix. Announcing the
        // message makes the test fail if it is not logged exactly so.
        QTest::ignoreMessage(QtInfoMsg, "runZonedGuarded: libmpv could not be initialised");
        // runGuarded() reports the failure by returning false and lets no exception out; "window"
        // is then missing from the steps that ran.
        QVERIFY(!Initializer::runGuarded(steps));
        QCOMPARE(ran, (QStringList{"a", "b"}));
    }

    void errorTextsAreRedacted() {
        // The link carries abc where the expected message has ***. If the exception's text were
        // logged unchanged, the announced message would not arrive and the test would fail.
        QTest::ignoreMessage(QtInfoMsg, "runZonedGuarded: bad link qemi://token/***/");
        Initializer::runGuarded(
            {{"x", [] { throw std::runtime_error("bad link qemi://token/abc/"); }}});
    }

    void realStepsUpToTheWindowSucceed() {
        // Everything but the window: the updater's check fails quietly (nothing listens),
        // libmpv loads, the token store opens.
        QList<StartupStep> steps = Initializer::startupSteps([] {});
        // The real steps take effect in this process, and the checks below read the state they
        // left behind.
        QVERIFY(Initializer::runGuarded(steps));
        // The video library's step only starts its load; the load completes on its own thread
        // and gives every call the players make.
        MediaLibrary::ensureInitialized();
        // ensureInitialized() has to come first, because runGuarded() can return while the library
        // is still loading. Two entries of the function table are then checked to be set.
        QVERIFY(MediaLibrary::api().create && MediaLibrary::api().render_context_render);
        QCOMPARE(Updater::instance().scheduledCheckInterval(), 0);
        QVERIFY(
            Updater::instance().feedUrl().toString().endsWith("/appUpdateFile/window/appcast.xml"));
    }

    void windowsRegistryLayout() {
        QTemporaryDir dir;
        // An INI file takes the place of the registry branch, so the layout can be checked on any
        // platform.
        QSettings classes(dir.path() + "/classes.ini", QSettings::IniFormat);
        const QString exe = "C:/Program Files/QEMI/qemi.exe";
        SchemeRegistrar::writeClassesEntries(classes, exe);
        SchemeRegistrar::writeClassesEntries(classes, exe); // a second start rewrites the same
        QCOMPARE(classes.value("qemi/URL Protocol").toString(), QString(""));
        // value() gives an empty string for a missing key too, so contains() is what shows that
        // the entry exists. Windows goes by the presence of "URL Protocol", not by its content.
        QVERIFY(classes.contains("qemi/URL Protocol"));
        // "Default" is how QSettings names a registry key's unnamed value; in the INI file it is
        // an ordinary key. The program's path stands in quotes because it contains a space, and
        // "%1", quoted as well, is where Windows puts the link.
        QCOMPARE(classes.value("qemi/shell/open/command/Default").toString(),
                 QDir::toNativeSeparators(exe).prepend('"') + "\" \"%1\"");
        // The count shows that the second write replaced the two entries and added none.
        QCOMPARE(classes.allKeys().size(), 2);
    }

    void desktopEntryRegistersTheScheme() {
        QTemporaryDir dir;
        const QString apps = dir.path() + "/applications";
        const QString list = dir.path() + "/mimeapps.list";
        QFile existing(list);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // The list starts with a line for another type, an older handler for qemi and a second
        // group. The first and the last must survive, while the middle one must give way.
        existing.write("[Default Applications]\ntext/html=browser.desktop\n"
                       "x-scheme-handler/qemi=old.desktop\n[Added Associations]\nx=y.desktop\n");
        existing.close();
        QVERIFY(SchemeRegistrar::writeDesktopEntry(apps, list, "/opt/my apps/qemi"));
        // Writing twice imitates a second start; the count below would show a line that was added
        // again.
        QVERIFY(SchemeRegistrar::writeDesktopEntry(apps, list, "/opt/my apps/qemi"));
        QFile entry(apps + "/qemi-url-handler.desktop");
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        // The quotes keep a path with a space together as one word, and %u is the place where the
        // desktop puts the link.
        QVERIFY(text.contains("Exec=\"/opt/my apps/qemi\" %u\n"));
        QVERIFY(text.contains("MimeType=x-scheme-handler/qemi;\n"));
        QVERIFY(existing.open(QIODevice::ReadOnly));
        const QString mime = QString::fromUtf8(existing.readAll());
        QCOMPARE(mime.count("x-scheme-handler/qemi="), 1);
        QVERIFY(mime.contains("x-scheme-handler/qemi=qemi-url-handler.desktop"));
        QVERIFY(mime.contains("text/html=browser.desktop"));
        QVERIFY(mime.contains("[Added Associations]\nx=y.desktop"));
    }

    // Whether the system's desktop entry already makes the running program the handler of qemi:
    // links (then the program writes no per-user entry). The folders: local/share and usr/share
    // are XDG_DATA_DIRS in that order, home/data the student's own (XDG_DATA_HOME); usr/bin/qemi
    // is the installed program, build/bin/qemi one in a build folder, opt/qemi/qemi a program
    // that usr/bin/qemi links to.
    void systemEntryStartsTheProgram_data() {
        QTest::addColumn<QString>("localEntry"); // "": none
        QTest::addColumn<QString>("usrEntry");
        QTest::addColumn<QString>("homeEntry");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("path"); // PATH, folders in the temporary root
        QTest::addColumn<bool>("systemHandles");
        // A complete entry that rows below use as it is or with one change. Its Exec holds a bare
        // program name, which has to be looked up on PATH.
        const QString entry = "[Desktop Entry]\nType=Application\nName=QEMI\nExec=qemi %u\n"
                              "MimeType=x-scheme-handler/qemi;\n";
        QTest::newRow("installed program, system entry") << "" << entry << ""
                                                         << "usr/bin/qemi"
                                                         << "usr/bin" << true;
        QTest::newRow("build-folder program, system entry of the installed one")
            << "" << entry << ""
            << "build/bin/qemi"
            << "usr/bin" << false;
        // (the system's entry starts whichever qemi comes first on PATH: here the build's)
        QTest::newRow("build-folder program first on PATH, system entry")
            << "" << entry << ""
            << "build/bin/qemi"
            << "build/bin:usr/bin" << true;
        QTest::newRow("build-folder program, no system entry") << ""
                                                               << ""
                                                               << ""
                                                               << "build/bin/qemi"
                                                               << "build/bin" << false;
        // @ROOT@ is a mark for the temporary folder, whose path is not known while the rows are
        // built; put() fills it in. An absolute Exec needs no lookup, so the empty PATH makes no
        // difference.
        QTest::newRow("installed program, entry by its absolute path, no PATH")
            << "" << QString(entry).replace("Exec=qemi", "Exec=\"@ROOT@/usr/bin/qemi\"") << ""
            << "usr/bin/qemi"
            << "" << true;
        // The bare name leads to build/bin/qemi, the first match, and not to the running
        // usr/bin/qemi.
        QTest::newRow("installed program, another qemi first on PATH")
            << "" << entry << ""
            << "usr/bin/qemi"
            << "build/bin:usr/bin" << false;
        // With no folder to search, the bare name leads to no program. The row with the absolute
        // path succeeds with the same empty PATH.
        QTest::newRow("installed program, not on PATH") << "" << entry << ""
                                                        << "usr/bin/qemi"
                                                        << "" << false;
        // The lookup ends at usr/bin/qemi while the running program is opt/qemi/qemi, so the two
        // count as one only when the link is followed.
        QTest::newRow("installed program reached through a link") << "" << entry << ""
                                                                  << "opt/qemi/qemi"
                                                                  << "usr/bin" << true;
        QTest::newRow("entry in the first data folder") << entry << ""
                                                        << ""
                                                        << "usr/bin/qemi"
                                                        << "usr/bin" << true;
        // home/data is not among the folders the function is given, so this entry must not count.
        QTest::newRow("only the student's own entry") << ""
                                                      << "" << entry << "usr/bin/qemi"
                                                      << "usr/bin" << false;
        QTest::newRow("system entry without the qemi scheme")
            << "" << QString(entry).replace("x-scheme-handler/qemi;", "text/plain;") << ""
            << "usr/bin/qemi"
            << "usr/bin" << false;
        // MimeType is a list separated by semicolons. The scheme has to be found as one of its
        // items, here in the middle, and without regard to case.
        QTest::newRow("scheme among other types, any case")
            << ""
            << QString(entry).replace("x-scheme-handler/qemi;",
                                      "text/plain;X-Scheme-Handler/QEMI;image/png;")
            << ""
            << "usr/bin/qemi"
            << "usr/bin" << true;
        // A desktop entry with Hidden=true counts as deleted. Appending the line to the text still
        // puts it inside the file's one group.
        QTest::newRow("hidden system entry") << "" << entry + "Hidden=true\n"
                                             << ""
                                             << "usr/bin/qemi"
                                             << "usr/bin" << false;
        // The file in local/share hides the one of the same name in usr/share, so the search must
        // stop at the first file found, even though the second would match.
        QTest::newRow("an earlier folder's entry of that name without the scheme decides")
            << QString(entry).replace("MimeType=x-scheme-handler/qemi;\n", "") << entry << ""
            << "usr/bin/qemi"
            << "usr/bin" << false;
        // Groups must be kept apart when the file is read: a plain search of the text for the
        // scheme would find it under the action.
        QTest::newRow("the scheme in another group of the file only")
            << ""
            << QString("[Desktop Entry]\nType=Application\nExec=qemi %u\n"
                       "[Desktop Action open]\nMimeType=x-scheme-handler/qemi;\n")
            << ""
            << "usr/bin/qemi"
            << "usr/bin" << false;
    }
    void systemEntryStartsTheProgram() {
        QFETCH(QString, localEntry);
        QFETCH(QString, usrEntry);
        QFETCH(QString, homeEntry);
        QFETCH(QString, running);
        QFETCH(QString, path);
        QFETCH(bool, systemHandles);
        QTemporaryDir root;
        const QString r = root.path();
        // Writes one file below the temporary root, making its folders first. The replacement of
        // @ROOT@ works on a copy, since the caller's string is const.
        const auto put = [&](const QString& relative, const QString& text, bool executable) {
            QVERIFY(QDir().mkpath(QFileInfo(r + "/" + relative).absolutePath()));
            QFile f(r + "/" + relative);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QString(text).replace("@ROOT@", r).toUtf8());
            f.close();
            if (executable) {
                // On Unix a newly written file has no execute permission, and a search of PATH
                // passes over files without it.
                QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
            }
        };
        // The test itself starts none of these programs; they need only exist at their places.
        put("opt/qemi/qemi", "#!/bin/sh\n", true);
        // QFile::link() does not make the folder for the link, so the folder has to be there
        // before.
        QVERIFY(QDir().mkpath(r + "/usr/bin"));
        QVERIFY(QFile::link(r + "/opt/qemi/qemi", r + "/usr/bin/qemi"));
        put("build/bin/qemi", "#!/bin/sh\n", true);
        const QString id = "org.qemi.Client.desktop";
        // An empty text means no file, so a row can leave a folder out. The file name is the same
        // in the three folders, because entries compete by name.
        for (const auto& [folder, text] : {std::pair{"local/share", localEntry},
                                           {"usr/share", usrEntry},
                                           {"home/data", homeEntry}}) {
            if (!text.isEmpty()) {
                put(QString(folder) + "/applications/" + id, text, false);
            }
        }
        QStringList searchPath;
        // An empty PATH must give an empty list. Without SkipEmptyParts, splitting "" gives one
        // empty part, and the temporary root itself would be searched.
        for (const QString& folder : path.split(':', Qt::SkipEmptyParts)) {
            searchPath << r + "/" + folder;
        }
        QCOMPARE(SchemeRegistrar::systemEntryStarts({r + "/local/share", r + "/usr/share"}, id,
                                                    r + "/" + running, searchPath),
                 systemHandles);
    }

    // The installed program takes away the per-user entry it wrote at an earlier start (and its
    // line in mimeapps.list); an entry of another program (a build folder's) and every other line
    // stay.
    void installedProgramRemovesItsEarlierEntry_data() {
        QTest::addColumn<QString>("writtenFor");
        QTest::addColumn<QString>("association"); // the qemi: line of mimeapps.list
        QTest::addColumn<bool>("entryRemoved");
        QTest::addColumn<QString>("associationAfter"); // "": no qemi: line left
        QTest::newRow("its own entry")
            << "/usr/bin/qemi"
            << "x-scheme-handler/qemi=qemi-url-handler.desktop" << true << "";
        // Just the one name is taken out of the value, so the other handler stays:
        // "qemi-url-handler.desktop;other.desktop;" becomes "other.desktop;".
        QTest::newRow("its own entry, listed beside another handler")
            << "/usr/bin/qemi"
            << "x-scheme-handler/qemi=qemi-url-handler.desktop;other.desktop;" << true
            << "x-scheme-handler/qemi=other.desktop;";
        // The entry's file name is the same as for the installed program, so the program it starts
        // has to decide that it stays.
        QTest::newRow("a build folder's entry")
            << "/home/dev/qemi/build/default/bin/qemi"
            << "x-scheme-handler/qemi=qemi-url-handler.desktop" << false
            << "x-scheme-handler/qemi=qemi-url-handler.desktop";
        // A line that names a missing entry is cleared away too, although there is no file to
        // remove and entryRemoved is therefore false.
        QTest::newRow("no entry, a line naming it left behind")
            << ""
            << "x-scheme-handler/qemi=qemi-url-handler.desktop" << false << "";
        QTest::newRow("no entry, the student's own choice")
            << ""
            << "x-scheme-handler/qemi=org.qemi.Client.desktop" << false
            << "x-scheme-handler/qemi=org.qemi.Client.desktop";
    }
    void installedProgramRemovesItsEarlierEntry() {
        QFETCH(QString, writtenFor);
        QFETCH(QString, association);
        QFETCH(bool, entryRemoved);
        QFETCH(QString, associationAfter);
        QTemporaryDir root;
        const QString exe = root.path() + "/usr/bin/qemi";
        QVERIFY(QDir().mkpath(root.path() + "/usr/bin"));
        QFile program(exe);
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        const QString apps = root.path() + "/data/applications";
        const QString list = root.path() + "/config/mimeapps.list";
        if (!writtenFor.isEmpty()) {
            // The rows write the installed program as /usr/bin/qemi, which becomes its place under
            // the temporary root. The build folder's path does not contain that text and is passed
            // on unchanged.
            QVERIFY(SchemeRegistrar::writeDesktopEntry(
                apps, list, QString(writtenFor).replace("/usr/bin/qemi", exe)));
        }
        // In the rows without an entry, nothing has made this folder yet.
        QVERIFY(QDir().mkpath(root.path() + "/config"));
        QFile mimeapps(list);
        // writeDesktopEntry() puts a line of its own into this file, so the row's content has to
        // be written after it; WriteOnly empties the file first.
        QVERIFY(mimeapps.open(QIODevice::WriteOnly));
        mimeapps.write(("[Default Applications]\ntext/html=browser.desktop\n" + association +
                        "\n[Added Associations]\nx=y.desktop\n")
                           .toUtf8());
        mimeapps.close();

        // Success is expected in each row, also where there is no entry to remove or the entry
        // belongs to another program.
        QVERIFY(SchemeRegistrar::removeDesktopEntry(apps, list, exe));
        // The file is there afterwards only if it was written and had to stay. entryRemoved is
        // false in the rows without an entry too, hence the second condition.
        QCOMPARE(QFileInfo::exists(apps + "/qemi-url-handler.desktop"),
                 !entryRemoved && !writtenFor.isEmpty());
        QVERIFY(mimeapps.open(QIODevice::ReadOnly));
        const QString after = QString::fromUtf8(mimeapps.readAll());
        // A removed association takes its line break with it, so no blank line may be left behind.
        const QString kept = associationAfter.isEmpty() ? QString() : associationAfter + "\n";
        // Comparing the whole text shows that the other lines keep both their content and their
        // order.
        QCOMPARE(after, "[Default Applications]\ntext/html=browser.desktop\n" + kept +
                            "[Added Associations]\nx=y.desktop\n");
    }

    void desktopExecProgram_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("program");
        QTest::newRow("bare name") << "qemi %u"
                                   << "qemi";
        QTest::newRow("quoted path with a space") << "\"/opt/my apps/qemi\" %u"
                                                  << "/opt/my apps/qemi";
        // Without the C++ escapes, the Exec value is "/a/\$x\`\"\\50%%" %u. Inside the quotes a
        // backslash gives the character after it, and %% gives one percent sign, which leaves
        // /a/$x`"\50% as the program.
        QTest::newRow("escapes and a literal percent") << "\"/a/\\$x\\`\\\"\\\\50%%\" %u"
                                                       << "/a/$x`\"\\50%";
        QTest::newRow("empty") << ""
                               << "";
    }
    void desktopExecProgram() {
        QFETCH(QString, exec);
        QFETCH(QString, program);
        QCOMPARE(SchemeRegistrar::desktopExecProgram(exec), program);
    }

    void desktopExecQuoting() {
        QCOMPARE(SchemeRegistrar::desktopExecQuote("/a/b"), QString("\"/a/b\""));
        // A backslash goes before each of the four characters $, `, " and \, and quotes go around
        // the whole, so the 8 characters given become 14. desktopExecProgram() undoes the same
        // escapes when it reads an entry.
        QCOMPARE(SchemeRegistrar::desktopExecQuote("/a/$x`\"\\"),
                 QString("\"/a/\\$x\\`\\\"\\\\\""));
    }

    void appcastNewestItem() {
        // (moc cannot read raw string literals: plain ones here)
        const QByteArray feed =
            "<?xml version=\"1.0\"?>\n"
            "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\" "
            "version=\"2.0\"><channel>\n"
            "<item><title>1.0.0</title><enclosure url=\"https://p/a-1.0.0.exe\" "
            "sparkle:version=\"1.0.0\"/></item>\n"
            "<item><title>1.2.0</title><enclosure url=\"https://p/a-1.2.0.exe\" "
            "sparkle:version=\"1.2.0\"/></item>\n"
            "<item><title>1.10.0</title><enclosure url=\"https://p/a-1.10.0.exe\" "
            "sparkle:version=\"1.10.0\"/></item>\n"
            "</channel></rss>\n";
        // Versions have to be compared number by number: as plain text, 1.2.0 would come after
        // 1.10.0, because 2 is greater than 1.
        const Updater::FeedItem item = Updater::newestItem(feed);
        QCOMPARE(item.version, QString("1.10.0"));
        QCOMPARE(item.url, QUrl("https://p/a-1.10.0.exe"));
        QVERIFY(Updater::compareVersions("1.10.0", "1.9.9") > 0);
        // A missing part counts as zero.
        QCOMPARE(Updater::compareVersions("1.0", "1.0.0"), 0);
        // A feed that breaks off inside an item gives a result with an empty version, not an
        // exception.
        QCOMPARE(Updater::newestItem("<rss><channel><item>").version, QString());
    }

    // The program started for a sign-in link with options beside it (a launcher that did not
    // quote the link): it warns, ignores them and talks to the portal of its environment.
    void optionsBesideALinkAreIgnored() {
        LocalPortal portal;
        QVERIFY(portal.listen());
        QSignalSpy received(&portal, &LocalPortal::requestReceived);
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QEMI_PORTAL_URL", portal.baseUrl().toString());
        client.setProcessEnvironment(env);
        // If the client followed --portal, its update request would go to port 9 and the wait
        // below would run out. -platformpluginpath is an option of Qt itself, so the rule is tried
        // on more than the program's own settings.
        client.start(QEMI_CLIENT_BIN, {"qemi://token/abc/", "--portal", "http://127.0.0.1:9",
                                       "-platformpluginpath", "/nonexistent"});
        QVERIFY(client.waitForStarted());
        // The update check at start goes to the environment's portal.
        QTRY_VERIFY_WITH_TIMEOUT(!portal.requests("/appUpdateFile/window/appcast.xml").isEmpty(),
                                 30000);
        // The request is the proof needed, so the client is stopped instead of being left to end
        // by itself. Its error output is read after it has finished, when nothing more can be
        // added.
        client.kill();
        client.waitForFinished();
        const QString log = QString::fromUtf8(client.readAllStandardError());
        // The names stand in the order given and without their values, so neither the address nor
        // the folder is part of the warning.
        QVERIFY2(log.contains("a sign-in link came with other arguments; they are ignored: "
                              "--portal -platformpluginpath"),
                 qPrintable(log));
        QVERIFY(!log.contains("/nonexistent"));
    }

    // "--version" and "--help" answer on a machine without any display: nothing of the window,
    // the web engine or the platform plugin may start before them.
    void versionAndHelpWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--version")
            << QStringList{"--version"} << QStringLiteral("qemi " QEMI_VERSION "\n");
        QTest::newRow("-v") << QStringList{"-v"} << QStringLiteral("qemi " QEMI_VERSION "\n");
        QTest::newRow("--help") << QStringList{"--help"} << QStringLiteral("Usage: qemi");
        QTest::newRow("help beside a setting")
            << QStringList{"--portal", "http://127.0.0.1:9", "-h"}
            << QStringLiteral("--portal URL");
        QTest::newRow("help wins over version")
            << QStringList{"--version", "--help"} << QStringLiteral("Usage: qemi");
    }
    void versionAndHelpWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM has to go as well: a test run may set it to a plugin that needs no
        // display, and a window system started too early would then go unnoticed.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(QString::fromLatin1(name));
        }
        client.setProcessEnvironment(env);
        client.start(QEMI_CLIENT_BIN, arguments);
        // A client that went on to its window would not end by itself and would fail here after 60
        // seconds.
        QVERIFY(client.waitForFinished(60000));
        const QString out = QString::fromUtf8(client.readAllStandardOutput());
        // An exit code has a meaning only after a normal exit, so this is checked first.
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        // An expected text with a line break at its end is the whole output, as for the version;
        // one without is a part that must occur somewhere in it, as for the help.
        QVERIFY2(expected.endsWith('\n') ? out == expected : out.contains(expected),
                 qPrintable(out));
        // A library that was started without its display would complain here, even if the program
        // still gave the right answer.
        QVERIFY2(client.readAllStandardError().isEmpty(), "nothing on the error output");
    }
};

// The .moc file is included below because the class with Q_OBJECT is defined in a source file, so
// moc's output has to be compiled together with it.
QEMI_TEST_MAIN(TestStartup)
#include "test_startup.moc"
