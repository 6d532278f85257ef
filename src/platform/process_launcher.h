#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Starts other programs and hands files and addresses to the desktop. The
// application uses SystemLauncher; tests record the calls instead.
class ProcessLauncher {
public:
    struct StartResult {
        bool started = false;
        int errorCode = 0;  // the system's error number when not started
        QString errorText;  // the system's text for it
    };

    virtual ~ProcessLauncher() = default;
    // Starts the program with an argument list, never through a shell, and does
    // not wait for it.
    virtual StartResult StartDetached(const QString& program, const QStringList& arguments) = 0;
    // The desktop's "open" of a file or web address.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

class SystemLauncher : public ProcessLauncher {
public:
    StartResult StartDetached(const QString& program, const QStringList& arguments) override;
    bool OpenUrl(const QUrl& url) override;
};
