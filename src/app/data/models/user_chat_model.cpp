/*
 * Converts the chat thread between JSON and records in both directions, from the response through
 * its conversations down to single messages. Reading and writing share the key constants below, so
 * a renamed key changes on both sides at once. Reading stops at the first broken rule, and writing
 * puts back each field that was read.
 */
#include "app/data/models/user_chat_model.h"

#include "app/data/json_reader.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace qemi::chat {

namespace {

const QString kText = QStringLiteral("text");
const QString kSide = QStringLiteral("side");
const QString kTimestamp = QStringLiteral("timestamp");
const QString kSenderName = QStringLiteral("senderName");
const QString kSenderAvatar = QStringLiteral("senderAvatar");
const QString kIsFromUserOne = QStringLiteral("isFromUserOne");
const QString kFormattedMessages = QStringLiteral("formatted_messages");
const QString kId = QStringLiteral("id");
const QString kSuccess = QStringLiteral("success");
const QString kData = QStringLiteral("data");
const QString kMessage = QStringLiteral("message");

// Needs T to have a toJson() and keeps the list's order; an empty list gives an empty array, not a
// missing key.
template <class T> QJsonArray toArray(const QList<T>& list) {
    QJsonArray array;
    for (const T& item : list) {
        array.append(item.toJson());
    }
    return array;
}

} // namespace

FormattedMessage FormattedMessage::fromJson(const JsonReader& json) {
    FormattedMessage m;
    m.text = json.requiredString(kText);
    m.side = json.requiredString(kSide);
    m.timestamp = json.requiredString(kTimestamp);
    m.senderName = json.requiredString(kSenderName);
    m.senderAvatar = json.requiredString(kSenderAvatar);
    m.isFromUserOne = json.requiredBool(kIsFromUserOne);
    return m;
}

// The side, the picture and isFromUserOne stay out of the digest, so a change to them keeps the
// key. Two messages with equal time, sender and text share one key.
QString FormattedMessage::key() const {
    // The zero characters keep the parts apart: without them, sender "ab" with text "c" would hash
    // like sender "a" with text "bc".
    const QByteArray digest = QCryptographicHash::hash(
        (timestamp + QChar(0) + senderName + QChar(0) + text).toUtf8(), QCryptographicHash::Sha1);
    // Keeps 20 of the 40 hex digits of the SHA-1, that is 80 bits.
    return QString::fromLatin1(digest.toHex().left(20));
}

QJsonObject FormattedMessage::toJson() const {
    return {{kText, text},
            {kSide, side},
            {kTimestamp, timestamp},
            {kSenderName, senderName},
            {kSenderAvatar, senderAvatar},
            {kIsFromUserOne, isFromUserOne}};
}

Data Data::fromJson(const JsonReader& json) {
    Data d;
    d.formattedMessages =
        json.requiredList<FormattedMessage>(kFormattedMessages, &FormattedMessage::fromJson);
    d.id = json.requiredInt(kId);
    return d;
}

QJsonObject Data::toJson() const {
    return {{kFormattedMessages, toArray(formattedMessages)}, {kId, id}};
}

MessageResponse MessageResponse::fromJson(const QJsonValue& body) {
    const JsonReader json = JsonReader::root(body);
    MessageResponse r;
    r.success = json.requiredBool(kSuccess);
    r.data = json.requiredList<Data>(kData, &Data::fromJson);
    r.message = json.requiredString(kMessage);
    return r;
}

QJsonObject MessageResponse::toJson() const {
    return {{kSuccess, success}, {kData, toArray(data)}, {kMessage, message}};
}

} // namespace qemi::chat
