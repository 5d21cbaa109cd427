#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

#include "db/Exceptions.h"
#include "framework/HandlerGuard.h"
#include "framework/LanguageDispatcher.h"
#include "framework/MessageBoxService.h"
#include "framework/QtApplication.h"
#include "framework/QtUiHandOver.h"
#include "host/UiHandOver.h"

using namespace framework;

namespace {

// Runs `work` on a worker thread while this (the UI) thread serves its events.
void onWorker(const std::function<void()>& work) {
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
}

class QtGlue : public ::testing::Test {
protected:
    void SetUp() override { host::installUiHandOver(std::make_shared<QtUiHandOver>()); }
    void TearDown() override {
        host::installUiHandOver(nullptr);
        setMessageAnswerer(nullptr);
        installErrorHandler(nullptr);
        siLangDispatcher_Main().setActiveLanguage(TsiLangDispatcher::Portuguese);
    }
};

}  // namespace

TEST_F(QtGlue, ApplicationIsTheRunningOne) {
    EXPECT_EQ(&ensureApplication(), qApp);
}

TEST_F(QtGlue, HandOverRunsTheStepOnTheUiThreadAndCarriesItsErrorBack) {
    QThread* stepThread = nullptr;
    std::string caught;
    onWorker([&] {
        host::uiHandOver().run([&] { stepThread = QThread::currentThread(); });
        try {
            host::uiHandOver().run(
                [] { throw db::DatabaseError("ORA-01476: divisor is equal to zero"); });
        } catch (const db::DatabaseError& error) {
            caught = error.what();
        }
    });
    EXPECT_EQ(stepThread, qApp->thread());
    EXPECT_EQ(caught, "ORA-01476: divisor is equal to zero");
}

TEST_F(QtGlue, HandOverOnTheUiThreadRunsAtOnce) {
    bool ran = false;
    host::uiHandOver().run([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(QtGlue, GuardSwallowsTheSilentAbortAndSendsOtherErrorsToTheHandler) {
    std::vector<std::string> handled;
    installErrorHandler([&](const std::exception& error) { handled.push_back(error.what()); });
    runGuarded([] { throw db::Abort(); });
    runGuarded([] { throw db::ConversionError("'x' is not a valid floating point value"); });
    runGuarded([] {});
    EXPECT_EQ(handled, std::vector<std::string>{"'x' is not a valid floating point value"});
}

TEST_F(QtGlue, WithoutAHandlerAnErrorShowsInAnErrorBox) {
    std::vector<MessageRequest> shown;
    setMessageAnswerer([&](const MessageRequest& request) {
        shown.push_back(request);
        return mrOk;
    });
    runGuarded([] { throw db::GeneralError("Falha"); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Falha");
    EXPECT_EQ(shown[0].type, MessageType::Error);
}

TEST_F(QtGlue, MessageBoxFromAWorkerIsAnsweredOnTheUiThread) {
    QThread* answeredOn = nullptr;
    setMessageAnswerer([&](const MessageRequest&) {
        answeredOn = QThread::currentThread();
        return mrYes;
    });
    int result = 0;
    onWorker([&] { result = messageDlg("Confirma?", MessageType::Confirmation, Yes | No); });
    EXPECT_EQ(result, mrYes);
    EXPECT_EQ(answeredOn, qApp->thread());
}

TEST_F(QtGlue, TitlesAndButtonsFollowTheActiveLanguage) {
    struct Case {
        int language;
        MessageType type;
        QString title;
        QStringList buttons;
    };
    const Case cases[] = {
        {1, MessageType::Warning, "Advertência", {"&Sim", "&Não", "OK", "Cancela", "&Aborta"}},
        {1, MessageType::Information, "Informação", {"&Sim", "&Não", "OK", "Cancela", "&Aborta"}},
        {2, MessageType::Error, "Error", {"&Si", "&No", "OK", "Cancela", "&Aborta"}},
        {2, MessageType::Information, "Informacíon", {"&Si", "&No", "OK", "Cancela", "&Aborta"}},
        {2, MessageType::Warning, "Warning", {"&Si", "&No", "OK", "Cancela", "&Aborta"}},
        {2, MessageType::Confirmation, "Confirm", {"&Si", "&No", "OK", "Cancela", "&Aborta"}},
        {3, MessageType::Warning, "Warning", {"&Yes", "&No", "OK", "Cancel", "&Aborta"}},
        {3, MessageType::Confirmation, "Confirm", {"&Yes", "&No", "OK", "Cancel", "&Aborta"}},
        {3, MessageType::Error, "Error", {"&Yes", "&No", "OK", "Cancel", "&Aborta"}},
    };
    for (const Case& c : cases) {
        siLangDispatcher_Main().setActiveLanguage(c.language);
        const MessageRequest request = messageRequest("x", c.type, Yes | No | Ok | Cancel | Abort);
        EXPECT_EQ(request.title, c.title) << c.language;
        EXPECT_EQ(request.buttonTexts, c.buttons) << c.language;
    }
}

TEST_F(QtGlue, RealBoxReturnsThePressedButton) {
    QTimer::singleShot(50, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Confirmação");
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->text() == "&Não")
                button->click();
        }
    });
    EXPECT_EQ(messageDlg("Confirma?", MessageType::Confirmation, Yes | No), mrNo);
}
