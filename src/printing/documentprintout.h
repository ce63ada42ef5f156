#pragma once

#include "printoutdata.h"
#include "tformreports.h"

#include <QString>

#include <functional>

class Report;
class IdocumentItems;
class ReportDataset;
class VatRates;

// What the document printouts share: the party checks, the report datasets
// filled from the item list and the parties, the text variables, the bank
// account variables and the PDF file name. A printout lives for one action.
class DocumentPrintout
{
public:
    using Result = TFormReports::Result;

    explicit DocumentPrintout(PrintoutData data);
    virtual ~DocumentPrintout();

    // Fills the template and outputs it in a mode of the report host;
    // (false, "") whenever it stops before output.
    virtual Result prepare(int mode) = 0;

    const PrintoutData &data() const { return m_data; }

    // prefix + number with "/" as "_" + "_" + the buyer's company in file-name
    // form, cut to 100 characters: ("Faktura_", "1/03/2017", "A.B/C Sp. z o.o.")
    // -> "Faktura_1_03_2017_A_BC_Sp__z_o_o".
    static QString fileName(const QString &prefix, const QString &number,
                            const QString &company);

protected:
    // The steps the printouts' prepare share: the template, the seller and
    // buyer (with their messages), what fill puts into the report and the
    // host's datasets, and the output under fileName(prefix, ...).
    Result output(int mode, int templateIndex, const QString &prefix,
                  const std::function<void(Report &, TFormReports &)> &fill);

    bool sellerFound() const;
    bool buyerFound(bool report) const;

    // The currency code with PLN as "zł".
    QString currencyWord() const;
    // The amount in Polish words with the currency word.
    static QString inWords(double amount, const QString &currencyWord);

    // Sets a text variable in report-text quoting.
    static void setText(Report &report, const char *name, const QString &value);
    // The seller's, buyer's and receiver's names and blocks, and bOdbiorca.
    void setPartyVariables(Report &report) const;
    // The remarks, the additional text, the persons and the signature picture flag.
    void setSignatureVariables(Report &report) const;
    // sKonto, and sKonto2 when the second account is wanted.
    void setBankAccountVariables(Report &report, bool secondAccount) const;
    // The heading of the invoices and bills: the logo flag, "nr <number>", the
    // issue date, the sale and payment texts, the place and the payment form.
    void setHeadingVariables(Report &report) const;
    // sNumer: the number after the word the title's language numbers it with
    // (0 Polish "nr 5/2017" ... 2 German "Nr. 5/2017").
    void setNumber(Report &report, int language) const;
    // bPrzelicz, set when the rate is printed for a currency other than PLN,
    // and with it the rate text and the net, VAT and gross in PLN given.
    // Answers bPrzelicz.
    bool setConversionVariables(Report &report, double netPln, double vatPln,
                                double grossPln) const;

    // The seller typed the unit prices of the document's basis. On the gross basis a
    // line's net unit price is only its net over its quantity (0,00 for a line of no
    // quantity, one cent apart between equal lines): a printout states the typed gross
    // unit price in its place, as a gross-basis invoice may.
    bool grossBasis() const;
    // The unit price columns of a layout with both: on the gross basis the gross one in
    // place of the net one (when either shows).
    static void pricesOfBasis(bool grossBasis, bool &netPrice, bool &grossPrice);
    // The same for the captions lblCenaNetto and lblCenaBrutto of a template that shows
    // both as designed.
    void pricesOfBasis(Report &report) const;
    // A layout with one unit price column (its caption and cell by name): on the gross
    // basis the cell reads the gross unit price and the caption says so; the layout's
    // hooks read the choice from the variable bCenaBrutto.
    void priceOfBasis(Report &report, const char *caption, const char *cell,
                      const QString &grossCaption) const;

    // The VAT rate caption lblVAT of the invoice templates: shown with the VAT
    // column; at 500 when the columns do not place it, else at 460 when late
    // is set, else at 300.
    static void placeVatCaption(Report &report, bool visible, bool placed, bool late);

    // The report datasets: "pozycje" from the lines, "stawkiVAT" from the VAT
    // summary, "Sprzedawcy" and "Kontrahenci" with the seller's and buyer's
    // row, "Uwagi" with the remarks picture.
    void fillDatasets(TFormReports &host) const;
    // One row per line with its VAT rate as printed ("23%", "zw."), and one row
    // per rate of a summary.
    static void fillLineDataset(ReportDataset &lines, IdocumentItems &items);
    static void fillRateDataset(ReportDataset &rates, const VatRates &summary);

    PrintoutData m_data;
};
