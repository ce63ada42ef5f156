#pragma once

#include <QString>

// The service terms printed on orders in the device-service edition: ten
// paragraphs of at most 400 characters in the one row of WARUNKI_SERWISU.
// The "Warunki Serwisu" sheet shows one paragraph at a time; what is typed
// there is stored only in the device-service edition (3).
class ServiceTerms
{
public:
    static constexpr int paragraphCount = 10;
    static constexpr int maxLength = 400;

    explicit ServiceTerms(int edition = 3) : m_edition(edition) {}
    void setEdition(int edition) { m_edition = edition; }

    // The paragraph shown (1..10).
    int paragraph() const { return m_paragraph; }
    // Stores the shown paragraph, then shows another one ("§1" .. "§10").
    void choose(int paragraph);
    // The shown paragraph's text as stored.
    QString text() const;
    // Typed text of the shown paragraph (cut to 400 characters).
    void setText(const QString &text);
    // Leaving the memo or "Potwierdź zmianę": the typed paragraph goes into
    // the table in the device-service edition, over the text it held when the
    // typing began; false when that write failed or another desk stored the
    // paragraph meanwhile (its text is kept and the user told).
    bool store();

    // "Drukuj warunki serwisu na zleceniu": print flag 22.
    static void setPrinted(bool printed);
    static bool printed();

private:
    int m_edition;
    int m_paragraph = 1;
    QString m_typed;
    QString m_read;
    bool m_edited = false;
};
