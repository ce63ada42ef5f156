/*
 * Puts Yes/No questions to the user and reduces the reply to a bool. Two tables hold the fixed
 * texts, each with its own numbering, so the same number means different things to askQuestion and
 * askConfirmation. confirmAction instead builds its sentence from an action and a row count. All
 * three end in askYesNo, which fills one MessageRequest and hands it to the presenter. They differ
 * in the unknown case: askQuestion and confirmAction answer false unasked, while askConfirmation
 * still asks.
 */
#include "questions.h"

#include "configuration.h"
#include "messages.h"

#include <platform/messagepresenter.h>

namespace {

// One question with its own icon and default button. The strings are UTF-8 bytes and become
// QString only when the question is asked.
struct QuestionEntry
{
    unsigned number;
    const char *caption;
    MessageIcon icon;
    MessageAnswer defaultButton;
    const char *text;
};

// Entries are found by their number field, not by position: number 4 stands at index 3, because 3
// is not used and askQuestion(3) answers false. Keep numbers unique, since the first match wins.
// Only entry 0 has Yes as its default button.
const QuestionEntry s_questions[] = {
    {0, "Uwaga!", MessageIcon::Warning, MessageAnswer::Yes,
     "Błąd połączenia. Informujemy, że nasz program korzysta z zewnętrznych danych "
     "udostępnianych przez GUS. Nie bierzemy odpowiedzialności za ich poprawność. Zdarza się, "
     "że sposób dostępu do bazy zostaje zmieniony. Jeśli program nie pobiera danych, prosimy "
     "spróbować ponownie później.\n"
     "Czy chcesz spróbować połączyć ponownie teraz?"},
    {1, "UWAGA! TA OPERACJA WYCZYŚCI WSZYSTKIE DANE Z PROGRAMU!", MessageIcon::Warning,
     MessageAnswer::No,
     "Ta operacja wyczyści WSZYSTKIE zapisane dane i ustawienia\n"
     " w programie!\n"
     "Czy na pewno chcesz kontynuować?"},
    {2, "Uwaga!", MessageIcon::Question, MessageAnswer::No,
     "Uwaga! Tworzenie kopii bieżących danych nie powiodło się.\n"
     "Czy chcesz kontynuować import danych?"},
    {4, "Uwaga!", MessageIcon::Question, MessageAnswer::No,
     "Uwaga! Tworzenie kopii bieżących danych nie powiodło się\n"
     "Czy chcesz kontynuować operację aktualizacji bazy danych?"},
    {5, "Uwaga!", MessageIcon::Question, MessageAnswer::No,
     "Pojazd o podanym numerze rejestracyjnym już istnieje. Czy chcesz go nadpisać?"},
    {6, "Uwaga!", MessageIcon::Question, MessageAnswer::No,
     "Urządzenie o podanym numerze fabrycznym już istnieje. Czy chcesz nadpisać?"},
    {7, "Numeracja", MessageIcon::Question, MessageAnswer::No,
     "Czy na pewno chcesz zapisać zmiany w numeracji?"},
    {8, "Uwaga!", MessageIcon::Question, MessageAnswer::No,
     "Faktura o podanym numerze już istnieje w archiwum. Czy chcesz nadpisać istniejący "
     "dokument?"},
    {9, "Uwaga!", MessageIcon::Question, MessageAnswer::No,
     "Czy na pewno usunąć wybraną grupę?"},
    {10, "Uwaga!", MessageIcon::Question, MessageAnswer::No,
     "Czy na pewno usunąć wybrane konto bankowe?"},
    {11, "Uwaga!", MessageIcon::Question, MessageAnswer::No,
     "Czy na pewno usunąć wybraną numerację?"},
};

// Question 10 names the edition and its year between its two halves.
const unsigned s_closeForArchiveQuestion = 10;

// Has no icon or default button, because askConfirmation gives every entry the Question icon and
// Yes as the default. A question that needs No preselected belongs in the first catalogue.
struct ConfirmationEntry
{
    unsigned number;
    const char *caption;
    const char *text;
};

// Numbers here are independent of s_questions: 10 is about closing the program here, but about a
// bank account there. Entry 10 holds only the first half of its sentence and ends in a space, so
// that the name added by askConfirmation follows directly.
const ConfirmationEntry s_confirmations[] = {
    {0, "Aktualizacja",
     "Czy chcesz pobrać i zainstalować najnowszą wersję programu?\n"
     "Program zostanie zamknięty."},
    {1, "Uwaga!",
     "Czy zastąpić aktualne dane, danymi z archiwum?"},
    {2, "Pytanie",
     "Faktura o podanym numerze już istnieje w zbiorze faktur zbiorczych. Czy chcesz nadpisać "
     "istniejący dokument?"},
    {3, "Pytanie",
     "Przelew KP o podanym numerze już istnieje, czy chcesz zastąpić?"},
    {4, "Pytanie",
     "Nota o podanym numerze już istnieje. Czy chcesz nadpisać istniejący dokument?"},
    {5, "Pytanie",
     "Pojazd o podanym numerze rejestracyjnym już istnieje. Czy chcesz nadpisać istniejący "
     "pojazd?"},
    {6, "Pytanie",
     "Urządzenie o podanym numerze fabrycznym już istnieje. Czy chcesz nadpisać?"},
    {7, "Pytanie",
     "Wpis o podanym numerze już istnieje, czy chcesz zastąpić?"},
    {8, "Pytanie",
     "Zlecenie o podanym numerze już istnieje w zbiorze faktur. Czy chcesz nadpisać "
     "istniejący dokument?"},
    {9, "Pytanie",
     "Czy na pewno usunąć wybraną pozycję?"},
    {10, "Uwaga!",
     "Aby wczytać dane archiwalne program "},
    {11, "Zapis do PDF",
     "Czy chcesz przerwać zapis dla reszty dokumentów?"},
    {12, "Nabywca",
     "Nabywca o podanym numerze NIP nie znajduje się w bazie. \n"
     "Czy chcesz dodać nowego nabywcę?"},
    {13, "Numeracja",
     "Czy chcesz zapisać zmiany w numeracji?"},
    {14, "Wpłata KP",
     "Dokument powiązany z wpłatą KP jest już zapłacony. \n"
     "Czy mimo to chcesz zapisać wpłatę?"},
};

// Shared last step of the three public functions. Any answer other than Yes comes back as false,
// so callers cannot tell a No from another outcome.
bool askYesNo(const QString &caption, MessageIcon icon, MessageAnswer defaultButton,
              const QString &text)
{
    MessageRequest request;
    request.icon = icon;
    request.caption = caption;
    request.text = text;
    request.buttons = MessageButtons::YesNo;
    request.defaultButton = defaultButton;
    return messagePresenter().present(request) == MessageAnswer::Yes;
}

// The selected rows as the question ends: "wybraną pozycję?", "3 wybrane
// pozycje?", "22 wybranych pozycji?".
QString selectedRowsPhrase(unsigned count)
{
    // The count is at least 1 here, because confirmAction turns 0 away first. A single row is
    // named without a digit.
    if (count == 1)
        return QStringLiteral("wybraną pozycję?");
    if (count >= 2 && count <= 4)
        return QString::number(count) + QStringLiteral(" wybrane pozycje?");
    return QString::number(count) + QStringLiteral(" wybranych pozycji?");
}

} // namespace

// Looks the number up from the front and asks with the entry's own icon and default button. A
// false result therefore means either that the user did not choose Yes or that the number is not
// in the table.
bool askQuestion(unsigned number)
{
    for (const QuestionEntry &entry : s_questions) {
        if (entry.number == number) {
            return askYesNo(QString::fromUtf8(entry.caption), entry.icon, entry.defaultButton,
                            QString::fromUtf8(entry.text));
        }
    }
    return false;
}

// The action picks the start of the sentence and selectedRowsPhrase its end: action 5 with 3 rows
// asks "Czy na pewno usunąć 3 wybrane pozycje?".
bool confirmAction(int action, unsigned count)
{
    QString text;
    QString caption = QStringLiteral("Potwierdzenie");
    MessageIcon icon = MessageIcon::Question;
    MessageAnswer defaultButton = MessageAnswer::Yes;
    // The action is checked before the count, so an unknown action stays silent even with 0 rows:
    // (4, 0) just answers false, while (5, 0) shows message 39 first.
    switch (action) {
    case 1:
        text = QStringLiteral("Czy wydrukować ");
        break;
    case 2:
        text = QStringLiteral("Czy zapisać ");
        break;
    case 3:
        text = QStringLiteral("Czy wysłać ");
        break;
    case 5:
        text = QStringLiteral("Czy na pewno usunąć ");
        caption = QStringLiteral("Uwaga");
        icon = MessageIcon::Warning;
        // Deleting is the one action here with No as the default button, so accepting the default
        // keeps the rows.
        defaultButton = MessageAnswer::No;
        break;
    default:
        return false;
    }
    if (count == 0) {
        showMessage(39);
        return false;
    }
    return askYesNo(caption, icon, defaultButton, text + selectedRowsPhrase(count));
}

bool askConfirmation(unsigned number)
{
    // These starting values are what an unknown number is asked with, as the loop then changes
    // neither of them.
    QString caption = QStringLiteral("Pytanie");
    QString text;
    for (const ConfirmationEntry &entry : s_confirmations) {
        if (entry.number == number) {
            caption = QString::fromUtf8(entry.caption);
            text = QString::fromUtf8(entry.text);
            break;
        }
    }
    // Completes the half sentence copied from the table, giving "... program <name> <year> musi
    // zostać zamknięty. Kontynuować?". The name and year are read at each call, so
    // getConfiguration() must already have a configuration to return.
    if (number == s_closeForArchiveQuestion) {
        const IConfiguration *configuration = getConfiguration();
        text += configuration->displayName() + QLatin1Char(' ') + configuration->versionYear()
                + QStringLiteral(" musi zostać zamknięty. Kontynuować?");
    }
    return askYesNo(caption, MessageIcon::Question, MessageAnswer::Yes, text);
}
