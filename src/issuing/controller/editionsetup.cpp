/*
 * Builds the description of what an edition changes in the main window: one number picks the
 * document kinds and one set of entries. Nothing here touches a control; the functions only fill
 * an EditionSetup with object names, column indexes and flags. editionSetup stores the number,
 * takes the kinds from editionKinds, then passes the same object to at most one helper, which adds
 * its entries in place. Since the helpers never run together, one may hide a control that another
 * shows.
 */
#include "editionsetup.h"

namespace {

// The fallback list for numbers without a list of their own. It has "faktura RR", which the lists
// of editions 1 to 4 lack, and has no "faktura zbiorcza", which editions 2 and 3 offer.
QStringList fullKinds()
{
    return {QStringLiteral("faktura"),
            QStringLiteral("faktura z przelewem"),
            QStringLiteral("faktura zakupowa"),
            QStringLiteral("faktura unijna"),
            QStringLiteral("faktura wewnętrzna"),
            QStringLiteral("faktura RR"),
            QStringLiteral("faktura zaliczkowa"),
            QStringLiteral("faktura eksport poza UE"),
            QStringLiteral("rachunek"),
            QStringLiteral("zlecenie"),
            QStringLiteral("paragon"),
            QStringLiteral("WZ"),
            QStringLiteral("faktura zagraniczna")};
}

// Works for edition 4 on top of its shorter kind list. It sets names and flags only, and leaves
// the grid entries empty.
void reducedEdition(EditionSetup &s)
{
    s.toolbarOnRight = true;
    s.hidden << QStringLiteral("GroupBox9") << QStringLiteral("chkAktualizacja")
             << QStringLiteral("Image1") << QStringLiteral("btnMainInfo")
             << QStringLiteral("btnMainPolacz") << QStringLiteral("btnJpk");
    s.shown << QStringLiteral("RichEdit2") << QStringLiteral("Image2");
    s.caption = QStringLiteral("Quenlar 2017");
    s.hints.insert(QStringLiteral("btnWeb"), QStringLiteral("Nasza strona internetowa"));
    s.hints.insert(QStringLiteral("btnSklep"), QStringLiteral("Nasz sklep internetowy"));
    s.cornerButtonsShifted << QStringLiteral("btnSklep") << QStringLiteral("btnSugestie")
                           << QStringLiteral("btnWeb");
}

// Serves editions 2 and 3 alike, then adds the service terms for 3 alone. It reads s.edition, so
// the caller must have set that field first; with the default 0 the edition 3 part would be
// skipped without any sign.
void workshopEdition(EditionSetup &s)
{
    s.orderInRecipientPlace = true;
    s.hidden << QStringLiteral("cbbWystawOdbiorca") << QStringLiteral("checkOdbiorca");
    s.shown << QStringLiteral("Label19") << QStringLiteral("cbRejestracja");
    if (s.edition == 3) {
        // Label19 is shown in both editions, but gets a new caption only here; for edition 2 there
        // is no caption entry for it.
        s.captions.insert(QStringLiteral("Label19"), QStringLiteral("Numer fabryczny"));
        // The bound is inclusive and the number is not padded, so the names run P1, P2 and so on
        // to P10. They must match the object names exactly.
        for (int paragraph = 1; paragraph <= 10; ++paragraph)
            s.enabled << QStringLiteral("P%1").arg(paragraph);
        s.enabled << QStringLiteral("dbMemoWS") << QStringLiteral("GroupBox45")
                  << QStringLiteral("checkWarunkiSerwisu");
    }
}

// Fills the entries for edition 1, where a document has a single value in place of net, VAT and
// gross. Column indexes belong to one grid each: the bill number is column 0 in dbgrdFaktury1 but
// column 2 in dbgrdArchiwumNoty. No column is both retitled and hidden, so keep the two lists of a
// grid apart when changing either.
void billsEdition(EditionSetup &s, int columnLayouts)
{
    const QString billNumber = QStringLiteral("Numer rachunku");
    const QString value = QStringLiteral("Wartość");
    const QString unitPrice = QStringLiteral("Cena jednostkowa");
    // 1. The issuing tab.
    s.hidden << QStringLiteral("cbRejestracja") << QStringLiteral("Label19")
             << QStringLiteral("GroupBox9") << QStringLiteral("GroupBox29");
    s.shown << QStringLiteral("RichEdit2");
    // The leading spaces are part of the caption text; trimming them changes what is stored.
    s.captions.insert(QStringLiteral("GroupBox5"), QStringLiteral("      Uwagi na rachunkach"));
    s.captions.insert(QStringLiteral("Labelkorekta"), QStringLiteral("Rachunek korygujący"));
    s.captions.insert(QStringLiteral("GroupBox1"),
                      QStringLiteral("Ilość drukowanych egzemplarzy"));
    s.netBasis = true;
    // 2. Other tabs.
    s.captions.insert(QStringLiteral("TabSheet2"), QStringLiteral("Rachunki"));
    s.captions.insert(QStringLiteral("ArchiwumPodstawowe"), QStringLiteral("Rachunki podstawowe"));
    s.captions.insert(QStringLiteral("ArchiwumKorygujace"), QStringLiteral("Rachunki korygujące"));
    s.captions.insert(QStringLiteral("ArchiwumProForma"), QStringLiteral("Rachunki pro-forma"));
    s.captions.insert(QStringLiteral("btnWystawNowa"), QStringLiteral("Wczytaj jako nowy"));
    s.captions.insert(QStringLiteral("btnFakturaKorygujaca"), QStringLiteral("Rachunek korygujący"));
    s.captions.insert(QStringLiteral("btnDoFaktury"), QStringLiteral("Wczytaj do rachunku"));
    s.captions.insert(QStringLiteral("checkDrukujOpisTowaru"),
                      QStringLiteral("drukuj opis towaru na rachunkach"));
    // 3. Settings tab.
    s.hidden << QStringLiteral("lblDomyslnyVat") << QStringLiteral("cbbVatRate")
             << QStringLiteral("btnConfigVatRate");
    // 4. With the saved column layouts.
    if (columnLayouts == 10) {
        // Only this block depends on columnLayouts. With 10, positions columns 5 and 6 get new
        // titles, column 5 gets width 100, and dbgrdFaktury0 is set up; with 0, for example, none
        // of these entries exist, while dbgrdFaktury1 below is still retitled.
        s.positionColumnTitles.insert(5, unitPrice);
        s.positionColumnWidths.insert(5, 100);
        s.positionColumnTitles.insert(6, value);
        s.gridColumnTitles[QStringLiteral("dbgrdFaktury0")] = {{0, billNumber}, {5, value}};
        s.gridHiddenColumns[QStringLiteral("dbgrdFaktury0")] = {7, 6};
    }
    // 5. Positions grid.
    s.hiddenPositionColumns = {7, 8, 9, 10, 12, 13, 14};
    // Outside the test above, so the pop-up items of columns 5 and 6 are renamed even when no
    // title entries were made for them.
    s.positionPopupCaptions.insert(5, unitPrice);
    s.positionPopupCaptions.insert(6, value);
    // 6. Archive grids.
    s.gridColumnTitles[QStringLiteral("dbgrdFaktury1")] = {{0, billNumber}, {5, value}};
    s.gridHiddenColumns[QStringLiteral("dbgrdFaktury1")] = {7, 6};
    s.gridHiddenColumns[QStringLiteral("dbgrdFaktury4")] = {3, 4};
    // Assigning to the grid's entry replaces its whole column map, so all titles of one grid
    // belong in one assignment; a second one would drop the first.
    s.gridColumnTitles[QStringLiteral("dbgrdFaktury4")] = {
            {0, billNumber}, {1, QStringLiteral("Data wystawienia")}, {2, value}};
    s.gridColumnTitles[QStringLiteral("dbgrdArchiwumNoty")] = {{2, billNumber}};
    s.gridColumnTitles[QStringLiteral("dbgrdFaktury6")] = {{1, billNumber}};
    s.gridColumnTitles[QStringLiteral("dbgrdArchiwum20")] = {{5, value}};
    // 7. The sales register button goes; the buttons below close up.
    s.hidden << QStringLiteral("btnRejestr");
    // 8. Orders tab.
    s.gridHiddenColumns[QStringLiteral("dbgrdWystawionePozycjeZlecenia")] = {7, 8, 9};
    s.gridColumnTitles[QStringLiteral("dbgrdWystawionePozycjeZlecenia")] = {{5, unitPrice},
                                                                              {6, value}};
    s.hidden << QStringLiteral("SpeedButton112");
    // 9. Settings-tab print options.
    s.printSwift = true;
    // checkSwift is hidden in the same step that sets printSwift, so the default comes from that
    // flag and not from a visible box.
    s.hidden << QStringLiteral("chbPodatekOdWartoscDodanej") << QStringLiteral("checkSaldo")
             << QStringLiteral("checkSwift") << QStringLiteral("checkDrukujWalutowePLN")
             << QStringLiteral("checkZaplacona") << QStringLiteral("checkExtraKolumny")
             << QStringLiteral("checkNettoPrzedRabatem");
    // 10. The summary: paid, remaining and value in one row.
    s.billsSummary = true;
    s.hidden << QStringLiteral("ED_VAT") << QStringLiteral("lblKwotaVat")
             << QStringLiteral("lblWartoscBrutto") << QStringLiteral("ED_Brutto");
    // With the VAT and gross controls hidden, the net label is the one left to name the amount, so
    // it reads just "Wartość".
    s.captions.insert(QStringLiteral("lblWartoscNetto"), value);
    // 11. Goods tab.
    s.gridColumnTitles[QStringLiteral("DBGrid_Towary")] = {{4, value}};
    // Column 4 now carries the only value title, and columns 5 and 6 beside it are hidden.
    s.gridHiddenColumns[QStringLiteral("DBGrid_Towary")] = {5, 6};
    // 12. Correction data.
    s.hidden << QStringLiteral("edtKorektaNetto") << QStringLiteral("edtKorektaVAT")
             << QStringLiteral("Label76") << QStringLiteral("Label77")
             << QStringLiteral("Label78");
    s.shown << QStringLiteral("Label44");
    s.captions.insert(QStringLiteral("Label44"), QStringLiteral("Różnica wartości"));
    // 13. Captions.
    s.captions.insert(QStringLiteral("btnWydanie"), QStringLiteral("Spec. towarowa"));
    s.captions.insert(QStringLiteral("SzukanyCiag"), QStringLiteral("Szukany numer rachunku"));
    s.captions.insert(QStringLiteral("lblCzcionka"), QStringLiteral("Rozmiar czcionki na rachunku"));
    s.captions.insert(QStringLiteral("lblStylNaglowka"), QStringLiteral("Styl nagłówka rachunku"));
    s.captions.insert(QStringLiteral("GroupBox6"), QStringLiteral("Ustawienia wyglądu rachunków"));
    s.captions.insert(QStringLiteral("checkZaplacona0"), QStringLiteral(" Zapłacony - "));
    s.captions.insert(QStringLiteral("checkZaplacona2"), QStringLiteral(" Zapłacony - "));
    // 14. Hints of the archive output buttons.
    s.hints.insert(QStringLiteral("btnShowArchiveDocument"), QStringLiteral("Podgląd rachunku"));
    s.hints.insert(QStringLiteral("btnPrintArchiveDocument"), QStringLiteral("Wydrukuj rachunek"));
    s.hints.insert(QStringLiteral("btnPDFArchiveDocument"),
                   QStringLiteral("Zapisz rachunek do pliku pdf"));
    s.hints.insert(QStringLiteral("btnEmailArchiveDocument"),
                   QStringLiteral("Wysyłanie rachunku na adres e-mail"));
    s.hints.insert(QStringLiteral("btnWystawNowa"),
                   QStringLiteral("Wystaw nowy rachunek/rachunki na podstawie już wystawionego"));
}

} // namespace

// The texts and their order are the result itself, so moving an entry moves it in the combo. Any
// number outside 1 to 4, negative ones included, gets the full list, so the result is never empty.
QStringList editionKinds(int edition)
{
    switch (edition) {
    case 1:
        return {QStringLiteral("rachunek"), QStringLiteral("zlecenie")};
    case 2:
    case 3:
        return {QStringLiteral("faktura"),
                QStringLiteral("faktura z przelewem"),
                QStringLiteral("faktura unijna"),
                QStringLiteral("faktura zbiorcza"),
                QStringLiteral("faktura zakupowa"),
                QStringLiteral("faktura wewnętrzna"),
                QStringLiteral("faktura zaliczkowa"),
                QStringLiteral("faktura eksport poza UE"),
                QStringLiteral("rachunek"),
                QStringLiteral("zlecenie"),
                QStringLiteral("paragon"),
                QStringLiteral("WZ"),
                QStringLiteral("faktura zagraniczna")};
    // Seven kinds, without "zlecenie", which the other lists all contain.
    case 4:
        return {QStringLiteral("faktura"),     QStringLiteral("faktura z przelewem"),
                QStringLiteral("faktura unijna"), QStringLiteral("WZ"),
                QStringLiteral("faktura wewnętrzna"), QStringLiteral("rachunek"),
                QStringLiteral("paragon")};
    default:
        return fullKinds();
    }
}

EditionSetup editionSetup(int edition, int columnLayouts)
{
    EditionSetup setup;
    // Must come before the switch, because workshopEdition reads it to tell 3 from 2.
    setup.edition = edition;
    setup.kinds = editionKinds(edition);
    switch (edition) {
    case 1:
        // The only use of columnLayouts: editionSetup(3, 10) and editionSetup(3, 0) give the same
        // result.
        billsEdition(setup, columnLayouts);
        break;
    case 2:
    case 3:
        workshopEdition(setup);
        break;
    case 4:
        reducedEdition(setup);
        break;
    // Numbers such as 0 and 5 keep the struct's defaults in everything but the edition number and
    // the kinds.
    default:
        break;
    }
    return setup;
}
