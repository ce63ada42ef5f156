#include <platform/ui/dialogpresenter.h>

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DialogPresenter presenter;
    setMessagePresenter(&presenter);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kortum Zenwick"));
    window.show();
    const int code = app.exec();
    setMessagePresenter(nullptr);
    return code;
}
