#pragma once

#include <QObject>

class ArchivePage;
class IIniFile;
class QTabWidget;
class QWidget;
class RegisterGrid;

// "Drukuj koperty": envelopes for the documents selected in the register shown
// (the toolbar button on the document registers and the orders, the basic
// register's pop-up item), else the envelope dialog for the issuing tab's
// seller, purchaser and purchaser group.
class EnvelopeActions : public QObject
{
public:
    EnvelopeActions(QWidget *window, QTabWidget *pages, ArchivePage *archive, IIniFile *iniFile);

    // The toolbar button.
    void printEnvelopesClicked();
    // One selected document: the dialog with its seller and purchaser chosen;
    // several: one envelope per document, in the dialog's list mode; none:
    // notice 40.
    void printEnvelopesForSelection(RegisterGrid *grid);

private:
    RegisterGrid *documentGrid() const;

    QWidget *m_window;
    QTabWidget *m_pages;
    ArchivePage *m_archive;
    IIniFile *m_ini;
};
