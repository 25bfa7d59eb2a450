/*
 * Applies a Fault to an exchange in two halves and converts faults to and from JSON. refusalFor
 * answers in place of the endpoint, and when it gives nothing, spoil can alter the endpoint's own
 * answer. The status field is split between them: 400 and above refuses, 1 to 399 only replaces
 * the status. The delay, hold, drop and times fields are carried through the JSON form, but
 * neither half acts on them.
 */
#include "fault_play.h"

#include "json_path.h"

#include <QJsonDocument>

// The order is the precedence: an expired session beats a wrong device, and both beat a status. A
// fault body replaces the standard error JSON; without one the message is the reason phrase, so
// 503 says "Service Unavailable".
std::optional<HttpResponse> refusalFor(const Fault& fault) {
    if (fault.expiredSession)
        return HttpResponse::unauthenticated();
    if (fault.invalidDevice)
        return HttpResponse::invalidDevice();
    if (fault.status >= 400) {
        if (fault.body) {
            return HttpResponse::bytes(
                *fault.body, fault.contentType.isEmpty() ? "application/json" : fault.contentType,
                fault.status);
        }
        return HttpResponse::error(fault.status, QString::fromLatin1(reasonPhrase(fault.status)));
    }
    return std::nullopt;
}

// The steps build on each other: a replacement body goes in first, the key edits then work on that
// body, and malformed comes last and overwrites whatever they made.
void spoil(HttpResponse& response, const Fault& fault) {
    if (fault.status > 0 && fault.status < 400)
        response.status = fault.status;
    if (fault.body) {
        response.body = *fault.body;
        response.setHeader("Content-Type",
                           fault.contentType.isEmpty() ? "application/json" : fault.contentType);
    }
    if (!fault.missingKey.isEmpty() || !fault.setValues.isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(response.body);
        // A body that is not JSON parses to a null document and becomes an empty array here. The
        // isNull() test below keeps such a body as it was, even if an edit reports a change.
        QJsonValue root = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        bool changed = !fault.missingKey.isEmpty() && removeJsonPath(root, fault.missingKey);
        // setJsonPath stands before "|| changed" so that it runs for each pair; the other way
        // round, the first success would skip the rest.
        for (const auto& [path, value] : fault.setValues)
            changed = setJsonPath(root, path, value) || changed;
        if (!doc.isNull() && changed) {
            response.body = root.isObject()
                                ? QJsonDocument(root.toObject()).toJson(QJsonDocument::Compact)
                                : QJsonDocument(root.toArray()).toJson(QJsonDocument::Compact);
        }
    }
    if (fault.malformed) {
        // Cut where a JSON parser has to fail: an object opened and never closed.
        response.body =
            QByteArrayLiteral("{\"success\":true,\"message\":\"ok\",\"data\":[{\"id\":1,"
                              "<br />\n<b>Fatal error</b>: Allowed memory size exhausted");
    }
}

// Absent keys fall back to 0, false or empty, and times to -1. A value of the wrong type does the
// same, so a status given as the string "500" reads as 0.
Fault faultFromJson(const QJsonObject& json) {
    Fault fault;
    fault.delayMs = json.value("delay_ms").toInt();
    fault.hold = json.value("hold").toBool();
    fault.status = json.value("status").toInt();
    fault.malformed = json.value("malformed").toBool();
    fault.missingKey = json.value("missing_key").toString();
    const QJsonObject values = json.value("set").toObject();
    // QJsonObject hands out its keys sorted, so the edits are applied in that order and not as
    // written in the request.
    for (auto it = values.begin(); it != values.end(); ++it)
        fault.setValues.append({it.key(), it.value()});
    fault.drop = json.value("drop").toBool();
    fault.expiredSession = json.value("expired_session").toBool();
    fault.invalidDevice = json.value("invalid_device").toBool();
    const QJsonValue body = json.value("body");
    // A string is used as it stands, which allows bodies that are not JSON; an empty one still
    // counts as a body. Objects and arrays are written out compactly. Null, numbers and booleans
    // leave the body unset.
    if (body.isString())
        fault.body = body.toString().toUtf8();
    else if (body.isObject())
        fault.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        fault.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    fault.contentType = json.value("content_type").toString().toUtf8();
    fault.times = json.value("times").toInt(-1);
    return fault;
}

QJsonObject faultToJson(const Fault& fault) {
    QJsonObject json{{"delay_ms", fault.delayMs},
                     {"hold", fault.hold},
                     {"status", fault.status},
                     {"malformed", fault.malformed},
                     {"missing_key", fault.missingKey},
                     {"drop", fault.drop},
                     {"expired_session", fault.expiredSession},
                     {"invalid_device", fault.invalidDevice},
                     {"times", fault.times}};
    if (!fault.setValues.isEmpty()) {
        QJsonObject values;
        for (const auto& [path, value] : fault.setValues)
            values.insert(path, value);
        json.insert("set", values);
    }
    // The body goes out as a string even if it came in as an object, and faultFromJson turns that
    // string back into the same UTF-8 bytes. The content type is written only along with a body.
    if (fault.body) {
        json.insert("body", QString::fromUtf8(*fault.body));
        json.insert("content_type", QString::fromUtf8(fault.contentType));
    }
    return json;
}

Fault Fault::delay(int ms) {
    Fault fault;
    fault.delayMs = ms;
    return fault;
}

Fault Fault::held() {
    Fault fault;
    fault.hold = true;
    return fault;
}

// The code decides which half acts: 503 makes refusalFor answer, while 204 lets the endpoint run
// and spoil changes its status.
Fault Fault::httpStatus(int code) {
    Fault fault;
    fault.status = code;
    return fault;
}

Fault Fault::malformedBody() {
    Fault fault;
    fault.malformed = true;
    return fault;
}

Fault Fault::withoutKey(const QString& key) {
    Fault fault;
    fault.missingKey = key;
    return fault;
}

// Holds a single edit; more pairs can be appended to setValues, and spoil applies them in list
// order.
Fault Fault::withValue(const QString& path, const QJsonValue& value) {
    Fault fault;
    fault.setValues.append({path, value});
    return fault;
}

Fault Fault::dropConnection() {
    Fault fault;
    fault.drop = true;
    return fault;
}

Fault Fault::sessionExpired() {
    Fault fault;
    fault.expiredSession = true;
    return fault;
}

Fault Fault::wrongDevice() {
    Fault fault;
    fault.invalidDevice = true;
    return fault;
}

// With an empty type, both refusalFor and spoil send the bytes as application/json.
Fault Fault::replaceBody(const QByteArray& bytes, const QByteArray& type) {
    Fault fault;
    fault.body = bytes;
    fault.contentType = type;
    return fault;
}
