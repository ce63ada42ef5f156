/*
 * Looks up Polish notices by number and passes them to the message display, and builds the refusal
 * shown when a document may not be deleted. A notice goes from the constant table through
 * noticeOf(), which decodes it and completes the one text that depends on the date, to
 * showNotice(), which hands type and text to showMessageText(). The refusal takes another path:
 * showCannotDelete() picks a clause by reason and edition, joins it to the document number and
 * gives the request to the message presenter itself. Nothing is kept here between calls.
 */
#include "notices.h"

#include "configuration.h"
#include "dateconversions.h"

#include <platform/clock.h>
#include <platform/messagepresenter.h>

namespace {

// One row of the notice table. The number is stored with the text because the numbering has gaps,
// so a row's position does not tell its number.
struct NoticeEntry
{
    unsigned number;
    MessageType type;
    const char *text;
};

// Rows are found by comparing numbers, not by index: 5, 17, 35, 36, 46 and 73 have no row, so
// notice 6 already sits at index 5. A new row may stand anywhere, but its number must be unused,
// since the search stops at the first match and a duplicate further down would never show. Callers
// pass these numbers, so renumbering a row changes the message they get. The text of 79 ends in a
// colon and a blank to leave room for the month.
const NoticeEntry s_notices[] = {
    {0, MessageType::Warning,
     "Archiwalny wpis nie został wybrany."},
    {1, MessageType::Warning,
     "Nie udało się zaktualizować kursów walut."},
    {2, MessageType::Error,
     "Błąd podczas dodawania pojazdu."},
    {3, MessageType::Error,
     "Błąd podczas generowania PKPiR."},
    {4, MessageType::Error,
     "Błąd podczas generowania wykresów."},
    {6, MessageType::Error,
     "Błąd podczas pobierania kursów walut."},
    {7, MessageType::Warning,
     "Wystąpił błąd podczas wczytywania ustawień!"},
    {8, MessageType::Error,
     "Błąd podczas generowania rejestru."},
    {9, MessageType::Warning,
     "Nie można usuwać pozycji na fakturze korygującej.\n"
     "Ilość zostanie ustawiona na 0."},
    {10, MessageType::Error,
     "Błąd podczas usuwania faktur."},
    {11, MessageType::Error,
     "Wystąpił błąd podczas usuwania nabywcy."},
    {12, MessageType::Warning,
     "Wystąpił błąd podczas usuwania pozycji."},
    {13, MessageType::Error,
     "Wystąpił błąd podczas usuwania sprzedawcy."},
    {14, MessageType::Error,
     "Wystąpił błąd podczas usuwania towaru."},
    {15, MessageType::Error,
     "Błąd podczas wczytywania noty księgowej."},
    {16, MessageType::Error,
     "Błąd podczas wczytywania faktury."},
    {18, MessageType::Error,
     "Błąd podczas wczytywania towaru."},
    {19, MessageType::Error,
     "Błąd podczas zapisywania!"},
    {20, MessageType::Error,
     "Błąd podczas zapisywania faktury eksportowej."},
    {21, MessageType::Error,
     "Błąd podczas zapisywania faktury korygującej."},
    {22, MessageType::Error,
     "Błąd podczas zapisywania faktury pro-forma."},
    {23, MessageType::Error,
     "Błąd podczas zapisywania faktury unijnej."},
    {24, MessageType::Error,
     "Błąd podczas zapisywania faktury zakupowej."},
    {25, MessageType::Error,
     "Błąd podczas zapisywania faktury zaliczkowej."},
    {26, MessageType::Error,
     "Błąd podczas zapisywania faktury zbiorczej."},
    {27, MessageType::Error,
     "Błąd podczas zapisywania zlecenia."},
    {28, MessageType::Error,
     "Błąd podczas zapisywania."},
    {29, MessageType::Error,
     "Błąd podczas generowania zestawienia."},
    {30, MessageType::Warning,
     "Niewłaściwe daty"},
    {31, MessageType::Warning,
     "Brak danych o kursach walut, proszę wpisac kurs ręcznie lub pobrać z internetu"},
    {32, MessageType::Warning,
     "Brak towarów lub usług!"},
    {33, MessageType::Error,
     "Brak usuniętych nabywców."},
    {34, MessageType::Warning,
     "Operacje import/eksport można wykonać tylko na komputerze pełniącym funkcję serwera.\n"
     "Na komputerach klienckich, prosimy odznaczyć opcję automatycznej archiwizacji (zakładka "
     "\"Ustawienia\")."},
    {37, MessageType::Warning,
     "Wybrano dokumenty wystawione dla różnych nabywców. Proszę wybrać dokumenty dla tego "
     "samego nabywcy."},
    {38, MessageType::Warning,
     "Proszę wybrać jedną fakturę do edycji."},
    {39, MessageType::Warning,
     "Faktura nie została wybrana."},
    {40, MessageType::Warning,
     "Dokument nie został wybrany."},
    {41, MessageType::Warning,
     "Faktura oznaczona jako zapłacona."},
    {42, MessageType::Warning,
     "Wybrano dokumenty w różnych walutach!"},
    {43, MessageType::Warning,
     "Wybrano dokumenty różnych nabywców!"},
    {44, MessageType::Warning,
     "Wybrano dokumenty wystawione przez różnych sprzedawców, proszę zaznaczyć dokumenty "
     "wystawione przez jednego sprzedawcę."},
    {45, MessageType::Warning,
     "Pole 'Ilość sztuk' nie może być puste!"},
    {47, MessageType::Information,
     "Wszyscy nabywcy zostali przywróceni."},
    {48, MessageType::Warning,
     "Pole numer KP nie może być puste!"},
    {49, MessageType::Warning,
     "Dokument KP nie został wybrany."},
    {50, MessageType::Information,
     "Preferowany rozmiar pliku to: 200x100 pikseli."},
    {51, MessageType::Warning,
     "Nabywca nie został wybrany."},
    {52, MessageType::Warning,
     "Nie znaleziono faktury, sprzedawcy lub nabywcy dla wybranej noty !"},
    {53, MessageType::Warning,
     "Operacja niedozwolona na fakturze korygującej."},
    {54, MessageType::Warning,
     "Nota korygująca nie została wybrana."},
    {55, MessageType::Warning,
     "Nota nie została wybrana."},
    {56, MessageType::Warning,
     "Nie znaleziono noty księgowej."},
    {57, MessageType::Warning,
     "Wprowadź numer fabryczny."},
    {58, MessageType::Warning,
     "Wprowadź numer rejestracyjny."},
    {59, MessageType::Information,
     "Preferowany rozmiar pliku to: 250x90 piksele."},
    {60, MessageType::Information,
     "Preferowany rozmiar pliku to: 200x70 pikseli."},
    {61, MessageType::Warning,
     "Przed kontyowaniem wysyłania upewnij się, że wybrane dokumenty należą do jednego "
     "sprzedawcy. W innym wypadku wysyłanie nie powiedzie się"},
    {62, MessageType::Warning,
     "Nie wybrano rachunku."},
    {63, MessageType::Warning,
     "Sprzedawca nie został wybrany."},
    {64, MessageType::Warning,
     "Termin płatności nie minął."},
    {65, MessageType::Information,
     "Zalecany rozmiar pliku to: 794x1123 pikseli. Wskazany obraz powinien być w trybie skali "
     "szarości(desaturacja), z białym tłem oraz posiadać rozszerzenie bmp."},
    {66, MessageType::Warning,
     "Towar o takim identyfikatorze już istnieje!\n"
     "Proszę wprowadzić inny identyfikator."},
    {67, MessageType::Warning,
     "Towar nie został wybrany."},
    {68, MessageType::Warning,
     "Nie znaleziono towaru."},
    {69, MessageType::Warning,
     "Nie można usunąć towaru, który należy do opakowania zbiorczego."},
    {70, MessageType::Warning,
     "Pole 'Towar' nie może być puste!"},
    {71, MessageType::Warning,
     "Ilość towarów spadła poniżej zera. Zweryfikuj stan magazynu."},
    {72, MessageType::Warning,
     "Nie odnaleziono strony www z kursami walut."},
    {74, MessageType::Warning,
     "Wybierz właściciela."},
    {75, MessageType::Warning,
     "Zlecenie nie zostało wybrane."},
    {76, MessageType::Warning,
     "Automatyczna numeracja w miesiącu możliwa jest tylko gdy w formacie numeracji istnieje "
     "znak specjalny '#M'."},
    {77, MessageType::Warning,
     "Niedozwolony znak '#' został usunięty z wprowadzonego tekstu."},
    {78, MessageType::Warning,
     "Nie znaleziono dokumentu korygowanego."},
    {79, MessageType::Warning,
     "Edycja numeracji dozwolona wyłącznie dla bieżącego miesiąca: "},
    {80, MessageType::Error,
     "Wystąpił błąd podczas zapisu danych do pliku konfiguracyjnego.\n"
     "Zmiany ustawień nie zostały zapisane; plik zachował poprzednie ustawienia."},
    {81, MessageType::Warning,
     "Po włączeniu tej opcji, faktury unijne bedą wykorzystywać numerację faktur podstawowych."},
};

// Notice 79 goes on with the current month's name and the year.
const unsigned s_currentMonthNotice = 79;

// The bills edition speaks of a bill (masculine), the others of an invoice.
const int s_billsEdition = 1;

// The same clause in two genders: the Polish words must agree with "rachunek" or "faktura", as in
// "powiązany" against "powiązana", so changing the noun alone would leave the sentence wrong. Both
// texts begin with a comma because they follow the document number directly, and both end the
// sentence with a full stop.
struct CannotDeleteReason
{
    const char *bill;
    const char *invoice;
};

// The position is the reason code, 0 to 3 in this order. Inserting or moving a row would shift the
// meaning of the codes after it, so a new reason belongs at the end; the bounds check takes its
// limit from the table's size.
const CannotDeleteReason s_cannotDeleteReasons[] = {
    {", ponieważ wystawiony został do niego rachunek korygujący.",
     ", ponieważ wystawiona została do niej faktura korygująca."},
    {", ponieważ jest powiązany z innym dokumentem.",
     ", ponieważ jest powiązana z innym dokumentem."},
    {", ponieważ wystawiona została do niego wpłata KP.",
     ", ponieważ wystawiona została do niej wpłata KP."},
    {", ponieważ wystawiona została do niego nota korygująca.",
     ", ponieważ wystawiona została do niej nota korygująca."},
};

} // namespace

CatalogueText noticeOf(unsigned number)
{
    CatalogueText result;
    // Set before the search because a number without a row, such as 5, leaves the result untouched
    // and so ends as a warning with no text.
    result.type = MessageType::Warning;
    for (const NoticeEntry &entry : s_notices) {
        if (entry.number == number) {
            result.type = entry.type;
            // The literals hold Polish letters as UTF-8 bytes; read as Latin-1, each such letter
            // would turn into two wrong characters.
            result.text = QString::fromUtf8(entry.text);
            break;
        }
    }
    if (number == s_currentMonthNotice) {
        // The day is read once, so month and year belong together even if midnight on 31 December
        // passes between their uses.
        const QDate today = currentDate();
        // Added to the copy in result, so the table keeps its bare text and a later call does not
        // find an old month in it.
        result.text += monthName(today, 0) + QLatin1Char(' ') + QString::number(today.year());
    }
    return result;
}

void showNotice(unsigned number, const QString &extra)
{
    Q_UNUSED(extra);
    // An unknown number is not stopped here: its empty warning goes on to showMessageText() like
    // any other notice.
    const CatalogueText notice = noticeOf(number);
    showMessageText(notice.type, notice.text);
}

// Joins four pieces into one sentence. In the bills edition, document 1/03/2017 with reason 1
// gives "Brak możliwości usunięcia rachunku 1/03/2017, ponieważ jest powiązany z innym
// dokumentem."; in another edition the noun becomes "faktury" and the participle "powiązana".
void showCannotDelete(const QString &documentNumber, int reason)
{
    const int reasons = int(sizeof(s_cannotDeleteReasons) / sizeof(s_cannotDeleteReasons[0]));
    // Must come before the table is indexed: -1 and 4 both end here, without a message.
    if (reason < 0 || reason >= reasons)
        return;
    // One flag chooses both the noun and the clause, which keeps their genders in step.
    // getConfiguration() must yield a usable object by now.
    const bool bills = getConfiguration()->editionType() == s_billsEdition;
    const CannotDeleteReason &words = s_cannotDeleteReasons[reason];
    MessageRequest request;
    request.icon = MessageIcon::Warning;
    request.caption = QStringLiteral("Uwaga!");
    request.text = QStringLiteral("Brak możliwości usunięcia ")
            + (bills ? QStringLiteral("rachunku ") : QStringLiteral("faktury "))
            + documentNumber + QString::fromUtf8(bills ? words.bill : words.invoice);
    // The user has nothing to decide, so Ok is the sole button and the default, and nothing is
    // read back from present().
    request.buttons = MessageButtons::Ok;
    request.defaultButton = MessageAnswer::Ok;
    messagePresenter().present(request);
}
