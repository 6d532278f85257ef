#pragma once

#include "foundation/reporter.h"

#include <QPointer>
#include <QWidget>

// The core's message boxes as QMessageBox. Without an owner a box is modal for
// the whole application, as the foundation's task-modal boxes are.
class MessageBoxReporter : public Reporter {
public:
    explicit MessageBoxReporter(QWidget* owner = nullptr) : owner_(owner) {}

    MsgAnswer Report(const std::string& caption, const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::Error) override;

private:
    QPointer<QWidget> owner_;
};
