/*
 * Calls showNotice and showCannotDelete and compares the request that reaches the presenter of a
 * TestEnvironment with the expected icon, caption, buttons and text. For showNotice the
 * expectations come from a table searched by number, and a number without a row must still give a
 * warning box, only with empty text. The refusals to delete join a fixed opening, the document
 * number passed in and an ending picked by reason, and their wording depends on the edition set up
 * beforehand. Each test creates its environment first, because the requests are read back from its
 * presenter and the month notice follows its clock.
 */
#include <frame/notices.h>
#include <support/testenvironment.h>

#include "editionconfiguration.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the expected table. The strings are plain char pointers to UTF-8 bytes, so they must
// go through QString::fromUtf8 before they are compared. The u8 literals fit these pointers only
// up to C++17; from C++20 on they have type char8_t and the table would no longer compile.
struct ExpectedNotice
{
    // Rows run in rising order but with gaps: 5, 17, 35, 36, 46 and 73 have no row, which is
    // itself an expectation, namely the empty warning. Adding a row for such a number changes what
    // the first test demands of it.
    unsigned number;
    MessageIcon icon;
    const char *caption;
    // The whole text, compared exactly, including line breaks, final punctuation and the blank
    // before an exclamation mark in notice 52.
    const char *text;
};

// Notice 79 as shown on the test clock's day, 2017-01-31.
const ExpectedNotice s_expectedNotices[] = {
    {0, MessageIcon::Warning, "Uwaga!",
     u8"Archiwalny wpis nie został wybrany."},
    {1, MessageIcon::Warning, "Uwaga!",
     u8"Nie udało się zaktualizować kursów walut."},
    {2, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas dodawania pojazdu."},
    {3, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas generowania PKPiR."},
    {4, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas generowania wykresów."},
    {6, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas pobierania kursów walut."},
    {7, MessageIcon::Warning, "Uwaga!",
     u8"Wystąpił błąd podczas wczytywania ustawień!"},
    {8, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas generowania rejestru."},
    {9, MessageIcon::Warning, "Uwaga!",
     u8"Nie można usuwać pozycji na fakturze korygującej.\n"
     u8"Ilość zostanie ustawiona na 0."},
    {10, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas usuwania faktur."},
    {11, MessageIcon::Error, "Błąd aplikacji!",
     u8"Wystąpił błąd podczas usuwania nabywcy."},
    {12, MessageIcon::Warning, "Uwaga!",
     u8"Wystąpił błąd podczas usuwania pozycji."},
    {13, MessageIcon::Error, "Błąd aplikacji!",
     u8"Wystąpił błąd podczas usuwania sprzedawcy."},
    {14, MessageIcon::Error, "Błąd aplikacji!",
     u8"Wystąpił błąd podczas usuwania towaru."},
    {15, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas wczytywania noty księgowej."},
    {16, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas wczytywania faktury."},
    {18, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas wczytywania towaru."},
    {19, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania!"},
    {20, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania faktury eksportowej."},
    {21, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania faktury korygującej."},
    {22, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania faktury pro-forma."},
    {23, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania faktury unijnej."},
    {24, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania faktury zakupowej."},
    {25, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania faktury zaliczkowej."},
    {26, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania faktury zbiorczej."},
    {27, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania zlecenia."},
    {28, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas zapisywania."},
    {29, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas generowania zestawienia."},
    {30, MessageIcon::Warning, "Uwaga!",
     u8"Niewłaściwe daty"},
    {31, MessageIcon::Warning, "Uwaga!",
     u8"Brak danych o kursach walut, proszę wpisac kurs ręcznie lub pobrać z internetu"},
    {32, MessageIcon::Warning, "Uwaga!",
     u8"Brak towarów lub usług!"},
    {33, MessageIcon::Error, "Błąd aplikacji!",
     u8"Brak usuniętych nabywców."},
    {34, MessageIcon::Warning, "Uwaga!",
     u8"Operacje import/eksport można wykonać tylko na komputerze pełniącym funkcję serwera.\n"
     u8"Na komputerach klienckich, prosimy odznaczyć opcję automatycznej archiwizacji (zakładka "
     u8"\"Ustawienia\")."},
    {37, MessageIcon::Warning, "Uwaga!",
     u8"Wybrano dokumenty wystawione dla różnych nabywców. Proszę wybrać dokumenty dla tego "
     u8"samego nabywcy."},
    {38, MessageIcon::Warning, "Uwaga!",
     u8"Proszę wybrać jedną fakturę do edycji."},
    {39, MessageIcon::Warning, "Uwaga!",
     u8"Faktura nie została wybrana."},
    {40, MessageIcon::Warning, "Uwaga!",
     u8"Dokument nie został wybrany."},
    {41, MessageIcon::Warning, "Uwaga!",
     u8"Faktura oznaczona jako zapłacona."},
    {42, MessageIcon::Warning, "Uwaga!",
     u8"Wybrano dokumenty w różnych walutach!"},
    {43, MessageIcon::Warning, "Uwaga!",
     u8"Wybrano dokumenty różnych nabywców!"},
    {44, MessageIcon::Warning, "Uwaga!",
     u8"Wybrano dokumenty wystawione przez różnych sprzedawców, proszę zaznaczyć dokumenty "
     u8"wystawione przez jednego sprzedawcę."},
    {45, MessageIcon::Warning, "Uwaga!",
     u8"Pole 'Ilość sztuk' nie może być puste!"},
    {47, MessageIcon::Information, "Informacja",
     u8"Wszyscy nabywcy zostali przywróceni."},
    {48, MessageIcon::Warning, "Uwaga!",
     u8"Pole numer KP nie może być puste!"},
    {49, MessageIcon::Warning, "Uwaga!",
     u8"Dokument KP nie został wybrany."},
    {50, MessageIcon::Information, "Informacja",
     u8"Preferowany rozmiar pliku to: 200x100 pikseli."},
    {51, MessageIcon::Warning, "Uwaga!",
     u8"Nabywca nie został wybrany."},
    {52, MessageIcon::Warning, "Uwaga!",
     u8"Nie znaleziono faktury, sprzedawcy lub nabywcy dla wybranej noty !"},
    {53, MessageIcon::Warning, "Uwaga!",
     u8"Operacja niedozwolona na fakturze korygującej."},
    {54, MessageIcon::Warning, "Uwaga!",
     u8"Nota korygująca nie została wybrana."},
    {55, MessageIcon::Warning, "Uwaga!",
     u8"Nota nie została wybrana."},
    {56, MessageIcon::Warning, "Uwaga!",
     u8"Nie znaleziono noty księgowej."},
    {57, MessageIcon::Warning, "Uwaga!",
     u8"Wprowadź numer fabryczny."},
    {58, MessageIcon::Warning, "Uwaga!",
     u8"Wprowadź numer rejestracyjny."},
    {59, MessageIcon::Information, "Informacja",
     u8"Preferowany rozmiar pliku to: 250x90 piksele."},
    {60, MessageIcon::Information, "Informacja",
     u8"Preferowany rozmiar pliku to: 200x70 pikseli."},
    {61, MessageIcon::Warning, "Uwaga!",
     u8"Przed kontyowaniem wysyłania upewnij się, że wybrane dokumenty należą do jednego "
     u8"sprzedawcy. W innym wypadku wysyłanie nie powiedzie się"},
    {62, MessageIcon::Warning, "Uwaga!",
     u8"Nie wybrano rachunku."},
    {63, MessageIcon::Warning, "Uwaga!",
     u8"Sprzedawca nie został wybrany."},
    {64, MessageIcon::Warning, "Uwaga!",
     u8"Termin płatności nie minął."},
    {65, MessageIcon::Information, "Informacja",
     u8"Zalecany rozmiar pliku to: 794x1123 pikseli. Wskazany obraz powinien być w trybie skali "
     u8"szarości(desaturacja), z białym tłem oraz posiadać rozszerzenie bmp."},
    {66, MessageIcon::Warning, "Uwaga!",
     u8"Towar o takim identyfikatorze już istnieje!\n"
     u8"Proszę wprowadzić inny identyfikator."},
    {67, MessageIcon::Warning, "Uwaga!",
     u8"Towar nie został wybrany."},
    {68, MessageIcon::Warning, "Uwaga!",
     u8"Nie znaleziono towaru."},
    {69, MessageIcon::Warning, "Uwaga!",
     u8"Nie można usunąć towaru, który należy do opakowania zbiorczego."},
    {70, MessageIcon::Warning, "Uwaga!",
     u8"Pole 'Towar' nie może być puste!"},
    {71, MessageIcon::Warning, "Uwaga!",
     u8"Ilość towarów spadła poniżej zera. Zweryfikuj stan magazynu."},
    {72, MessageIcon::Warning, "Uwaga!",
     u8"Nie odnaleziono strony www z kursami walut."},
    {74, MessageIcon::Warning, "Uwaga!",
     u8"Wybierz właściciela."},
    {75, MessageIcon::Warning, "Uwaga!",
     u8"Zlecenie nie zostało wybrane."},
    {76, MessageIcon::Warning, "Uwaga!",
     u8"Automatyczna numeracja w miesiącu możliwa jest tylko gdy w formacie numeracji istnieje "
     u8"znak specjalny '#M'."},
    {77, MessageIcon::Warning, "Uwaga!",
     u8"Niedozwolony znak '#' został usunięty z wprowadzonego tekstu."},
    {78, MessageIcon::Warning, "Uwaga!",
     u8"Nie znaleziono dokumentu korygowanego."},
    {79, MessageIcon::Warning, "Uwaga!",
     u8"Edycja numeracji dozwolona wyłącznie dla bieżącego miesiąca: Styczeń 2017"},
    {80, MessageIcon::Error, "Błąd aplikacji!",
     u8"Wystąpił błąd podczas zapisu danych do pliku konfiguracyjnego.\n"
     u8"Zmiany ustawień nie zostały zapisane; plik zachował poprzednie ustawienia."},
    {81, MessageIcon::Warning, "Uwaga!",
     u8"Po włączeniu tej opcji, faktury unijne bedą wykorzystywać numerację faktur podstawowych."},
};

// Finds the row for a number by walking the table from the start; the rows need no order, and if a
// number stood there twice the first row would win. The result points into the static table, so it
// stays valid for the whole run and must not be deleted.
const ExpectedNotice *expectedNotice(unsigned number)
{
    // Taken by reference on purpose: the address returned below has to be that of the table row,
    // and a copy would be gone once the loop ends.
    for (const ExpectedNotice &notice : s_expectedNotices) {
        if (notice.number == number)
            return &notice;
    }
    // Null is an ordinary answer here, not a failure. For 5 no row matches, and the caller then
    // expects the warning without text.
    return nullptr;
}

} // namespace

// Goes through the numbers with a row and those without in one loop, so a notice that gains or
// loses its text shows up whichever side it was on.
TEST(Notices, EveryNumberShowsItsKindCaptionAndText)
{
    TestEnvironment env;
    std::vector<unsigned> numbers;
    // The range ends at 83, two past the last row, 81, so that the first numbers beyond the table
    // are tried as well as the gaps inside it.
    for (unsigned number = 0; number <= 83; ++number)
        numbers.push_back(number);
    // The largest 32-bit unsigned value. Read as a signed int it would be -1, so this catches a
    // lookup that mishandles the sign or indexes without a bound.
    numbers.push_back(4294967295u);
    for (unsigned number : numbers) {
        SCOPED_TRACE(number);
        // Without this the count below would add up over the loop and be 2 for the second number.
        env.presenter().clear();
        // The second argument is a marker that occurs in none of the expected texts. As texts are
        // compared in full, a notice that worked it in would fail.
        showNotice(number, QStringLiteral("ignored"));
        // An assertion rather than an expectation, because the next line reads the last request
        // and needs one to be there. A failure leaves the test at once, so the numbers after it
        // are not tried.
        ASSERT_EQ(env.presenter().count(), 1);
        const MessageRequest &box = env.presenter().last();
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        // A row decides which expectations hold: 2 has one and must show the error icon with its
        // own text, while 82 has none and takes the other branch.
        if (const ExpectedNotice *expected = expectedNotice(number)) {
            EXPECT_EQ(box.icon, expected->icon);
            EXPECT_EQ(box.caption, QString::fromUtf8(expected->caption));
            EXPECT_EQ(box.text, QString::fromUtf8(expected->text));
        } else {
            EXPECT_EQ(box.icon, MessageIcon::Warning);
            EXPECT_EQ(box.caption, QStringLiteral("Uwaga!"));
            // QString compares a null string equal to an empty one, so either passes here.
            EXPECT_EQ(box.text, QString());
        }
    }
}

// Notice 79 names the current month, so its text cannot be a constant. The table above holds it
// for one day only; here the clock is moved and the text must follow, with the month name in the
// nominative and the year after it.
TEST(Notices, CurrentMonthNoticeFollowsTheProgramClock)
{
    TestEnvironment env;
    const struct
    {
        // The dates include the first and last day of a month and the last day of a year, where a
        // shift by one day would give another month: 2016-12-31 must stay Grudzień 2016.
        QDate date;
        const char *month;
    } cases[] = {
        {QDate(2017, 3, 1), "Marzec 2017"},
        {QDate(2018, 9, 30), "Wrzesień 2018"},
        {QDate(2016, 12, 31), "Grudzień 2016"},
        {QDate(2017, 10, 2), "Październik 2017"},
    };
    for (const auto &c : cases) {
        // Must come before the call, as the month is part of the text that is stored with the
        // request.
        env.setNow(QDateTime(c.date, QTime(8, 0)));
        showNotice(79);
        // Requests are not cleared between rounds. That does no harm, since the four cases name
        // different months and a request left from the round before would not match.
        EXPECT_EQ(env.presenter().last().text,
                  QStringLiteral("Edycja numeracji dozwolona wyłącznie dla bieżącego miesiąca: ")
                          + QString::fromUtf8(c.month));
    }
}

// In edition 1 the document is called a rachunek, which is masculine, so the endings differ from
// the invoice ones in grammar too: powiązany and niego here, powiązana and niej there. Replacing
// the noun alone would not be enough.
TEST(Notices, CannotDeleteSpeaksOfABillInTheBillsEdition)
{
    TestEnvironment env;
    // The edition is not an argument of showCannotDelete, so it has to be set up through this
    // object before the calls.
    EditionConfiguration edition(1);
    // The position in the array is the reason number, so the order matters and the loop bound
    // below must match the number of entries.
    const char *const endings[] = {
        ", ponieważ wystawiony został do niego rachunek korygujący.",
        ", ponieważ jest powiązany z innym dokumentem.",
        ", ponieważ wystawiona została do niego wpłata KP.",
        ", ponieważ wystawiona została do niego nota korygująca.",
    };
    for (int reason = 0; reason < 4; ++reason) {
        env.presenter().clear();
        showCannotDelete(QStringLiteral("FV 1/2017"), reason);
        ASSERT_EQ(env.presenter().count(), 1);
        const MessageRequest &box = env.presenter().last();
        EXPECT_EQ(box.icon, MessageIcon::Warning);
        EXPECT_EQ(box.caption, QStringLiteral("Uwaga!"));
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        // For reason 1 this makes "Brak możliwości usunięcia rachunku FV 1/2017, ponieważ jest
        // powiązany z innym dokumentem." The comma comes from the ending, so nothing is put
        // between the two parts.
        EXPECT_EQ(box.text, QStringLiteral("Brak możliwości usunięcia rachunku FV 1/2017")
                                    + QString::fromUtf8(endings[reason]));
    }
}

// The counterpart for the editions that speak of a faktura. Only the text is compared, since icon,
// caption and buttons are covered by the test for edition 1.
TEST(Notices, CannotDeleteSpeaksOfAnInvoiceInOtherEditions)
{
    TestEnvironment env;
    const char *const endings[] = {
        ", ponieważ wystawiona została do niej faktura korygująca.",
        ", ponieważ jest powiązana z innym dokumentem.",
        ", ponieważ wystawiona została do niej wpłata KP.",
        ", ponieważ wystawiona została do niej nota korygująca.",
    };
    // Edition 1 is left out because it has the other wording.
    for (int editionNumber : {0, 2, 3, 4, 5}) {
        // Declared inside the loop, so the object for one edition is destroyed before the next is
        // built and two never exist together.
        EditionConfiguration edition(editionNumber);
        for (int reason = 0; reason < 4; ++reason) {
            // Packs both loop variables into one number: 32 in a failure means edition 3, reason
            // 2. This stays unique while reasons are below 10.
            SCOPED_TRACE(editionNumber * 10 + reason);
            showCannotDelete(QStringLiteral("FV 1/2017"), reason);
            EXPECT_EQ(env.presenter().last().text,
                      QStringLiteral("Brak możliwości usunięcia faktury FV 1/2017")
                              + QString::fromUtf8(endings[reason]));
        }
    }
}

// Reasons outside 0 to 3 must give no box at all, unlike unknown notice numbers, which still show
// an empty warning.
TEST(Notices, CannotDeleteWithUnknownReasonShowsNothing)
{
    TestEnvironment env;
    EditionConfiguration edition(1);
    // 4 is the first value past the known reasons and -1 the first below them. The count at the
    // end covers both calls.
    showCannotDelete(QStringLiteral("FV 1/2017"), 4);
    showCannotDelete(QStringLiteral("FV 1/2017"), -1);
    EXPECT_EQ(env.presenter().count(), 0);
}
