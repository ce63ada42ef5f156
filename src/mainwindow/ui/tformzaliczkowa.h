#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

// "Faktura zaliczkowa": the advance invoices that may be continued (not
// final), newest first, optionally only those issued in a date range; the
// data of the one selected; OK takes it over (message 53 while none is
// selected: the dialog stays).
class TFormZaliczkowa : public QDialog
{
    Q_OBJECT

public:
    // takeOver gets the chosen number when OK is pressed; final only
    // chooses the caption.
    TFormZaliczkowa(QWidget *owner, bool final, std::function<void(const QString &)> takeOver);

    void fillAdvanceList();
    void showAdvanceInfo(int index);
    void btnOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chkFiltrujClick();
    void cbbOkresZaliczkoweChange();

    std::function<void(const QString &)> m_takeOver;
    QLabel *m_kind;
    QListWidget *m_list;
    QCheckBox *m_filter;
    QGroupBox *m_dates;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_period;
    QLineEdit *m_number;
    QLineEdit *m_issueDate;
    QLineEdit *m_seller;
    QLineEdit *m_purchaser;
    QLineEdit *m_stage;
    bool m_shownOnce = false;
};
