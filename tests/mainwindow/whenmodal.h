#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs f on the modal window once it is up (waiting up to two seconds for it); when it
// never comes, the window that is modal then is closed.
template <typename Dialog>
void whenModal(std::function<void(Dialog *)> f, int tries = 200)
{
    QTimer::singleShot(tries == 200 ? 0 : 10, qApp, [f, tries] {
        if (auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget()))
            f(dialog);
        else if (tries > 0)
            whenModal<Dialog>(f, tries - 1);
        else if (QWidget *other = QApplication::activeModalWidget())
            other->close();
    });
}
