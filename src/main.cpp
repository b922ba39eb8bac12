#include "platform/widgets/QtMessageBox.h"
#include "program/MerPhotoProgram.h"

#include <QApplication>

// The framework's main function: the application object's start-up, the
// message loop, and its exit processing.
int main(int argc, char** argv)
{
    // The floating bars place themselves; a Wayland session does not let a
    // program place its windows, so the program runs through its X server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication qtApp(argc, argv);
    InstallQtMessageBox();
    MerPhotoProgram program;
    if (!program.Start(QCoreApplication::arguments().mid(1)))
        return program.Exit();
    const int result = qtApp.exec();
    const int exitResult = program.Exit();
    return result != 0 ? result : exitResult;
}
