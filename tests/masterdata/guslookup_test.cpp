/*
 * Tests the lookup behind the register dialog without a window: fetching the key, logging in,
 * checking the number, searching and filling the caller's record. The fixture binds one lookup to
 * a local server and a record, and collects the busy signals in a list. Tests change the server's
 * answers between calls and then compare the outcome, the record, the messages shown and the
 * requests received. The last test covers the street line alone and needs no server.
 */
#include "gustestsupport.h"

#include <frame/questions.h>
#include <masterdata/guslookup.h>
#include <support/testenvironment.h>

#include <gtest/gtest.h>

namespace {

class GusLookupTest : public ::testing::Test
{
protected:
    GusLookupTest()
    {
        server.setKey(QStringLiteral("KLUCZ"));
        server.answerValue("daneSzukaj", gusCompany());
        // Each call with true is expected to be followed by one with false, so the list shows both
        // how often the work was announced and whether its end was reported.
        lookup.setBusyHandler([this](bool busy) { busyCalls.append(busy); });
        // The lookup keeps a pointer to the record: the searches write into it, and its number is
        // trimmed as soon as it is set.
        lookup.setData(&data);
    }

    // Cuts the number out of the last search's raw JSON body. The 7 is the length of the text
    // "Nip":" with its quotes, so the cut starts at the value and runs to the next quote. Without
    // a search the result is empty.
    QByteArray searchedNip() const
    {
        const auto searches = server.requestsOf("daneSzukaj");
        if (searches.isEmpty())
            return QByteArray();
        const QByteArray body = searches.last().body;
        const qsizetype start = body.indexOf("\"Nip\":\"") + 7;
        return body.mid(start, body.indexOf('"', start) - start);
    }

    TestEnvironment env;
    GusTestServer server;
    // Built from the server's addresses, so the server has to be declared before it.
    GusLookup lookup{gusTestSettings(server)};
    GusI::GusData data{QStringLiteral(" 1234563218\t")};
    QList<bool> busyCalls;
};

} // namespace

TEST_F(GusLookupTest, ConnectFetchesTheKeyAndLogsIn)
{
    EXPECT_EQ(data.nip, QStringLiteral("1234563218"));
    EXPECT_TRUE(lookup.connect());
    EXPECT_TRUE(lookup.isConnected());
    EXPECT_FALSE(lookup.canCopy()); // nothing searched yet
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[0].method, QByteArray("/Wersje/Gus.txt"));
    EXPECT_EQ(server.requests[1].body, QByteArray("{\"pKluczUzytkownika\":\"KLUCZ\"}"));
    // One pair covers the key request and the login together, so a progress bar would not flicker
    // between the two.
    EXPECT_EQ(busyCalls, (QList<bool>{true, false}));
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(GusLookupTest, WithoutAKeyThereIsNoLogin)
{
    server.setKey(QString());
    EXPECT_FALSE(lookup.connect());
    EXPECT_EQ(shownTexts(env.presenter()), QStringList{messageText(6)});
    EXPECT_TRUE(server.requestsOf("Zaloguj").isEmpty());

    GusSettings settings = gusTestSettings(server);
    // The server itself is reachable, but the key is asked for at another path than the one it is
    // served from.
    settings.keyAddress = server.address() + QStringLiteral("/brak.txt");
    // The settings are fixed when a lookup is built, so other addresses need a new object. It has
    // neither a record nor a busy handler, and connect copes without both.
    GusLookup unreachable(settings);
    EXPECT_FALSE(unreachable.connect());
    EXPECT_TRUE(server.requestsOf("Zaloguj").isEmpty());
}

TEST_F(GusLookupTest, ARefusedLoginIsRetriedWithTheSameKeyWhileTheUserWants)
{
    // An empty session value is a refusal, not a failed request, so no message 6 comes before the
    // question. The answers Yes, Yes and No give one login and two repeats, three in all, with the
    // key fetched once.
    server.answerValue("Zaloguj", QString());
    env.presenter().queueAnswer(MessageAnswer::Yes);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    env.presenter().queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(lookup.connect());
    EXPECT_EQ(server.requestsOf("Zaloguj").size(), 3);
    EXPECT_EQ(server.requestsOf("/Wersje/Gus.txt").size(), 1);
    for (const auto &login : server.requestsOf("Zaloguj"))
        EXPECT_EQ(login.body, QByteArray("{\"pKluczUzytkownika\":\"KLUCZ\"}"));
    ASSERT_EQ(env.presenter().count(), 3);
    EXPECT_EQ(env.presenter().last().caption, QStringLiteral("Uwaga!"));
    EXPECT_TRUE(env.presenter().last().text.contains(QStringLiteral("GUS")));

    // A failed request shows message 6 before the question; Yes, then success.
    env.presenter().clear();
    // Status 500 makes the login fail as a request. This brings two boxes, the message and then
    // the question, so two answers are queued.
    server.answer("Zaloguj", "oops", 500);
    env.presenter().queueAnswer(MessageAnswer::Ok);
    env.presenter().queueAnswer(MessageAnswer::Yes);
    int logins = 0;
    // The hook runs before the server answers. The first login still gets the error, and at the
    // second the answer is switched in time for that same request, so connect succeeds without
    // asking again.
    server.setOnRequest([this, &logins](const GusTestServer::Request &request) {
        if (request.method == "Zaloguj" && ++logins == 2)
            server.answerValue("Zaloguj", QStringLiteral("sesja-2"));
    });
    EXPECT_TRUE(lookup.connect());
    EXPECT_EQ(env.presenter().count(), 2);
    EXPECT_EQ(env.presenter().requests().first().text, messageText(6));
}

TEST_F(GusLookupTest, AConnectionFromAnEarlierShowingAsksNothing)
{
    ASSERT_TRUE(lookup.connect());
    // The new login is refused, but the lookup still counts as connected from before, so connect
    // returns true and asks no question.
    server.answerValue("Zaloguj", QString());
    EXPECT_TRUE(lookup.connect());
    EXPECT_EQ(env.presenter().count(), 0);
    // Its searches then carry the failed-login marker.
    lookup.search(QStringLiteral("1234563218"));
    // The header holds two quote characters and is not empty: the refused login has replaced the
    // earlier session value.
    EXPECT_EQ(server.requestsOf("daneSzukaj").last().header("sid"), QByteArray("\"\""));
}

TEST_F(GusLookupTest, TheNipIsCheckedAndSentWithoutBlanksAndDashes)
{
    ASSERT_TRUE(lookup.connect());
    // Blanks, tabs and dashes are dropped wherever they stand, while the PL prefix stays part of
    // the number that is sent and stored.
    const QList<QPair<QString, QByteArray>> accepted{
            {QStringLiteral("PL 123-456-32-18"), "PL1234563218"},
            {QStringLiteral(" 123 45 632 18\t"), "1234563218"},
            {QStringLiteral("123-45-63-218"), "1234563218"}};
    for (const auto &row : accepted) {
        EXPECT_EQ(lookup.search(row.first), GusLookup::SearchOutcome::Found);
        EXPECT_EQ(searchedNip(), row.second);
        EXPECT_EQ(data.nip, QString::fromLatin1(row.second));
    }
    EXPECT_EQ(env.presenter().count(), 0);

    // Taken before the wrong numbers are tried, so an unchanged count afterwards proves that none
    // of them was sent.
    const int searches = int(server.requestsOf("daneSzukaj").size());
    busyCalls.clear();
    // These are a number with a wrong check digit, an empty one, and a valid one behind a letter
    // that is no country prefix.
    for (const QString &wrong : {QStringLiteral("1234567890"), QString(),
                                 QStringLiteral("X1234563218")}) {
        env.presenter().clear();
        EXPECT_EQ(lookup.search(wrong), GusLookup::SearchOutcome::InvalidNip);
        EXPECT_EQ(shownTexts(env.presenter()), QStringList{messageText(5)});
    }
    EXPECT_EQ(server.requestsOf("daneSzukaj").size(), searches);
    EXPECT_TRUE(busyCalls.isEmpty()); // the progress bar never showed
}

TEST_F(GusLookupTest, AFoundCompanyFillsTheRecord)
{
    // The company's name carries its quotes escaped with a backslash, as they come inside the
    // answer's JSON text, and must reach the record as plain quotes.
    server.answerValue(
            "daneSzukaj",
            gusAnswer(QStringLiteral(
                    "<Typ>P</Typ><RegonLink>%1</RegonLink><Regon>012345678</Regon>"
                    "<Nazwa>FIRMA \\\"ALFA\\\"</Nazwa><Wojewodztwo>MAZOWIECKIE</Wojewodztwo>"
                    "<Powiat>warszawski</Powiat><Gmina>Śródmieście</Gmina>"
                    "<Miejscowosc> Warszawa</Miejscowosc><KodPocztowy>00-950</KodPocztowy>"
                    "<Ulica>ul. Polna</Ulica>")
                              .arg(QStringLiteral("PobierzPelnyRaport(1,P,1)"))));
    // Both keys have a house number, 12 and 99, so the result shows which is preferred. The blanks
    // around 12 are removed, unlike the one before the town in the first answer.
    server.answerValue(
            "DanePobierzPelnyRaport",
            gusAnswer(QStringLiteral(
                    "<praw_adSiedzNumerNieruchomosci> 12 </praw_adSiedzNumerNieruchomosci>"
                    "<praw_adSiedzNumerLokalu>\"\"</praw_adSiedzNumerLokalu>"
                    "<fiz_adSiedzNumerNieruchomosci>99</fiz_adSiedzNumerNieruchomosci>"
                    "<fiz_adSiedzNumerLokalu>3a</fiz_adSiedzNumerLokalu>")));
    ASSERT_TRUE(lookup.connect());
    EXPECT_EQ(lookup.search(QStringLiteral("123-456-32-18")), GusLookup::SearchOutcome::Found);
    EXPECT_EQ(data.nip, QStringLiteral("1234563218"));
    EXPECT_EQ(data.nazwa, QStringLiteral("FIRMA \"ALFA\""));
    EXPECT_EQ(data.miejscowosc, QStringLiteral(" Warszawa")); // taken as it is
    EXPECT_EQ(data.ulica, QStringLiteral("ul. Polna"));
    // The legal person's number wins; a value with "" falls back to the other key.
    EXPECT_EQ(data.nrDomu, QStringLiteral("12"));
    EXPECT_EQ(data.nrLokalu, QStringLiteral("3a"));
    EXPECT_EQ(data.kodPocztowy, QStringLiteral("00-950"));
    EXPECT_EQ(data.regon, QStringLiteral("012345678"));
    EXPECT_EQ(data.gmina, QStringLiteral("Śródmieście"));
    EXPECT_EQ(data.powiat, QStringLiteral("warszawski"));
    EXPECT_EQ(data.wojewodztwo, QStringLiteral("MAZOWIECKIE"));
    EXPECT_TRUE(data.telefon.isEmpty());
    EXPECT_TRUE(data.email.isEmpty());
    EXPECT_TRUE(lookup.canCopy());
    EXPECT_EQ(lookup.stateText(), QStringLiteral("Stan danych na dzień: 2017-01-05"));
    // The first pair is the connection and the second the search. The report and the data date are
    // fetched within the search's pair and announce nothing of their own.
    EXPECT_EQ(busyCalls, (QList<bool>{true, false, true, false}));
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(GusLookupTest, NothingFoundClearsTheRecordOfAnEarlierCompany)
{
    ASSERT_TRUE(lookup.connect());
    ASSERT_EQ(lookup.search(QStringLiteral("1234563218")), GusLookup::SearchOutcome::Found);
    // Without a name from the first search, the check that it is cleared would pass for nothing.
    ASSERT_FALSE(data.nazwa.isEmpty());
    // An empty answer means that no company was found. It gives message 3 and keeps the session,
    // so the next search needs no new connection.
    server.answerValue("daneSzukaj", QString());
    EXPECT_EQ(lookup.search(QStringLiteral("526-000-12-46")), GusLookup::SearchOutcome::NotFound);
    EXPECT_EQ(shownTexts(env.presenter()), QStringList{messageText(3)});
    // The number is the new one although nothing was found, while the other fields of the earlier
    // company are emptied.
    EXPECT_EQ(data.nip, QStringLiteral("5260001246"));
    EXPECT_TRUE(data.nazwa.isEmpty());
    EXPECT_TRUE(data.regon.isEmpty());
    EXPECT_TRUE(data.ulica.isEmpty());
    EXPECT_FALSE(lookup.canCopy());
    EXPECT_TRUE(lookup.isConnected());
}

TEST_F(GusLookupTest, AFailedSearchGivesUpTheSession)
{
    ASSERT_TRUE(lookup.connect());
    ASSERT_EQ(lookup.search(QStringLiteral("1234563218")), GusLookup::SearchOutcome::Found);
    // The status is 200, so the failure has to be recognised from the body, which is not the
    // expected JSON.
    server.answer("daneSzukaj", "<html>", 200, "text/html");
    EXPECT_EQ(lookup.search(QStringLiteral("1234563218")), GusLookup::SearchOutcome::Failed);
    EXPECT_EQ(shownTexts(env.presenter()), QStringList{messageText(6)});
    EXPECT_FALSE(lookup.isConnected());
    EXPECT_FALSE(lookup.canCopy());
    // The end of the work is reported on the failing path too; a progress bar would otherwise stay
    // visible.
    EXPECT_EQ(busyCalls.last(), false);
}

TEST_F(GusLookupTest, AFailedDataDateKeepsTheCompany)
{
    // Only the request for the data date fails. It is treated as a side matter: the company is
    // kept, no message is shown, and the state text ends after its colon.
    server.answer("GetValue", "oops", 500);
    ASSERT_TRUE(lookup.connect());
    EXPECT_EQ(lookup.search(QStringLiteral("1234563218")), GusLookup::SearchOutcome::Found);
    EXPECT_EQ(data.nazwa, QStringLiteral("FIRMA \"ALFA\" SP. Z O.O."));
    EXPECT_EQ(data.regon, QStringLiteral("012345678"));
    EXPECT_TRUE(lookup.canCopy());
    EXPECT_EQ(lookup.stateText(), QStringLiteral("Stan danych na dzień: "));
    EXPECT_EQ(env.presenter().count(), 0);
}

TEST_F(GusLookupTest, ANewRecordCannotBeCopiedBeforeASearch)
{
    ASSERT_TRUE(lookup.connect());
    ASSERT_EQ(lookup.search(QStringLiteral("1234563218")), GusLookup::SearchOutcome::Found);
    GusI::GusData next(QStringLiteral("5260001246"));
    // Changing the record withdraws the permission to copy, as the found company was written to
    // the earlier record. The state text stays, because it describes the register and not one
    // company.
    lookup.setData(&next);
    EXPECT_FALSE(lookup.canCopy());
    EXPECT_EQ(next.nazwa, QString());
    EXPECT_EQ(lookup.stateText(), QStringLiteral("Stan danych na dzień: 2017-01-05"));
}

TEST(GusLookupText, StreetLine)
{
    // The blank after the street is present even without a house number, while the slash appears
    // only with a flat number. An empty house number with flat 3 therefore gives "Polna /3".
    const struct
    {
        const char *house;
        const char *flat;
        const char *line;
    } rows[] = {{"12", "", "Polna 12"}, {"12", "3", "Polna 12/3"}, {"", "", "Polna "},
                {"", "3", "Polna /3"}};
    for (const auto &row : rows) {
        GusI::GusData data;
        data.ulica = QStringLiteral("Polna");
        data.nrDomu = QLatin1String(row.house);
        data.nrLokalu = QLatin1String(row.flat);
        EXPECT_EQ(GusLookup::streetLine(data), QLatin1String(row.line)) << row.line;
    }
}
