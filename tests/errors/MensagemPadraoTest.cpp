#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "WidgetTestSupport.h"
#include "errors/TF_MensagemPadrao.h"
#include "host/StandardMessage.h"

using errors::TF_MensagemPadrao;

namespace {

// A settings file naming the sound file, and a beep counter.
class MensagemPadrao : public ::testing::Test {
protected:
    void SetUp() override {
        soundFile = folder.filePath("Erro.wav");
        const QString settingsFile = folder.filePath("preetiqueta.ini");
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue("errorSoundFile", soundFile);
        settings.sync();
        qputenv("PREETIQUETA_SETTINGS", settingsFile.toUtf8());
        savedBeep = TF_MensagemPadrao::beep();
        TF_MensagemPadrao::beep() = [this] { ++beeps; };
    }
    void TearDown() override {
        TF_MensagemPadrao::beep() = savedBeep;
        qunsetenv("PREETIQUETA_SETTINGS");
    }

    // Shows the message and closes it with Enter, keeping what the window showed.
    void show(const QString& text, int fontSize, bool sound) {
        auto answer = whenModalOpens([this](QWidget& modal) {
            auto& window = dynamic_cast<TF_MensagemPadrao&>(modal);
            shownText = window.lblMsg->text();
            shownPoints = window.lblMsg->font().pointSize();
            playerEnabled = window.PlayerErroEnabled;
            simHidden = window.btnSim->isHidden() && window.btnNao->isHidden();
            wrappedHeight = window.lblMsg->heightForWidth(682);
            lineHeight = window.lblMsg->fontMetrics().height();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(window.btnOk, &enter);
        });
        errors::exibirMensagemPadrao(text, fontSize, sound);
    }

    void writeWav() {
        QFile wav(soundFile);
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        const QByteArray header = QByteArray::fromHex(
            "52494646"
            "2c000000"
            "57415645"
            "666d7420"
            "10000000"
            "0100"
            "0100"
            "401f0000"
            "803e0000"
            "0200"
            "1000"
            "64617461"
            "08000000");
        wav.write(header + QByteArray(8, '\0'));
    }

    QTemporaryDir folder;
    QString soundFile;
    std::function<void()> savedBeep;
    int beeps = 0;
    QString shownText;
    int shownPoints = 0;
    bool playerEnabled = false;
    bool simHidden = false;
    int wrappedHeight = 0;
    int lineHeight = 0;
};

}  // namespace

TEST_F(MensagemPadrao, WithoutTheFlagThereIsNoSoundAndNoBeep) {
    writeWav();
    show("Falha", 14, false);
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(playerEnabled);
}

TEST_F(MensagemPadrao, MissingSoundFileBeepsOnce) {
    show("Falha", 14, true);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(playerEnabled);
}

TEST_F(MensagemPadrao, ExistingSoundFilePlaysInsteadOfBeeping) {
    writeWav();
    show("Falha", 14, true);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(playerEnabled);
}

TEST_F(MensagemPadrao, TextIsTrimmedAtTheEndsOnlyAndOnlyOkShows) {
    show(" \r\n\tCaixa 12 sem peso\rVerifique a balança \r\n", 14, false);
    EXPECT_EQ(shownText, "Caixa 12 sem peso\rVerifique a balança");
    EXPECT_TRUE(simHidden);
}

TEST_F(MensagemPadrao, LongTextAtEighteenPointsWrapsInsideTheLabel) {
    show(QString("Etiqueta nao impressa na porta configurada ").repeated(4), 18, false);
    EXPECT_EQ(shownPoints, 18);
    EXPECT_GT(wrappedHeight, 2 * lineHeight);
}

TEST_F(MensagemPadrao, WindowHasNoCloseButtonAndStaysOnTop) {
    TF_MensagemPadrao window;
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.btnOk->isDefault());
    EXPECT_EQ(window.size(), QSize(710, 295));
}

TEST_F(MensagemPadrao, EngineReachesTheWindowOnceInstalled) {
    errors::installMensagemPadrao();
    auto answer = whenModalOpens([this](QWidget& modal) {
        shownText = dynamic_cast<TF_MensagemPadrao&>(modal).lblMsg->text();
        dynamic_cast<TF_MensagemPadrao&>(modal).btnOk->click();
    });
    host::exibirMensagemPadrao("Porta LPT1 ocupada", 14, false);
    EXPECT_EQ(shownText, "Porta LPT1 ocupada");
}
