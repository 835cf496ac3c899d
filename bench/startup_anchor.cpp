// The yardstick of the start-up benchmark: a bare Qt window with a menu bar and two text boxes,
// what any Qt program of this kind shows at its start, and nothing else.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"&Archivo", "&Edición", "&Herramientas", "&Ayuda"}) {
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("&Salir"));
    }
    auto* client = new QWidget(&window);
    auto* layout = new QVBoxLayout(client);
    layout->addWidget(new QPlainTextEdit(client));
    layout->addWidget(new QPlainTextEdit(client));
    window.setCentralWidget(client);
    window.setWindowTitle(QStringLiteral("Tecloria 1.0"));
    window.show();
    return QApplication::exec();
}
