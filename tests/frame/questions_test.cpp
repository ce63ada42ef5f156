/*
 * Checks the wording and behaviour of the yes/no boxes raised by askQuestion, askConfirmation and
 * confirmAction. The expected boxes stand in two tables; the tests walk the numbers, look each one
 * up with find and compare it with the last request the presenter recorded. The reply is queued on
 * the presenter before the call, because the call itself returns the outcome. A number missing
 * from a table is a case of its own: the first catalogue stays silent and answers false, while the
 * second still asks, with an empty text.
 */
#include <frame/questions.h>
#include <support/testenvironment.h>

#include "editionconfiguration.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// One row of the first catalogue. Icon and default button are stored per row because they vary: 0
// is a warning that defaults to Yes, 1 a warning that defaults to No, and the rest are questions
// that default to No.
struct ExpectedQuestion
{
    unsigned number;
    MessageIcon icon;
    MessageAnswer defaultButton;
    // A u8 literal converts to const char * only up to C++17; from C++20 it is an array of
    // char8_t, and these fields would have to change with it.
    const char *caption;
    const char *text;
};

// Numbers 3, 12 and 13 have no row, and the test reads that as "no box may appear". Adding a row
// for one of them reverses what is checked for it.
const ExpectedQuestion s_expectedQuestions[] = {
    {0, MessageIcon::Warning, MessageAnswer::Yes, u8"Uwaga!",
     u8"Błąd połączenia. Informujemy, że nasz program korzysta z zewnętrznych danych "
     u8"udostępnianych przez GUS. Nie bierzemy odpowiedzialności za ich poprawność. Zdarza się, "
     u8"że sposób dostępu do bazy zostaje zmieniony. Jeśli program nie pobiera danych, prosimy "
     u8"spróbować ponownie później.\n"
     u8"Czy chcesz spróbować połączyć ponownie teraz?"},
    {1, MessageIcon::Warning, MessageAnswer::No,
     u8"UWAGA! TA OPERACJA WYCZYŚCI WSZYSTKIE DANE Z PROGRAMU!",
     u8"Ta operacja wyczyści WSZYSTKIE zapisane dane i ustawienia\n"
     u8" w programie!\n"
     u8"Czy na pewno chcesz kontynuować?"},
    {2, MessageIcon::Question, MessageAnswer::No, u8"Uwaga!",
     u8"Uwaga! Tworzenie kopii bieżących danych nie powiodło się.\n"
     u8"Czy chcesz kontynuować import danych?"},
    {4, MessageIcon::Question, MessageAnswer::No, u8"Uwaga!",
     u8"Uwaga! Tworzenie kopii bieżących danych nie powiodło się\n"
     u8"Czy chcesz kontynuować operację aktualizacji bazy danych?"},
    {5, MessageIcon::Question, MessageAnswer::No, u8"Uwaga!",
     u8"Pojazd o podanym numerze rejestracyjnym już istnieje. Czy chcesz go nadpisać?"},
    {6, MessageIcon::Question, MessageAnswer::No, u8"Uwaga!",
     u8"Urządzenie o podanym numerze fabrycznym już istnieje. Czy chcesz nadpisać?"},
    {7, MessageIcon::Question, MessageAnswer::No, u8"Numeracja",
     u8"Czy na pewno chcesz zapisać zmiany w numeracji?"},
    {8, MessageIcon::Question, MessageAnswer::No, u8"Uwaga!",
     u8"Faktura o podanym numerze już istnieje w archiwum. Czy chcesz nadpisać istniejący "
     u8"dokument?"},
    {9, MessageIcon::Question, MessageAnswer::No, u8"Uwaga!",
     u8"Czy na pewno usunąć wybraną grupę?"},
    {10, MessageIcon::Question, MessageAnswer::No, u8"Uwaga!",
     u8"Czy na pewno usunąć wybrane konto bankowe?"},
    {11, MessageIcon::Question, MessageAnswer::No, u8"Uwaga!",
     u8"Czy na pewno usunąć wybraną numerację?"},
};

// One row of the second catalogue. Icon and default button are left out because the test expects
// the same pair, Question and Yes, for each number.
struct ExpectedConfirmation
{
    unsigned number;
    const char *caption;
    const char *text;
};

// Question 10 as the bills edition of version 2017 asks it.
const ExpectedConfirmation s_expectedConfirmations[] = {
    {0, u8"Aktualizacja",
     u8"Czy chcesz pobrać i zainstalować najnowszą wersję programu?\n"
     u8"Program zostanie zamknięty."},
    {1, u8"Uwaga!",
     u8"Czy zastąpić aktualne dane, danymi z archiwum?"},
    {2, u8"Pytanie",
     u8"Faktura o podanym numerze już istnieje w zbiorze faktur zbiorczych. Czy chcesz nadpisać "
     u8"istniejący dokument?"},
    {3, u8"Pytanie",
     u8"Przelew KP o podanym numerze już istnieje, czy chcesz zastąpić?"},
    {4, u8"Pytanie",
     u8"Nota o podanym numerze już istnieje. Czy chcesz nadpisać istniejący dokument?"},
    {5, u8"Pytanie",
     u8"Pojazd o podanym numerze rejestracyjnym już istnieje. Czy chcesz nadpisać istniejący "
     u8"pojazd?"},
    {6, u8"Pytanie",
     u8"Urządzenie o podanym numerze fabrycznym już istnieje. Czy chcesz nadpisać?"},
    {7, u8"Pytanie",
     u8"Wpis o podanym numerze już istnieje, czy chcesz zastąpić?"},
    {8, u8"Pytanie",
     u8"Zlecenie o podanym numerze już istnieje w zbiorze faktur. Czy chcesz nadpisać "
     u8"istniejący dokument?"},
    {9, u8"Pytanie",
     u8"Czy na pewno usunąć wybraną pozycję?"},
    {10, u8"Uwaga!",
     u8"Aby wczytać dane archiwalne program Kortum Zenwick 2017 musi zostać zamknięty. "
     u8"Kontynuować?"},
    {11, u8"Zapis do PDF",
     u8"Czy chcesz przerwać zapis dla reszty dokumentów?"},
    {12, u8"Nabywca",
     u8"Nabywca o podanym numerze NIP nie znajduje się w bazie. \n"
     u8"Czy chcesz dodać nowego nabywcę?"},
    {13, u8"Numeracja",
     u8"Czy chcesz zapisać zmiany w numeracji?"},
    {14, u8"Wpłata KP",
     u8"Dokument powiązany z wpłatą KP jest już zapłacony. \n"
     u8"Czy mimo to chcesz zapisać wpłatę?"},
};

// Taking the array by reference lets the compiler deduce N, so both tables can be searched without
// passing a length. The result points into a static table and so stays valid; null means that the
// number has no row, and the caller must test for it before reading.
template<typename Expected, size_t N>
const Expected *find(const Expected (&table)[N], unsigned number)
{
    for (const Expected &entry : table) {
        if (entry.number == number)
            return &entry;
    }
    return nullptr;
}

} // namespace

TEST(Questions, AskQuestionWalksTheFirstCatalogue)
{
    TestEnvironment env;
    for (unsigned number = 0; number <= 13; ++number) {
        SCOPED_TRACE(number);
        // Clearing first makes count() below cover this number alone.
        env.presenter().clear();
        // With Yes waiting, a false result for a number without a row cannot be put down to the
        // user declining.
        env.presenter().queueAnswer(MessageAnswer::Yes);
        const bool answer = askQuestion(number);
        const ExpectedQuestion *expected = find(s_expectedQuestions, number);
        if (!expected) {
            EXPECT_FALSE(answer);
            EXPECT_EQ(env.presenter().count(), 0);
            continue;
        }
        EXPECT_TRUE(answer);
        // This has to be an ASSERT, since last() is read next and needs a recorded box.
        ASSERT_EQ(env.presenter().count(), 1);
        const MessageRequest &box = env.presenter().last();
        EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        EXPECT_EQ(box.icon, expected->icon);
        EXPECT_EQ(box.defaultButton, expected->defaultButton);
        EXPECT_EQ(box.caption, QString::fromUtf8(expected->caption));
        EXPECT_EQ(box.text, QString::fromUtf8(expected->text));
    }
}

TEST(Questions, OnlyYesConfirms)
{
    // The answers are queued one at a time, each just before the call it is meant for, so replies
    // and boxes stay paired. No, Cancel and Ok must all count as a refusal.
    TestEnvironment env;
    env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(askQuestion(9));
    env.presenter().queueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(askConfirmation(9));
    env.presenter().queueAnswer(MessageAnswer::Ok);
    EXPECT_FALSE(confirmAction(1, 3));
    env.presenter().queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(confirmAction(5, 1));
}

TEST(Questions, ConfirmActionBuildsTheQuestionForTheCount)
{
    TestEnvironment env;
    // Actions 1, 2, 3 and 5 are print, save, send and delete. Deleting stands apart: it has its
    // own caption, a warning icon and No as the default. A count of 1 leaves the number out of the
    // text, 2 to 4 take "wybrane pozycje", and 5 or 12 take "wybranych pozycji".
    const struct
    {
        int action;
        unsigned count;
        const char *caption;
        MessageIcon icon;
        MessageAnswer defaultButton;
        const char *text;
    } cases[] = {
        {1, 1, "Potwierdzenie", MessageIcon::Question, MessageAnswer::Yes,
         "Czy wydrukować wybraną pozycję?"},
        {2, 3, "Potwierdzenie", MessageIcon::Question, MessageAnswer::Yes,
         "Czy zapisać 3 wybrane pozycje?"},
        {3, 4, "Potwierdzenie", MessageIcon::Question, MessageAnswer::Yes,
         "Czy wysłać 4 wybrane pozycje?"},
        {3, 5, "Potwierdzenie", MessageIcon::Question, MessageAnswer::Yes,
         "Czy wysłać 5 wybranych pozycji?"},
        {3, 22, "Potwierdzenie", MessageIcon::Question, MessageAnswer::Yes,
         "Czy wysłać 22 wybranych pozycji?"},
        {1, 12, "Potwierdzenie", MessageIcon::Question, MessageAnswer::Yes,
         "Czy wydrukować 12 wybranych pozycji?"},
        {5, 2, "Uwaga", MessageIcon::Warning, MessageAnswer::No,
         "Czy na pewno usunąć 2 wybrane pozycje?"},
        {5, 1, "Uwaga", MessageIcon::Warning, MessageAnswer::No,
         "Czy na pewno usunąć wybraną pozycję?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        env.presenter().clear();
        // The result is ignored and no answer is queued, as just the contents of the box matter
        // here.
        confirmAction(c.action, c.count);
        ASSERT_EQ(env.presenter().count(), 1);
        const MessageRequest &box = env.presenter().last();
        EXPECT_EQ(box.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        EXPECT_EQ(box.defaultButton, c.defaultButton);
        EXPECT_EQ(box.text, QString::fromUtf8(c.text));
    }
}

TEST(Questions, ConfirmActionWithoutRowsOrWithUnknownAction)
{
    TestEnvironment env;
    // A known action with no rows selected gets a plain notice with an Ok button instead of a
    // question, and the result is false.
    EXPECT_FALSE(confirmAction(2, 0));
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().icon, MessageIcon::Information);
    EXPECT_EQ(env.presenter().last().buttons, MessageButtons::Ok);
    EXPECT_EQ(env.presenter().last().text, QStringLiteral("Nie wybrano żadnej pozycji!"));
    // An unknown action is turned down before the count is looked at: even with 0 rows the notice
    // above does not appear.
    for (int action : {0, 4, 6, -1}) {
        env.presenter().queueAnswer(MessageAnswer::Yes);
        EXPECT_FALSE(confirmAction(action, 0));
        EXPECT_FALSE(confirmAction(action, 3));
    }
    // The eight calls in the loop added nothing; the one box is still the notice from action 2.
    EXPECT_EQ(env.presenter().count(), 1);
}

TEST(Questions, AskConfirmationWalksTheSecondCatalogue)
{
    TestEnvironment env;
    // Question 10 names the program, so its text depends on the edition. The object has to live
    // through the whole loop for that row to match.
    EditionConfiguration edition(1);
    // The table ends at 14, so 15 and 16 reach the else branch below.
    for (unsigned number = 0; number <= 16; ++number) {
        SCOPED_TRACE(number);
        env.presenter().clear();
        env.presenter().queueAnswer(MessageAnswer::Yes);
        EXPECT_TRUE(askConfirmation(number));
        ASSERT_EQ(env.presenter().count(), 1);
        const MessageRequest &box = env.presenter().last();
        EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        EXPECT_EQ(box.icon, MessageIcon::Question);
        EXPECT_EQ(box.defaultButton, MessageAnswer::Yes);
        // An unknown number still raises a box here, under the general caption and without text,
        // and Yes still confirms it. In the first catalogue such a number shows nothing.
        if (const ExpectedConfirmation *expected = find(s_expectedConfirmations, number)) {
            EXPECT_EQ(box.caption, QString::fromUtf8(expected->caption));
            EXPECT_EQ(box.text, QString::fromUtf8(expected->text));
        } else {
            EXPECT_EQ(box.caption, QStringLiteral("Pytanie"));
            EXPECT_EQ(box.text, QString());
        }
    }
}

TEST(Questions, ArchiveQuestionNamesTheEdition)
{
    TestEnvironment env;
    // Edition 0 instead of 1 changes the program name inside the same sentence.
    EditionConfiguration edition(0);
    askConfirmation(10);
    EXPECT_EQ(env.presenter().last().text,
              QStringLiteral("Aby wczytać dane archiwalne program Brindel Zenwick 2017 musi "
                             "zostać zamknięty. Kontynuować?"));
}
