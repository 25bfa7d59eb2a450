#pragma once

#include "app/platform/desktop_files.h"

#include <QString>
#include <QStringList>

namespace qemi::test {

// Answers for the desktop: records each call ("open <path>", "show <path>") and starts nothing.
// Installed while it lives.
class RecordingDesktop : public DesktopFiles::Backend {
public:
    RecordingDesktop() { DesktopFiles::install(this); }
    ~RecordingDesktop() override { DesktopFiles::install(nullptr); }
    RecordingDesktop(const RecordingDesktop&) = delete;
    RecordingDesktop& operator=(const RecordingDesktop&) = delete;

    bool open(const QString& path) override {
        calls << QStringLiteral("open ") + path;
        return opens;
    }
    void showInFolder(const QString& path) override { calls << QStringLiteral("show ") + path; }

    QStringList calls;
    // What open answers: false as when no program could be started.
    bool opens = true;
};

} // namespace qemi::test
