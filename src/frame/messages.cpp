/*
 * Turns message numbers into texts with a type and puts them before the user. messageOf() looks a
 * number up in s_messages, or builds the text from the startup error state for number 0.
 * showMessage() passes that result to showMessageText(), which chooses the icon and caption and
 * hands a request to the message presenter. Code that only needs the words, such as the mail
 * service filling its last failure, calls messageOf() and nothing is shown.
 */
#include "messages.h"

#include "logging.h"
#include "startuperrorstate.h"

#include <platform/messagepresenter.h>

namespace {

// What messageOf() puts between the two parts of an entry: nothing, the caller's extra text, or
// the fixed hint about running as administrator. The caller's text is used for Extra only and is
// ignored for the other two.
enum class Insert { None, Extra, AdministratorHint };

// A catalogue text is `before`, then the inserted piece, then `after`.
struct MessageEntry
{
    // The key callers use, not the position in the table: the numbers have gaps, as 19 and 21 to
    // 23 are not used. A number must stay with its text, because callers pass it as a plain int
    // that no compiler checks.
    int number;
    // Decides the icon and the caption of the message box, through showMessageText().
    MessageType type;
    Insert insert;
    // UTF-8 bytes, decoded with QString::fromUtf8(). They must not be null, and the Polish letters
    // need the source to be compiled as UTF-8.
    const char *before;
    // Empty when the text ends with the first part or with the inserted piece. Both parts are
    // joined as they stand, so any space or line break around the insert has to be written in the
    // entry, as in " nie powiodło się!" of number 54.
    const char *after;
};

// Starts with a space because it continues a sentence: number 9 becomes "Aby zapamiętać hasło,
// proszę uruchomić program jako Administrator ...". Entries that use it therefore end their first
// part with the comma and no space. The startup text of kind 2 uses the same words.
const char s_administratorHint[] =
        " proszę uruchomić program jako Administrator (kliknąć prawym przyciskiem myszy na "
        "ikonie programu i wybrać z listy Uruchom jako Administrator).";

// Shared by startup error kinds 0 and 1, which differ only in the error code added for kind 1.
const char s_serverNotFound[] =
        "Nie znaleziono serwera bazy danych Firebird. Prosimy przeinstalować program.";

// Searched from the top by findMessage(), so the order has no effect on the result, but of two
// entries with the same number only the first would be found. Number 0 does not belong here:
// messageOf() answers it before it looks at the table. A new entry with Insert::Extra needs
// callers that pass the extra text, or the sentence is left with a hole.
const MessageEntry s_messages[] = {
    {1, MessageType::Error, Insert::None,
     "Wystąpił błąd podczas startowania programu. Proszę zainstalować program ponownie.",
     ""},
    {2, MessageType::Information, Insert::None,
     "Brak możliwości określenia danych firmy,\n"
     "ponieważ osoba fizyczna prowadzi więcej niż jedną działalność.",
     ""},
    {3, MessageType::Information, Insert::None,
     "Nie znaleziono wyników w bazie GUS!",
     ""},
    {4, MessageType::Information, Insert::None,
     "Wprowadzono niepoprawny kod Captcha! Wpisz go ponownie.",
     ""},
    {5, MessageType::Information, Insert::None,
     "Numer NIP jest niepoprawny!",
     ""},
    {6, MessageType::Information, Insert::None,
     "Brak połączenia z internetem!",
     ""},
    {7, MessageType::Information, Insert::None,
     "Hasło jest nieodpowiedniej długości.",
     ""},
    {8, MessageType::Information, Insert::None,
     "Tylko wielkie lub małe litery!",
     ""},
    {9, MessageType::Information, Insert::AdministratorHint,
     "Aby zapamiętać hasło,",
     ""},
    {10, MessageType::Information, Insert::None,
     "Hasło jest niepoprawne.",
     ""},
    {11, MessageType::Information, Insert::AdministratorHint,
     "Aby usunąć hasło,",
     ""},
    {12, MessageType::Information, Insert::None,
     "Wybrano niewłaściwy adres e-mail",
     ""},
    {13, MessageType::Information, Insert::Extra,
     "",
     " - nie posiada przypisanego adresu e-mail!"},
    {14, MessageType::Information, Insert::None,
     "Błąd połączenia. Proszę sprawdzić połączenie z internetem oraz poprawność serwera.",
     ""},
    {15, MessageType::Information, Insert::None,
     "Błąd połączenia. Proszę sprawdzić e-mail nadawcy oraz wprowadzone hasło.",
     ""},
    {16, MessageType::Information, Insert::None,
     "Podczas edycji treści wysyłanej wiadomości można wykorzystać poniższe wyrażenia:\n"
     "        <NR> - numer dokumentu\n"
     "        <DATA_WYST> - data wystawienia\n"
     "        <DATA_PL> - data płatności\n"
     "        <DATA_SP> - data sprzedaży\n"
     "        <ZAMOWIENIE> - numer zamówienia\n"
     "        <WARTOSC> - wartość brutto\n"
     "        <WPLACONO> - wpłacona kwota\n"
     "        <POZOSTALO> - kwota pozostała do zapłaty",
     ""},
    {17, MessageType::Information, Insert::None,
     "Nie udało się wysłać wiadomości e-mail.",
     ""},
    {18, MessageType::Information, Insert::None,
     "Wiadomość została wysłana!",
     ""},
    {20, MessageType::Warning, Insert::None,
     "Archiwizacja automatyczna nie powiodła się. \n"
     "Wskazany folder nie istnieje.",
     ""},
    {24, MessageType::Information, Insert::None,
     "Numer PESEL jest niepoprawny!",
     ""},
    {25, MessageType::Error, Insert::None,
     "Brak połączenia z serwerem. \n"
     "Sprawdź urządzenia oraz konfigurację i spróbuj ponownie.",
     ""},
    {26, MessageType::Information, Insert::Extra,
     "Dane zostały zarchiwizowane w folderze:\n"
     " ",
     "\n"
     "\n"
     "Reset danych programu został zakończony powodzeniem.\n"
     "Program zostanie zamknięty. Proszę uruchomić go ponownie."},
    {27, MessageType::Information, Insert::None,
     "Ta operacja może zostać wykonana tylko na komputerze pełniącym funkcję serwera.",
     ""},
    {28, MessageType::Error, Insert::None,
     "Błąd podczas wczytywania obrazu. Wybierz plik z rozszerzeniem \".bmp\" lub \".jpg\".",
     ""},
    {29, MessageType::Information, Insert::None,
     "Operacje import/eksport można wykonać tylko na komputerze pełniącym funkcję serwera.",
     ""},
    {30, MessageType::Information, Insert::None,
     "Nie znaleziono programu archiwizującego!",
     ""},
    {31, MessageType::Information, Insert::None,
     "Archiwizacja zakończona powodzeniem!",
     ""},
    {32, MessageType::Error, Insert::None,
     "Wystąpił błąd podczas eksportu danych",
     ""},
    {33, MessageType::Error, Insert::None,
     "Wybrano błędny plik! Proszę wskazać plik *.zip lub *.fdb.",
     ""},
    {34, MessageType::Error, Insert::Extra,
     "Błąd podczas dearchiwizacji: ",
     "\n"
     "Nie udało się wczytać danych."},
    {35, MessageType::Information, Insert::None,
     "Nie znaleziono pliku z bazą danych w archiwum!",
     ""},
    {36, MessageType::Information, Insert::None,
     "Dearchiwizacja zakończona powodzeniem!",
     ""},
    {37, MessageType::Information, Insert::None,
     "Nie znaleziono programu dearchiwizującego!",
     ""},
    {38, MessageType::Error, Insert::Extra,
     "UWAGA! Czyszczenie danych nie powiodło się.\n"
     "Dane zostały zarchiwizowane w folderze:\n"
     " ",
     "\n"
     "\n"
     "Program zostanie zamknięty. Proszę uruchomić go ponownie."},
    {39, MessageType::Information, Insert::None,
     "Nie wybrano żadnej pozycji!",
     ""},
    {40, MessageType::Error, Insert::None,
     "Wystąpił błąd podczas usuwania.",
     ""},
    {41, MessageType::Information, Insert::None,
     "Wprowadź numer rejestracyjny",
     ""},
    {42, MessageType::Information, Insert::None,
     "Wybierz właściciela",
     ""},
    {43, MessageType::Information, Insert::None,
     "Wprowadź numer seryjny",
     ""},
    {44, MessageType::Information, Insert::None,
     "Pole 'Identyfikator' nie może być puste!",
     ""},
    {45, MessageType::Information, Insert::None,
     "Pole 'Ilość sztuk' nie może być puste!",
     ""},
    {46, MessageType::Information, Insert::None,
     "Pole 'Towar' nie może być puste!",
     ""},
    {47, MessageType::Information, Insert::None,
     "Niedozwolony znak '#' został usunięty z wprowadzonego tekstu.",
     ""},
    {48, MessageType::Information, Insert::None,
     "Pole numer KP nie może być puste!",
     ""},
    {49, MessageType::Information, Insert::None,
     "Proszę wybrać rodzaj dokumentu.",
     ""},
    {50, MessageType::Information, Insert::None,
     "Sprzedawca nie został wybrany.",
     ""},
    {51, MessageType::Information, Insert::None,
     "Nabywca nie został wybrany.",
     ""},
    {52, MessageType::Information, Insert::None,
     "Proszę wybrać ID numeracji.",
     ""},
    {53, MessageType::Information, Insert::None,
     "Należy wybrać fakturę z listy!",
     ""},
    {54, MessageType::Warning, Insert::Extra,
     "Kopiowanie osoby ",
     " nie powiodło się!"},
    {55, MessageType::Information, Insert::None,
     "Kopiowanie zakończone powodzeniem!",
     ""},
    {56, MessageType::Warning, Insert::None,
     "Nie wprowadzono kwoty zaliczki!",
     ""},
    {57, MessageType::Warning, Insert::None,
     "Wybrany sprzedawca jest oznaczony jako ukryty. Aby wczytać go do faktury, kliknij "
     "najpierw przycisk \"Pokaż/Ukryj sprzedawcę\"",
     ""},
    {58, MessageType::Warning, Insert::None,
     "Wybrany nabywca jest oznaczony jako ukryty. Aby wczytać go do faktury, kliknij najpierw "
     "przycisk \"Pokaż/Ukryj nabywcę\"",
     ""},
    {59, MessageType::Warning, Insert::None,
     "Wybrany towar jest oznaczony jako ukryty. Aby wczytać go do faktury, kliknij najpierw "
     "przycisk \"Pokaż/Ukryj towar\"",
     ""},
    {60, MessageType::Warning, Insert::None,
     "Nie można modyfikować towarów na kontynuacji faktury zaliczkowej",
     ""},
    {61, MessageType::Warning, Insert::None,
     "Nie znaleziono dokumentu",
     ""},
    {62, MessageType::Information, Insert::None,
     "Błąd podczas zapisywania faktury.",
     ""},
    {63, MessageType::Warning, Insert::None,
     "Nie można usunąć dokumentu. Aby usunąć wybrany dokument proszę przejść do zakładki "
     "\"Faktury\".",
     ""},
    {64, MessageType::Information, Insert::None,
     "Nie znaleziono grupy.",
     ""},
    {65, MessageType::Error, Insert::None,
     "Błąd podczas wczytywania grupy.",
     ""},
    {66, MessageType::Information, Insert::None,
     "Grupa o takim identyfikatorze już istnieje!\n"
     "Proszę wprowadzić inny identyfikator.",
     ""},
    {67, MessageType::Information, Insert::None,
     "Nie znaleziono konta bankowego",
     ""},
    {68, MessageType::Information, Insert::None,
     "Nie można usunąć banku przypisanego do dokumentów archiwalnych.",
     ""},
    {69, MessageType::Information, Insert::None,
     "Nie można usunąć banku przypisanego do innych sprzedawców lub nabywców.",
     ""},
    {70, MessageType::Information, Insert::None,
     "Konto bankowe o takim identyfikatorze już istnieje!\n"
     "Proszę wprowadzić inny identyfikator.",
     ""},
    {71, MessageType::Error, Insert::None,
     "Wystąpił błąd podczas zapisywania.\n"
     "Proszę sprawdzić wprowadzone dane i spróbować ponownie.",
     ""},
    {72, MessageType::Error, Insert::None,
     "Błąd podczas wczytywania konta bankowego.",
     ""},
    {73, MessageType::Information, Insert::None,
     "Wybierz strukturę.",
     ""},
    {74, MessageType::Information, Insert::None,
     "Nie znaleziono sprzedawcy.",
     ""},
    {75, MessageType::Information, Insert::None,
     "Istnieją dokumenty powiązane z wybranym sprzedawcą. Sprzedawca nie może zostać "
     "usuniety, będzie jedynie niewidoczny.",
     ""},
    {76, MessageType::Error, Insert::None,
     "Błąd podczas wczytywania sprzedawcy.",
     ""},
    {77, MessageType::Information, Insert::None,
     "Sprzedawca o takim identyfikatorze już istnieje.",
     ""},
    {78, MessageType::Information, Insert::None,
     "Nie znaleziono nabywcy.",
     ""},
    {79, MessageType::Information, Insert::None,
     "Istnieją dokumenty powiązane z wybranym nabywcą. Nabywca nie może zostać usuniety, "
     "będzie jedynie niewidoczny.",
     ""},
    {80, MessageType::Error, Insert::None,
     "Błąd podczas wczytywania nabywcy.",
     ""},
    {81, MessageType::Information, Insert::None,
     "Nabywca o takim identyfikatorze już istnieje lub znajduje się w zbiorze nabywców "
     "niewidocznych!\n"
     "Proszę wprowadzić inny identyfikator.",
     ""},
    {82, MessageType::Information, Insert::None,
     "Numeracja wymaga wpisania znaków specjalnych #N oraz #Y. Przykładowy format numeracji: "
     "#N/#MM/#YYYY.",
     ""},
    {83, MessageType::Information, Insert::None,
     "Plik został wygenerowany poprawnie!",
     ""},
    {84, MessageType::Information, Insert::None,
     "Generowanie pliku zakończone niepowodzeniem!",
     ""},
    {85, MessageType::Information, Insert::None,
     "Uzupełnij dane sprzedawcy!",
     ""},
    {86, MessageType::Information, Insert::None,
     "Nie znaleziono faktur z danego okresu!",
     ""},
    {87, MessageType::Information, Insert::None,
     "Nie znaleziono żadnej pozycji na wystawionych fakturach!",
     ""},
    {88, MessageType::Information, Insert::None,
     "Wpisz podstawę do zwolnienia z VAT",
     ""},
    {89, MessageType::Warning, Insert::None,
     "Nie można zapisać dokumentu. Faktura o takim numerze już istnieje w bazie danych.",
     ""},
    {90, MessageType::Information, Insert::None,
     "Nie znaleziono numeracji.",
     ""},
    {91, MessageType::Warning, Insert::None,
     "Nie można usunąć numeracji przypisanej do innych sprzedawców.",
     ""},
    {92, MessageType::Error, Insert::None,
     "Błąd podczas wczytywania numeracji.",
     ""},
    {93, MessageType::Warning, Insert::None,
     "Numeracja o takim identyfikatorze już istnieje!\n"
     "Proszę wprowadzić inny identyfikator.",
     ""},
    {94, MessageType::Warning, Insert::None,
     "Dokument nie został wybrany.",
     ""},
    {95, MessageType::Information, Insert::None,
     "Naprawa bazy danych przebiegła pomyślnie.\n"
     "Proszę uruchomić program ponownie.",
     ""},
    {96, MessageType::Error, Insert::None,
     "Naprawa bazy danych zakończona niepowodzeniem",
     ""},
};

// Chooses the text for message 0 from the recorded startup error, so the error must be recorded
// before the message is asked for. Of the three values read, the detail decides first, then the
// kind, and the code serves only as a number in the text.
QString startupErrorText()
{
    const int code = getErrorCode();
    // A recorded detail replaces the general texts entirely; kind and code are then left out of
    // the message.
    if (!getErrorDetail().isEmpty())
        return getErrorDetail();
    // Kinds without a case of their own, such as 3 or 5, end in the default text, so each kind
    // gives some message.
    switch (getErrorKind()) {
    case 0:
        return QString::fromUtf8(s_serverNotFound);
    case 1:
        // For code 7 the text ends with a second line, "Kod błędu: 7".
        return QString::fromUtf8(s_serverNotFound) + QStringLiteral("\nKod błędu: ")
                + QString::number(code);
    case 2:
        return QString::fromUtf8(s_administratorHint);
    case 4:
        // The code follows on the same line here: code 7 gives "Błąd podczas przebudowy bazy
        // danych: 7".
        return QStringLiteral("Błąd podczas przebudowy bazy danych: ") + QString::number(code);
    case 6:
        return QStringLiteral("Błąd podczas wczytywania ustawień.");
    default:
        // The general advice for a database that cannot be reached, and the fallback for a kind
        // added elsewhere without a text here.
        return QStringLiteral(
                "Program nie może nawiązać połączenia z bazą danych.\n"
                "Proszę ponownie uruchomić program jako Administrator (kliknąć prawym "
                "przyciskiem myszy na ikonie programu i wybrać z listy Uruchom jako "
                "Administrator), a następnie przeinstalować program (zakładka Ustawienia -> "
                "Sprawdź Wersję -> Przeinstaluj/Aktualizuj).");
    }
}

// A plain search from the first entry, quick enough for a table of this size and for something
// that happens once per message. The pointer leads into the constant table, so it stays valid as
// long as the program runs and nobody has to free it.
const MessageEntry *findMessage(int number)
{
    for (const MessageEntry &entry : s_messages) {
        if (entry.number == number)
            return &entry;
    }
    // Reached for an unused number such as 19; messageOf() has to check for this before reading
    // the entry.
    return nullptr;
}

} // namespace

// Builds the text without showing it. With number 13 and the extra "ABC" the first part is empty
// and the result is "ABC - nie posiada przypisanego adresu e-mail!". The extra text is joined in,
// not formatted, so percent signs in it stay as they are.
CatalogueText messageOf(int number, const QString &extra)
{
    CatalogueText result;
    // The startup error is not in the table, since its text depends on the state at run time. It
    // is told as an error whatever its kind, and the extra text plays no part.
    if (number == 0) {
        result.type = MessageType::Error;
        result.text = startupErrorText();
        return result;
    }
    const MessageEntry *entry = findMessage(number);
    // An unknown number is not reported: the caller gets a CatalogueText as it was constructed,
    // with no text set.
    if (!entry)
        return result;
    result.type = entry->type;
    result.text = QString::fromUtf8(entry->before);
    // Comes between the two parts, so the order of these appends is the order of the words. For
    // Insert::None the second part follows the first directly.
    if (entry->insert == Insert::Extra)
        result.text += extra;
    else if (entry->insert == Insert::AdministratorHint)
        result.text += QString::fromUtf8(s_administratorHint);
    result.text += QString::fromUtf8(entry->after);
    return result;
}

// Shows the very text messageOf() gives for the same arguments, so a caller can keep one and show
// the other without the two drifting apart. A number missing from the table is not filtered out
// here.
void showMessage(int number, const QString &extra)
{
    const CatalogueText message = messageOf(number, extra);
    showMessageText(message.type, message.text);
}

// The form for callers that hold the type as a number: 0 is information, 1 a warning and 2 an
// error. The text is shown as given, without a look at the catalogue.
void showMessageText(int kind, const QString &text)
{
    MessageRequest request;
    switch (kind) {
    case 0:
        request.icon = MessageIcon::Information;
        request.caption = QStringLiteral("Informacja");
        break;
    case 1:
        request.icon = MessageIcon::Warning;
        request.caption = QStringLiteral("Uwaga!");
        break;
    case 2:
        request.icon = MessageIcon::Error;
        request.caption = QStringLiteral("Błąd aplikacji!");
        break;
    // An unknown kind shows nothing at all and gives the caller no sign of it, so the text is lost
    // unless it was kept or logged elsewhere.
    default:
        return;
    }
    request.text = text;
    // With OK as the only button there is nothing to choose, so the presenter's answer is not used
    // and these functions return nothing. Questions to the user need a request of their own.
    request.buttons = MessageButtons::Ok;
    request.defaultButton = MessageAnswer::Ok;
    messagePresenter().present(request);
}

void showMessageText(MessageType type, const QString &text)
{
    // The cast ties the enum to the numbers in the switch above: Information must be 0, Warning 1
    // and Error 2. Reordering MessageType would change icons and captions without a compile error.
    // The cast also selects the int overload; without it the function would call itself.
    showMessageText(int(type), text);
}

// Writes to the program's shared log and shows nothing. MailService has a member of the same name
// that uses its own ILogging and adds a source prefix; inside that class the member hides this
// function.
void logError(const QString &text)
{
    getLogging().error(text);
}
