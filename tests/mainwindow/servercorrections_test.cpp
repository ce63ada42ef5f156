#include "serverdeskfixture.h"

#include <database/storedfigures.h>
#include <database/viewamounts.h>
#include <documents/iamendingdocument.h>

#include <QRegularExpression>

namespace {

const char *const correctionsWriter = "ServerWriter.CorrectsTheBill";

// The bill every desk corrects.
const QString s_bill = QStringLiteral("1/01/2017");

} // namespace

// The writer desk that corrects the bill until it has saved as many
// corrections as it was ordered: "Faktura korygująca" on the bill in the basic
// register, the first line's quantity typed, "Zapisz". A save refused because
// another desk corrected the bill meanwhile must tell so in its box; the desk
// then opens the correction again. It prints how many saves were refused.
TEST(ServerWriter, CorrectsTheBill)
{
    const WriterOrder order = WriterDesk::order();
    if (order.bills == 0)
        GTEST_SKIP() << "a writer desk of the server tests; they start it themselves";
    class Writer : public WriterDesk
    {
    protected:
        void work(const WriterOrder &order) override
        {
            connectThroughWindow(order.server, order.path, order.password);
            const int desk = order.tag.isEmpty() ? 0 : order.tag.at(0).unicode();
            int saved = 0;
            int refused = 0;
            for (int attempt = 0; saved < order.bills && !HasFatalFailure(); ++attempt) {
                ASSERT_LT(attempt, order.bills * 20) << "saved " << saved;
                showPage(PageFaktury);
                showSubTab(0);
                clickRow(find<RegisterGrid>("dbgrdFaktury0"), 0);
                env.presenter().clear();
                QTest::mouseClick(find<QPushButton>("btnFakturaKorygujaca"), Qt::LeftButton);
                ASSERT_EQ(form->mainPages()->currentIndex(), PageWystaw)
                        << boxTexts().join('|').toStdString();
                ASSERT_EQ(env.presenter().count(), 0) << boxTexts().join('|').toStdString();
                QLineEdit *reason = find<QLineEdit>("ED_Przyczyna");
                reason->setFocus();
                QTest::keyClicks(reason, QStringLiteral("Zwrot towaru"));
                // A quantity of the desk's own, a quarter to two and a quarter.
                const int quarters = 1 + (desk + attempt) % 9;
                typeIntoCell(0, "ILOSC", QString::number(quarters / 4.0).replace('.', ','));
                env.presenter().clear();
                press("btnZapisz");
                // The offer of the next free number, where one is asked, is
                // taken (the recorder's default answer).
                QStringList told;
                for (const MessageRequest &request : env.presenter().requests()) {
                    if (request.icon != MessageIcon::Question)
                        told << request.text;
                }
                if (told.isEmpty()) {
                    ++saved;
                    continue;
                }
                // Refused: the bill was corrected meanwhile, and the box says so.
                ASSERT_EQ(told.join('|').toStdString(),
                          IAmendingDocument::movedMeanwhileText(s_bill).toStdString())
                        << order.tag.toStdString() << ' ' << attempt;
                ++refused;
            }
            std::printf("desk %s: %d saved, %d refused and told\n", qPrintable(order.tag), saved,
                        refused);
        }
    } writer;
    writer.serve(order);
}

// Three desks, each a program of its own on the server, correct one bill 60
// times each, at once. Every save either stores a correction whose document
// states the change the registers book for it, or is refused and told (the
// writers check that), and the corrections are numbered without a gap or a
// repeat. The register's sum over the bill and its corrections is the last
// correction's state.
TEST_F(ServerDeskTest, ThreeDesksCorrectingOneBillBookWhatEachCorrectionStates)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    ASSERT_EQ(shown("edtWystawNumerDokumentu"), s_bill);
    emit find<QComboBox>("cbbWystawNabywca")->textActivated(QStringLiteral("ACME"));
    addLine(QStringLiteral("usługa"), "1", "10");
    addLine(QStringLiteral("doradztwo"), "2", "7,5");
    saveWithNoBox();
    data.module()->disconnectDatabase(true);

    const int perDesk = 60;
    QString output;
    ASSERT_TRUE(runWriters({order("A", perDesk), order("B", perDesk), order("C", perDesk)},
                           &output, correctionsWriter))
            << output.toStdString();
    std::printf("%s", qPrintable(output));
    ASSERT_TRUE(connectTo(server->server(), data.mainPath()));

    // Each correction's document change (its header, written from the tab's
    // states before and after) against its booked change, bucket by bucket.
    QStringList net;
    QStringList vat;
    for (const QString &column : ViewAmounts::registerBucketColumns())
        (column.contains(QLatin1String("_VAT_")) ? vat : net) << QStringLiteral("C.") + column;
    QSqlQuery query(data.module()->mainDatabase());
    ASSERT_TRUE(query.exec(
            QStringLiteral("SELECT K.NR_F_KORYG, K.NETTO, K.WARTOSCVAT, K.BRUTTO, %1, %2, "
                           "K.NR_KOREKTY_POPRZ FROM FAKTURY_KORYG K LEFT JOIN KWOTY_DOKUMENTOW C "
                           "ON C.RODZAJ_DOK = 'C' AND C.NR_DOK = K.NR_F_KORYG")
                    .arg(net.join(QLatin1Char('+')), vat.join(QLatin1Char('+')))))
            << query.lastError().text().toStdString();
    QSet<int> counters;
    QSet<QString> named;
    int rows = 0;
    while (query.next()) {
        ++rows;
        const QString number = query.value(0).toString();
        const auto grosze = [&](int column) {
            return std::llround(query.value(column).toDouble() * 100);
        };
        EXPECT_EQ(grosze(1), grosze(4)) << number.toStdString() << " net";
        EXPECT_EQ(grosze(2), grosze(5)) << number.toStdString() << " VAT";
        EXPECT_EQ(grosze(3), grosze(4) + grosze(5)) << number.toStdString() << " gross";
        counters.insert(number.section(QLatin1Char('/'), 0, 0).toInt());
        // Each names the one it was made after: no two were made after one.
        const QString previous = query.value(6).toString();
        EXPECT_FALSE(named.contains(previous)) << number.toStdString() << " after "
                                               << previous.toStdString();
        named.insert(previous);
    }
    ASSERT_EQ(rows, 3 * perDesk);
    for (int n = 1; n <= 3 * perDesk; ++n)
        EXPECT_TRUE(counters.contains(n)) << n;

    // The bill and every change booked add up to the lines the state after
    // all of them holds, which the next correction opens at.
    const std::optional<QList<QSqlRecord>> state =
            IAmendingDocument::bookedLines(QStringLiteral("FAKTURY_KORYG"), s_bill, 1);
    ASSERT_TRUE(state && !state->isEmpty());
    qint64 stateNet = 0;
    for (const QSqlRecord &line : *state)
        stateNet += std::llround(line.value(QStringLiteral("NETTO")).toDouble() * 100);
    ASSERT_TRUE(query.exec(QStringLiteral(
            "SELECT SUM(KWOTA_NETTO_STAWKA_23 + KWOTA_NETTO_STAWKA_8 + KWOTA_NETTO_STAWKA_5 + "
            "KWOTA_NETTO_STAWKA_0 + KWOTA_NETTO_ZWOLNIENIE + KWOTA_NETTO_NIEDOTYCZY + "
            "KWOTA_NETTO_STAWKA_X) FROM V_REJESTR_FAKTUR_ALL_SUMAN")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(std::llround(query.value(0).toDouble() * 100), stateNet);
}
