#pragma once

#include <QString>

namespace qemi {

// The identity of this device, sent to the portal as Hardware-Id with every API request.
class DeviceInfo {
public:
    // Windows: the registry value HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\SQMClient MachineId.
    // Elsewhere: the contents of the machine-id file (/etc/machine-id), trimmed.
    // Every "{" and "}" is removed; a missing value or file gives empty text. Read anew on every
    // call. Throws std::runtime_error when the machine-id file exists but cannot be read.
    static QString getHardwareId();

    // Test seam: reads the machine identifier from this file instead of /etc/machine-id (an empty
    // path restores it). Not used on Windows.
    static void setMachineIdPath(const QString& path);
    static QString machineIdPath();
};

} // namespace qemi
