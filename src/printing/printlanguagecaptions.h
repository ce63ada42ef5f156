#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>

class Report;

// A caption variable of the bilingual templates and the term of the printout
// dictionary that holds its text in every print language.
struct CaptionTerm
{
    const char *variable;
    int term;
};

// Sets each caption variable to its dictionary text in the print language
// (0 Polish ... 5 Slovak), report-quoted. Variable names are plain ASCII: the
// caption of term 41 ("Wpłacono") is sWplaconoT.
void setCaptionVariables(Report &report, std::initializer_list<CaptionTerm> captions,
                         int language);
// The captions of a bilingual template printed in Polish: each Polish caption
// once, without the translation variables beside it (which would repeat it).
// Setting the caption variables for Polish does this itself.
void printCaptionsOnce(Report &report, const QStringList &translations);

// The procedure notes of a VAT procedure: sPodtyp in Polish and
// sPodtypTranslate in the print language (empty for Polish); both empty for
// procedures 0 and 2.
void setProcedureNotes(Report &report, int procedure, int language);

// The gross value, gross price and VAT rate columns of the bilingual invoice
// templates, wider for the longer Czech and French captions.
void setAmountColumnWidths(Report &report, int language);

// The VAT rate of an exempt supply as an invoice of the print language (0 Polish
// ... 5 Slovak) prints it: "zw.", "exempt", "steuerfrei", "osv.", "exonéré", "oslob.".
QString exemptRateText(int language);
// The VAT rate of a supply outside the tax ("np.") as an invoice of the print
// language words it: "np.", "out of scope", "nicht steuerbar", "nepodléhá",
// "non soumis", "nepodlieha".
QString notSubjectRateText(int language);
// The VAT rate "nd." (no rate applies to the line) as an invoice of the print
// language words it, unlike a supply outside the tax: "nd.", "not applicable",
// "entfällt", "netýká se", "sans objet", "netýka sa".
QString notApplicableRateText(int language);
// The word a line's rate column prints for an exempt or not-subject rate in the
// print language (Polish keeps "zw.", "np." and "nd."); null for a rate that is a
// number, which prints as a number: a word never reads as a 0 % rate.
QString rateWord(const QString &rate, int language);

// Shows or hides the report's object of that name, when it has one.
void showObject(Report &report, const char *name, bool visible);
// The amount columns of the bilingual invoice templates: the VAT amount, the
// net price and value, the gross price and value.
void showAmountColumns(Report &report, bool vatAmount, bool netPrice, bool netValue,
                       bool grossPrice, bool grossValue);
// Sets the width of the report's object of that name, when it has one.
void setObjectWidth(Report &report, const char *name, qreal width);
// Sets the width of the named caption and moves it so that its right edge
// stays at right.
void setWidthToRightEdge(Report &report, const char *name, qreal right, qreal width);
