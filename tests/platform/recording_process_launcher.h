#pragma once

#include "platform/process_launcher.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Keeps every start and every "open" instead of doing it, and answers with the
// results set beforehand.
class RecordingProcessLauncher : public ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    StartResult StartDetached(const QString& program, const QStringList& arguments) override
    {
        starts.push_back({program, arguments});
        return startResult;
    }

    bool OpenUrl(const QUrl& url) override
    {
        opened.push_back(url);
        return openResult;
    }

    std::vector<Start> starts;
    std::vector<QUrl> opened;
    StartResult startResult{true, 0, {}};
    bool openResult = true;
};

// Runs act on the next modal window of type Window once it shows. Any other
// modal window that stays up is closed as a failure, so that no test hangs.
template <class Window>
void WhenModal(std::function<void(Window*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, ticks] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* window = qobject_cast<Window*>(modal)) {
            timer->stop();
            timer->deleteLater();
            act(window);
        } else if (modal && ++*ticks > 400) {
            ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    timer->start();
}
