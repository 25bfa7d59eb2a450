#pragma once

#include "app/common/download/save_rule.h"

#include <QString>

namespace qemi {

// What a message's text shows in its bubble.
//
//   Image  "files:" + an address ending in ".jpg", ".png" or ".gif" (lower case only): the
//          picture, with a download button
//   File   "files:https://..." otherwise: the file's name and a download button
//   Text   anything else (also "files:" with an address that is neither): the text itself
struct MessageContent {
    enum Kind { Text, Image, File };

    Kind kind = Text;
    QString address;   // the attachment's address (the text without "files:"); empty for Text
    QString fileName;  // the name a file message shows
    SaveName saveName; // what a download of the attachment is saved as (before the save rule)

    static MessageContent of(const QString& text);

    bool isAttachment() const { return kind != Text; }
    bool operator==(const MessageContent& other) const {
        return kind == other.kind && address == other.address && fileName == other.fileName &&
               saveName.base == other.saveName.base &&
               saveName.extension == other.saveName.extension;
    }
};

} // namespace qemi
