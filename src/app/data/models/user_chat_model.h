#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace qemi {

class JsonReader;

// The records of GET /api/contact/showMessage: the student's conversation with the staff.
// Parsing is strict (see JsonReader): every key is required, and a key that is missing, null or
// of another type fails the whole response. Each record converts back to an object with the
// same keys.
namespace chat {

// One message of the thread.
struct FormattedMessage {
    // The body, or an attachment written as "files:" followed by its address.
    QString text;
    // "right" aligns an image attachment to the right; anything else to the left.
    QString side;
    QString timestamp; // shown as received
    QString senderName;
    QString senderAvatar;       // the address of the sender's picture
    bool isFromUserOne = false; // written by the student

    static FormattedMessage fromJson(const JsonReader& json);
    QJsonObject toJson() const;
    // A name for the message that stays the same from one reading of the thread to the next
    // (the thread gives its messages no ids): a digest of its time, sender and text.
    QString key() const;
    bool operator==(const FormattedMessage&) const = default;
};

// One conversation (distinct from the profile's data block).
struct Data {
    QList<FormattedMessage> formattedMessages; // oldest first
    qint64 id = 0;

    static Data fromJson(const JsonReader& json);
    QJsonObject toJson() const;
};

// The response body; the program shows the first conversation only.
struct MessageResponse {
    bool success = false;
    QList<Data> data;
    QString message;

    // Throws JsonError naming the key path of the first broken rule.
    static MessageResponse fromJson(const QJsonValue& body);
    QJsonObject toJson() const;
};

} // namespace chat

} // namespace qemi
