#include "app/application.h"
#include "foundation/build_identity.h"
#include "platform/toolkit_threads.h"
#include "platform/thread_heaps.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    ShareOneHeapAmongThreads();
    QApplication qt(argc, argv);
    QApplication::setOrganizationName("ostravinek");
    QApplication::setApplicationName(BuildName);
    // Before the collection takes its memory: the toolkit never waits for a thread to be made.
    StartToolkitThreads();
    Brask5App app;
    // The file names as the system gave them: Qt's own list holds bytes that are
    // not UTF-8 as U+FFFD. QApplication has taken out the options it used.
    app.InitInstance(std::vector<std::string>(argv + 1, argv + argc));
    QApplication::exec();
    return app.ExitInstance();
}
