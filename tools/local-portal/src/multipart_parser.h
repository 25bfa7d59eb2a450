#pragma once

#include "local_portal_types.h"

#include <optional>

// Splits a multipart/form-data body into its parts, in order. Returns nothing when the content
// type is not multipart/form-data or the body does not follow its boundary.
std::optional<QList<MultipartField>> parseMultipart(const QByteArray& contentType,
                                                    const QByteArray& body);

// The value of one parameter of a header such as Content-Disposition (quotes removed).
std::optional<QByteArray> headerParameter(const QByteArray& header, const QByteArray& name);
