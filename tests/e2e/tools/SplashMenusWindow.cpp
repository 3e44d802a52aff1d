// The start-up harness's second yardstick: the least a start such as the
// program's costs in Qt alone. A frameless splash with a Japanese text, then
// a main window with a menu bar of Japanese menus, two toolbars and an MDI
// area, about as many items as the program has; nothing is read, nothing else is
// made. The harness times its main window's mapping as it does the bare
// window's; what lies between the two is the first Japanese text and the
// widgets, which every such start pays.
#include "platform/qt/JapaneseFontLanguage.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>

int main(int argc, char** argv)
{
    // Fonts chosen for Japanese text, as the programs choose them.
    sorvi::platform::qt::UseJapaneseFontLanguage();
    QApplication app(argc, argv);
    QLabel splash(QString::fromUtf8(u8"Copyright (C) 見積システム"), nullptr,
                  Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.setAlignment(Qt::AlignRight | Qt::AlignBottom);
    splash.resize(360, 220);
    splash.show();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("SplashMenusWindow"));
    const char8_t* const menus[] = {u8"ファイル(&F)", u8"編集(&E)", u8"設定(&S)",       u8"ツール(&T)",
                                    u8"表示(&V)",     u8"環境(&K)", u8"ウィンドウ(&W)", u8"ヘルプ(&H)"};
    for (const char8_t* title : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (int item = 0; item < 10; ++item)
            menu->addAction(QString::fromUtf8(u8"見積書の印刷(&P)"));
    }
    window.setCentralWidget(new QMdiArea(&window));
    QPixmap tile(16, 16);
    tile.fill(Qt::darkCyan);
    for (const char* name : {"ToolBar1", "ToolBar2"}) {
        QToolBar* bar = window.addToolBar(QString::fromLatin1(name));
        for (int button = 0; button < 15; ++button)
            bar->addAction(QIcon(tile), QString::fromUtf8(u8"印刷"));
    }
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
