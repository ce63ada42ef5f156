#include "entry.h"

#include "app.h"

#include <frame/configuration.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <platform/messagepresenter.h>

#include <QCoreApplication>

#include <exception>

int programEntry()
{
    try {
        auto *app = static_cast<App *>(newApp(KORTUM_EDITION, programVersion(),
                                              QCoreApplication::applicationFilePath()));
        const bool ran = app->run();
        const bool failed = app->startFailed();
        app->release();
        if (ran)
            return 0;
        // A start that failed must not look like a second instance's.
        return failed ? 2 : 1;
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("Kortum wWinMain ") + QString::fromUtf8(e.what()));
        showMessage(1);
    } catch (...) {
        getLogging().error(QStringLiteral("Kortum wWinMain"));
        MessageRequest request;
        request.icon = MessageIcon::Error;
        request.caption = QCoreApplication::applicationName();
        messagePresenter().present(request);
    }
    // A failed start must not look like a normal end to whoever started the program.
    return 2;
}
