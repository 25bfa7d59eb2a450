#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace qemi {

struct StartupStep {
    QString name;
    std::function<void()> run;
};

// Prepares the platform services in a fixed order inside a guarded zone: the first step that
// throws is logged as "runZonedGuarded: " followed by the error, and the later steps, the window
// included, do not run.
class Initializer {
public:
    using AppRunner = std::function<void()>;

    // Runs the start-up body asynchronously (returns at once).
    static void init(AppRunner appRunner);

    // The start-up body: scheme registration (not awaited), update feed and one background
    // check, image cache, video library, token store, error hooks, services, then appRunner.
    static QList<StartupStep> startupSteps(AppRunner appRunner);

    // Runs steps in order. Returns false when one threw.
    static bool runGuarded(const QList<StartupStep>& steps);

    static void _initServices();
    static void _initStorage();
    static void _initScreenPreference();
    // Routes every log line through the redaction of secrets, then to the previous handler.
    static void installErrorHooks();
};

} // namespace qemi
