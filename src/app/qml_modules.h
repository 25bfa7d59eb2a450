#pragma once

#include <QtQml/qqmlextensionplugin.h>

// Every QML module of the program is a static plugin. The main source file of a program or test
// that shows QML imports them once with QEMI_IMPORT_QML_MODULES.
#define QEMI_IMPORT_QML_MODULES                                                                    \
    Q_IMPORT_QML_PLUGIN(QemiPlugin)                                                                \
    Q_IMPORT_QML_PLUGIN(QemiCorePlugin)                                                            \
    Q_IMPORT_QML_PLUGIN(QemiWidgetsPlugin)                                                         \
    Q_IMPORT_QML_PLUGIN(QemiAuthPlugin)                                                            \
    Q_IMPORT_QML_PLUGIN(QemiLandingPlugin)                                                         \
    Q_IMPORT_QML_PLUGIN(QemiVideosPlugin)                                                          \
    Q_IMPORT_QML_PLUGIN(QemiQuizPlugin)                                                            \
    Q_IMPORT_QML_PLUGIN(QemiAssignmentsPlugin)                                                     \
    Q_IMPORT_QML_PLUGIN(QemiContactUsPlugin)                                                       \
    Q_IMPORT_QML_PLUGIN(QemiDocumentsPlugin)                                                       \
    Q_IMPORT_QML_PLUGIN(QemiProfilePlugin)                                                         \
    Q_IMPORT_QML_PLUGIN(QemiFeedbackPlugin)                                                        \
    Q_IMPORT_QML_PLUGIN(QemiMeetingsPlugin)                                                        \
    Q_IMPORT_QML_PLUGIN(QemiHomePlugin)
