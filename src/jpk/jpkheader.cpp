/*
 * Holds constants fixed at construction, while currency and period stay null until their setters
 * run; the system code is joined anew from form code and variant on each call.
 */
#include "jpkheader.h"

JpkHeader::JpkHeader(const QString &formCode, const QString &schemaVersion,
                     const QString &systemCodeVariant, const QString &formVariant)
    : m_formCode(formCode)
    , m_schemaVersion(schemaVersion)
    , m_systemCodeVariant(systemCodeVariant)
    , m_formVariant(formVariant)
{
}

void JpkHeader::setPeriod(const QDate &from, const QDate &to)
{
    m_dateFrom = from;
    m_dateTo = to;
}

QString JpkHeader::getSystemCode() const
{
    return m_formCode + QStringLiteral(" (") + m_systemCodeVariant + QLatin1Char(')');
}
