#include "app/application.h"
#include "foundation/build_identity.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    QApplication::setOrganizationName("ostravinek");
    QApplication::setApplicationName(BuildName);
    Brask5App app;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    app.InitInstance(arguments);
    QApplication::exec();
    return app.ExitInstance();
}
