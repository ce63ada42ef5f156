/*
 * Stands in for a printed document while the mail code runs. A send asks print(3) for the path of
 * an attachment, reads the getters to fill templates, and may ask for another mode afterwards. The
 * test sets the public fields before the send and reads modes after it, which shows what was asked
 * and in what order.
 */
#pragma once

#include <frame/mailreport.h>

#include <QByteArray>
#include <QFile>
#include <QList>

// A document for the mail tests: mode 3 writes pdfPath with pdfBytes (or
// fails when printFails is set); every print mode asked is recorded.
class MailFakeDocument : public IBrindelMailReport
{
public:
    std::pair<bool, QString> print(int mode) override
    {
        // Recorded before the outcome is known, so a mode 3 that fails is listed too.
        modes.append(mode);
        if (mode != 3)
            return {true, QString()};
        if (printFails)
            return {false, QString()};
        QFile file(pdfPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdfBytes) != pdfBytes.size())
            return {false, QString()};
        return {true, pdfPath};
    }
    QString number() const override { return m_number; }
    QDate issueDate() const override { return m_issueDate; }
    QDate saleDate() const override { return m_saleDate; }
    QDate paymentDate() const override { return m_paymentDate; }
    QString orderNumber() const override { return m_orderNumber; }
    double grossTotal() const override { return m_grossTotal; }
    double paid() const override { return m_paid; }
    double remaining() const override { return m_remaining; }
    QString currencyCode() const override { return m_currency; }

    QString m_number = QStringLiteral("FV 1/2017");
    QDate m_issueDate = QDate(2017, 1, 31);
    QDate m_saleDate = QDate(2017, 1, 30);
    QDate m_paymentDate = QDate(2017, 2, 14);
    QString m_orderNumber = QStringLiteral("ZAM/7");
    double m_grossTotal = 1230;
    double m_paid = 1130.5;
    double m_remaining = 99.5;
    QString m_currency = QStringLiteral("zł");

    QString pdfPath;
    // Has a NUL, bytes that are not valid UTF-8 and a line with a lone dot, which ends the data in
    // SMTP; a byte-for-byte comparison thus shows whether the attachment's encoding holds.
    QByteArray pdfBytes = QByteArray("%PDF-1.4\n") + QByteArray::fromHex("0001fffe")
            + QByteArray(" binary\r\n.\r\nend");
    bool printFails = false;
    QList<int> modes;
};
