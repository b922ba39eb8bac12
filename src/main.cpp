#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "platform/widgets/QtMessageBox.h"

#include <QApplication>

// The framework's main function: the application object's start-up, the
// message loop, and its exit processing.
int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    InstallQtMessageBox();
    CMerPhotoApp app;
    app.SetDocumentFactory([] { return std::make_unique<PhotoShellDocument>(); });
    if (!app.InitInstance(QCoreApplication::arguments().mid(1)))
        return app.ExitInstance();
    const int result = qtApp.exec();
    const int exitResult = app.ExitInstance();
    return result != 0 ? result : exitResult;
}
