/*
 * Turns the thread, given oldest first, into rows that run newest first, and serves them by role.
 * setMessages() builds the complete new row list and hands it to syncRows() with a key for each
 * row, so shown rows can be matched with new ones; data() then reads from m_rows.
 */
#include "app/modules/contactus/controllers/message_list_model.h"

namespace qemi {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later.
QString kindName(MessageContent::Kind kind) {
    switch (kind) {
    case MessageContent::Image:
        return QStringLiteral("image");
    case MessageContent::File:
        return QStringLiteral("file");
    case MessageContent::Text:
        break;
    }
    return QStringLiteral("text");
}

} // namespace

int MessageListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invalid root index has rows under it.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
    // An index out of range or from another model gives an empty value instead of reading outside
    // m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const MessageRow& row = m_rows.at(index.row());
    switch (role) {
    case TextRole:
        return row.message.text;
    case SideRole:
        return row.message.side;
    case TimestampRole:
        return row.message.timestamp;
    case SenderNameRole:
        return row.message.senderName;
    case SenderAvatarRole:
        return row.message.senderAvatar;
    case IsFromUserOneRole:
        return row.message.isFromUserOne;
    case KindRole:
        return kindName(row.content.kind);
    case AddressRole:
        return row.content.address;
    case FileNameRole:
        return row.content.fileName;
    case IsDownloadingRole:
        return row.isDownloading;
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageListModel::roleNames() const {
    return {
        {TextRole, "text"},
        {SideRole, "side"},
        {TimestampRole, "timestamp"},
        {SenderNameRole, "senderName"},
        {SenderAvatarRole, "senderAvatar"},
        {IsFromUserOneRole, "isFromUserOne"},
        {KindRole, "kind"},
        {AddressRole, "address"},
        {FileNameRole, "fileName"},
        {IsDownloadingRole, "isDownloading"},
    };
}

void MessageListModel::setMessages(const QList<chat::FormattedMessage>& messages,
                                   const QSet<QString>& downloading) {
    QList<MessageRow> next;
    next.reserve(messages.size());
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        MessageRow row;
        // Counted from the oldest message, so a row's key holds when messages are appended: three
        // messages give the keys 2, 1, 0, a fourth gives 3, 2, 1, 0, and only 3 is new. Numbering
        // by row would shift them all.
        row.number = static_cast<int>(i);
        row.message = messages.at(i);
        row.content = MessageContent::of(row.message.text);
        // The match is by address, so messages with the same attachment show the indicator
        // together.
        row.isDownloading = row.content.isAttachment() && downloading.contains(row.content.address);
        next.append(row);
    }
    syncRows(m_rows, next, [](const MessageRow& r) { return r.number; });
}

} // namespace qemi
