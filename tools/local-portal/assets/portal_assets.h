#pragma once

#include <QDir>

// Each writer puts its files under the media folder and returns false on the first failure.
bool writeImages(const QDir& media);
bool writeDocuments(const QDir& media);

bool writeFile(const QDir& media, const QString& relativePath, const QByteArray& data);
