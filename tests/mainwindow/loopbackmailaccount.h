#pragma once

#include "../frame/mailtestserver.h"

#include <frame/logging.h>
#include <frame/mailservice.h>
#include <frame/ui/tformmailserviceconfig.h>

#include <QLineEdit>
#include <QTest>

// The seller's mail account on a loopback SMTP server, and a mail service that trusts
// the server's test CA and finds the machine on line.
struct LoopbackMailAccount
{
    explicit LoopbackMailAccount(const MailTestServer::Options &serverOptions = options())
        : server(serverOptions)
    {
    }
    static MailTestServer::Options options()
    {
        MailTestServer::Options options;
        options.users = {QStringLiteral("sprzedawca@firma.pl:Tajne hasło 1")};
        return options;
    }
    // False when the server did not start.
    bool start()
    {
        service.setCaFile(MailTestServer::caFile());
        service.setInternetCheck([] { return true; });
        return server.isRunning();
    }
    // Types the account into the mail dialog, as a user does, and sends.
    void sendThrough(TFormMailServiceConfig *dialog)
    {
        dialog->edtNadawcaMail->setText(login);
        dialog->edtNadawcaServer->setText(QStringLiteral("127.0.0.1"));
        dialog->edtNadawcaPort->setText(QString::number(server.port()));
        dialog->edtNadawcaPassword->setText(password);
        QTest::mouseClick(dialog->sbtnMail, Qt::LeftButton);
    }

    const QString login = QStringLiteral("sprzedawca@firma.pl");
    const QString password = QStringLiteral("Tajne hasło 1");
    MailTestServer server;
    Logging log;
    MailService service{&log, true};
};
