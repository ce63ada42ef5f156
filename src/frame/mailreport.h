#pragma once

#include <QDate>
#include <QString>

#include <utility>

// A printable document as the mail service sees it. The document model derives
// its printouts from these interfaces; the caller keeps ownership.
class IBasicReport
{
public:
    virtual ~IBasicReport() = default;

    // Mode 3 writes a PDF for e-mail and answers (true, its full path), or
    // (false, "") and no file when it fails. Mode 1 prints on the configured
    // printer.
    virtual std::pair<bool, QString> print(int mode) = 0;
};

// A sales document whose header values fill the mail placeholders.
class IBrindelMailReport : public IBasicReport
{
public:
    virtual QString number() const = 0;
    virtual QDate issueDate() const = 0;
    virtual QDate saleDate() const = 0;
    virtual QDate paymentDate() const = 0;
    virtual QString orderNumber() const = 0;
    // Gross total of the item list, not converted by the exchange rate.
    virtual double grossTotal() const = 0;
    virtual double paid() const = 0;
    virtual double remaining() const = 0;
    // "zł" for Polish złoty.
    virtual QString currencyCode() const = 0;
};
