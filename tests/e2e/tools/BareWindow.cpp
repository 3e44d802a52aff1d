// The yardstick of the start-up harness: a bare Qt Widgets window, started
// as the program is, whose mapping the harness times.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("BareWindow"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
