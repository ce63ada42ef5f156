#pragma once

#include "gussettings.h"

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A failed request to the company register or an answer it cannot read.
class GusError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The client of the statistics office's public company register (a JSON
// service over https): opens a session with the user key, asks for the date
// of the register's data, searches a company by NIP and follows the links of
// the answer to the company's full report. The answer's fields stand in the
// answer text as elements named after their keys; they are read into
// result(). Neither the key nor the session id is ever logged or shown.
class TGusParser
{
public:
    explicit TGusParser(const GusSettings &settings = GusSettings());

    void setSettings(const GusSettings &settings) { m_settings = settings; }
    const GusSettings &settings() const { return m_settings; }

    // Opens a session. False when the request failed (message 6 shown) or
    // the service answered no session id (no message).
    bool login(const QString &key);
    // The date of the register's data, also kept in dataDate(). Throws
    // GusError for a failed request or a date not written "dd-mm-yyyy".
    QDate getDataDate();
    // Searches by nip() and regon() and fills result(); true when the answer
    // holds data. Throws GusError for a failed request or an answer that is
    // not a JSON object.
    bool Search();
    // Downloads the full report a field value links to, if it links to one.
    void CheckIfReport(const QString &value);
    // Reads the house and flat numbers of one full report into result();
    // extra is not used. Throws GusError for a failed request.
    void DownloadReport(const QString &regon, const QString &reportName,
                        const QString &extra);

    QString nip() const { return m_nip; }
    void setNip(const QString &nip) { m_nip = nip; }
    QString regon() const { return m_regon; }
    QDate dataDate() const { return m_dataDate; }
    const QMap<QString, QString> &result() const { return m_result; }
    // The value read under key; empty when none was.
    QString value(const QString &key) const { return m_result.value(key); }

    // The text of the first member's value of a JSON object answer, a string
    // in double quotes with its inner quotes written \" (e.g. {"d":"a\"b"}
    // -> "a\"b"). Throws GusError for anything but an object with a member.
    static QString firstMemberText(const QByteArray &answer);
    // The text without its first and last character when it has at least
    // three; a shorter text unchanged.
    static QString stripFirstAndLast(const QString &text);
    // The text between the element name ending in key and the next "<";
    // empty when no such element holds at least one character.
    static QString extractValue(const QString &text, const QString &key);
    // A JSON string literal of text, members of requests are built with it.
    static QByteArray jsonString(const QString &text);

private:
    // Sends one request and answers firstMemberText() of its answer.
    QString post(const QString &method, const QByteArray &request);
    void readFields(const QString &text, const QStringList &keys);
    // Enclosing quotes and one more character at each end dropped, \" turned
    // into "; empty when 15 characters or fewer were left.
    static QString answerData(const QString &valueText);

    GusSettings m_settings;
    QString m_nip;
    QString m_regon;
    QDate m_dataDate;
    QMap<QString, QString> m_result;
    QString m_sid;
    bool m_inReport = false;
};
