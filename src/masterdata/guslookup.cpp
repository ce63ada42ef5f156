/*
 * Runs the company search behind an editor: connect() fetches a key and logs in, search() checks
 * the NIP, queries the register through the parser and copies the answer into the GusData given by
 * setData(). m_hasResult tells whether that record holds a company that may be taken over; a new
 * target, a lost connection or an unsuccessful search resets it. Problems reach the user as
 * numbered messages, and the busy callback frames the slow parts.
 */
#include "guslookup.h"

#include <frame/dateconversions.h>
#include <frame/logging.h>
#include <frame/messages.h>
#include <frame/network.h>
#include <frame/questions.h>
#include <frame/textconversions.h>
#include <frame/validation.h>

namespace {

const QString s_stateCaption = QStringLiteral("Stan danych na dzień: ");

} // namespace

GusLookup::GusLookup(const GusSettings &settings)
    : m_parser(settings), m_stateText(s_stateCaption)
{
}

// The pointer is kept and written to by later searches, so the record must live until it is
// replaced. Null is allowed; a search then fills nothing.
void GusLookup::setData(GusI::GusData *data)
{
    m_data = data;
    m_hasResult = false;
}

// Losing the connection also withdraws the result, while gaining it does not create one.
void GusLookup::setConnected(bool connected)
{
    m_connected = connected;
    if (!connected)
        m_hasResult = false;
}

// The callback is optional. Each call with true needs one with false on every way out, including
// the early return in search().
void GusLookup::setBusy(bool busy)
{
    if (m_busy)
        m_busy(busy);
}

bool GusLookup::connect()
{
    setBusy(true);
    const GusSettings &settings = m_parser.settings();
    // A timeout of 0 or less in the settings selects kHttpTimeoutMs.
    const QString key = httpGetUnicodeText(settings.keyAddress, settings.timeoutMs > 0
                                                                        ? settings.timeoutMs
                                                                        : kHttpTimeoutMs);
    if (key.isEmpty()) {
        showMessage(6);
    } else {
        // The same key for every attempt; a connection left from an earlier
        // showing ends the loop after the first attempt.
        for (;;) {
            if (m_parser.login(key))
                setConnected(true);
            if (m_connected || !askQuestion(0))
                break;
        }
    }
    setBusy(false);
    // This is the state of the connection, not of the last attempt, so it can be true from an
    // earlier login.
    return m_connected;
}

GusLookup::SearchOutcome GusLookup::search(const QString &nipText)
{
    // A refused text returns before anything changes, so an earlier result stays available.
    if (!isValidNip(trimText(nipText))) {
        showMessage(5);
        return SearchOutcome::InvalidNip;
    }
    // Blanks and dashes inside the number go as well: "111-111-11-11" is searched as "1111111111".
    m_parser.setNip(removeDashes(removeWhitespace(nipText)));
    setBusy(true);
    bool found = false;
    try {
        found = m_parser.Search();
    } catch (const std::exception &) {
        showMessage(6);
        // This also resets m_hasResult; the record itself is not emptied on this path.
        setConnected(false);
        setBusy(false);
        return SearchOutcome::Failed;
    }
    if (found) {
        try {
            m_stateText = s_stateCaption + formatDateIso(m_parser.getDataDate());
        } catch (const std::exception &error) {
            // The company found stays usable without the date of the data.
            m_stateText = s_stateCaption;
            getLogging().error(QStringLiteral("CommonCode\\libraries\\GUSLib "
                                              "TFormGus::btnSearchClick ")
                               + QString::fromUtf8(error.what()));
        }
        fillData();
    } else {
        // Nothing of an earlier company may go back to the editor.
        m_hasResult = false;
        if (m_data) {
            // Set before the clearing, which keeps the NIP: the record then holds the number
            // searched for and nothing else.
            m_data->nip = m_parser.nip();
            m_data->clearResult();
        }
        showMessage(3);
    }
    setBusy(false);
    return found ? SearchOutcome::Found : SearchOutcome::NotFound;
}

// Empties the record first, so no field of an earlier company remains. This is the only place that
// sets m_hasResult, so without a target a search can answer Found and still have no result to hand
// over.
void GusLookup::fillData()
{
    if (!m_data)
        return;
    GusI::GusData &data = *m_data;
    data.clearResult();
    data.nip = m_parser.nip();
    data.nazwa = m_parser.value(QStringLiteral("Nazwa"));
    // The name can arrive with escaped quotes; \"ABC\" becomes "ABC".
    data.nazwa.replace(QLatin1String("\\\""), QLatin1String("\""));
    data.miejscowosc = m_parser.value(QStringLiteral("Miejscowosc"));
    data.gmina = m_parser.value(QStringLiteral("Gmina"));
    data.powiat = m_parser.value(QStringLiteral("Powiat"));
    data.wojewodztwo = m_parser.value(QStringLiteral("Wojewodztwo"));
    data.kodPocztowy = m_parser.value(QStringLiteral("KodPocztowy"));
    data.ulica = m_parser.value(QStringLiteral("Ulica"));
    data.nrDomu = pickValue(QStringLiteral("praw_adSiedzNumerNieruchomosci"),
                            QStringLiteral("fiz_adSiedzNumerNieruchomosci"));
    data.nrLokalu = pickValue(QStringLiteral("praw_adSiedzNumerLokalu"),
                              QStringLiteral("fiz_adSiedzNumerLokalu"));
    data.regon = m_parser.value(QStringLiteral("Regon"));
    data.telefon = pickValue(QStringLiteral("praw_numerTelefonu"),
                             QStringLiteral("fiz_numerTelefonu"));
    data.faks = pickValue(QStringLiteral("fiz_numerFaksu"), QStringLiteral("fiz_numerFaksu"));
    data.email = pickValue(QStringLiteral("fiz_adresEmail"), QStringLiteral("fiz_adresEmail"));
    data.www = pickValue(QStringLiteral("praw_adresStronyinternetowej"),
                         QStringLiteral("fiz_adresStronyinternetowej"));
    m_hasResult = true;
}

// Returns the first usable value, trimmed. A value containing two quotes in a row counts as
// missing, like an empty one: with "" under the first key and "12 " under the second the result is
// 12. An empty text means that neither was usable.
QString GusLookup::pickValue(const QString &firstKey, const QString &secondKey) const
{
    auto usable = [](const QString &value) {
        return !value.isEmpty() && !value.contains(QLatin1String("\"\""));
    };
    const QString first = m_parser.value(firstKey);
    if (usable(first))
        return trimText(first);
    const QString second = m_parser.value(secondKey);
    if (usable(second))
        return trimText(second);
    return QString();
}

// Street "Polna", house 5 and flat 3 give "Polna 5/3"; without a flat number the slash is left
// out, "Polna 5".
QString GusLookup::streetLine(const GusI::GusData &data)
{
    QString line = data.ulica + QLatin1Char(' ') + data.nrDomu;
    if (!data.nrLokalu.isEmpty())
        line += QLatin1Char('/') + data.nrLokalu;
    return line;
}
