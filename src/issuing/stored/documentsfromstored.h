#pragma once

#include "storeddocumentloader.h"

#include <QString>
#include <QStringList>

class GridSelection;
class IssuingActions;
class IssuingTabController;
class RegisterModel;

// New documents made from stored ones in the issuing tab:
// - a stored document loaded as a new one ("Duplikat", "Wystaw jako nową"),
//   saved under a newly proposed number with today's dates;
// - one invoice from several goods-issue or pro-forma documents of one
//   purchaser ("Wystaw fakturę"), equal goods on one line.
// Nothing is saved here except by the batch of "Wystaw jako nową".
class DocumentsFromStored
{
public:
    DocumentsFromStored(IssuingTabController &tab, IssuingActions &actions,
                        StoredDocumentLoader &loader);

    // Loads the register row by its road and makes it a new document: no
    // stored number, today's dates unless the issue date is locked, the
    // seller's next number, the payment date from the term. False when the
    // load failed.
    bool issueDuplicate(const RegisterModel &model, int row, ArchiveRoad road);

    // "Wystaw jako nową" once the user chose (codes of the new-document
    // dialog): 6 loads the current row for editing; 4 saves each selected
    // document as a new one, 1 and 2 also print it or write its PDF, 3 mails
    // it through the tab's e-mail road; 7 does nothing. A document whose save
    // fails is not output and the next one follows. The tab is empty after a
    // batch. Answers how many documents were saved.
    int issueAsNew(GridSelection &grid, ArchiveRoad road, int choice);

    // "Wystaw fakturę" on the goods-issue (road GoodsIssue) or pro-forma
    // register: one selected document is loaded as a new invoice; several,
    // all of one purchaser (else notice 37), are merged line by line, lines
    // of equal name, VAT, unit net price and unit adding their quantities.
    // The goods-issue numbers taken over are offered for deletion when the
    // invoice is saved. False when nothing was loaded.
    bool issueInvoice(GridSelection &grid, ArchiveRoad road);

private:
    // Today's dates unless locked, the seller's and the term's handlers.
    void renewHeader(bool dateLocked);
    // Appends the source lines of one stored document, merging equal goods.
    void mergeLines(const QString &sql, const QString &number);
    void makeInvoice(bool fromGoodsIssue, const QStringList &goodsIssueNumbers);

    IssuingTabController &m_tab;
    IssuingActions &m_actions;
    StoredDocumentLoader &m_loader;
};
