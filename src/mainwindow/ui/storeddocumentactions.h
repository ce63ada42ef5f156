#pragma once

#include <issuing/stored/documentsfromstored.h>

#include <QObject>

class DocumentRegisterPage;
class StoredDocumentOutput;
class TFormMain;

// The registers page's roads from stored documents to new ones: the
// "Dokumenty WZ" register, "Wystaw jako nową" ("Wczytaj jako nowy"),
// "Wystaw fakturę" from goods-issue and pro-forma documents, and the goods
// issue ("WZ", "Spec. towarowa") of the invoice chosen in the basic register.
class StoredDocumentActions : public QObject
{
    Q_OBJECT

public:
    StoredDocumentActions(TFormMain *window, StoredDocumentLoader &loader,
                          StoredDocumentOutput &output);

    DocumentRegisterPage *goodsIssuePage() const { return m_goodsIssue; }
    DocumentsFromStored &documents() { return m_documents; }

    void issueAsNewClicked();
    void issueInvoiceClicked();
    // The goods issue of the basic register's current document.
    void goodsIssueClicked();
    // The goods-issue window for the stored invoice numbered number (kind 6:
    // an advance invoice), composed apart from the issuing tab.
    void openGoodsIssue(const QString &number, int kind);
    // "Duplikat" and "Wystaw duplikat": the basic register's current document
    // as a new one marked as a duplicate.
    void duplicateClicked();

private:
    DocumentRegisterPage *registerPage(int subTab) const;
    void showIssuingPage();

    TFormMain *m_window;
    StoredDocumentLoader &m_loader;
    StoredDocumentOutput &m_output;
    DocumentsFromStored m_documents;
    DocumentRegisterPage *m_goodsIssue = nullptr;
};
