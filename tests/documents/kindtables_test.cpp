/*
 * Checks the lookup tables that turn texts into numeric codes and back, and the rules derived from
 * a document's types. Lookups ignore case and fall back to a default for unknown input, but the
 * two directions are not exact inverses: several codes share one name, and some names are not read
 * back. Code that stores a name and reads it later can therefore end up with another code.
 */
#include "documentsworld.h"

#include <documents/documenttypes.h>
#include <documents/kindtables.h>

#include <gtest/gtest.h>

TEST(KindTables, DocumentKinds)
{
    EXPECT_EQ(documentKindOf(QStringLiteral("Faktura RR")), 5);
    EXPECT_EQ(documentKindOf(QStringLiteral("faktura eksport poza UE")), 12);
    EXPECT_EQ(documentKindOf(QStringLiteral("WZ")), 16);
    EXPECT_EQ(documentKindOf(QStringLiteral("FAKTURA MARŻA")), 2);
    EXPECT_EQ(documentKindOf(QStringLiteral("faktura zagraniczna")), 31);
    // Surrounding blanks are not trimmed here, so the leading space makes the name unknown and
    // gives 0.
    EXPECT_EQ(documentKindOf(QStringLiteral(" faktura RR")), 0);
    // One-way entry: code 17 produces this name below, yet reading it gives the default 0.
    EXPECT_EQ(documentKindOf(QStringLiteral("nota ksiegowa")), 0);

    // Three codes share this name, which reads back as 5, so their own codes are lost in a round
    // trip.
    EXPECT_EQ(documentKindName(33), QStringLiteral("faktura RR"));
    EXPECT_EQ(documentKindName(32), QStringLiteral("faktura RR"));
    EXPECT_EQ(documentKindName(9), QStringLiteral("faktura RR"));
    // The list mixes known codes without a name of their own, such as 2, with codes like 99; all
    // get the default name.
    for (int code : {1, 2, 14, 19, 20, 254, 15, 99})
        EXPECT_EQ(documentKindName(code), QStringLiteral("faktura")) << code;
    EXPECT_EQ(documentKindName(12), QStringLiteral("faktura eksport poza UE"));
    EXPECT_EQ(documentKindName(17), QStringLiteral("nota ksiegowa"));
    EXPECT_EQ(documentKindName(255), QStringLiteral("wszystkie"));
}

TEST(KindTables, EveryOfferedKindNameReadsBackToItsCode)
{
    // Covers the codes that survive a round trip. Code 9 could not be added: its name, faktura RR,
    // reads back as 5.
    for (int code : {0, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16, 31})
        EXPECT_EQ(documentKindOf(documentKindName(code)), code) << code;
}

TEST(KindTables, Procedures)
{
    // Agreed gross prices are recognised as 2, but 2 is shown as standard, which is also the name
    // for unknown codes.
    EXPECT_EQ(vatProcedureOf(QStringLiteral("umowne ceny brutto")), 2);
    EXPECT_EQ(vatProcedureName(2), QStringLiteral("standard"));
    EXPECT_EQ(vatProcedureOf(QStringLiteral("Odwrotne Obciążenie")), 7);
    EXPECT_EQ(vatProcedureName(6), QStringLiteral("marża - przedmioty kolekcjonerskie i antyki"));
    EXPECT_EQ(vatProcedureOf(QStringLiteral("inna")), 0);
    EXPECT_EQ(vatProcedureName(42), QStringLiteral("standard"));
}

TEST(KindTables, CountriesVariantsLanguagesStagesAndBasis)
{
    EXPECT_EQ(foreignCountryOf(QStringLiteral("Niemcy")), 1);
    EXPECT_EQ(foreignCountryName(2), QStringLiteral("Irlandia"));
    EXPECT_EQ(foreignCountryName(7), QStringLiteral("Wielka Brytania"));
    EXPECT_EQ(isVatVariant(QStringLiteral("VAT")), 1);
    EXPECT_EQ(isVatVariant(QStringLiteral("No VAT")), 0);
    EXPECT_EQ(vatVariantName(0), QStringLiteral("no vat"));
    EXPECT_EQ(irelandVariantOf(QStringLiteral("Standard")), 0);
    // Defaults differ between tables: an empty Ireland variant gives 1, whereas unknown procedures
    // and document kinds give 0.
    EXPECT_EQ(irelandVariantOf(QString()), 1);
    EXPECT_EQ(irelandVariantName(1), QStringLiteral("rachunek"));
    EXPECT_EQ(printLanguageOf(QStringLiteral("Słowacki")), 5);
    EXPECT_EQ(printLanguageOf(QString()), 1);
    EXPECT_EQ(printLanguageName(0), QStringLiteral("angielski"));
    EXPECT_EQ(printLanguageName(2), QStringLiteral("niemiecki"));
    EXPECT_EQ(advanceStageOf(QStringLiteral("KOŃCOWA")), 2);
    EXPECT_EQ(advanceStageName(0), QStringLiteral("nowa"));
    EXPECT_EQ(advanceStageName(9), QStringLiteral("nowa"));
    // Unlike the document kinds, the basis is trimmed before comparing; a trailing full stop still
    // makes it a different word.
    EXPECT_TRUE(isGrossBasis(QStringLiteral("  Brutto ")));
    EXPECT_FALSE(isGrossBasis(QStringLiteral("brutto.")));
    EXPECT_EQ(calculationBasisName(1), QStringLiteral("brutto"));
    EXPECT_EQ(calculationBasisName(3), QStringLiteral("netto"));
}

TEST(KindTables, DuplicateCaptionIsQuotedForTheReport)
{
    DocumentsWorld world;
    // Without a duplicate the caption is two quote characters, not an empty string, so the report
    // still receives a quoted text.
    EXPECT_EQ(duplicateCaption(false), QStringLiteral("\"\""));
    EXPECT_EQ(duplicateCaption(true), QStringLiteral("\"DUPLIKAT z dnia 31.01.2017\""));
}

TEST(DocumentTypes, Rules)
{
    documentTypes types(6);
    types.advanceStage = 2;
    // In the closing advance stage the items are locked unless the document is a correction; with
    // stage 0 the lock is gone even without one.
    types.correctionTarget = 2;
    EXPECT_TRUE(types.itemsEditable());
    types.correctionTarget = 0;
    EXPECT_FALSE(types.itemsEditable());
    types.advanceStage = 0;
    EXPECT_TRUE(types.itemsEditable());

    documentTypes proForma(0);
    EXPECT_TRUE(proForma.takesFromStock());
    proForma.proForma = true;
    EXPECT_FALSE(proForma.takesFromStock());
    EXPECT_FALSE(documentTypes(11).takesFromStock());
    EXPECT_FALSE(documentTypes(32).takesFromStock());
    EXPECT_FALSE(documentTypes(33).takesFromStock());
    // Code 9 shares its printed name with 32 and 33 but does take from stock, so this rule must be
    // decided by code and not by name.
    EXPECT_TRUE(documentTypes(9).takesFromStock());
    EXPECT_FALSE(documentTypes(13).takesFromStock());

    for (int kind : {12, 4, 13, 16})
        EXPECT_FALSE(documentTypes(kind).hasVatSummary()) << kind;
    EXPECT_TRUE(documentTypes(7).hasVatSummary());
}
