/*
 * Keeps the gravest start-up failure in process-wide variables; setError() filters by kind, while
 * the detail text is stored regardless of kind and lasts until it is replaced or reset.
 */
#include "startuperrorstate.h"

static int s_errorKind = 7;
static int s_errorCode = 0;
static QString s_errorDetail;

void setError(int kind, int code)
{
    if (kind > s_errorKind)
        return;
    s_errorKind = kind;
    s_errorCode = code;
}

int getErrorKind()
{
    return s_errorKind;
}

int getErrorCode()
{
    return s_errorCode;
}

void resetErrors()
{
    s_errorKind = 7;
    s_errorCode = 0;
    s_errorDetail.clear();
}

void setErrorDetail(const QString &text)
{
    s_errorDetail = text;
}

QString getErrorDetail()
{
    return s_errorDetail;
}

bool isDatabaseUsable()
{
    return s_errorKind == 6 || s_errorKind == 7;
}
