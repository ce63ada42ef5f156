/*
 * Builds a toolbar button that, when clicked, asks for a text file and hands its path to the order
 * import.
 */
#include "orderimportbutton.h"

#include "maintoolbar.h"

#include <frame/logging.h>

#include <QBoxLayout>
#include <QFileDialog>

#include <exception>

OrderImportButton::OrderImportButton(IssuingTabController &tab, IssuingActions &actions,
                                     IIniFile *ini, MainToolbar *toolbar)
    : QToolButton(toolbar)
    , m_import(tab, actions, ini)
{
    setObjectName(QStringLiteral("Tavrimo"));
    setText(QStringLiteral("Tavrimo"));
    setToolTip(QStringLiteral("Import zamówienia z pliku tekstowego"));
    setFixedSize(95, 47);
    // With a layout that is not a box layout the button stays a child of the toolbar but gets no
    // place in it.
    if (auto *column = qobject_cast<QBoxLayout *>(toolbar->layout()))
        column->insertWidget(0, this);
    m_picker = [](QWidget *parent, const QString &folder) {
        return QFileDialog::getOpenFileName(parent, QString(), folder,
                                            QStringLiteral("Plik tekstowy (*.txt *.TXT)"));
    };
    connect(this, &QToolButton::clicked, this, &OrderImportButton::importChosenFile);
}

void OrderImportButton::importChosenFile()
{
    try {
        // An unset picker counts as a cancelled choice: both give an empty path, and nothing is
        // imported.
        const QString path = m_picker ? m_picker(window(), m_import.lastFolder()) : QString();
        if (!path.isEmpty())
            m_import.importFile(path);
    } catch (const std::exception &e) {
        // Logged here so that no standard exception leaves the slot into Qt's event loop.
        getLogging().error(QStringLiteral("BrindelCode\\moduly\\Tavrimo TavrimoOnClick ")
                           + QString::fromUtf8(e.what()));
    }
}
