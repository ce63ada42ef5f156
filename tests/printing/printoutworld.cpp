/*
 * Sets up and tears down the shared state that document printouts read, and supplies ready-made
 * input for them. The constructor resets the global precision and print settings, points the
 * report host at the test folder and creates a PLN item list; the destructor undoes the global
 * part. Tests then add lines, call finishLines() and take data(), which refers to the world's own
 * list, so the world has to outlive the printout.
 */
#include "printoutworld.h"

#include <documents/currency.h>
#include <documents/documentitems.h>
#include <documents/iitem.h>
#include <documents/precision.h>
#include <documents/printsettings.h>

PrintoutWorld::PrintoutWorld()
{
    resetPrecision();
    resetPrintSettings();
    settings.setProgramLine(QStringLiteral("Kortum Zenwick 2017.00"));
    settings.setFooter(QStringLiteral("Dziękujemy!"));
    settings.setFooterEnabled(true);
    settings.setAutoPdf(true);
    settings.setPdfFolder(env.root());
    host.setup(&settings, nullptr);
    // From here on getFormReports() answers this host, so it is set up first.
    setFormReports(&host);
    items = newDocumentItems();
    items->getCurrency().setCode(QStringLiteral("PLN"));
}

PrintoutWorld::~PrintoutWorld()
{
    // The host is a member and is destroyed after this body, so the global pointer to it is
    // cleared first.
    setFormReports(nullptr);
    resetPrintSettings();
    resetPrecision();
}

Iitem *PrintoutWorld::addLine(const QString &name, double quantity, double unitPrice,
                              const QString &vat)
{
    Iitem *line = items->newLine();
    line->setNazwa(name);
    line->setIlosc(quantity);
    line->setJm(QStringLiteral("szt."));
    // The basis is read as each line is added, so a test that wants gross prices has to set it to
    // 1 before its first line; a price of 13.8 then goes in as gross.
    if (items->calculationBasis() == 1)
        line->setBruttoJedn(unitPrice);
    else
        line->setNettoJedn(unitPrice);
    line->setVat(vat);
    items->addLine(line);
    return line;
}

void PrintoutWorld::finishLines()
{
    items->renumber(true);
    items->buildVatRates(false);
}

PrintoutData PrintoutWorld::data(const QString &number, const QString &company)
{
    PrintoutData data;
    data.number = number;
    // Only a plain pointer is passed on; the list stays owned by the world.
    data.items = items.get();
    data.seller.ident = QStringLiteral("BR");
    data.seller.displayName = QStringLiteral("Biuro Rachunkowe \"Pióro\" Sp. z o.o.");
    data.seller.company = data.seller.displayName;
    data.seller.documentText = QStringLiteral("ul. Świętojańska 5\n81-372 Gdynia\nNIP: 586-000-00-00");
    data.seller.transferAccount = QStringLiteral("PL 12 1020 1026 0000 1234 5678 9012");
    // An empty company gives a buyer without an identifier as well as without a name, though the
    // address stays filled.
    data.buyer.ident = company.isEmpty() ? QString() : QStringLiteral("K1");
    data.buyer.displayName = company;
    data.buyer.company = company;
    data.buyer.documentText = QStringLiteral("ul. Długa 1\n00-001 Warszawa");
    data.buyer.street = QStringLiteral("ul. Długa 1");
    data.buyer.postCode = QStringLiteral("00-001");
    data.buyer.town = QStringLiteral("Warszawa");
    data.header.issueDate = QDate(2017, 3, 1);
    data.header.saleDate = QDate(2017, 3, 1);
    data.header.saleDateText = QStringLiteral("01.03.2017");
    data.header.paymentTermText = QStringLiteral("15.03.2017");
    data.header.place = QStringLiteral("Łódź");
    data.header.paymentForm = QStringLiteral("przelew");
    data.signature.issuer = QStringLiteral("Jan Kowalski");
    data.signature.receiver = QStringLiteral("Anna Nowak");
    data.signature.buyerSignature = true;
    data.account = QStringLiteral("PKO BP\nPL 12 1020 1026 0000 1234 5678 9012");
    return data;
}

ForeignPrintoutTexts PrintoutWorld::foreignTexts()
{
    ForeignPrintoutTexts result;
    result.sellerDetails = QStringLiteral("Swietojanska 5\n81-372 Gdynia\nPoland");
    result.buyerDetails = QStringLiteral("1 High Street\nBristol BS1 1AA");
    result.paymentForm = QStringLiteral("bank transfer");
    result.paymentTerm = QStringLiteral("14 days");
    result.paymentDate = QDate(2017, 3, 15);
    result.bankName = QStringLiteral("PKO BP");
    result.bankAccount = QStringLiteral("PL 12 1020 1026 0000 1234 5678 9012");
    result.bankAddress = QStringLiteral("Gdynia, Swietojanska 10");
    return result;
}

CorrectionPrintoutData PrintoutWorld::correctionOf(IdocumentItems &before)
{
    CorrectionPrintoutData correction;
    // The earlier lines are referred to, not copied, so the caller keeps them alive until the
    // correction is printed.
    correction.itemsBefore = &before;
    correction.correctedNumber = QStringLiteral("11/03/2017");
    correction.correctedIssueDate = QDate(2017, 3, 1);
    correction.reason = QStringLiteral("Zwrot");
    correction.settlementAmount = 9999999.99;
    correction.settlementLabel = QStringLiteral("Do zwrotu:");
    return correction;
}
