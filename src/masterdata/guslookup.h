#pragma once

#include "gusdata.h"
#include "tgusparser.h"

#include <QString>

#include <functional>

// What the company-register dialog does, without its window: fetches the
// user key and logs in, searches by NIP and fills the caller's record. The
// session, the connected state and the data-state text last between the
// showings of the dialog; the record is the caller's for one showing.
class GusLookup
{
public:
    enum class SearchOutcome { InvalidNip, Failed, NotFound, Found };

    explicit GusLookup(const GusSettings &settings = GusSettings());

    TGusParser &parser() { return m_parser; }
    void setSettings(const GusSettings &settings) { m_parser.setSettings(settings); }
    // Called with true before the network is used and with false after.
    void setBusyHandler(std::function<void(bool)> handler) { m_busy = std::move(handler); }

    // The record filled by later searches (not owned; nullptr for none). A
    // new record holds no search result yet, so it cannot be copied.
    void setData(GusI::GusData *data);
    GusI::GusData *data() const { return m_data; }

    // Fetches the user key and logs in, asking question 0 after each failed
    // login whether to try again. Message 6 when the key cannot be fetched.
    // Answers connected().
    bool connect();
    // Checks the NIP text (message 5), sends it without blanks and dashes
    // and fills the record with the company found (message 3 when none was,
    // message 6 when the request failed and the session is given up).
    SearchOutcome search(const QString &nipText);

    // NIP field and "Szukaj" are usable.
    bool isConnected() const { return m_connected; }
    // "Kopiuj dane" is usable: the record holds the last successful search's
    // company.
    bool canCopy() const { return m_connected && m_data && m_hasResult; }
    // "Stan danych na dzień: " and the date of the register's data, if read.
    QString stateText() const { return m_stateText; }

    // The first key's value, else the second key's, when usable (not empty,
    // no two adjacent double quotes); trimmed. Empty when neither is.
    QString pickValue(const QString &firstKey, const QString &secondKey) const;
    // "Polna 12/3", "Polna 12", "Polna " (the blank stays).
    static QString streetLine(const GusI::GusData &data);

private:
    void setConnected(bool connected);
    void setBusy(bool busy);
    void fillData();

    TGusParser m_parser;
    GusI::GusData *m_data = nullptr;
    std::function<void(bool)> m_busy;
    QString m_stateText;
    bool m_connected = false;
    bool m_hasResult = false;
};
