/*
 * Checks the boxes that numbered messages and free texts produce, and the line the error log
 * writes, against values spelled out here. A test calls the code under test, the presenter in
 * TestEnvironment holds the requests, and the test reads the newest one back. Catalogue numbers
 * are compared with one table, message 0 with a second table keyed by the startup error state.
 * That state is reached through free functions and so outlives a single test, which is why the
 * fixture resets it before and after each one.
 */
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/startuperrorstate.h>
#include <support/testenvironment.h>

#include "qstringprinter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// One row of the catalogue. Rows are found by number, not by position, so gaps are allowed: 19 and
// 21 to 23 have no row, and the test then expects the fallback box. A new message up to number 98
// needs a row here, or the loop over the numbers will want an empty text for it.
struct ExpectedBox
{
    // Must be unique, since the search stops at the first match. A row for 0 would have no effect,
    // as the loop skips that number.
    int number;
    MessageIcon icon;
    // Read with fromUtf8(). The captions with Polish letters are plain literals, so the compiler
    // must store them as UTF-8; with another execution character set the comparison would fail
    // although the message is right.
    const char *caption;
    // The u8 literals that fill this pointer are char arrays up to C++17. From C++20 they are
    // char8_t and no longer convert to it, so a newer language standard would need the table
    // written another way. Rows 13, 26, 34, 38 and 54 hold the caller's text; the names in angle
    // brackets in row 16 are part of the message and must come out as they stand.
    const char *text;
};

// The catalogue as the program must show it, with "<extra>" as the caller's text.
const ExpectedBox s_expectedMessages[] = {
    {1, MessageIcon::Error, "Błąd aplikacji!",
     u8"Wystąpił błąd podczas startowania programu. Proszę zainstalować program ponownie."},
    {2, MessageIcon::Information, "Informacja",
     u8"Brak możliwości określenia danych firmy,\n"
     u8"ponieważ osoba fizyczna prowadzi więcej niż jedną działalność."},
    {3, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono wyników w bazie GUS!"},
    {4, MessageIcon::Information, "Informacja",
     u8"Wprowadzono niepoprawny kod Captcha! Wpisz go ponownie."},
    {5, MessageIcon::Information, "Informacja",
     u8"Numer NIP jest niepoprawny!"},
    {6, MessageIcon::Information, "Informacja",
     u8"Brak połączenia z internetem!"},
    {7, MessageIcon::Information, "Informacja",
     u8"Hasło jest nieodpowiedniej długości."},
    {8, MessageIcon::Information, "Informacja",
     u8"Tylko wielkie lub małe litery!"},
    {9, MessageIcon::Information, "Informacja",
     u8"Aby zapamiętać hasło, proszę uruchomić program jako Administrator (kliknąć prawym "
     u8"przyciskiem myszy na ikonie programu i wybrać z listy Uruchom jako Administrator)."},
    {10, MessageIcon::Information, "Informacja",
     u8"Hasło jest niepoprawne."},
    {11, MessageIcon::Information, "Informacja",
     u8"Aby usunąć hasło, proszę uruchomić program jako Administrator (kliknąć prawym "
     u8"przyciskiem myszy na ikonie programu i wybrać z listy Uruchom jako Administrator)."},
    {12, MessageIcon::Information, "Informacja",
     u8"Wybrano niewłaściwy adres e-mail"},
    {13, MessageIcon::Information, "Informacja",
     u8"<extra> - nie posiada przypisanego adresu e-mail!"},
    {14, MessageIcon::Information, "Informacja",
     u8"Błąd połączenia. Proszę sprawdzić połączenie z internetem oraz poprawność serwera."},
    {15, MessageIcon::Information, "Informacja",
     u8"Błąd połączenia. Proszę sprawdzić e-mail nadawcy oraz wprowadzone hasło."},
    {16, MessageIcon::Information, "Informacja",
     u8"Podczas edycji treści wysyłanej wiadomości można wykorzystać poniższe wyrażenia:\n"
     u8"        <NR> - numer dokumentu\n"
     u8"        <DATA_WYST> - data wystawienia\n"
     u8"        <DATA_PL> - data płatności\n"
     u8"        <DATA_SP> - data sprzedaży\n"
     u8"        <ZAMOWIENIE> - numer zamówienia\n"
     u8"        <WARTOSC> - wartość brutto\n"
     u8"        <WPLACONO> - wpłacona kwota\n"
     u8"        <POZOSTALO> - kwota pozostała do zapłaty"},
    {17, MessageIcon::Information, "Informacja",
     u8"Nie udało się wysłać wiadomości e-mail."},
    {18, MessageIcon::Information, "Informacja",
     u8"Wiadomość została wysłana!"},
    {20, MessageIcon::Warning, "Uwaga!",
     u8"Archiwizacja automatyczna nie powiodła się. \n"
     u8"Wskazany folder nie istnieje."},
    {24, MessageIcon::Information, "Informacja",
     u8"Numer PESEL jest niepoprawny!"},
    {25, MessageIcon::Error, "Błąd aplikacji!",
     u8"Brak połączenia z serwerem. \n"
     u8"Sprawdź urządzenia oraz konfigurację i spróbuj ponownie."},
    {26, MessageIcon::Information, "Informacja",
     u8"Dane zostały zarchiwizowane w folderze:\n"
     u8" <extra>\n"
     u8"\n"
     u8"Reset danych programu został zakończony powodzeniem.\n"
     u8"Program zostanie zamknięty. Proszę uruchomić go ponownie."},
    {27, MessageIcon::Information, "Informacja",
     u8"Ta operacja może zostać wykonana tylko na komputerze pełniącym funkcję serwera."},
    {28, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas wczytywania obrazu. Wybierz plik z rozszerzeniem \".bmp\" lub \".jpg\"."},
    {29, MessageIcon::Information, "Informacja",
     u8"Operacje import/eksport można wykonać tylko na komputerze pełniącym funkcję serwera."},
    {30, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono programu archiwizującego!"},
    {31, MessageIcon::Information, "Informacja",
     u8"Archiwizacja zakończona powodzeniem!"},
    {32, MessageIcon::Error, "Błąd aplikacji!",
     u8"Wystąpił błąd podczas eksportu danych"},
    {33, MessageIcon::Error, "Błąd aplikacji!",
     u8"Wybrano błędny plik! Proszę wskazać plik *.zip lub *.fdb."},
    {34, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas dearchiwizacji: <extra>\n"
     u8"Nie udało się wczytać danych."},
    {35, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono pliku z bazą danych w archiwum!"},
    {36, MessageIcon::Information, "Informacja",
     u8"Dearchiwizacja zakończona powodzeniem!"},
    {37, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono programu dearchiwizującego!"},
    {38, MessageIcon::Error, "Błąd aplikacji!",
     u8"UWAGA! Czyszczenie danych nie powiodło się.\n"
     u8"Dane zostały zarchiwizowane w folderze:\n"
     u8" <extra>\n"
     u8"\n"
     u8"Program zostanie zamknięty. Proszę uruchomić go ponownie."},
    {39, MessageIcon::Information, "Informacja",
     u8"Nie wybrano żadnej pozycji!"},
    {40, MessageIcon::Error, "Błąd aplikacji!",
     u8"Wystąpił błąd podczas usuwania."},
    {41, MessageIcon::Information, "Informacja",
     u8"Wprowadź numer rejestracyjny"},
    {42, MessageIcon::Information, "Informacja",
     u8"Wybierz właściciela"},
    {43, MessageIcon::Information, "Informacja",
     u8"Wprowadź numer seryjny"},
    {44, MessageIcon::Information, "Informacja",
     u8"Pole 'Identyfikator' nie może być puste!"},
    {45, MessageIcon::Information, "Informacja",
     u8"Pole 'Ilość sztuk' nie może być puste!"},
    {46, MessageIcon::Information, "Informacja",
     u8"Pole 'Towar' nie może być puste!"},
    {47, MessageIcon::Information, "Informacja",
     u8"Niedozwolony znak '#' został usunięty z wprowadzonego tekstu."},
    {48, MessageIcon::Information, "Informacja",
     u8"Pole numer KP nie może być puste!"},
    {49, MessageIcon::Information, "Informacja",
     u8"Proszę wybrać rodzaj dokumentu."},
    {50, MessageIcon::Information, "Informacja",
     u8"Sprzedawca nie został wybrany."},
    {51, MessageIcon::Information, "Informacja",
     u8"Nabywca nie został wybrany."},
    {52, MessageIcon::Information, "Informacja",
     u8"Proszę wybrać ID numeracji."},
    {53, MessageIcon::Information, "Informacja",
     u8"Należy wybrać fakturę z listy!"},
    {54, MessageIcon::Warning, "Uwaga!",
     u8"Kopiowanie osoby <extra> nie powiodło się!"},
    {55, MessageIcon::Information, "Informacja",
     u8"Kopiowanie zakończone powodzeniem!"},
    {56, MessageIcon::Warning, "Uwaga!",
     u8"Nie wprowadzono kwoty zaliczki!"},
    {57, MessageIcon::Warning, "Uwaga!",
     u8"Wybrany sprzedawca jest oznaczony jako ukryty. Aby wczytać go do faktury, kliknij "
     u8"najpierw przycisk \"Pokaż/Ukryj sprzedawcę\""},
    {58, MessageIcon::Warning, "Uwaga!",
     u8"Wybrany nabywca jest oznaczony jako ukryty. Aby wczytać go do faktury, kliknij najpierw "
     u8"przycisk \"Pokaż/Ukryj nabywcę\""},
    {59, MessageIcon::Warning, "Uwaga!",
     u8"Wybrany towar jest oznaczony jako ukryty. Aby wczytać go do faktury, kliknij najpierw "
     u8"przycisk \"Pokaż/Ukryj towar\""},
    {60, MessageIcon::Warning, "Uwaga!",
     u8"Nie można modyfikować towarów na kontynuacji faktury zaliczkowej"},
    {61, MessageIcon::Warning, "Uwaga!",
     u8"Nie znaleziono dokumentu"},
    {62, MessageIcon::Information, "Informacja",
     u8"Błąd podczas zapisywania faktury."},
    {63, MessageIcon::Warning, "Uwaga!",
     u8"Nie można usunąć dokumentu. Aby usunąć wybrany dokument proszę przejść do zakładki "
     u8"\"Faktury\"."},
    {64, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono grupy."},
    {65, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas wczytywania grupy."},
    {66, MessageIcon::Information, "Informacja",
     u8"Grupa o takim identyfikatorze już istnieje!\n"
     u8"Proszę wprowadzić inny identyfikator."},
    {67, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono konta bankowego"},
    {68, MessageIcon::Information, "Informacja",
     u8"Nie można usunąć banku przypisanego do dokumentów archiwalnych."},
    {69, MessageIcon::Information, "Informacja",
     u8"Nie można usunąć banku przypisanego do innych sprzedawców lub nabywców."},
    {70, MessageIcon::Information, "Informacja",
     u8"Konto bankowe o takim identyfikatorze już istnieje!\n"
     u8"Proszę wprowadzić inny identyfikator."},
    {71, MessageIcon::Error, "Błąd aplikacji!",
     u8"Wystąpił błąd podczas zapisywania.\n"
     u8"Proszę sprawdzić wprowadzone dane i spróbować ponownie."},
    {72, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas wczytywania konta bankowego."},
    {73, MessageIcon::Information, "Informacja",
     u8"Wybierz strukturę."},
    {74, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono sprzedawcy."},
    {75, MessageIcon::Information, "Informacja",
     u8"Istnieją dokumenty powiązane z wybranym sprzedawcą. Sprzedawca nie może zostać "
     u8"usuniety, będzie jedynie niewidoczny."},
    {76, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas wczytywania sprzedawcy."},
    {77, MessageIcon::Information, "Informacja",
     u8"Sprzedawca o takim identyfikatorze już istnieje."},
    {78, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono nabywcy."},
    {79, MessageIcon::Information, "Informacja",
     u8"Istnieją dokumenty powiązane z wybranym nabywcą. Nabywca nie może zostać usuniety, "
     u8"będzie jedynie niewidoczny."},
    {80, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas wczytywania nabywcy."},
    {81, MessageIcon::Information, "Informacja",
     u8"Nabywca o takim identyfikatorze już istnieje lub znajduje się w zbiorze nabywców "
     u8"niewidocznych!\n"
     u8"Proszę wprowadzić inny identyfikator."},
    {82, MessageIcon::Information, "Informacja",
     u8"Numeracja wymaga wpisania znaków specjalnych #N oraz #Y. Przykładowy format numeracji: "
     u8"#N/#MM/#YYYY."},
    {83, MessageIcon::Information, "Informacja",
     u8"Plik został wygenerowany poprawnie!"},
    {84, MessageIcon::Information, "Informacja",
     u8"Generowanie pliku zakończone niepowodzeniem!"},
    {85, MessageIcon::Information, "Informacja",
     u8"Uzupełnij dane sprzedawcy!"},
    {86, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono faktur z danego okresu!"},
    {87, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono żadnej pozycji na wystawionych fakturach!"},
    {88, MessageIcon::Information, "Informacja",
     u8"Wpisz podstawę do zwolnienia z VAT"},
    {89, MessageIcon::Warning, "Uwaga!",
     u8"Nie można zapisać dokumentu. Faktura o takim numerze już istnieje w bazie danych."},
    {90, MessageIcon::Information, "Informacja",
     u8"Nie znaleziono numeracji."},
    {91, MessageIcon::Warning, "Uwaga!",
     u8"Nie można usunąć numeracji przypisanej do innych sprzedawców."},
    {92, MessageIcon::Error, "Błąd aplikacji!",
     u8"Błąd podczas wczytywania numeracji."},
    {93, MessageIcon::Warning, "Uwaga!",
     u8"Numeracja o takim identyfikatorze już istnieje!\n"
     u8"Proszę wprowadzić inny identyfikator."},
    {94, MessageIcon::Warning, "Uwaga!",
     u8"Dokument nie został wybrany."},
    {95, MessageIcon::Information, "Informacja",
     u8"Naprawa bazy danych przebiegła pomyślnie.\n"
     u8"Proszę uruchomić program ponownie."},
    {96, MessageIcon::Error, "Błąd aplikacji!",
     u8"Naprawa bazy danych zakończona niepowodzeniem"},
};

// Gives the row of a number, or nullptr when the catalogue has none, which the caller takes as a
// case to check and not as an error. The pointer leads into the static table, so it stays valid
// and nobody has to free it.
const ExpectedBox *expectedMessage(int number)
{
    // By reference, because the address of the element is returned: a copy would die with the loop
    // and leave the caller a dangling pointer.
    for (const ExpectedBox &box : s_expectedMessages) {
        if (box.number == number)
            return &box;
    }
    return nullptr;
}

// gtest builds a new fixture object for each test, so each has its own TestEnvironment. Tests that
// expect a count of 1 without clearing the presenter first rely on that.
class Messages : public ::testing::Test
{
protected:
    // The members are built before this runs, so the environment already exists. The reset here
    // keeps a test independent of errors set by tests that don't use this fixture.
    void SetUp() override { resetErrors(); }
    // Runs even when an ASSERT has ended the test early, so a state such as setError(4, 57) does
    // not reach the next test.
    void TearDown() override { resetErrors(); }

    // Destroyed after TearDown(), with the fixture object. It gives the tests both the presenter
    // and the paths of files they write.
    TestEnvironment m_env;
};

} // namespace

// Goes through 100 numbers, -2 to 98 without 0. Of these 92 have a row, and the other eight (-2,
// -1, 19, 21, 22, 23, 97 and 98) must give the fallback box. Stepping past both ends of the table
// also catches a text that appears for a number just outside it.
TEST_F(Messages, EveryNumberShowsItsKindCaptionAndText)
{
    for (int number = -2; number <= 98; ++number) {
        // Message 0 has no fixed text: it depends on the startup error state and has tests of its
        // own below.
        if (number == 0)
            continue;
        // All rounds fail at the same source lines, so the number has to be added to the failure
        // output.
        SCOPED_TRACE(number);
        // Without this the boxes would pile up, and the check for exactly one would fail at the
        // second number.
        m_env.presenter().clear();
        // The extra text is the very marker written in the table. Rows that take it therefore
        // match without any replacing, and a message that shows it where its row has none fails.
        showMessage(number, QStringLiteral("<extra>"));
        // An ASSERT, because without a box there is nothing for last() to give. It ends the whole
        // test, so the numbers after a failure here are not tried.
        ASSERT_EQ(m_env.presenter().count(), 1);
        const MessageRequest &box = m_env.presenter().last();
        // Buttons have no column in the table because the rule is the same for each number, the
        // fallback included: Ok alone, and Ok as the default.
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_EQ(box.defaultButton, MessageAnswer::Ok);
        if (const ExpectedBox *expected = expectedMessage(number)) {
            EXPECT_EQ(box.icon, expected->icon);
            EXPECT_EQ(box.caption, QString::fromUtf8(expected->caption));
            EXPECT_EQ(box.text, QString::fromUtf8(expected->text));
        } else {
            // An unknown number is not silent: it still shows a box, as an information without
            // text. Comparing with QString() accepts a null string as well as an empty one.
            EXPECT_EQ(box.icon, MessageIcon::Information);
            EXPECT_EQ(box.caption, QStringLiteral("Informacja"));
            EXPECT_EQ(box.text, QString());
        }
    }
}

// Calls without the second argument and compares with literals, so it does not depend on the table
// or its lookup.
TEST_F(Messages, NipMessageIsAnInformationWithOk)
{
    showMessage(5);
    ASSERT_EQ(m_env.presenter().count(), 1);
    EXPECT_EQ(m_env.presenter().last().icon, MessageIcon::Information);
    EXPECT_EQ(m_env.presenter().last().caption, QStringLiteral("Informacja"));
    EXPECT_EQ(m_env.presenter().last().text, QStringLiteral("Numer NIP jest niepoprawny!"));
    EXPECT_EQ(m_env.presenter().last().buttons, MessageButtons::Ok);
}

// The boxes are not cleared between the calls; last() picks the newest, so each check has to
// follow its own call directly.
TEST_F(Messages, ExtraTextGoesOnlyWhereTheMessageTakesIt)
{
    showMessage(13, QStringLiteral("ABC"));
    EXPECT_EQ(m_env.presenter().last().text,
              QStringLiteral("ABC - nie posiada przypisanego adresu e-mail!"));
    // With the argument left out the placeholder becomes empty, but the space before the dash
    // stays, so the text starts with a space.
    showMessage(13);
    EXPECT_EQ(m_env.presenter().last().text,
              QStringLiteral(" - nie posiada przypisanego adresu e-mail!"));
    showMessage(54, QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(m_env.presenter().last().text,
              QStringLiteral("Kopiowanie osoby Jan Kowalski nie powiodło się!"));
    // Message 5 has no place for an extra text. It must be dropped, not appended.
    showMessage(5, QStringLiteral("ABC"));
    EXPECT_EQ(m_env.presenter().last().text, QStringLiteral("Numer NIP jest niepoprawny!"));
}

// The kind given to setError() chooses the text, and kinds 1 and 4 also show the code. Kinds 3, 5
// and 7 share one general text.
TEST_F(Messages, MessageZeroFollowsTheStartupErrorState)
{
    // Kind 0 shows this alone; kind 1 adds a new line and the code, so setError(1, 1060) ends in
    // "Kod błędu: 1060".
    const QString serverNotFound = QStringLiteral(
            "Nie znaleziono serwera bazy danych Firebird. Prosimy przeinstalować program.");
    const QString general = QStringLiteral(
            "Program nie może nawiązać połączenia z bazą danych.\nProszę ponownie uruchomić "
            "program jako Administrator (kliknąć prawym przyciskiem myszy na ikonie programu i "
            "wybrać z listy Uruchom jako Administrator), a następnie przeinstalować program "
            "(zakładka Ustawienia -> Sprawdź Wersję -> Przeinstaluj/Aktualizuj).");
    // The text is a QString and not a char pointer as in the catalogue, because the row for kind 1
    // is joined at run time.
    const struct
    {
        int kind;
        int code;
        QString text;
    } cases[] = {
        {0, 0, serverNotFound},
        {1, 1060, serverNotFound + QStringLiteral("\nKod błędu: 1060")},
        {2, 0, QStringLiteral(" proszę uruchomić program jako Administrator (kliknąć prawym "
                              "przyciskiem myszy na ikonie programu i wybrać z listy Uruchom "
                              "jako Administrator).")},
        {3, 0, general},
        {4, 57, QStringLiteral("Błąd podczas przebudowy bazy danych: 57")},
        {5, 0, general},
        {6, 0, QStringLiteral("Błąd podczas wczytywania ustawień.")},
        {7, 0, general},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // Gives each row the same starting state, so that no row passes or fails because of the
        // one before it.
        resetErrors();
        setError(c.kind, c.code);
        // The presenter is not cleared between the rows. Neighbouring rows expect different texts,
        // so from the second row on a call that showed nothing would leave the old text in last()
        // and fail.
        showMessage(0);
        EXPECT_EQ(m_env.presenter().last().icon, MessageIcon::Error);
        EXPECT_EQ(m_env.presenter().last().caption, QStringLiteral("Błąd aplikacji!"));
        EXPECT_EQ(m_env.presenter().last().text, c.text);
    }
}

// There is no reset between the two setError() calls, so the newer kind has to replace the older
// one, and the text has to be worked out at the call instead of being kept from the first.
TEST_F(Messages, MessageZeroReadsTheStateAtEachCall)
{
    setError(4, 57);
    EXPECT_EQ(messageOf(0).text, QStringLiteral("Błąd podczas przebudowy bazy danych: 57"));
    setError(3, 0);
    // Only the beginning is compared; the test above holds the full text for kind 3.
    EXPECT_TRUE(messageOf(0).text.startsWith(
            QStringLiteral("Program nie może nawiązać połączenia z bazą danych.")));
}

// Kind 1 gives the warning box, while 3 and -1 must show nothing at all.
TEST_F(Messages, ShowMessageTextChoosesTheBoxByKindAndIgnoresOtherKinds)
{
    showMessageText(1, QStringLiteral("w"));
    EXPECT_EQ(m_env.presenter().last().icon, MessageIcon::Warning);
    EXPECT_EQ(m_env.presenter().last().caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(m_env.presenter().last().text, QStringLiteral("w"));
    // last() could not reveal an ignored call, since it would just return the older box. The count
    // is taken before the two calls and must be the same after them.
    const int shown = m_env.presenter().count();
    showMessageText(3, QStringLiteral("x"));
    showMessageText(-1, QStringLiteral("x"));
    EXPECT_EQ(m_env.presenter().count(), shown);
}

// The expected line is the level, a time, the text and one newline. The time is a literal, so the
// test holds only with a clock that stands still. The backslashes must arrive as single characters
// and not be read as escapes.
TEST_F(Messages, LogErrorWritesTheTextUnchanged)
{
    const QString path = m_env.path(QStringLiteral("logs"));
    initLogging(path, 1, 0);
    logError(QStringLiteral("CommonCode\\class\\Sample Sample::run boom"));
    // Logging is set up again with an empty path before the file is opened, so the test reads a
    // log that is no longer the current one. Keep this order.
    initLogging(QString(), 0, 0);
    QFile file(path);
    // An ASSERT, as an unopened file has nothing to compare. The Text flag is left out, so Qt does
    // not translate line ends and a carriage return before the newline would show up as a
    // difference.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("ERROR: 2017-01-31 14:05:09 CommonCode\\class\\Sample "
                             "Sample::run boom\n"));
}
