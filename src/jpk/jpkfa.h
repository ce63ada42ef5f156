#pragma once

#include "jpkdocument.h"

class JpkRows;

// The JPK_FA (1) writer: the issued invoices of one seller, period and
// currency, their lines, the control sums and the table of tax rates.
class JpkFa : public JpkDocument
{
public:
    JpkFa();

    bool generateContent(const QString &vendorIdent) override;

    static QString structureNamespace();

protected:
    QString addressPrefix() const override { return QStringLiteral("etd"); }
    QString sourceName() const override;

private:
    bool generateFaktura(const QString &sql, const QVariantList &values);
    void generateFakturaCtrl(int count, double grossSum);
    void generateStawkiPodatku();
    bool generateFakturaWiersz(const QString &sql, const QVariantList &values);
    void generateFakturaWierszCtrl(int count, double netSum);
    void writeInvoice(JpkElement *invoice, const JpkRows &row);
};
