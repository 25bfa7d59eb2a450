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
    // Receives the failed step's error text (as logged, without secrets).
    using FailureHandler = std::function<void(const QString& error)>;

    // Runs the start-up body asynchronously (returns at once); onFailure runs when a step threw.
    static void init(AppRunner appRunner, FailureHandler onFailure = {});

    // The start-up body: scheme registration (not awaited), update feed and one background
    // check, image cache, video library, token store, error hooks, services, then appRunner.
    static QList<StartupStep> startupSteps(AppRunner appRunner);

    // Runs steps in order. Returns false when one threw; error then receives its text.
    static bool runGuarded(const QList<StartupStep>& steps, QString* error = nullptr);

    static void _initServices();
    static void _initStorage();
    static void _initScreenPreference();
    // Routes every log line through the redaction of secrets, then to the previous handler.
    static void installErrorHooks();
};

} // namespace qemi
