/*
 * Carries an identity card between a database row, three texts in memory and one printed line. The
 * date is text while in memory, so load() formats the column's date and post() parses it back. An
 * empty date text and a NULL column stand for each other in both directions.
 */
#include "identitycard.h"

#include "rowvalues.h"

#include <frame/dateconversions.h>
#include <frame/dictionary.h>

#include <QDate>
#include <QMetaType>

#include <stdexcept>

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

IdentityCard::IdentityCard(const QString &number, const QString &date, const QString &issuer)
    : m_number(number), m_date(date), m_issuer(issuer)
{
}

void IdentityCard::clear()
{
    *this = IdentityCard();
}

void IdentityCard::assign(const IdentityCard &other)
{
    *this = other;
}

bool IdentityCard::differs(const IdentityCard &other) const
{
    return m_number != other.m_number || m_date != other.m_date || m_issuer != other.m_issuer;
}

void IdentityCard::load(const QSqlRecord &row)
{
    m_number = RowReader::text(row, QStringLiteral("NR_DOWODU"));
    const QVariant date = RowReader::value(row, QStringLiteral("DOWOD_DATA"));
    m_date = date.isNull() ? QString() : formatDateIso(date.toDate());
    m_issuer = RowReader::text(row, QStringLiteral("DOWOD_WYDAWCA"));
}

void IdentityCard::post(RowValues &row) const
{
    row.setText(QStringLiteral("NR_DOWODU"), m_number);
    if (m_date.isEmpty()) {
        // A null value that still has the date type, so the column is cleared rather than given an
        // empty text.
        row.set(QStringLiteral("DOWOD_DATA"), QVariant(QMetaType(QMetaType::QDate)));
    } else {
        // The text must be a real calendar day: "2015-02-30" throws. The number is already in the
        // row by then, so a caller that catches the exception holds a half-filled row.
        const QDate date = QDate::fromString(m_date, dateFormat);
        if (!date.isValid())
            throw std::runtime_error(
                QStringLiteral("'%1' is not a valid date").arg(m_date).toStdString());
        row.set(QStringLiteral("DOWOD_DATA"), date);
    }
    row.setText(QStringLiteral("DOWOD_WYDAWCA"), m_issuer);
}

QString IdentityCard::getText(int language) const
{
    // The number decides for the whole line: issuer and date are not printed without it, even when
    // they are set.
    if (m_number.isEmpty())
        return QString();
    QString text = dictionaryText(46, language) + QStringLiteral(": ") + m_number;
    // Each optional part brings its own leading blank, so leaving out the issuer or the date gives
    // no double blank.
    if (!m_issuer.isEmpty())
        text += QLatin1Char(' ') + dictionaryText(47, language) + QStringLiteral(": ") + m_issuer;
    if (!m_date.isEmpty())
        text += QLatin1Char(' ') + dictionaryText(48, language) + QStringLiteral(": ")
                + isoTextToPl(m_date);
    return text;
}
