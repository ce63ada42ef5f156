#pragma once

#include <QString>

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

// The procedure notes of a VAT procedure: sPodtyp in Polish and
// sPodtypTranslate in the print language; both empty for procedures 0 and 2.
void setProcedureNotes(Report &report, int procedure, int language);

// The gross value, gross price and VAT rate columns of the bilingual invoice
// templates, wider for the longer Czech and French captions.
void setAmountColumnWidths(Report &report, int language);
