#pragma once

#include <QObject>

class ArchivePage;
class DocumentRegisterPage;
class QWidget;

// The summaries of the registers page: "Zestawienie" and "Wykresy" beside
// the basic register (the sales summary and the monthly sales chart of its
// filter) and "Zestawienie" beside the purchase register. Each builds its
// report, previews it and drops it.
class SummaryActions : public QObject
{
public:
    // Buttons go below those already beside the basic register.
    SummaryActions(QWidget *window, ArchivePage *archive);
    // "Zestawienie" beside the purchase register (none: nothing).
    void addPurchaseSummary(DocumentRegisterPage *purchases);

    void salesSummaryClicked();
    void chartClicked();
    void purchaseSummaryClicked();
};

// The previews of the master-data summaries.
void previewSellersSummary();
void previewPurchasersSummary(const QString &group);
void previewDebtorsSummary();
// The stock summary with stock keeping on, else the goods of the group.
void previewGoodsSummary(const QString &group);
// The group dialog's "Zestawienie": goods (kind 0) or purchasers of a group.
void previewGroupSummary(int kind, const QString &group);
