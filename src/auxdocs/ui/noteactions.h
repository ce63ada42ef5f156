#pragma once

#include "cashreceiptregisterpage.h"

#include <QObject>

class ArchivePage;
class CorrectionNoteRegisterPage;
class DocumentRegisterPage;
class IMailService;
class QMenu;
class QToolButton;
class QWidget;

// The notes side of the registers page: the "Noty korygujące" sub-tab, the
// buttons "Nota księgowa" (a new accounting note or their archive) and "Nota
// korygująca" beside the basic register, and "Nota Korygująca" under the
// purchase register, which writes a correction note for the chosen invoice.
class NoteActions : public QObject
{
    Q_OBJECT

public:
    NoteActions(QWidget *window, ArchivePage *archive, int edition, IMailService *mailService,
                CashReceiptRegisterPage::MailDialog mailDialog);

    CorrectionNoteRegisterPage *notesPage() const { return m_notes; }
    QMenu *accountingMenu() const { return m_menu; }

    // "nowa": a new accounting note of the current document's parties.
    void newAccountingNote();
    // "archiwum".
    void accountingArchive();
    // "Nota korygująca": a new note for the document selected in the basic
    // register, or in the purchase register while that is shown.
    void correctionNoteClicked();
    // The purchase register's pop-up gets "Wystaw notę korygującą", which does
    // what the button under that register does.
    void addPurchaseMenuItem(DocumentRegisterPage *purchases);
    // The notes sub-tab shows exactly while FAKTURY_NOTY holds a note.
    void updateSubTabVisibility();

    static constexpr int subTab = 7;
    static constexpr int purchaseSubTab = 3;

private:
    QWidget *m_window;
    ArchivePage *m_archive;
    int m_edition;
    CorrectionNoteRegisterPage *m_notes;
    QMenu *m_menu;
    QToolButton *m_purchaseNote;
};
