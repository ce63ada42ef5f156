#pragma once

#include <masterdata/ismartclass.h>

#include <QDateTime>
#include <QString>

// The header data of one document apart from its parties and lines: place of
// issue, payment form and term, order reference, additional text, tax-book
// classification, vehicle registration and the three dates. Built whole by
// the document factory and shared by reference count; there are no setters.
class documentHeader : public ISmartClass
{
public:
    // Empty texts; the three dates are the current date and time.
    documentHeader();
    documentHeader(const QString &placeOfIssue, const QString &paymentForm,
                   const QString &paymentTerm, const QDateTime &issueDate,
                   const QDateTime &paymentDate, const QDateTime &saleDate,
                   const QString &orderNumber, const QString &additionalText,
                   const QString &economicEvent, const QString &taxBookColumn,
                   const QString &registration);

    QString getPlaceOfIssue() const { return m_placeOfIssue; }
    QString getPaymentForm() const { return m_paymentForm; }
    QString getOrderNumber() const { return m_orderNumber; }
    QString getAdditionalText() const { return m_additionalText; }
    QString getEconomicEvent() const { return m_economicEvent; }
    QString getTaxBookColumn() const { return m_taxBookColumn; }
    QString getRegistration() const { return m_registration; }
    QDateTime getIssueDate() const { return m_issueDate; }
    QDateTime getPaymentDate() const { return m_paymentDate; }
    QDateTime getSaleDate() const { return m_saleDate; }

    // The payment term, lower-cased for good (the header keeps the lower-cased
    // term). Not for print: the stored form. For print: translated into the
    // language, or the payment date ("dzisiaj" -> "12.03.2017"); with print
    // flag 20 a term of days gains the date: "7 days (12.03.2017)". A printout
    // that writes its dates otherwise passes its own date format.
    using DateFormat = QString (*)(const QDate &);
    QString paymentTermText(bool forPrint, int language, DateFormat dateFormat = nullptr);
    // The sale date as dd.mm.yyyy, or with print flag 8 "Wrzesień 2017".
    QString saleDateText() const;
    // The stored form followed by its translation with " - " ("przelewem -
    // Überweisung"); the form alone in Polish.
    QString paymentFormText(int language) const;

private:
    QString m_placeOfIssue;
    QString m_paymentForm;
    QString m_paymentTerm;
    QString m_orderNumber;
    QString m_additionalText;
    QString m_economicEvent;
    QString m_taxBookColumn;
    QString m_registration;
    QDateTime m_issueDate;
    QDateTime m_paymentDate;
    QDateTime m_saleDate;
};
