/*
 * Builds the help and version texts and chooses between them; printing the text and ending the
 * program are left to the caller. The settings must have been loaded first, because loading takes
 * out the known options together with their values: in "--meeting-name -h" the "-h" is a name and
 * does not reach the test here.
 */
#include "app/common/util/command_line_info.h"

namespace qemi {

namespace {

QString versionText() {
    return QStringLiteral("qemi %1\n").arg(QStringLiteral(QEMI_VERSION));
}

// The %1 becomes the compiled-in portal address, even when an override is in force. The option
// list is plain text, so a change to the table in AppSettings::load() has to be repeated here by
// hand.
QString helpText() {
    return QStringLiteral(
               "Usage: qemi [options] [qemi://link]\n"
               "\n"
               "The QEMI student client: lectures, quizzes, assignments, course notes and online\n"
               "classes of the learning portal.\n"
               "\n"
               "Options (each also read from the environment variable in brackets):\n"
               "  --portal URL               portal base address (QEMI_PORTAL_URL, default %1)\n"
               "  --office-viewer-host HOST  office-document viewer (QEMI_OFFICE_VIEWER_HOST)\n"
               "  --meeting-name TEXT        display name in meetings "
               "(QEMI_MEETING_DISPLAY_NAME)\n"
               "  --meet-host HOST           Google Meet host name (QEMI_MEET_HOST)\n"
               "  --ca-file PATH             extra trusted CA certificate, PEM (QEMI_CA_FILE)\n"
               "  --window-size WxH          the window's size at start (QEMI_WINDOW_SIZE)\n"
               "  --open-route NAME          a screen to open after start (QEMI_OPEN_ROUTE)\n"
               "  --news-check-minutes N     minutes between checks for news while the window\n"
               "                             is not in front, 0: none (QEMI_NEWS_CHECK_MINUTES)\n"
               "  -h, --help                 this text\n"
               "  -v, --version              the program's version\n"
               "\n"
               "A qemi:// link (a sign-in link from the web browser) is handed to the running\n"
               "client, or starts one; every other argument beside it is ignored.\n")
        .arg(QStringLiteral(QEMI_PORTAL_URL));
}

} // namespace

// Whole arguments are compared, with case: "--help=x" and "-V" give no text.
std::optional<QString> commandLineInfo(const QStringList& remaining) {
    // Help wins over version when both are asked for, as most programs do.
    if (remaining.contains(QLatin1String("--help")) || remaining.contains(QLatin1String("-h"))) {
        return helpText();
    }
    if (remaining.contains(QLatin1String("--version")) || remaining.contains(QLatin1String("-v"))) {
        return versionText();
    }
    return std::nullopt;
}

} // namespace qemi
