#pragma once

#include "cashreceiptregisterpage.h"

#include <QWidget>

class GridSelection;
class IMailService;
class RegisterGrid;
class RegisterModel;

// The register of correction notes ("Noty korygujące", FAKTURY_NOTY): the
// grid with its navigation, delete, refresh and note buttons, ordered by the
// column whose title was clicked; preview, print, PDF and e-mail of the
// selected notes and the editor for the current one. Deleting notes lets
// their numbers be proposed again.
class CorrectionNoteRegisterPage : public QWidget
{
    Q_OBJECT

public:
    // The invoice column is titled for the edition (1: bills).
    explicit CorrectionNoteRegisterPage(int edition, QWidget *parent = nullptr);
    ~CorrectionNoteRegisterPage() override;

    void setMailDialog(CashReceiptRegisterPage::MailDialog dialog)
    {
        m_mailDialog = std::move(dialog);
    }
    void setMailService(IMailService *service) { m_mailService = service; }

    RegisterGrid *grid() const { return m_grid; }
    RegisterModel *model() const { return m_model; }
    GridSelection &selection() const;

    static bool hasNotes();

    // The sub-tab was shown: the list is read again.
    void activate();
    // "Odśwież dane": the list read again in its order, the current note
    // current again.
    void refreshKeepingCurrent();
    void deleteSelected();
    void editNote();
    // 0 preview, 1 print, 2 PDF, 3 e-mail of the selected notes; 6 the
    // current note in its window ("Popraw dokument").
    void outputNotes(int action);

signals:
    // Notes were deleted: the sub-tab may have to go.
    void notesDeleted();

private:
    void reload();
    void sortBy(int column);
    void mailNotes(const QList<int> &rows);
    QString numberOf(int row) const;

    RegisterModel *m_model;
    RegisterGrid *m_grid;
    CashReceiptRegisterPage::MailDialog m_mailDialog;
    IMailService *m_mailService = nullptr;
};
