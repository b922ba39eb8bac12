#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

// Placeholder shell until the main frame lands: the window, an empty
// multi-document area and the File menu.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("MerPhoto"));
    window.setCentralWidget(new QMdiArea(&window));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->addAction(QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"), &app, &QApplication::quit);
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
