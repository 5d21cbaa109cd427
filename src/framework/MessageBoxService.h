#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace framework {

// Plain: no icon, and the application's title, as a box of no type has.
enum class MessageType { Warning, Error, Information, Confirmation, Plain };

// The buttons a message box offers; combine with "|".
enum Button { Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16 };
using Buttons = int;

// Modal results, as the platform numbers them.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrYes = 6, mrNo = 7 };

// What a message box is about to show, in the active language.
struct MessageRequest {
    QString title;
    QString text;
    MessageType type;
    Buttons buttons;
    QStringList buttonTexts;  // in the order Yes, No, OK, Cancel, Abort
};

using MessageAnswerer = std::function<int(const MessageRequest&)>;

// Shows a message box on the user-interface thread (handed over from a
// worker) with the title and button texts of the active language; returns
// the modal result of the pressed button.
int messageDlg(const QString& text, MessageType type, Buttons buttons);

// Replaces the boxes by an answerer (tests answer them); an empty one brings
// the real boxes back.
void setMessageAnswerer(MessageAnswerer answerer);

// The request messageDlg would show, without showing it.
MessageRequest messageRequest(const QString& text, MessageType type, Buttons buttons);

}  // namespace framework
