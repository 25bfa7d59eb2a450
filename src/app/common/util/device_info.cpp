/*
 * Reads the identifier that the operating system keeps for this machine, from the registry on
 * Windows and from a text file elsewhere. Both ways end in withoutBraces(), so "{AB-12}" comes out
 * as "AB-12". The path override is a plain global without a lock: set it before other threads ask
 * for the identifier.
 */
#include "app/common/util/device_info.h"

#include <QFile>
#include <QSettings>
#include <stdexcept>

namespace qemi {
namespace {

QString g_machineIdPath;

QString withoutBraces(QString id) {
    id.remove(QLatin1Char('{'));
    id.remove(QLatin1Char('}'));
    return id;
}

} // namespace

void DeviceInfo::setMachineIdPath(const QString& path) {
    g_machineIdPath = path;
}

QString DeviceInfo::machineIdPath() {
    return g_machineIdPath.isEmpty() ? QStringLiteral("/etc/machine-id") : g_machineIdPath;
}

QString DeviceInfo::getHardwareId() {
#ifdef Q_OS_WIN
    const QSettings registry(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SQMClient"),
                             QSettings::NativeFormat);
    if (registry.status() != QSettings::NoError) {
        throw std::runtime_error("the machine identifier could not be read from the registry");
    }
    return withoutBraces(registry.value(QStringLiteral("MachineId")).toString());
#else
    QFile file(machineIdPath());
    if (!file.exists()) {
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the machine identifier file could not be read");
    }
    // The file normally ends in a line break, which must not become part of the identifier.
    return withoutBraces(QString::fromUtf8(file.readAll()).trimmed());
#endif
}

} // namespace qemi
