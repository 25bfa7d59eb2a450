#pragma once

#include "app/core/synced_list_model.h"
#include "app/data/models/user_chat_model.h"
#include "app/modules/contactus/controllers/message_content.h"

#include <QSet>
#include <qqmlintegration.h>

namespace qemi {

// One row of the thread: a message, what its text shows, and whether its attachment is being
// downloaded.
struct MessageRow {
    int number = 0; // the message's place in the thread, oldest 0
    chat::FormattedMessage message;
    MessageContent content;
    bool isDownloading = false;
    bool operator==(const MessageRow&) const = default;
};

// The thread as the message list shows it: newest first (row 0 is drawn at the bottom). A poll
// that brings the same thread changes no row; a new message is one row inserted at the bottom,
// so the rows above keep their delegates and the list its scroll position.
class MessageListModel : public qemi::SyncedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the contact-us controller")
public:
    enum Role {
        TextRole = Qt::UserRole + 1,
        SideRole,
        TimestampRole,
        SenderNameRole,
        SenderAvatarRole,
        IsFromUserOneRole,
        KindRole, // "text", "image" or "file"
        AddressRole,
        FileNameRole,
        IsDownloadingRole,
    };
    Q_ENUM(Role)

    using SyncedListModel::SyncedListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // messages oldest first, as the portal sends them.
    void setMessages(const QList<chat::FormattedMessage>& messages,
                     const QSet<QString>& downloading);
    const QList<MessageRow>& rows() const { return m_rows; }

private:
    QList<MessageRow> m_rows;
};

} // namespace qemi
