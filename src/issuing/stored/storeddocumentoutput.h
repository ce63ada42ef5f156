#pragma once

#include "storeddocumentloader.h"

#include <issuing/controller/issuingactions.h>
#include <registers/documentparties.h>

class GridSelection;
class IMailService;
class IssuingTabController;
class RegisterModel;
class StoredDocumentLoader;

// The output of the documents selected in a register: each one is loaded
// into the issuing tab as "Popraw dokument" loads it and goes out through the
// tab's own output road, without saving. The tab's texts, remarks and print
// options are kept for the batch and put back afterwards, also when the batch
// ends by an exception; the tab then holds a new document.
//
// Actions: 0 preview (the current row only, no question), 1 print, 2 PDF,
// 3 e-mail (the selected rows, after the question). Mail kinds: 0 the
// document with its PDF, 1 a payment confirmation, 2 an overdue notice.
class StoredDocumentOutput
{
public:
    StoredDocumentOutput(IssuingTabController &tab, IssuingActions &actions,
                         StoredDocumentLoader &loader);

    // Another register's documents: how one is loaded by its number, and the
    // register's number column (default: the basic invoices).
    using DocumentLoad = std::function<bool(const QString &number)>;
    void setDocumentLoad(DocumentLoad load, const QString &numberColumn);

    // Corrections keep no parties: the mail's seller check and recipients are
    // those of the corrected documents, found in these tables.
    void setCorrectedTables(CorrectedTables tables) { m_correctedTables = std::move(tables); }
    void setMailDialog(IssuingActions::MailDialog dialog) { m_mailDialog = std::move(dialog); }
    void setMailService(IMailService *service) { m_mailService = service; }

    // Notice 39 with nothing selected. A PDF that fails while rows remain
    // asks question 11 whether to stop.
    // The rows are loaded by the register's road.
    void loadArchiveDocument(GridSelection &grid, int action, int mailKind,
                             ArchiveRoad road = ArchiveRoad::Basic);

private:
    struct SavedState;
    SavedState saveState() const;
    void restore(const SavedState &state);
    void mailBatch(GridSelection &grid, const QList<int> &rows, int mailKind);
    bool loadRow(RegisterModel &model, int row);

    IssuingTabController &m_tab;
    IssuingActions &m_actions;
    StoredDocumentLoader &m_loader;
    IssuingActions::MailDialog m_mailDialog;
    IMailService *m_mailService = nullptr;
    DocumentLoad m_load;
    CorrectedTables m_correctedTables;
    QString m_numberColumn = QStringLiteral("NR_FAKTURY");
    ArchiveRoad m_road = ArchiveRoad::Basic;
};
