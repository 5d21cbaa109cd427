#include "framework/MessageBoxService.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>

#include "host/UiHandOver.h"

namespace framework {

namespace {

MessageAnswerer& answerer() {
    static MessageAnswerer installed;
    return installed;
}

QString translated(const char* text) {
    return QCoreApplication::translate("MessageBox", text);
}

QString titleOf(MessageType type) {
    switch (type) {
        case MessageType::Warning:
            return translated("Advertência");
        case MessageType::Error:
            return translated("Erro");
        case MessageType::Information:
            return translated("Informação");
        case MessageType::Confirmation:
            return translated("Confirmação");
    }
    return {};
}

QMessageBox::Icon iconOf(MessageType type) {
    switch (type) {
        case MessageType::Warning:
            return QMessageBox::Warning;
        case MessageType::Error:
            return QMessageBox::Critical;
        case MessageType::Information:
            return QMessageBox::Information;
        case MessageType::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct ButtonKind {
    Button button;
    const char* caption;
    ModalResult result;
    QMessageBox::ButtonRole role;
};

constexpr std::array<ButtonKind, 5> kButtons = {{
    {Yes, "&Sim", mrYes, QMessageBox::YesRole},
    {No, "&Não", mrNo, QMessageBox::NoRole},
    {Ok, "OK", mrOk, QMessageBox::AcceptRole},
    {Cancel, "Cancela", mrCancel, QMessageBox::RejectRole},
    {Abort, "&Aborta", mrAbort, QMessageBox::RejectRole},
}};

// Abort keeps the platform's Portuguese text in every language.
QString captionOf(const ButtonKind& kind) {
    return kind.button == Abort ? QString::fromUtf8(kind.caption) : translated(kind.caption);
}

int showBox(const MessageRequest& request) {
    QMessageBox box(iconOf(request.type), request.title, request.text);
    box.setObjectName("MessageBox");
    int result = mrNone;
    int index = 0;
    for (const ButtonKind& kind : kButtons) {
        if (!(request.buttons & kind.button))
            continue;
        QPushButton* button = box.addButton(request.buttonTexts.at(index++), kind.role);
        QObject::connect(button, &QPushButton::clicked, [&result, kind] { result = kind.result; });
        if (index == 1)
            box.setDefaultButton(button);
    }
    box.exec();
    return result == mrNone ? mrCancel : result;
}

}  // namespace

MessageRequest messageRequest(const QString& text, MessageType type, Buttons buttons) {
    MessageRequest request{titleOf(type), text, type, buttons, {}};
    for (const ButtonKind& kind : kButtons) {
        if (buttons & kind.button)
            request.buttonTexts.append(captionOf(kind));
    }
    return request;
}

int messageDlg(const QString& text, MessageType type, Buttons buttons) {
    int result = mrNone;
    host::uiHandOver().run([&] {
        const MessageRequest request = messageRequest(text, type, buttons);
        result = answerer() ? answerer()(request) : showBox(request);
    });
    return result;
}

void setMessageAnswerer(MessageAnswerer installed) {
    answerer() = std::move(installed);
}

}  // namespace framework
