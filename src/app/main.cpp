#include "app.h"
#include "entry.h"
#include "qttranslations.h"

#include <database/firstrundatabases.h>
#include <database/schemaupgrade.h>
#include <database/tformdatabase.h>
#include <frame/configuration.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/ui/screenfit.h>
#include <platform/filemodes.h>
#include <platform/terminationsignals.h>
#include <platform/ui/dialogpresenter.h>

#include <QApplication>

int main(int argc, char **argv)
{
    // Before anything is written: the data folder holds the database and its password.
    denyOthersAccess();
    QApplication application(argc, argv);
    installQtTranslations(application);
    // Every window and dialog, from the log-in on, opens within the screen.
    fitEveryWindowToScreen();
    DialogPresenter presenter;
    setMessagePresenter(&presenter);
    // A kill or a logout while the first start makes its databases ends the start.
    setFirstRunDatabase([] {
        createMissingDatabases(*getConfiguration(), getIniFile(), getLogging(),
                               &TerminationSignals::arrived);
    });
    TFormDatabase::setSchemaUpgrade(&runSchemaUpgrade);
    const int code = programEntry();
    setMessagePresenter(nullptr);
    return code;
}
