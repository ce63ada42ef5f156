#pragma once

class QCoreApplication;

// Loads Qt's own Polish texts ("Tak", "Nie", "Anuluj", the file dialogs) from Qt's
// translations folder and installs them in the application. False when the
// translation files are not installed; Qt then speaks English.
bool installQtTranslations(QCoreApplication &application);
