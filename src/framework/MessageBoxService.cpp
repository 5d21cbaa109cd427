#include "framework/MessageBoxService.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>

#include "framework/LanguageDispatcher.h"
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

// A title the active language's table leaves out keeps the platform's own
// text; Qt has no titles of its own, so that is the English one.
QString translatedTitle(const char* text, const char* platformText) {
    const QString title = translated(text);
    const bool untranslated = title == QString::fromUtf8(text);
    if (untranslated && siLangDispatcher_Main().ActiveLanguage() != TsiLangDispatcher::Portuguese)
        return QString::fromLatin1(platformText);
    return title;
}

QString titleOf(MessageType type) {
    switch (type) {
        case MessageType::Warning:
            return translatedTitle("Advertência", "Warning");
        case MessageType::Error:
            return translatedTitle("Erro", "Error");
        case MessageType::Information:
            return translatedTitle("Informação", "Information");
        case MessageType::Confirmation:
            return translatedTitle("Confirmação", "Confirm");
        case MessageType::Plain:
            return QGuiApplication::applicationDisplayName();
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
        case MessageType::Plain:
            return QMessageBox::NoIcon;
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
