#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/MenuDescription.h"
#include "platform/widgets/MenuBuilder.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

namespace {

// Stands in for the application object until the shell lands: it takes the
// exit command, last in the chain.
class PlaceholderApp : public CCmdTarget {
public:
    explicit PlaceholderApp(QMainWindow& window)
    {
        MapCommand(ID_APP_EXIT, [&window] { window.close(); });
    }
};

} // namespace

// Placeholder shell until the main frame lands: the window, an empty
// multi-document area and the menu bar of the menu description.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("MerPhoto"));
    window.setCentralWidget(new QMdiArea(&window));

    PlaceholderApp commands(window);
    CommandRouter router;
    router.SetChain([&commands] { return CommandRouter::Chain{&commands}; });
    QString error;
    if (auto menu = MenuDescription::Load(128, &error))
        MenuBuilder(router).FillMenuBar(window.menuBar(), *menu);
    else
        qWarning("menu 128: %s", qPrintable(error));

    window.resize(1024, 768);
    window.show();
    return app.exec();
}
