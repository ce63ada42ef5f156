/*
 * Drives MailService over the loopback address against a MailTestServer, then compares what the
 * server recorded, what the presenter showed the user and what went to the log file. The usual
 * order is connect, setMessage, then one or more sends, because the message settings and the
 * connection stay in the service between sends. The base fixture supplies the environment, log and
 * service; derived fixtures add case parameters or short time limits. A few tests need no server
 * and check the order of TLS modes, the filling of placeholders and the summary of failed mails.
 * The tests with a server that stays silent really wait for the limit, so they take seconds.
 */
#include "mailfakedocument.h"
#include "mailtestserver.h"

#include <frame/inifile.h>
#include <frame/logging.h>
#include <frame/mailsendreport.h>
#include <frame/mailservice.h>
#include <frame/messages.h>
#include <frame/smtpclient.h>
#include <support/testenvironment.h>

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString s_login = QStringLiteral("sprzedawca@firma.pl");
// The letter ł makes this more than plain ASCII, so a login succeeds only when client and server
// agree on its encoding.
const QString s_password = QStringLiteral("Tajne hasło 1");
const QString s_recipient = QStringLiteral("klient@odbiorca.pl");
// The server's Good certificate has to be valid for this very address: connect checks the name as
// well as the issuer, as the WrongHost case shows.
const QString s_host = QStringLiteral("127.0.0.1");

// A file that cannot be opened reads as empty. A log that was not written therefore counts as no
// lines, while a lost attachment still differs from the non-empty pdfBytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the expected text from messageOf by number, so tests using it follow a change of wording.
// Tests that spell out a Polish text pin that wording on purpose and have to be changed with it.
QString messageText(int number, const QString &extra = QString())
{
    return messageOf(number, extra).text;
}

class MailServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_logPath = m_env.path(QStringLiteral("mail.log"));
        m_log.init(m_logPath, 1, 0);
        // The test server's certificate comes from an authority of its own; without this file
        // connect refuses it, as in the UnknownCa case.
        m_service.setCaFile(MailTestServer::caFile());
        // A fixed answer keeps the result independent of the machine's own network. A service made
        // later in a test has its own check and needs this call again.
        m_service.setInternetCheck([] { return true; });
    }

    MailTestServer::Options options(MailTestServer::Mode mode = MailTestServer::Mode::StartTls)
    {
        MailTestServer::Options result;
        result.mode = mode;
        // Entries have the form login:password. The same login is listed with two passwords, so a
        // test can change the password and still log in.
        result.users = {s_login + QLatin1Char(':') + s_password,
                        s_login + QStringLiteral(":drugie")};
        return result;
    }

    // Skipping empty parts keeps the line break at the end of the log from counting as a line:
    // "a\nb\n" gives two lines, not three.
    QStringList logLines() const
    {
        return QString::fromUtf8(readFile(m_logPath)).split(QLatin1Char('\n'),
                                                            Qt::SkipEmptyParts);
    }

    // A document whose PDF goes to the temporary folder.
    void preparePdf(MailFakeDocument &document, const QString &name = "FV_1_2017.pdf")
    {
        // Sets just the path. The file comes into being when the service asks the document for
        // print(3).
        document.pdfPath = m_env.path(QStringLiteral("temp/") + name);
    }

    // The order of these members matters: m_service is built with the address of m_log, so it has
    // to come after it and be destroyed before it. The environment comes first, as the log path
    // lies in its folder.
    TestEnvironment m_env;
    Logging m_log;
    QString m_logPath;
    // With true the service tells the user of a malformed address. With false that message is left
    // out, but the one about a missing internet connection still appears; see
    // ChecksBeforeTheNetwork.
    MailService m_service{&m_log, true};
};

TEST_F(MailServiceTest, DeliversPolishSubjectBodyAndPdfAttachment)
{
    MailTestServer server(options());
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    // After sender name, recipient, subject and body come three flags: copy to self, print after
    // sending, and recipient given with each call. The other tests switch them on one by one or
    // together.
    ASSERT_TRUE(m_service.setMessage(QStringLiteral("Hurtownia Łódź"), s_recipient,
                                     QStringLiteral("Faktura Łódź 1/2017"),
                                     QStringLiteral("Zażółć gęślą jaźń\nDruga linia"), false,
                                     false, false));
    MailFakeDocument document;
    preparePdf(document);

    // An empty recipient here means the one from setMessage. The last argument asks for the PDF;
    // with false the document is not asked to make one and the mail goes as plain text.
    ASSERT_TRUE(m_service.sendReport(&document, QString(), QString(), true));

    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject mail = mails.first();
    // The envelope carries the bare address, while the From header below also has the display
    // name, so the two are compared separately.
    EXPECT_EQ(mail[QStringLiteral("envelopeFrom")].toString(), '<' + s_login + '>');
    EXPECT_EQ(mail[QStringLiteral("from")].toString(),
              QStringLiteral("Hurtownia Łódź <") + s_login + '>');
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Faktura Łódź 1/2017"));
    EXPECT_EQ(mail[QStringLiteral("bodyCharset")].toString(), QStringLiteral("utf-8"));
    // Lines in a mail end with CR LF, so the CR is dropped before comparing with text that uses LF
    // alone.
    EXPECT_EQ(mail[QStringLiteral("body")].toString().remove(QLatin1Char('\r')),
              QStringLiteral("Zażółć gęślą jaźń\nDruga linia"));
    EXPECT_EQ(mail[QStringLiteral("contentType")].toString(), QStringLiteral("multipart/mixed"));
    const QJsonArray envelopeTo = mail[QStringLiteral("envelopeTo")].toArray();
    ASSERT_EQ(envelopeTo.size(), 1);
    EXPECT_EQ(envelopeTo[0].toString(), '<' + s_recipient + '>');
    const QJsonArray attachments = mail[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject pdf = attachments[0].toObject();
    EXPECT_EQ(pdf[QStringLiteral("filename")].toString(), QStringLiteral("FV_1_2017.pdf"));
    EXPECT_EQ(pdf[QStringLiteral("contentType")].toString(), QStringLiteral("application/pdf"));
    // The server stores the decoded attachment in a file. Comparing its bytes covers the NUL, the
    // non-UTF-8 bytes and the lone dot in pdfBytes.
    EXPECT_EQ(readFile(pdf[QStringLiteral("path")].toString()), document.pdfBytes);
    // The PDF was made for the mail and is consumed by the successful send.
    EXPECT_FALSE(QFile::exists(document.pdfPath));
    EXPECT_EQ(document.modes, QList<int>({3}));
    EXPECT_EQ(m_env.presenter().count(), 0);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(MailServiceTest, CopyToSelfAndPrintAfterSend)
{
    MailTestServer server(options());
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, QStringLiteral("Temat"),
                                     QStringLiteral("Treść"), true, true, false));
    MailFakeDocument first;
    MailFakeDocument second;
    preparePdf(first, QStringLiteral("a.pdf"));
    preparePdf(second, QStringLiteral("b.pdf"));

    // Both documents go out in a single mail with two attachments, not in one mail apiece.
    ASSERT_TRUE(m_service.sendReports({&first, &second}, QString(), QString(), true));

    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonArray to = mails.first()[QStringLiteral("envelopeTo")].toArray();
    // The copy to self is a second envelope recipient of the same mail, placed after the customer,
    // so the server still holds one mail.
    ASSERT_EQ(to.size(), 2);
    EXPECT_EQ(to[1].toString(), '<' + s_login + '>');
    EXPECT_EQ(mails.first()[QStringLiteral("attachments")].toArray().size(), 2);
    // Mode 3 makes the PDF for the mail and mode 1 follows once the send has succeeded. After a
    // failed send the list ends at 3, as FailedPdfOrSendKeepsNothingSent checks.
    EXPECT_EQ(first.modes, QList<int>({3, 1}));
    EXPECT_EQ(second.modes, QList<int>({3, 1}));
}

TEST_F(MailServiceTest, ServerWithoutStartTlsNeverSeesTheLogin)
{
    MailTestServer server(options(MailTestServer::Mode::NoTls));
    ASSERT_TRUE(server.isRunning());

    EXPECT_FALSE(m_service.connect(s_login, s_password, s_host, server.port()));

    // A connection that cannot be encrypted is given up before the login starts, so the server
    // gets no AUTH command at all.
    EXPECT_EQ(server.commandCount(QStringLiteral("AUTH")), 0);
    const QByteArray plain = server.plainTraffic();
    EXPECT_FALSE(plain.contains(s_password.toUtf8()));
    EXPECT_FALSE(plain.contains(QByteArray("\0", 1) + s_password.toUtf8()));
    // AUTH LOGIN would send the password by itself in base64, which is not encryption, so this
    // form must be absent as well as the raw one.
    EXPECT_FALSE(plain.contains(s_password.toUtf8().toBase64()));
    EXPECT_FALSE(plain.contains(("\0" + s_login + "\0" + s_password).toUtf8().toBase64()));
    ASSERT_EQ(m_env.presenter().count(), 1);
    EXPECT_EQ(m_env.presenter().last().text, messageText(14));
    EXPECT_FALSE(m_service.isConnected());
}

TEST_F(MailServiceTest, WrongPasswordShowsMessage15AndLogsTheConnectLine)
{
    MailTestServer server(options());

    EXPECT_FALSE(m_service.connect(s_login, QStringLiteral("złe"), s_host, server.port()));

    ASSERT_EQ(m_env.presenter().count(), 1);
    EXPECT_EQ(m_env.presenter().last().text, messageText(15));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    // The line is compared with an exact time, so the log's clock has to stand at this moment
    // during the test.
    EXPECT_TRUE(lines[0].startsWith(
            QStringLiteral("ERROR: 2017-01-31 14:05:09 "
                           "CommonCode\\class\\MailService\\MailService MailService::connect ")))
            << lines[0].toStdString();
    // Log files are kept and passed around, so the password that was tried must not be in the
    // line.
    EXPECT_FALSE(lines[0].contains(QStringLiteral("złe")));
    // The right password afterwards connects.
    EXPECT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
}

TEST_F(MailServiceTest, SendsReuseOneConnectionAndAChangedPasswordReconnects)
{
    MailTestServer server(options());
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, QStringLiteral("1"),
                                     QStringLiteral("x"), false, false, false));
    // An empty list sends the message from setMessage without attachments.
    ASSERT_TRUE(m_service.send({}));
    ASSERT_TRUE(m_service.send({}));
    // Connecting again with the same details keeps the open connection. Two sends and two connects
    // thus give one connection and one AUTH.
    EXPECT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(server.commandCount(QStringLiteral("AUTH")), 1);
    EXPECT_EQ(server.mails().size(), 2);

    // The new password differs from the one the open connection logged in with, so that connection
    // cannot be reused. The third mail then carries connection number 2.
    ASSERT_TRUE(m_service.connect(s_login, QStringLiteral("drugie"), s_host, server.port()));
    ASSERT_TRUE(m_service.send({}));
    EXPECT_EQ(server.connectionCount(), 2);
    EXPECT_EQ(server.mails().last()[QStringLiteral("connection")].toInt(), 2);
}

TEST_F(MailServiceTest, ImplicitTlsServerIsReachedBySecondAttemptWithoutLogLine)
{
    MailTestServer server(options(MailTestServer::Mode::ImplicitTls));

    // For a port other than 465 explicit TLS is tried first, which this server does not speak; the
    // implicit attempt then succeeds. The first failure is part of the normal search, so it must
    // leave neither a log line nor a message.
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, QStringLiteral("s"),
                                     QStringLiteral("b"), false, false, false));
    EXPECT_TRUE(m_service.send({}));
    EXPECT_EQ(server.mails().size(), 1);
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(m_env.presenter().count(), 0);
}

TEST(SmtpClient, PortDecidesWhichTlsModeGoesFirst)
{
    // Port 465 is the usual one for implicit TLS. Both results hold both modes and differ just in
    // order, so a server on an unusual port is still reached by the second attempt.
    EXPECT_EQ(SmtpClient::tlsModesForPort(465),
              QList<SmtpTls>({SmtpTls::Implicit, SmtpTls::Explicit}));
    // Zero and 2525 stand for ports without a rule of their own: like 25 and 587 they begin with
    // explicit TLS.
    for (const quint16 port : {quint16(25), quint16(587), quint16(0), quint16(2525)}) {
        EXPECT_EQ(SmtpClient::tlsModesForPort(port),
                  QList<SmtpTls>({SmtpTls::Explicit, SmtpTls::Implicit}));
    }
}

struct CertificateCase
{
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores,
    // so no spaces or Polish letters here.
    const char *name;
    MailTestServer::Certificate certificate;
    bool useTestCa;
    // A piece of the user's message in UTF-8 that tells this cause from the other one.
    const char *reason;
};

class MailServiceCertificateTest : public MailServiceTest,
                                   public ::testing::WithParamInterface<CertificateCase>
{
};

// Checks that a certificate which fails verification stops the connection before the login, and
// that the user learns both the cause and the setting that can help.
TEST_P(MailServiceCertificateTest, UnverifiedServerIsRefusedAndTheCertificateNamed)
{
    MailTestServer::Options serverOptions = options();
    serverOptions.certificate = GetParam().certificate;
    MailTestServer server(serverOptions);
    // Takes back the file given in SetUp, so the Good certificate is left with one fault, its
    // unknown issuer.
    if (!GetParam().useTestCa)
        m_service.setCaFile(QString());

    EXPECT_FALSE(m_service.connect(s_login, s_password, s_host, server.port()));

    EXPECT_EQ(server.commandCount(QStringLiteral("AUTH")), 0);
    // The server spoke the port's TLS mode: no second connection in the other one.
    EXPECT_EQ(server.connectionCount(), 1);
    ASSERT_EQ(m_env.presenter().count(), 1);
    const QString told = m_env.presenter().last().text;
    EXPECT_TRUE(told.contains(QStringLiteral("certyfikat serwera nie jest zaufany")))
            << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().reason))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("[Admin], klucz em_cafile"))) << told.toStdString();
    // The text shown and the text kept in lastFailure have to be the same, since callers can
    // report a failure later from the kept one.
    EXPECT_EQ(m_service.lastFailure(), told);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    // The log holds technical wording, which may speak of the certificate or of the subject name,
    // so either is accepted; the user's message above is checked more strictly.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("certificate"), Qt::CaseInsensitive)
                || lines[0].contains(QStringLiteral("subject name")))
            << lines[0].toStdString();
}

// Each case breaks one condition: UnknownCa has the right name but no known issuer, WrongHost has
// a known issuer but the wrong name. A check that looked at just one of the two would let one case
// through.
INSTANTIATE_TEST_SUITE_P(
        Certificates, MailServiceCertificateTest,
        ::testing::Values(CertificateCase{"UnknownCa", MailTestServer::Certificate::Good, false,
                                          "nieznany urząd certyfikacji"},
                          CertificateCase{"WrongHost", MailTestServer::Certificate::WrongHost,
                                          true, "innej nazwy serwera"}),
        [](const ::testing::TestParamInfo<CertificateCase> &info) {
            return std::string(info.param.name);
        });

TEST_F(MailServiceTest, ServerOfAnOwnAuthorityIsTrustedThroughTheCaFileSetting)
{
    MailTestServer server(options());
    IniFile ini(m_env.path(QStringLiteral("Kortum.ini")), nullptr);
    std::unique_ptr<MailService> service = newMailService(&m_log, true, &ini);
    service->setInternetCheck([] { return true; });
    // The ini file has no em_cafile yet, so the server's own authority is unknown and the
    // connection is refused.
    EXPECT_FALSE(service->connect(s_login, s_password, s_host, server.port()));
    EXPECT_TRUE(m_env.presenter().last().text.contains(
            QStringLiteral("certyfikat serwera nie jest zaufany")));

    ini.setString(QStringLiteral("Admin"), QStringLiteral("em_cafile"), MailTestServer::caFile());
    // The service is made anew after the setting changes, so the test relies just on
    // newMailService taking the value when it builds the service.
    service = newMailService(&m_log, true, &ini);
    service->setInternetCheck([] { return true; });
    // Removes the refusal from the first half, so that the final count of zero speaks for the
    // second service alone.
    m_env.presenter().clear();
    ASSERT_TRUE(service->connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(service->setMessage(QString(), s_recipient, QStringLiteral("s"),
                                    QStringLiteral("b"), false, false, false));
    EXPECT_TRUE(service->send({}));
    EXPECT_EQ(server.mails().size(), 1);
    EXPECT_EQ(m_env.presenter().count(), 0);
}

TEST_F(MailServiceTest, FailedSendReconnectsAndRetriesOnce)
{
    MailTestServer::Options serverOptions = options();
    serverOptions.failFirstMail = true;
    MailTestServer server(serverOptions);
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, QStringLiteral("s"),
                                     QStringLiteral("b"), false, false, false));

    // The first attempt fails and the service repeats the mail over a new connection: two
    // connections, one stored mail, nothing in the log. The faults in MailServiceSendFaultTest are
    // not repeated.
    EXPECT_TRUE(m_service.send({}));

    EXPECT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.connectionCount(), 2);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(MailServiceTest, RecipientPerCallWithoutAddressShowsMessage13AndSendsNothing)
{
    MailTestServer server(options());
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    // With the last flag set an empty recipient is accepted here, because the address is expected
    // with each later call.
    ASSERT_TRUE(m_service.setMessage(QString(), QString(), QStringLiteral("s"),
                                     QStringLiteral("b"), false, false, true));
    MailFakeDocument document;
    preparePdf(document);

    // Neither this call nor setMessage gives an address, so the name ABC is what tells the user
    // which purchaser is meant.
    EXPECT_FALSE(m_service.sendDocument(&document, QString(), QStringLiteral("ABC"), true));

    ASSERT_EQ(m_env.presenter().count(), 1);
    EXPECT_EQ(m_env.presenter().last().text,
              QStringLiteral("ABC - nie posiada przypisanego adresu e-mail!"));
    // The address is checked before the PDF is made, so no file is left behind for a mail that
    // cannot go.
    EXPECT_TRUE(document.modes.isEmpty());
    EXPECT_EQ(server.commandCount(QStringLiteral("MAIL")), 0);

    // The batch goes on with the next purchaser.
    EXPECT_TRUE(m_service.sendDocument(&document, s_recipient, QStringLiteral("DEF"), true));
    EXPECT_EQ(server.mails().size(), 1);
}

TEST_F(MailServiceTest, LineBreaksCannotAddHeadersOrCommands)
{
    MailTestServer server(options());
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));

    // A recipient with a line break is no address at all.
    EXPECT_FALSE(m_service.setMessage(QString(),
                                      s_recipient + QStringLiteral("\r\nRCPT TO:<zly@x.pl>"),
                                      QStringLiteral("s"), QStringLiteral("b"), false, false,
                                      false));
    // Addresses and display texts are handled differently: an address with a line break is
    // refused, while a name or subject with one is accepted and cleaned, as shown further down.
    EXPECT_EQ(m_env.presenter().last().text, messageText(12));
    // The login also serves as the sender's address, so a line break in it is refused in the same
    // way.
    EXPECT_FALSE(m_service.connect(s_login + QStringLiteral("\r\nRSET"), s_password, s_host,
                                   server.port()));

    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QStringLiteral("Nazwa\r\nBcc: zly@x.pl"), QString(),
                                     QStringLiteral("Faktura\r\nBcc: zly@x.pl\n\nTreść"),
                                     QStringLiteral("b"), false, false, true));
    MailFakeDocument document;
    // A recipient given per call passes the same check as one given to setMessage; otherwise this
    // path could put RSET on a line of its own.
    EXPECT_FALSE(m_service.sendReport(&document, s_recipient + QStringLiteral("\nRSET"),
                                      QStringLiteral("X"), false));
    ASSERT_TRUE(m_service.sendReport(&document, s_recipient, QStringLiteral("X"), false));

    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject mail = mails.first();
    // The whole list of headers is compared, so an added Bcc would show up even though both the
    // name and the subject tried to bring one in.
    EXPECT_EQ(mail[QStringLiteral("headers")].toArray(),
              QJsonArray({"From", "To", "Subject", "Date", "Message-ID", "MIME-Version",
                          "Content-Type", "Content-Transfer-Encoding"}));
    // Each CR and each LF turns into one space. "Faktura\r\nBcc" gets two spaces from CR and LF,
    // and the "\n\n" before "Treść" gives two more, so the text stays readable on one line.
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(),
              QStringLiteral("Faktura  Bcc: zly@x.pl  Treść"));
    EXPECT_EQ(mail[QStringLiteral("envelopeTo")].toArray(), QJsonArray({'<' + s_recipient + '>'}));
    EXPECT_EQ(server.commandCount(QStringLiteral("RSET")), 0);
    // No PDF was asked for, so the mail has a single text part instead of multipart/mixed.
    EXPECT_EQ(mail[QStringLiteral("contentType")].toString(), QStringLiteral("text/plain"));
}

TEST_F(MailServiceTest, AttachmentsAreDeletedOnlyWhenTemporary)
{
    MailTestServer server(options());
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, QStringLiteral("s"),
                                     QStringLiteral("b"), false, false, false));
    const QString kept = m_env.path(QStringLiteral("public/raport.txt"));
    const QString temporary = m_env.path(QStringLiteral("temp/log.txt"));
    for (const QString &path : {kept, temporary}) {
        // The file object ends with each round of the loop, which closes the file and writes out
        // its data before the service reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dane");
    }

    // Without the second argument the file belongs to the caller and stays.
    // AttachmentFiles::Temporary below hands it over, and the service removes it after the send.
    EXPECT_TRUE(m_service.sendFile(kept));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(m_service.sendFile(temporary, AttachmentFiles::Temporary));
    EXPECT_FALSE(QFile::exists(temporary));
    // A missing file goes without attachment, still as multipart.
    EXPECT_TRUE(m_service.send({m_env.path(QStringLiteral("brak.pdf"))}));

    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 3);
    EXPECT_EQ(mails[0][QStringLiteral("attachments")].toArray().size(), 1);
    EXPECT_EQ(mails[1][QStringLiteral("attachments")].toArray().size(), 1);
    EXPECT_EQ(mails[2][QStringLiteral("attachments")].toArray().size(), 0);
    EXPECT_EQ(mails[2][QStringLiteral("contentType")].toString(),
              QStringLiteral("multipart/mixed"));
}

TEST_F(MailServiceTest, FailedPdfOrSendKeepsNothingSent)
{
    MailTestServer server(options());
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, QStringLiteral("s"),
                                     QStringLiteral("b"), false, true, false));
    MailFakeDocument good;
    MailFakeDocument broken;
    preparePdf(good, QStringLiteral("good.pdf"));
    broken.printFails = true;

    // The first PDF is made, the second fails, and the whole mail is dropped before the MAIL
    // command: a mail with part of its documents would look complete to the customer.
    EXPECT_FALSE(m_service.sendReports({&good, &broken}, QString(), QString(), true));
    EXPECT_EQ(server.commandCount(QStringLiteral("MAIL")), 0);
    // The print flag is on, yet mode 1 is missing, because printing waits for a successful send.
    EXPECT_EQ(good.modes, QList<int>({3}));
    // The failed PDF brings no message from the mail service; the caller sees just the false
    // result.
    EXPECT_EQ(m_env.presenter().count(), 0);

    // A send that fails after the PDF was written removes it and prints nothing.
    m_service.disconnect();
    MailFakeDocument single;
    preparePdf(single, QStringLiteral("single.pdf"));
    EXPECT_FALSE(m_service.sendReport(&single, QString(), QString(), true));
    EXPECT_FALSE(QFile::exists(single.pdfPath));
    EXPECT_EQ(single.modes, QList<int>({3}));
}

TEST_F(MailServiceTest, ChecksBeforeTheNetwork)
{
    // Never connected: false without a message.
    EXPECT_FALSE(m_service.send({}));
    EXPECT_EQ(m_env.presenter().count(), 0);

    // The domain "host" has no dot, so the address is refused with message 12. Port 25 is not
    // contacted in this test, as the calls end before the network.
    EXPECT_FALSE(m_service.connect(QStringLiteral("bez-kropki@host"), s_password, s_host, 25));
    EXPECT_EQ(m_env.presenter().last().text, messageText(12));

    m_service.setInternetCheck([] { return false; });
    EXPECT_FALSE(m_service.connect(s_login, s_password, s_host, 25));
    EXPECT_EQ(m_env.presenter().last().text, messageText(6));

    MailService quiet(&m_log, false);
    quiet.setInternetCheck([] { return false; });
    m_env.presenter().clear();
    // Both checks would fail here. No message appears, although a missing internet connection is
    // told even by this service, so the address must be checked first.
    EXPECT_FALSE(quiet.connect(QStringLiteral("zly"), s_password, s_host, 25));
    EXPECT_EQ(m_env.presenter().count(), 0);
    EXPECT_FALSE(quiet.connect(s_login, s_password, s_host, 25));
    EXPECT_EQ(m_env.presenter().last().text, messageText(6));
}

TEST(MailServicePlaceholders, FillsDocumentValues)
{
    MailFakeDocument document;
    // Shows the output formats: dates as day-month-year, a comma as decimal sign and the currency
    // after the amount, so 99.5 becomes "99,5 zł".
    EXPECT_EQ(MailService::fillPlaceholders(
                      QStringLiteral("Faktura <NR> z dnia <DATA_WYST>, do zapłaty <POZOSTALO>"),
                      document),
              QStringLiteral("Faktura FV 1/2017 z dnia 31-01-2017, do zapłaty 99,5 zł"));
    // Whole amounts have no decimals (1230), a repeated placeholder is filled at both places, and
    // names are case-sensitive, so <nr> stays as it is.
    EXPECT_EQ(MailService::fillPlaceholders(
                      QStringLiteral("<DATA_SP>|<DATA_PL>|<ZAMOWIENIE>|<WARTOSC>|<WPLACONO>|"
                                     "<NR><NR>|<nr>"),
                      document),
              QStringLiteral("30-01-2017|14-02-2017|ZAM/7|1230 zł|1130,5 zł|"
                             "FV 1/2017FV 1/2017|<nr>"));
    // A value holding a later placeholder has it replaced too.
    document.m_orderNumber = QStringLiteral("<WARTOSC>");
    // This result depends on the order of replacement: <ZAMOWIENIE> is filled before <WARTOSC>.
    // The other way round the text would end as "<WARTOSC>".
    EXPECT_EQ(MailService::fillPlaceholders(QStringLiteral("<ZAMOWIENIE>"), document),
              QStringLiteral("1230 zł"));
}

TEST_F(MailServiceTest, SendDocumentKeepsTheTemplatesForTheNextDocument)
{
    MailTestServer server(options());
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, QStringLiteral("Faktura <NR>"),
                                     QStringLiteral("Do zapłaty <POZOSTALO>"), false, false,
                                     false));
    MailFakeDocument first;
    MailFakeDocument second;
    second.m_number = QStringLiteral("FV 2/2017");
    // A zero amount has to appear as "0 zł" and not as a blank.
    second.m_remaining = 0;
    // Placeholders are filled in a copy for this mail. If the stored subject were overwritten, the
    // second mail would also say "Faktura FV 1/2017".
    ASSERT_TRUE(m_service.sendDocument(&first, QString(), QString(), false));
    ASSERT_TRUE(m_service.sendDocument(&second, QString(), QString(), false));

    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(), QStringLiteral("Faktura FV 1/2017"));
    EXPECT_EQ(mails[1][QStringLiteral("subject")].toString(), QStringLiteral("Faktura FV 2/2017"));
    EXPECT_EQ(mails[1][QStringLiteral("body")].toString().remove(QLatin1Char('\r')),
              QStringLiteral("Do zapłaty 0 zł"));
}

} // namespace

// A server that misbehaves on one send, and what the user must be told of it.
struct SendFaultCase
{
    const char *name;
    bool refuseRecipient;
    MailTestServer::DataFault fault;
    // Can be 1 although the send counts as failed: the server may have taken the mail and not
    // confirmed it.
    int kept; // mails the server holds afterwards
    const char *told;
    const char *reply; // the server's own words, when it gave any
};

class MailServiceSendFaultTest : public MailServiceTest,
                                 public ::testing::WithParamInterface<SendFaultCase>
{
};

TEST_P(MailServiceSendFaultTest, FailedSendIsToldOnceWithinTheLimitAndNeverSentTwice)
{
    const SendFaultCase &fault = GetParam();
    MailTestServer::Options serverOptions = options();
    if (fault.refuseRecipient)
        serverOptions.refusedRecipients = {s_recipient};
    serverOptions.dataFault = fault.fault;
    MailTestServer server(serverOptions);
    ASSERT_TRUE(server.isRunning());
    // The values are milliseconds. The second is the one the expected text names as "10 s", so the
    // two have to change together.
    m_service.setTimeouts(5000, 10000);
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, QStringLiteral("Rachunek <NR>"),
                                     QStringLiteral("b"), false, true, false));
    MailFakeDocument document;
    preparePdf(document);

    QElapsedTimer clock;
    clock.start();
    MailSendReport report;
    // record passes the send's result through, so it can wrap the call. The recipient and cause in
    // the final text are not arguments here; they come by way of the service.
    EXPECT_FALSE(report.record(m_service, m_service.sendDocument(&document, QString(),
                                                                 QString(), true),
                               document.number()));
    // A hang detector, not a timing: the limits are 5 s and 10 s.
    EXPECT_LT(clock.elapsed(), 30000);
    report.show();

    // One MAIL command means no second try. After the text was sent the server may already hold
    // the mail, and a repeat could deliver it twice.
    EXPECT_EQ(server.commandCount(QStringLiteral("MAIL")), 1);
    EXPECT_EQ(server.mails().size(), fault.kept);
    // Not printed as sent, and the PDF made for it is gone.
    EXPECT_EQ(document.modes, QList<int>({3}));
    EXPECT_FALSE(QFile::exists(document.pdfPath));
    // A single message, and it is the report's: sendDocument itself stays silent about the
    // failure, so the user is not told twice.
    ASSERT_EQ(m_env.presenter().count(), 1);
    const QString told = m_env.presenter().last().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Nie udało się wysłać wiadomości e-mail z "
                                               "dokumentem FV 1/2017 na adres ")
                                + s_recipient))
            << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(fault.told))) << told.toStdString();
    // For a case without a server reply this is an empty string, which any text contains, so the
    // line passes.
    EXPECT_TRUE(told.contains(QString::fromUtf8(fault.reply))) << told.toStdString();
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    // The space after the name makes this match MailService::send itself and not sendDocument or
    // sendReport.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("MailService::send "))) << lines[0].toStdString();

    // The next send of the batch opens a new connection for itself.
    if (fault.refuseRecipient) {
        ASSERT_TRUE(m_service.setMessage(QString(), QStringLiteral("inny@odbiorca.pl"),
                                         QStringLiteral("s"), QStringLiteral("b"), false, false,
                                         false));
        EXPECT_TRUE(m_service.send({}));
        // The refused mail was not stored, so the count of 1 is this second mail.
        EXPECT_EQ(server.mails().size(), 1);
    }
}

// The cases move through one send: the recipient refused, the text refused, the link cut during
// the text, and no answer after it. In the last one the server keeps 1 mail although the client
// saw a failure, which is why its message says that nothing was repeated.
INSTANTIATE_TEST_SUITE_P(
        Faults, MailServiceSendFaultTest,
        ::testing::Values(
                SendFaultCase{"RecipientRefused", true, MailTestServer::DataFault::None, 0,
                              "Serwer poczty odrzucił adres odbiorcy klient@odbiorca.pl.",
                              "Odpowiedź serwera: 550 5.1.1"},
                SendFaultCase{"MessageRefused", false, MailTestServer::DataFault::Refuse, 0,
                              "Serwer poczty odrzucił wiadomość.",
                              "Odpowiedź serwera: 554 5.7.1 Message rejected"},
                SendFaultCase{"CutInTheData", false, MailTestServer::DataFault::Cut, 0,
                              "Połączenie z serwerem poczty zostało przerwane podczas "
                              "przesyłania wiadomości", ""},
                SendFaultCase{"NoAnswerAfterTheData", false,
                              MailTestServer::DataFault::StallAfter, 1,
                              "Serwer poczty nie potwierdził przyjęcia wiadomości w ciągu 10 s. "
                              "Wiadomości nie wysłano ponownie",
                              ""}),
        [](const ::testing::TestParamInfo<SendFaultCase> &info) {
            return std::string(info.param.name);
        });

TEST_F(MailServiceTest, ClosingTheConnectionWaitsNoLongerThanTheLimit)
{
    MailTestServer::Options serverOptions = options();
    serverOptions.stallOnQuit = true;
    MailTestServer server(serverOptions);
    m_service.setTimeouts(5000, 10000);
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
    ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, QStringLiteral("s"),
                                     QStringLiteral("b"), false, false, false));
    ASSERT_TRUE(m_service.send({}));

    QElapsedTimer clock;
    clock.start();
    // The mail has been delivered by now, so a missing answer to QUIT must neither hold up the
    // caller nor leave the service marked as connected.
    m_service.disconnect();
    // A hang detector, not a timing: curl's own wait for the answer to QUIT is 120 s.
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_FALSE(m_service.isConnected());
}

TEST(MailSendReport, SeveralMailsAreSummedUpInOneMessageOnlyWhenOneFailed)
{
    // There is no fixture here; this object supplies the presenter that catches the message from
    // show().
    TestEnvironment env;
    MailSendReport report;
    // With nothing recorded the text is empty.
    EXPECT_TRUE(report.text().isEmpty());
    report.recordNotSent(QStringLiteral("1/01/2017"), QStringLiteral("beta@example.pl"),
                         QStringLiteral("Serwer poczty odrzucił adres odbiorcy beta@example.pl."
                                        "\nOdpowiedź serwera: 550 no such user"));
    // Without an address the brackets are left out as well, giving "- 2/01/2017: Brak adresu."
    report.recordNotSent(QStringLiteral("2/01/2017"), QString(), QStringLiteral("Brak adresu."));
    // Two mails were recorded and both failed, which gives the heading "żadnej z 2", none of 2.
    EXPECT_EQ(report.text(),
              QStringLiteral("Nie udało się wysłać żadnej z 2 wiadomości e-mail.\n\n"
                             "Nie wysłano:\n"
                             "- 1/01/2017 (beta@example.pl): Serwer poczty odrzucił adres "
                             "odbiorcy beta@example.pl. Odpowiedź serwera: 550 no such user\n"
                             "- 2/01/2017: Brak adresu."));
    report.show();
    ASSERT_EQ(env.presenter().count(), 1);
    EXPECT_EQ(env.presenter().last().icon, MessageIcon::Warning);
}

namespace {

// The server of the time-limit tests takes the message's text and never confirms it.
class MailServiceLimitTest : public MailServiceTest
{
protected:
    void SetUp() override
    {
        // The base step goes first: it opens the log and sets the CA file and the internet check
        // that connect needs.
        MailServiceTest::SetUp();
        m_service.setTimeouts(5000, 10000);
    }
    MailTestServer::Options stalling()
    {
        MailTestServer::Options result = options();
        result.dataFault = MailTestServer::DataFault::StallAfter;
        return result;
    }
    // Connected to server, a message to s_recipient under subject set.
    void connectTo(const MailTestServer &server, const QString &subject)
    {
        // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on without a connection.
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, server.port()));
        ASSERT_TRUE(m_service.setMessage(QString(), s_recipient, subject, QStringLiteral("b"),
                                         false, false, false));
    }
};

} // namespace

TEST_F(MailServiceLimitTest, UnconfirmedSendEndsWithinTheLimitCloseIncludedUnderTheWaitCursor)
{
    MailTestServer server(stalling());
    ASSERT_NO_FATAL_FAILURE(connectTo(server, QStringLiteral("s")));
    // What the window shows a second into the wait.
    int cursorWhileWaiting = -1;
    // A timer of this thread fires only while events are processed, so the check also shows that
    // the service keeps the event loop going during its wait.
    QTimer::singleShot(1000, [&cursorWhileWaiting] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursorWhileWaiting = cursor ? int(cursor->shape()) : -1;
    });

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(m_service.send({}));
    // Counted in the measured time on purpose: closing after a timeout must not start another long
    // wait.
    m_service.disconnect();
    // The limit of 10 s, not the system's minutes (a margin for a loaded machine).
    EXPECT_LT(clock.elapsed(), 15000);

    EXPECT_EQ(cursorWhileWaiting, int(Qt::WaitCursor));
    // The wait cursor has to be taken back after a failure too, or the window would go on looking
    // busy.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(m_service.lastFailure().startsWith(
            QStringLiteral("Serwer poczty nie potwierdził przyjęcia wiadomości w ciągu 10 s.")))
            << m_service.lastFailure().toStdString();
    EXPECT_EQ(server.commandCount(QStringLiteral("MAIL")), 1);
    // The server has already stopped answering, so the connection is dropped without QUIT, whose
    // answer would cost a further wait.
    EXPECT_EQ(server.commandCount(QStringLiteral("QUIT")), 0);
}

TEST_F(MailServiceLimitTest, BatchStopsWaitingOnAServerThatLeftAMailUnanswered)
{
    MailTestServer server(stalling());
    ASSERT_NO_FATAL_FAILURE(connectTo(server, QStringLiteral("Rachunek <NR>")));
    MailFakeDocument documents[3];
    MailSendReport report;

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i) {
        documents[i].m_number = QStringLiteral("FV %1/2017").arg(i + 1);
        preparePdf(documents[i], QStringLiteral("FV_%1.pdf").arg(i + 1));
        // The first round waits for the full limit. The service then remembers that the server is
        // silent, and rounds two and three fail at once, before a PDF is made.
        report.record(m_service, m_service.sendDocument(&documents[i], QString(), QString(), true),
                      documents[i].number());
    }
    m_service.disconnect();
    // About one limit (10 s) for the three, not one for each (three would be 30 s).
    EXPECT_LT(clock.elapsed(), 20000);
    report.show();

    // The first mail went out once; for the others nothing was made or sent.
    EXPECT_EQ(server.commandCount(QStringLiteral("MAIL")), 1);
    EXPECT_EQ(server.mails().size(), 1);
    EXPECT_EQ(documents[1].modes, QList<int>());
    EXPECT_EQ(documents[2].modes, QList<int>());
    // Three failures end in one message, shown by the report after the loop.
    ASSERT_EQ(m_env.presenter().count(), 1);
    const QString unanswered = QStringLiteral("Serwer poczty nie odpowiedział przy wcześniejszej "
                                              "wiadomości; tej już nie próbowano wysłać.");
    EXPECT_EQ(m_env.presenter().last().text,
              QStringLiteral("Nie udało się wysłać żadnej z 3 wiadomości e-mail.\n\n"
                             "Nie wysłano:\n"
                             "- FV 1/2017 (klient@odbiorca.pl): Serwer poczty nie potwierdził "
                             "przyjęcia wiadomości w ciągu 10 s. Wiadomości nie wysłano "
                             "ponownie, bo mogła już dotrzeć do odbiorcy.\n"
                             "- FV 2/2017 (klient@odbiorca.pl): ")
                      + unanswered + QStringLiteral("\n- FV 3/2017 (klient@odbiorca.pl): ")
                      + unanswered);
    // The log gets one line for the real failure; the two mails that were not tried add none.
    EXPECT_EQ(logLines().size(), 1);

    // The next connect tries the server again.
    MailTestServer good(options());
    // A new connect clears the memory of the silent server. The message set in connectTo is still
    // there, so send works without another setMessage.
    ASSERT_TRUE(m_service.connect(s_login, s_password, s_host, good.port()));
    EXPECT_TRUE(m_service.send({}));
    EXPECT_EQ(good.mails().size(), 1);
}

// A server that cannot be talked to, and what the user must be told of it.
struct ConnectFaultCase
{
    const char *name;
    MailTestServer::Options::Greeting greeting;
    // The test server runs in this case too, but the client is sent to a different port where
    // nothing listens.
    bool closedPort;
    // May hold %1 for the port number, which is known only when the test runs.
    const char *told;
};

class MailServiceConnectFaultTest : public MailServiceLimitTest,
                                    public ::testing::WithParamInterface<ConnectFaultCase>
{
};

TEST_P(MailServiceConnectFaultTest, ConnectionFailureNamesItsCauseWithinTheLimit)
{
    const ConnectFaultCase &fault = GetParam();
    MailTestServer::Options serverOptions = options();
    serverOptions.greeting = fault.greeting;
    MailTestServer server(serverOptions);
    ASSERT_TRUE(server.isRunning());
    quint16 port = server.port();
    if (fault.closedPort) {
        // A port that was just free: nothing listens on it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
        probe.close();
    }

    QElapsedTimer clock;
    clock.start();
    // The whole call is measured, however many attempts with different TLS modes it makes, because
    // that is how long the user waits.
    EXPECT_FALSE(m_service.connect(s_login, s_password, s_host, port));
    // The limit of 10 s, not the system's minutes (a margin for a loaded machine).
    EXPECT_LT(clock.elapsed(), 15000);

    EXPECT_FALSE(m_service.isConnected());
    QString expected = QString::fromUtf8(fault.told);
    // QString::arg prints a warning when the text has no place marker, and the refused greeting
    // names no port.
    if (expected.contains(QLatin1String("%1")))
        expected = expected.arg(port);
    EXPECT_EQ(m_service.lastFailure(), expected);
    ASSERT_EQ(m_env.presenter().count(), 1);
    EXPECT_EQ(m_env.presenter().last().text, expected);
    EXPECT_EQ(m_env.presenter().last().icon, MessageIcon::Warning);
    // One line for the whole failed connect: attempts inside it must not be logged one by one.
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().contains(QStringLiteral("MailService::connect ")));
}

// The three causes need different advice: a refusing server is quoted in its own words, a silent
// one suggests trying later, and a closed port points to the port number. ClosedPort uses a Ready
// greeting because that server is not reached anyway.
INSTANTIATE_TEST_SUITE_P(
        Faults, MailServiceConnectFaultTest,
        ::testing::Values(
                ConnectFaultCase{"GreetingRefused", MailTestServer::Options::Greeting::Refuse,
                                 false,
                                 "Serwer poczty 127.0.0.1 odmówił połączenia.\nOdpowiedź "
                                 "serwera: 421 4.3.2 Service not available, closing "
                                 "transmission channel"},
                ConnectFaultCase{"SilentServer", MailTestServer::Options::Greeting::Silent, false,
                                 "Błąd połączenia: serwer poczty nie odpowiada (127.0.0.1, port "
                                 "%1). Proszę sprawdzić nazwę serwera i numer portu albo "
                                 "spróbować później."},
                ConnectFaultCase{"ClosedPort", MailTestServer::Options::Greeting::Ready, true,
                                 "Błąd połączenia: serwer 127.0.0.1 odrzucił połączenie na "
                                 "porcie %1 (na tym porcie nie działa serwer poczty). Proszę "
                                 "sprawdzić numer portu i nazwę serwera."}),
        [](const ::testing::TestParamInfo<ConnectFaultCase> &info) {
            return std::string(info.param.name);
        });
