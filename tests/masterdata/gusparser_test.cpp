/*
 * Drives the register look-up against a local test server and checks both the bytes the parser
 * sends and what it makes of the replies. A test sets the server's answers, calls login() and
 * Search() or getDataDate(), then compares the recorded requests, the parser's values and the
 * recorded message boxes. A bad reply to a login or a report download shows message 6, while one
 * to a search or a date request throws GusError. The last test calls the static text helpers
 * directly and needs no server.
 */
#include "gustestsupport.h"

#include <frame/logging.h>
#include <masterdata/tgusparser.h>
#include <support/testenvironment.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

class GusParserTest : public ::testing::Test
{
protected:
    // Members are built in this order. The parser's settings take the server's address with its
    // port, so the server must already be listening when the parser is made.
    TestEnvironment env;
    GusTestServer server;
    TGusParser parser{gusTestSettings(server)};

    // Gives an empty array when the method was not called, so a comparison fails cleanly instead
    // of last() being taken of an empty list.
    QByteArray lastBody(const QByteArray &method) const
    {
        const auto requests = server.requestsOf(method);
        return requests.isEmpty() ? QByteArray() : requests.last().body;
    }
};

// A RegonLink value as the register writes it, leading to a full report.
QString reportLink(const QString &regon)
{
    // The angle brackets are written as entities, so the link does not cut its field's value
    // short. Its second argument stays "P" whatever Typ says, which ReportNameFollowsTheType makes
    // use of.
    return QStringLiteral("&lt;a href='javascript:PobierzPelnyRaport(\\\"%1\\\",\\\"P\\\", 1)'"
                          "&gt;%1&lt;/a&gt;")
            .arg(regon);
}

} // namespace

TEST_F(GusParserTest, LoginSendsTheKeyAndKeepsTheSessionForLaterRequests)
{
    ASSERT_TRUE(parser.login(QStringLiteral("abc-123")));
    ASSERT_EQ(server.requests.size(), 1);
    const GusTestServer::Request &login = server.requests.first();
    EXPECT_EQ(login.method, QByteArray("Zaloguj"));
    EXPECT_EQ(login.body, QByteArray("{\"pKluczUzytkownika\":\"abc-123\"}"));
    // There is no session yet, so the header holds two quote characters as a marker; the search
    // below must carry the session id instead.
    EXPECT_EQ(login.header("sid"), QByteArray("\"\""));
    EXPECT_EQ(login.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(login.header("User-Agent"), QByteArray("Przegladarka/1.0"));
    EXPECT_TRUE(login.head.startsWith("POST /wsBIR/UslugaBIRzewnPubl.svc/ajaxEndpoint/Zaloguj "));

    server.answerValue("daneSzukaj", QString());
    parser.setNip(QStringLiteral("1234563218"));
    // An empty value means nothing found, not an error: Search() returns false without a box or an
    // exception.
    EXPECT_FALSE(parser.Search());
    EXPECT_EQ(lastBody("daneSzukaj"),
              QByteArray("{\"pParametryWyszukiwania\":{\"Nip\":\"1234563218\",\"Regon\":\"\"},"
                         "\"jestWojPowGmn\":\"true\"}"));
    EXPECT_EQ(server.requestsOf("daneSzukaj").last().header("sid"), QByteArray("sesja-1234"));
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(GusParserTest, RequestMembersAreEscapedJson)
{
    parser.login(QStringLiteral("a\"b\\c"));
    EXPECT_EQ(lastBody("Zaloguj"), QByteArray("{\"pKluczUzytkownika\":\"a\\\"b\\\\c\"}"));
    server.answerValue("daneSzukaj", QString());
    // Pasted in unescaped, the quote would end the string and the brace the object. The quote must
    // get a backslash, and the last letter must go out as UTF-8 bytes, not as a numeric escape.
    parser.setNip(QStringLiteral("123\"}ą"));
    parser.Search();
    EXPECT_EQ(lastBody("daneSzukaj"),
              QStringLiteral("{\"pParametryWyszukiwania\":{\"Nip\":\"123\\\"}ą\",\"Regon\":\"\"},"
                             "\"jestWojPowGmn\":\"true\"}")
                      .toUtf8());
}

TEST_F(GusParserTest, FailedLogins)
{
    // An empty session id: refused without a message, the marker stays.
    server.answerValue("Zaloguj", QString());
    EXPECT_FALSE(parser.login(QStringLiteral("k")));
    EXPECT_EQ(env.presenter().count(), 0);

    // An HTTP error, a body that is no JSON and an object without members add one box each. The
    // empty session above adds none, hence exactly three texts.
    server.answer("Zaloguj", "oops", 500);
    EXPECT_FALSE(parser.login(QStringLiteral("k")));
    server.answer("Zaloguj", "<html>not json</html>");
    EXPECT_FALSE(parser.login(QStringLiteral("k")));
    server.answer("Zaloguj", "{}");
    EXPECT_FALSE(parser.login(QStringLiteral("k")));
    EXPECT_EQ(shownTexts(env.presenter()), QStringList(3, messageText(6)));

    // After a failed login the searches carry the marker.
    server.answerValue("daneSzukaj", QString());
    parser.Search();
    EXPECT_EQ(server.requestsOf("daneSzukaj").last().header("sid"), QByteArray("\"\""));
}

TEST_F(GusParserTest, SearchReadsTheFieldsOfTheAnswer)
{
    server.answerValue(
            "daneSzukaj",
            gusAnswer(QStringLiteral(
                    "<Typ>P</Typ><RegonLink>000331501</RegonLink><Regon>012345678</Regon>"
                    "<Nazwa>FIRMA \"ALFA\" SP. Z O.O.</Nazwa><Wojewodztwo></Wojewodztwo>"
                    "<Powiat>\r\n  </Powiat><Gmina>Śródmieście</Gmina>"
                    "<Miejscowosc>Łódź</Miejscowosc><KodPocztowy>90-001</KodPocztowy>"
                    "<Nazwa>DRUGA</Nazwa>")));
    parser.login(QStringLiteral("k"));
    parser.setNip(QStringLiteral("1234563218"));
    ASSERT_TRUE(parser.Search());
    EXPECT_EQ(parser.value(QStringLiteral("Typ")), QStringLiteral("P"));
    // "Regon" does not match at RegonLink: ">" must follow the key at once.
    EXPECT_EQ(parser.value(QStringLiteral("RegonLink")), QStringLiteral("000331501"));
    EXPECT_EQ(parser.value(QStringLiteral("Regon")), QStringLiteral("012345678"));
    // The first element wins; the quotes come back plain.
    EXPECT_EQ(parser.value(QStringLiteral("Nazwa")), QStringLiteral("FIRMA \"ALFA\" SP. Z O.O."));
    EXPECT_EQ(parser.value(QStringLiteral("Wojewodztwo")), QString());
    // An empty element followed by other text before the next "<" gives that text.
    EXPECT_EQ(parser.value(QStringLiteral("Powiat")), QStringLiteral("\r\n  "));
    EXPECT_EQ(parser.value(QStringLiteral("Gmina")), QStringLiteral("Śródmieście"));
    EXPECT_EQ(parser.value(QStringLiteral("Miejscowosc")), QStringLiteral("Łódź"));
    EXPECT_EQ(parser.value(QStringLiteral("Ulica")), QString()); // missing element
    // A field whose element is missing still gets an entry, so value() gives an empty text for a
    // missing element and for an empty one alike.
    EXPECT_TRUE(parser.result().contains(QStringLiteral("Ulica")));
    // RegonLink holds a bare number here instead of a link, so no report is asked for.
    EXPECT_TRUE(server.requestsOf("DanePobierzPelnyRaport").isEmpty());
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(GusParserTest, ShortAnswersFindNothing)
{
    parser.login(QStringLiteral("k"));
    // The texts have 0, 17 and 16 characters. Of 17, taking off the first and last leaves 15, one
    // less than the 16 that are enough after the loop.
    for (const QString &text : {QString(), QStringLiteral("12345678901234567"),
                                QStringLiteral("<Nazwa>A</Nazwa>")}) {
        // A successful search fills the fields first in each round, so the empty result() below
        // shows that a failed search clears them.
        server.answerValue("daneSzukaj", gusCompany());
        ASSERT_TRUE(parser.Search());
        server.answerValue("daneSzukaj", text);
        EXPECT_FALSE(parser.Search()) << text.toStdString();
        EXPECT_TRUE(parser.result().isEmpty());
    }
    // 18 characters: 16 left after the quotes and the outer characters.
    server.answerValue("daneSzukaj", QStringLiteral("123456789012345678"));
    EXPECT_TRUE(parser.Search());
}

TEST_F(GusParserTest, SearchFailuresReachTheCaller)
{
    parser.login(QStringLiteral("k"));
    // Unlike login(), Search() shows no box for a bad reply but throws, so its caller must catch
    // GusError. The cases are an HTTP error, JSON with an array at the top and an empty body.
    server.answer("daneSzukaj", "oops", 500);
    EXPECT_THROW(parser.Search(), GusError);
    server.answer("daneSzukaj", "[\"a\"]");
    EXPECT_THROW(parser.Search(), GusError);
    server.answer("daneSzukaj", "");
    EXPECT_THROW(parser.Search(), GusError);

    // The silent method keeps its connection open, so the time-out has to end the wait; 300 ms
    // instead of the default 5000 keeps the test short.
    TGusParser impatient(gusTestSettings(server, 300));
    server.silence("daneSzukaj");
    EXPECT_THROW(impatient.Search(), GusError);
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(GusParserTest, LinksLeadToFullReports)
{
    // Links stand in two fields, so a parser that looked at RegonLink alone would miss the second
    // download.
    server.answerValue(
            "daneSzukaj",
            gusAnswer(QStringLiteral("<Typ>P</Typ><RegonLink>%1</RegonLink><Regon>012345678"
                                     "</Regon><Nazwa>%2</Nazwa>")
                              .arg(reportLink(QStringLiteral("000331501")),
                                   reportLink(QStringLiteral("000331502")))));
    // Both downloads get this same answer. Following its link to 999 would make more than the two
    // requests counted below.
    server.answerValue("DanePobierzPelnyRaport",
                       gusAnswer(QStringLiteral(
                               "<praw_adSiedzNumerNieruchomosci>12"
                               "</praw_adSiedzNumerNieruchomosci>"
                               "<praw_adSiedzNumerLokalu>3</praw_adSiedzNumerLokalu>"
                               "<fiz_adSiedzNumerNieruchomosci>%1</fiz_adSiedzNumerNieruchomosci>")
                                         .arg(reportLink(QStringLiteral("999")))));
    parser.login(QStringLiteral("k"));
    ASSERT_TRUE(parser.Search());
    const auto reports = server.requestsOf("DanePobierzPelnyRaport");
    // Two links, two downloads; a link inside a report is not followed.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].body,
              QByteArray("{\"pRegon\":\"000331501\",\"pNazwaRaportu\":\"PublDaneRaportPrawna\"}"));
    EXPECT_EQ(reports[1].body,
              QByteArray("{\"pRegon\":\"000331502\",\"pNazwaRaportu\":\"PublDaneRaportPrawna\"}"));
    EXPECT_EQ(reports[0].header("sid"), QByteArray("sesja-1234"));
    EXPECT_EQ(parser.value(QStringLiteral("praw_adSiedzNumerNieruchomosci")),
              QStringLiteral("12"));
    EXPECT_EQ(parser.value(QStringLiteral("praw_adSiedzNumerLokalu")), QStringLiteral("3"));
    EXPECT_EQ(parser.value(QStringLiteral("fiz_adSiedzNumerLokalu")), QString());
    // Adding the reports' fields must leave those of the search itself in place.
    EXPECT_EQ(parser.value(QStringLiteral("Regon")), QStringLiteral("012345678"));
}

TEST_F(GusParserTest, ReportNameFollowsTheType)
{
    parser.login(QStringLiteral("k"));
    // The link says "P" in every row, so the differing names show that Typ decides. For LP the
    // request is still sent, with an empty name.
    const QList<QPair<QString, QByteArray>> cases{
            {QStringLiteral("F"), "PublDaneRaportDzialalnoscFizycznejCeidg"},
            {QStringLiteral("P"), "PublDaneRaportPrawna"},
            {QStringLiteral("LP"), ""}};
    for (const auto &row : cases) {
        // Drops the requests of the login and of earlier rows, so the count of one below concerns
        // this row alone.
        server.requests.clear();
        server.answerValue("daneSzukaj",
                           gusAnswer(QStringLiteral("<Typ>%1</Typ><RegonLink>%2</RegonLink>")
                                             .arg(row.first, reportLink(QStringLiteral("5")))));
        // No answer is set for the report method, so the server replies 404. The search succeeds
        // all the same, and the request is on record because it is stored before the reply.
        ASSERT_TRUE(parser.Search());
        ASSERT_EQ(server.requestsOf("DanePobierzPelnyRaport").size(), 1);
        EXPECT_EQ(server.requestsOf("DanePobierzPelnyRaport").first().body,
                  "{\"pRegon\":\"5\",\"pNazwaRaportu\":\"" + row.second + "\"}");
    }
}

TEST_F(GusParserTest, AFailedReportShowsMessageSixAndTheSearchGoesOn)
{
    const QString logPath = env.path(QStringLiteral("gus.log"));
    initLogging(logPath, 1, 1);
    server.answerValue("Zaloguj", QStringLiteral("SESJA-TAJNA"));
    server.answerValue("daneSzukaj",
                       gusAnswer(QStringLiteral("<Typ>P</Typ><RegonLink>%1</RegonLink>"
                                                "<Nazwa>ALFA</Nazwa>")
                                         .arg(reportLink(QStringLiteral("77")))));
    server.answer("DanePobierzPelnyRaport", "oops", 500);
    parser.login(QStringLiteral("KLUCZ-TAJNY"));
    EXPECT_TRUE(parser.Search());
    EXPECT_EQ(parser.value(QStringLiteral("Nazwa")), QStringLiteral("ALFA"));
    EXPECT_EQ(shownTexts(env.presenter()), QStringList{messageText(6)});
    initLogging(QString(), 0, 0);

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Checked before the two absences below, which an empty log would pass as well.
    EXPECT_TRUE(text.contains(
            QStringLiteral("CommonCode\\libraries\\GUSLib TGusParser::CheckIfReport ")));
    EXPECT_FALSE(text.contains(QStringLiteral("KLUCZ-TAJNY")));
    EXPECT_FALSE(text.contains(QStringLiteral("SESJA-TAJNA")));
}

TEST_F(GusParserTest, DataDateIsReadDayFirst)
{
    parser.login(QStringLiteral("k"));
    // The server's default reply is 05-01-2017, which read month first would give 1 May instead of
    // 5 January.
    EXPECT_EQ(parser.getDataDate(), QDate(2017, 1, 5));
    EXPECT_EQ(parser.dataDate(), QDate(2017, 1, 5));
    EXPECT_EQ(lastBody("GetValue"), QByteArray("{\"pNazwaParametru\":\"StanDanych\"}"));
    // Parts in the wrong order, a day that does not exist and an empty text must each throw rather
    // than give an invalid date.
    for (const QString &wrong : {QStringLiteral("2017-01-05"), QStringLiteral("31-02-2017"),
                                 QStringLiteral("")}) {
        server.answerValue("GetValue", wrong);
        EXPECT_THROW(parser.getDataDate(), GusError) << wrong.toStdString();
    }
    // The failed reads must leave the date of the last good one stored.
    EXPECT_EQ(parser.dataDate(), QDate(2017, 1, 5));
}

TEST(GusParserText, FirstMemberIsTakenInTextOrder)
{
    EXPECT_EQ(TGusParser::firstMemberText("{\"d\":\"abc\"}"), QStringLiteral("\"abc\""));
    // The key z comes first in the text, though a QJsonObject, which sorts its keys, would put a
    // first. The value is returned raw, with its quotes and backslash kept.
    EXPECT_EQ(TGusParser::firstMemberText("{ \"z\" : \"a\\\"b\", \"a\": \"x\"}"),
              QStringLiteral("\"a\\\"b\""));
    EXPECT_EQ(TGusParser::firstMemberText("{\"d\\\"q\":\"v\"}"), QStringLiteral("\"v\""));
    EXPECT_EQ(TGusParser::firstMemberText("{\"d\":12}"), QStringLiteral("12"));
    EXPECT_THROW(TGusParser::firstMemberText("{}"), GusError);
    EXPECT_THROW(TGusParser::firstMemberText("\"abc\""), GusError);
    EXPECT_THROW(TGusParser::firstMemberText("{\"d\":"), GusError);

    // A text of two characters comes back unchanged; with three, the outer two go and the middle
    // one is left.
    EXPECT_EQ(TGusParser::stripFirstAndLast(QStringLiteral("\"\"")), QStringLiteral("\"\""));
    EXPECT_EQ(TGusParser::stripFirstAndLast(QStringLiteral("\"a\"")), QStringLiteral("a"));
    EXPECT_EQ(TGusParser::extractValue(QStringLiteral("<xRegon>5</xRegon>"),
                                       QStringLiteral("Regon")),
              QStringLiteral("5")); // an element name ending in the key matches
}
