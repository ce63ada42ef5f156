#include "entry.h"

#include <platform/ui/dialogpresenter.h>

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    DialogPresenter presenter;
    setMessagePresenter(&presenter);
    const int code = programEntry();
    setMessagePresenter(nullptr);
    return code;
}
