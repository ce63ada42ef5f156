#include "serverdeskfixture.h"

#include <database/databasetransaction.h>
#include <jpk/jpkfa.h>
#include <masterdata/bank.h>
#include <masterdata/group.h>
#include <masterdata/groupsettings.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

#include "januaryjpk.h"
#include "../printing/pdftext.h"

#include <registers/ui/registergrid.h>

#include <functional>
#include <memory>

// Two desks, each a program of its own, change one shared record at once or
// one after the other: a change of another field is kept beside this desk's,
// a change of the same field is never written over (the later desk is told
// which field another desk changed). The records are read and saved as their
// editors do: the record read, the edited copy saved with the read one.

namespace {

const char *const recordsWriter = "ServerRecordWriter.ChangesTheRecords";

enum class Kind { UnusedPurchaser, UsedPurchaser, Seller, Goods, BankAccount, Group };

struct RecordCase
{
    const char *name;
    Kind kind;
    bool sameField;
    bool atOnce;
};

// A group has one field beside its identifier: only the same field is changed.
const RecordCase recordCases[] = {
        {"unused purchaser, other fields, at once", Kind::UnusedPurchaser, false, true},
        {"unused purchaser, other fields, after", Kind::UnusedPurchaser, false, false},
        {"unused purchaser, same field, at once", Kind::UnusedPurchaser, true, true},
        {"unused purchaser, same field, after", Kind::UnusedPurchaser, true, false},
        {"used purchaser, other fields, at once", Kind::UsedPurchaser, false, true},
        {"used purchaser, other fields, after", Kind::UsedPurchaser, false, false},
        {"used purchaser, same field, at once", Kind::UsedPurchaser, true, true},
        {"used purchaser, same field, after", Kind::UsedPurchaser, true, false},
        {"seller, other fields, at once", Kind::Seller, false, true},
        {"seller, other fields, after", Kind::Seller, false, false},
        {"seller, same field, at once", Kind::Seller, true, true},
        {"seller, same field, after", Kind::Seller, true, false},
        {"goods, other fields, at once", Kind::Goods, false, true},
        {"goods, other fields, after", Kind::Goods, false, false},
        {"goods, same field, at once", Kind::Goods, true, true},
        {"goods, same field, after", Kind::Goods, true, false},
        {"bank account, other fields, at once", Kind::BankAccount, false, true},
        {"bank account, other fields, after", Kind::BankAccount, false, false},
        {"bank account, same field, at once", Kind::BankAccount, true, true},
        {"bank account, same field, after", Kind::BankAccount, true, false},
        {"group, same field, at once", Kind::Group, true, true},
        {"group, same field, after", Kind::Group, true, false},
};

// The caption the box names the first field by.
QString firstFieldCaption(Kind kind)
{
    switch (kind) {
    case Kind::UnusedPurchaser:
    case Kind::UsedPurchaser:
    case Kind::Seller:
        return QStringLiteral("„Firma”");
    case Kind::Goods:
    case Kind::BankAccount:
        return QStringLiteral("„Nazwa”");
    case Kind::Group:
        return QStringLiteral("„Opis”");
    }
    return QString();
}

QString purchaserIdent(Kind kind)
{
    return kind == Kind::UsedPurchaser ? QStringLiteral("ACME") : QStringLiteral("NOWY");
}

template <typename T>
std::shared_ptr<T> shared(T *record)
{
    return std::shared_ptr<T>(record, [](T *r) { r->release(); });
}

// Reads the record as its editor does and answers the press of OK that
// saves it with one field changed: field 0 or 1, a value of the desk's own.
std::function<bool()> editRecord(Kind kind, int field, const QString &value)
{
    switch (kind) {
    case Kind::UnusedPurchaser:
    case Kind::UsedPurchaser: {
        auto read = shared(new Purchaser);
        read->load(purchaserIdent(kind), true);
        const Address *a = read->getAddress();
        const Address address(field == 1 ? value : a->getStreet(), a->getHouseNumber(),
                              a->getFlatNumber(), a->getPostCode(), a->getTown(),
                              a->getCountry(), a->getCountryCode());
        const Purchaser &p = *read;
        auto edited = shared(new Purchaser(
                p.getIdent(), p.getNip(), address, *p.getIdentityCard(), p.getPersonName(),
                field == 0 ? value : p.getCompany(), p.getPhone(), p.getFax(), p.getEmail(),
                p.getRegon(), p.getBankName(), p.getBankNumber(), p.getDiscount(),
                p.getComments(), p.getRegistrationNumber(), p.getBankSwift(),
                p.getBankAddress(), p.getWww(), p.getSkype(), p.getPaymentForm(),
                p.getPaymentTerm(), p.getDocumentKind(), p.getCurrency(), p.getPesel(),
                p.getEmail2(), p.getNote(), p.getDefaultAccount(), p.getLoadedIdent()));
        return [read, edited] { return edited->save(read->differs(*edited), *read); };
    }
    case Kind::Seller: {
        auto read = shared(new Vendor);
        read->load(QStringLiteral("FIRMA"), true);
        VendorBuilder builder;
        builder.loadedIdent = QStringLiteral("FIRMA");
        // The accounts as the editor shows them: those the seller names and that are there.
        builder.mainBank = *read->getMainBank();
        builder.foreignBank = *read->getForeignBank();
        builder.company = field == 0 ? value : read->getCompany();
        builder.nip = field == 1 ? value : read->getNip();
        auto edited = shared(builder.build());
        return [read, edited] { return edited->save(read->differs(*edited), *read); };
    }
    case Kind::Goods: {
        towar read;
        read.load(QStringLiteral("USLUGA"), true);
        auto edited = std::make_shared<towar>(
                read.getIdent(), field == 0 ? value : read.getName(), read.getCode(),
                read.getUnit(), read.getQualityClass(), read.getPkwiu(), read.getStock(),
                read.getMinimum(), field == 1 ? value.toDouble() : read.getNetPrice(),
                read.getGrossPrice(), read.getVatRate(), read.getDescription(),
                read.getPackageCount(), read.getPackageContent(), read.getLoadedIdent(),
                read.isDeleted());
        return [edited, read] { return edited->save(read); };
    }
    case Kind::BankAccount: {
        Bank read;
        read.load(QStringLiteral("K9"), true);
        auto edited = std::make_shared<Bank>(read.getId(), field == 0 ? value : read.getName(),
                                             field == 1 ? value : read.getNumber(),
                                             read.getSwift(), read.getAddress(),
                                             read.getLoadedId());
        return [edited, read] { return edited->save(read); };
    }
    case Kind::Group: {
        std::shared_ptr<Group> read(createEmptyGroup(PurchaserGroups));
        read->load(QStringLiteral("STALI"), true);
        std::shared_ptr<Group> edited(
                createGroup(PurchaserGroups, read->getIdent(), value, read->getIdent()));
        return [edited, read] { return edited->save(*read); };
    }
    }
    return [] { return false; };
}

// The stored value of field 0 or 1, read through the record's own load.
QString storedField(Kind kind, int field)
{
    switch (kind) {
    case Kind::UnusedPurchaser:
    case Kind::UsedPurchaser: {
        Purchaser p;
        p.load(purchaserIdent(kind), true);
        return field == 0 ? p.getCompany() : p.getAddress()->getStreet();
    }
    case Kind::Seller: {
        Vendor v;
        v.load(QStringLiteral("FIRMA"), true);
        return field == 0 ? v.getCompany() : v.getNip();
    }
    case Kind::Goods: {
        towar goods;
        goods.load(QStringLiteral("USLUGA"), true);
        return field == 0 ? goods.getName() : QString::number(goods.getNetPrice());
    }
    case Kind::BankAccount: {
        Bank bank;
        bank.load(QStringLiteral("K9"), true);
        return field == 0 ? bank.getName() : bank.getNumber();
    }
    case Kind::Group: {
        std::unique_ptr<Group> group(createEmptyGroup(PurchaserGroups));
        group->load(QStringLiteral("STALI"), true);
        return group->getDescription();
    }
    }
    return QString();
}

// Desk A's value changes field 0; desk B's the same field or field 1.
QString deskValue(const RecordCase &c, int round, bool deskA)
{
    const bool numeric = c.kind == Kind::Goods && !deskA && !c.sameField;
    if (numeric)
        return QString::number(200 + round);
    return QStringLiteral("%1 %2").arg(deskA ? QLatin1Char('A') : QLatin1Char('B')).arg(round);
}

int deskField(const RecordCase &c, bool deskA)
{
    return deskA || c.sameField ? 0 : 1;
}

QString file(const QString &folder, const char *name, int round)
{
    return QDir(folder).filePath(QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(round));
}

} // namespace

// Desk B of the table below: reads each case's record once desk A has read
// it, saves when told, and says whether it was stored and which boxes came.
TEST(ServerRecordWriter, ChangesTheRecords)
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
            for (int round = 0; round < order.bills && !HasFatalFailure(); ++round) {
                const RecordCase &c = recordCases[round];
                ASSERT_TRUE(waitForFile(file(order.folder, "a-read", round)));
                env.presenter().clear();
                const auto save = editRecord(c.kind, deskField(c, false),
                                             deskValue(c, round, false));
                ASSERT_TRUE(writeFile(file(order.folder, "b-read", round), QStringLiteral("1")));
                ASSERT_TRUE(waitForFile(file(order.folder, "go", round)));
                const bool saved = save();
                ASSERT_TRUE(writeFile(file(order.folder, "b-done", round),
                                      (saved ? QStringLiteral("saved") : QStringLiteral("refused"))
                                              + QLatin1Char('\x1f')
                                              + boxTexts().join(QLatin1Char('\x1f'))));
            }
        }
    } writer;
    writer.serve(order);
}

TEST_F(ServerDeskTest, TwoDesksChangingOneRecordKeepBothFieldsOrTellTheSameOne)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    // The records of the table, stored through their own roads; ACME is named
    // by a bill.
    saveBill(QStringLiteral("użycie"));
    Purchaser unused(QStringLiteral("NOWY"), QString(), Address(), IdentityCard(), QString(),
                     QStringLiteral("Nowy"), QString(), QString(), QString(), QString(),
                     QString(), QString(), 0, QString(), QString(), QString(), QString(),
                     QString(), QString(), QString(), QString(), QString(), QString(),
                     QString(), QString(), QString(), QString(), QString());
    ASSERT_TRUE(unused.save(2, Purchaser()));
    towar goods(QStringLiteral("USLUGA"), QStringLiteral("Usługa"), QString(),
                QStringLiteral("szt."), QString(), QString(), 0, -1, 10, 12.3,
                QStringLiteral("23"), QString(), 1, QStringLiteral("USLUGA"), QString(), false);
    ASSERT_TRUE(goods.save(towar()));
    Bank bank(QStringLiteral("K9"), QStringLiteral("PKO"), QStringLiteral("111"), QString(),
              QString(), QString());
    ASSERT_TRUE(bank.save(Bank()));
    std::unique_ptr<Group> group(createGroup(PurchaserGroups, QStringLiteral("STALI"),
                                             QStringLiteral("stali"), QString()));
    std::unique_ptr<Group> none(createEmptyGroup(PurchaserGroups));
    ASSERT_TRUE(group->save(*none));
    ASSERT_EQ(env.presenter().count(), 0) << boxTexts().join('|').toStdString();

    const int rounds = int(std::size(recordCases));
    const QString folder = env.path(QString());
    Writers writers = startWriters({order("B", rounds)}, recordsWriter);
    for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
        const RecordCase &c = recordCases[round];
        SCOPED_TRACE(c.name);
        env.presenter().clear();
        const QString mine = deskValue(c, round, true);
        const QString theirs = deskValue(c, round, false);
        const auto save = editRecord(c.kind, 0, mine);
        ASSERT_TRUE(writeFile(file(folder, "a-read", round), QStringLiteral("1")));
        ASSERT_TRUE(waitForFile(file(folder, "b-read", round)));
        bool saved = false;
        if (c.atOnce) {
            ASSERT_TRUE(writeFile(file(folder, "go", round), QStringLiteral("1")));
            saved = save();
        } else {
            saved = save();
            ASSERT_TRUE(writeFile(file(folder, "go", round), QStringLiteral("1")));
        }
        const QStringList myBoxes = boxTexts();
        const QString done = file(folder, "b-done", round);
        ASSERT_TRUE(waitForFile(done));
        QFile report(done);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        QStringList theirBoxes = QString::fromUtf8(report.readAll()).split(QLatin1Char('\x1f'));
        const bool theySaved = theirBoxes.takeFirst() == QStringLiteral("saved");
        theirBoxes.removeAll(QString());

        if (!c.sameField) {
            // Both changes end in the row.
            EXPECT_TRUE(saved) << myBoxes.join('|').toStdString();
            EXPECT_TRUE(theySaved) << theirBoxes.join('|').toStdString();
            EXPECT_EQ(storedField(c.kind, 0), mine);
            EXPECT_EQ(storedField(c.kind, 1), theirs);
            EXPECT_TRUE(myBoxes.isEmpty()) << myBoxes.join('|').toStdString();
            EXPECT_TRUE(theirBoxes.isEmpty()) << theirBoxes.join('|').toStdString();
            continue;
        }
        // One change kept, the other desk told which field; never both saved.
        ASSERT_NE(saved, theySaved) << myBoxes.join('|').toStdString() << " / "
                                    << theirBoxes.join('|').toStdString();
        if (!c.atOnce) {
            EXPECT_TRUE(saved);
        }
        EXPECT_EQ(storedField(c.kind, 0), saved ? mine : theirs);
        const QStringList &keptBoxes = saved ? myBoxes : theirBoxes;
        const QStringList &toldBoxes = saved ? theirBoxes : myBoxes;
        EXPECT_TRUE(keptBoxes.isEmpty()) << keptBoxes.join('|').toStdString();
        ASSERT_EQ(toldBoxes.size(), 1) << toldBoxes.join('|').toStdString();
        EXPECT_TRUE(toldBoxes.first().contains(QStringLiteral("zmienione na innym stanowisku")))
                << toldBoxes.first().toStdString();
        EXPECT_TRUE(toldBoxes.first().contains(firstFieldCaption(c.kind)))
                << toldBoxes.first().toStdString();
    }
    QString output;
    ASSERT_TRUE(waitForWriters(writers, &output)) << output.toStdString();
}

// A bill desk B commits while desk A's change of its purchaser is under way
// (the change's transaction began before the bill and is held open at desk
// A, as a slow save holds it): the bill keeps the purchaser it was saved with
// in its printout, its register row and the audit file, while the purchaser
// itself takes the change.
TEST_F(ServerDeskTest, ABillCommittedWhileItsPurchaserChangesKeepsThePurchaserItWasSavedWith)
{
    if (!startServer())
        GTEST_SKIP() << reason().toStdString();
    connectThroughWindow(server->server(), data.mainPath(), server->password());
    const QString before = QStringLiteral("ACME Sp. z o.o.");
    bool saved = false;
    {
        DatabaseTransaction change(data.module()->mainDatabase());
        ASSERT_TRUE(change.isActive());
        Purchaser read;
        ASSERT_TRUE(read.load(QStringLiteral("ACME"), true));
        ASSERT_EQ(read.getCompany(), before);
        QString output;
        ASSERT_TRUE(runWriters({order("B", 1)}, &output)) << output.toStdString();
        env.presenter().clear();
        saved = changePurchaser(QStringLiteral("po zmianie")) && change.commit();
    }
    if (!saved) {
        // The change met the bill: the user is told and presses OK again.
        ASSERT_EQ(env.presenter().count(), 1) << boxTexts().join('|').toStdString();
        EXPECT_TRUE(env.presenter().last().text.contains(
                QStringLiteral("zmienione na innym stanowisku")));
        env.presenter().clear();
        ASSERT_TRUE(changePurchaser(QStringLiteral("po zmianie")))
                << boxTexts().join('|').toStdString();
    }
    Purchaser now;
    ASSERT_TRUE(now.load(QStringLiteral("ACME"), true));
    EXPECT_EQ(now.getCompany(), QStringLiteral("ACME po zmianie"));

    const QString number = QStringLiteral("1/01/2017");
    // The bill names the version row that holds the purchaser before the change.
    QSqlQuery version(data.module()->mainDatabase());
    ASSERT_TRUE(version.exec(QStringLiteral(
            "SELECT ID_KONTRAHENTA2 FROM FAKTURY WHERE NR_FAKTURY = '1/01/2017'")));
    ASSERT_TRUE(version.next());
    Purchaser kept;
    ASSERT_TRUE(kept.load(version.value(0).toString(), true));
    EXPECT_EQ(kept.getCompany(), before);

    // The register row (it names the purchaser by its identifier).
    showPage(PageFaktury);
    showSubTab(0);
    auto *grid = find<RegisterGrid>("dbgrdFaktury0");
    int row = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        if (grid->model()->index(r, 0).data().toString() == number)
            row = r;
    }
    ASSERT_GE(row, 0);

    // The printout: "PDF" on the register row.
    clickRow(grid, row);
    const QStringList written = [&] {
        const QStringList old = QDir(env.root()).entryList({QStringLiteral("*.pdf")});
        env.presenter().queueAnswer(MessageAnswer::Yes);
        clickTool("btnPDFArchiveDocument");
        QStringList files = QDir(env.root()).entryList({QStringLiteral("*.pdf")});
        for (const QString &file : old)
            files.removeAll(file);
        return files;
    }();
    ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString();
    const QString printed = pdfText(QDir(env.root()).filePath(written.first())).simplified();
    EXPECT_TRUE(printed.contains(before)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("po zmianie"))) << printed.toStdString();

    // The audit file's purchaser of the bill.
    JpkFa jpk;
    const QString audit = januaryFile(jpk, env.path(QStringLiteral("fa.xml")));
    EXPECT_TRUE(audit.contains(number)) << audit.toStdString();
    EXPECT_TRUE(audit.contains(before)) << audit.toStdString();
    EXPECT_FALSE(audit.contains(QStringLiteral("po zmianie"))) << audit.toStdString();
}
