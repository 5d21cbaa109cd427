#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "labels/engine/ConfirmationPanel.h"
#include "labels/engine/ProgressGauge.h"
#include "labels/engine/StatusBar.h"

// Screen objects that remember what a label job did to them. `onText` runs
// on every text shown, before it is recorded.
class RecordingStatusBar : public labels::StatusBar {
public:
    void clearPanels() override { record("<limpa>"); }
    void setSimplePanel(bool simple) override { record(simple ? "<simples>" : "<paineis>"); }
    void setSimpleText(const std::string& text) override {
        if (onText)
            onText(text);
        record(text);
    }
    std::vector<std::string> texts() {
        std::lock_guard guard(mutex_);
        return texts_;
    }

    std::function<void(const std::string&)> onText;

private:
    void record(const std::string& text) {
        std::lock_guard guard(mutex_);
        texts_.push_back(text);
    }

    std::mutex mutex_;
    std::vector<std::string> texts_;
};

class RecordingGauge : public labels::ProgressGauge {
public:
    void setMaxValue(int maxValue) override {
        std::lock_guard guard(mutex_);
        max_ = maxValue;
        ++changes_;
    }
    int progress() const override {
        std::lock_guard guard(mutex_);
        return progress_;
    }
    void setProgress(int progress) override {
        std::lock_guard guard(mutex_);
        progress_ = progress;
        ++changes_;
    }
    int maxValue() const {
        std::lock_guard guard(mutex_);
        return max_;
    }
    int changes() const {
        std::lock_guard guard(mutex_);
        return changes_;
    }

private:
    mutable std::mutex mutex_;
    int max_ = -1;
    int progress_ = -1;
    int changes_ = 0;
};

class RecordingPanel : public labels::ConfirmationPanel {
public:
    void show() override { record("show"); }
    void repaint() override { record("repaint"); }
    void hide() override { record("hide"); }
    std::vector<std::string> calls() {
        std::lock_guard guard(mutex_);
        return calls_;
    }

private:
    void record(const std::string& call) {
        std::lock_guard guard(mutex_);
        calls_.push_back(call);
    }

    std::mutex mutex_;
    std::vector<std::string> calls_;
};
