/*
 * Sets the template objects and variables that the foreign-language invoices have in common. The
 * derived printouts call showNoticeAndBank while laying out and setCommonVariables while filling,
 * with the same remarks for both, so that a label's visibility agrees with its text.
 */
#include "foreignprintout.h"

#include "printlanguagecaptions.h"
#include "report.h"

ForeignPrintout::ForeignPrintout(PrintoutData data, ForeignPrintoutTexts texts)
    : DocumentPrintout(std::move(data))
    , m_texts(std::move(texts))
{
}

QString ForeignPrintout::printedRate(const QString &rate, int language)
{
    // A null word means the rate has no wording and comes back unchanged. The Rechnung hook
    // compares the result with the rate and adds a percent sign only when they are equal: "23"
    // prints as "23%".
    const QString word = rateWord(rate, language);
    return word.isNull() ? rate : word;
}

void ForeignPrintout::show(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

void ForeignPrintout::showNoticeAndBank(Report &report, const QString &notice) const
{
    show(report, "lblNotice", !notice.isEmpty());
    // The templates' start hook also hides the account and address lines when this object is
    // hidden, whatever the next two calls set.
    show(report, "lblPaymentInfo", !m_texts.bankName.isEmpty());
    show(report, "lblBankAccount", !m_texts.bankAccount.isEmpty());
    show(report, "lblBankAddress", !m_texts.bankAddress.isEmpty());
}

void ForeignPrintout::setCommonVariables(Report &report, const QString &notice) const
{
    report.setVariable(QStringLiteral("bLogo"), m_data.seller.logoPrinted);
    setText(report, "sSprzedBoldData", m_data.seller.displayName);
    setText(report, "sSprzedData", m_texts.sellerDetails);
    setText(report, "sKontrBoldData", m_data.buyer.displayName);
    setText(report, "sKontrData", m_texts.buyerDetails);
    setText(report, "sWaluta", currencyWord());
    setText(report, "sNotice", notice);
    setText(report, "sBank", m_texts.bankName);
    setText(report, "sBankAccount", m_texts.bankAccount);
    setText(report, "sBankAddress", m_texts.bankAddress);
    report.setVariable(QStringLiteral("sTlo"), m_data.seller.backgroundPath);
}
