#pragma once

#include "gustestserver.h"

#include <frame/messages.h>
#include <masterdata/gussettings.h>
#include <scaffolding/recordingpresenter.h>

#include <QStringList>

// Settings that point the register look-up at a test server, with a short
// time-out for the requests that are never answered.
inline GusSettings gusTestSettings(const GusTestServer &server, int timeoutMs = 5000)
{
    GusSettings settings;
    settings.address = server.address();
    settings.userAgent = QStringLiteral("Przegladarka/1.0");
    settings.keyAddress = server.keyAddress();
    settings.timeoutMs = timeoutMs;
    return settings;
}

// The texts of the recorded boxes.
inline QStringList shownTexts(const RecordingPresenter &presenter)
{
    QStringList texts;
    for (const MessageRequest &request : presenter.requests())
        texts.append(request.text);
    return texts;
}

inline QString messageText(int number)
{
    return messageOf(number).text;
}

// A search answer: the register's result text with the given elements.
inline QString gusAnswer(const QString &elements)
{
    return QStringLiteral("<root>\r\n  <dane>\r\n") + elements
            + QStringLiteral("\r\n  </dane>\r\n</root>");
}

inline QString gusCompany()
{
    return gusAnswer(QStringLiteral(
            "<Regon>012345678</Regon><RegonLink>link</RegonLink>"
            "<Nazwa>FIRMA \"ALFA\" SP. Z O.O.</Nazwa><Wojewodztwo>MAZOWIECKIE</Wojewodztwo>"
            "<Powiat>m. st. Warszawa</Powiat><Gmina>Śródmieście</Gmina>"
            "<Miejscowosc>Warszawa</Miejscowosc><KodPocztowy>00-950</KodPocztowy>"
            "<Ulica>ul. Polna</Ulica><Typ>P</Typ>"));
}
