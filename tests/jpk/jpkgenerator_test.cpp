/*
 * Drives JpkGenerator::generate() the way the dialog does, with a request and a callback that
 * answers the file question, and checks each outcome a user can meet: success, refusal,
 * cancellation and a failed save. Three traces are compared for most runs: the messages collected
 * by the presenter, the proposals the callback recorded, and the file at the target path. Refusals
 * over the request, the seller or the tax office must come before the file question, while faults
 * in stored documents surface after it. Tests that run the generator more than once clear the
 * presenter between rounds, since the messages accumulate.
 */
#include "jpkfixture.h"

#include <frame/wholefilewriter.h>
#include <jpk/ijpkdocument.h>
#include <jpk/jpkgenerator.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

class JpkGeneratorTest : public JpkTest
{
protected:
    JpkGenerator::Request request(int structure = 0,
                                  const QString &vendor = QStringLiteral("FIRMA"))
    {
        return januaryRequest(structure, vendor);
    }
    // Returns the texts in the order they were shown since the presenter was last cleared, so
    // comparing the whole list also proves that no further message appeared.
    QStringList messages()
    {
        QStringList texts;
        for (const MessageRequest &r : env.presenter().requests())
            texts << r.text;
        return texts;
    }
    // Answers the file question with the path, remembering the proposal.
    JpkGenerator::FileQuestion answer(const QString &path)
    {
        // The callback captures the fixture to record into `proposals`, so it must not be called
        // after the test has ended. An empty path stands for a cancelled question.
        return [this, path](const QString &proposed) {
            proposals << proposed;
            return path;
        };
    }
    // Grows by one entry per question asked, so an empty list means the generator stopped before
    // asking. It has to be cleared by hand between rounds.
    QStringList proposals;
};

} // namespace

// The proposed name carries the last day of the period, 31 January 2017, as day_month_year.
// Comparing `proposals` with a one-entry list also shows that the question came exactly once.
TEST_F(JpkGeneratorTest, writesTheFileUnderTheProposedNameAndSaysSo)
{
    storeMonth();
    const QString path = env.path(QStringLiteral("jpk_vat_31_01_2017.xml"));
    EXPECT_TRUE(JpkGenerator::generate(request(), answer(path)));
    EXPECT_EQ(proposals, QStringList{QStringLiteral("jpk_vat_31_01_2017.xml")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Plik został wygenerowany poprawnie!")});
    EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd")).toStdString(), "");
    EXPECT_EQ(JpkGenerator::proposedFileName(QDate(2017, 1, 31)),
              QStringLiteral("jpk_vat_31_01_2017.xml"));
}

// A seller without NIP, name or town, and a period the wrong way round: one message
// naming what to mend, before a file is asked for, and no file.
TEST_F(JpkGeneratorTest, anIncompleteSellerOrAReversedPeriodIsNamedOnceBeforeAnyFile)
{
    storeMonth();
    const QString path = env.path(QStringLiteral("out.xml"));
    // Each row pairs a column of SPRZEDAWCY to blank with the one message expected for it.
    const struct
    {
        const char *column;
        const char *message;
    } sellers[] = {
            {"NIP", "Uzupełnij NIP sprzedawcy"},
            {"FIRMA", "Uzupełnij nazwę sprzedawcy"},
            {"MIEJSCOWOSC", "Uzupełnij miejscowość sprzedawcy"},
    };
    for (const auto &c : sellers) {
        SCOPED_TRACE(c.column);
        const QString column = QLatin1String(c.column);
        // The old value is kept and written back at the end of the round, so each round has a
        // single defect and cannot pass on the message of an earlier one.
        const QVariant kept =
                select(QStringLiteral("SELECT %1 FROM SPRZEDAWCY WHERE IDENT = 'FIRMA'")
                               .arg(column))
                        .value(0)
                        .value(0);
        // Column names cannot be bound as values, so the name is put into the text with arg(); it
        // comes from the table above.
        exec(QStringLiteral("UPDATE SPRZEDAWCY SET %1 = '' WHERE IDENT = 'FIRMA'").arg(column));
        env.presenter().clear();
        proposals.clear();
        EXPECT_FALSE(JpkGenerator::generate(request(), answer(path)));
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(proposals.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
        exec(QStringLiteral("UPDATE SPRZEDAWCY SET %1 = ? WHERE IDENT = 'FIRMA'").arg(column),
             {kept});
    }

    // The seller is complete again at this point, so the swapped dates are the only thing left to
    // refuse.
    JpkGenerator::Request reversed = request();
    reversed.firstDay = QDate(2017, 1, 31);
    reversed.lastDay = QDate(2017, 1, 1);
    env.presenter().clear();
    proposals.clear();
    EXPECT_FALSE(JpkGenerator::generate(reversed, answer(path)));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Data rozpoczęcia okresu jest późniejsza "
                                                     "niż data zakończenia")});
    EXPECT_TRUE(proposals.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Needs no stored documents, because each request is turned down or cancelled before any would be
// read.
TEST_F(JpkGeneratorTest, refusalsBeforeAnyFile)
{
    const QString path = env.path(QStringLiteral("out.xml"));
    EXPECT_FALSE(JpkGenerator::generate(request(0, QString()), answer(path)));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Sprzedawca nie został wybrany.")});
    env.presenter().clear();
    EXPECT_FALSE(JpkGenerator::generate(request(0, QStringLiteral("NIKT")), answer(path)));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nie znaleziono sprzedawcy.")});
    env.presenter().clear();
    // No writer for the third structure, and a cancelled file question writes nothing.
    EXPECT_FALSE(JpkGenerator::generate(request(2), answer(path)));
    EXPECT_FALSE(JpkGenerator::generate(request(0), answer(QString())));
    // Both endings are silent: the presenter was cleared before them and has received nothing
    // since.
    EXPECT_TRUE(messages().isEmpty());
    // The list was never cleared in this test, so its single entry proves that of the four
    // requests only the last one, which was cancelled, got as far as the file question.
    EXPECT_TRUE(proposals == QStringList{QStringLiteral("jpk_vat_31_01_2017.xml")});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(newJpkDocument(2), nullptr);
}

// No month is stored, so the period has no invoices. The particular reason is shown first and the
// general failure second.
TEST_F(JpkGeneratorTest, invoiceFileWithoutInvoicesGivesMessage86AndNoFile)
{
    const QString path = env.path(QStringLiteral("fa.xml"));
    EXPECT_FALSE(JpkGenerator::generate(request(1), answer(path)));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Nie znaleziono faktur z danego okresu!"),
                                       QStringLiteral("Generowanie pliku zakończone niepowodzeniem!")}));
    EXPECT_FALSE(QFileInfo::exists(path));
    // The question was asked before the missing invoices were noticed, and for this structure the
    // proposal is an empty name.
    EXPECT_EQ(proposals, QStringList{QString()});
}

// Covers structure 1 on the same month that the first test writes as structure 0.
TEST_F(JpkGeneratorTest, invoiceFileOfTheMonthValidates)
{
    storeMonth();
    const QString path = env.path(QStringLiteral("fa.xml"));
    EXPECT_TRUE(JpkGenerator::generate(request(1), answer(path)));
    EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd")).toStdString(), "");
}

TEST_F(JpkGeneratorTest, aFailedSaveKeepsTheOldFileWhole)
{
    storeMonth();
    // The inner block destroys the QFile before the generator runs, so the old content is flushed
    // and the path is not held open.
    const QString path = env.path(QStringLiteral("jpk.xml"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Makes the writer fail as if the disk were full. The setting is static and outlives the test
    // object, so it is reset straight after the call, before any check could leave the function
    // early.
    WholeFileWriter::setSyncFailureForTests(ENOSPC);
    const bool written = JpkGenerator::generate(request(), answer(path));
    WholeFileWriter::setSyncFailureForTests(0);
    EXPECT_FALSE(written);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Generowanie pliku zakończone niepowodzeniem!")});
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // The pattern also matches names that continue after jpk.xml, so a temporary file left beside
    // the target would show up here.
    EXPECT_EQ(QDir(env.root()).entryList({QStringLiteral("jpk.xml*")}, QDir::Files),
              QStringList{QStringLiteral("jpk.xml")});
    const QStringList errors = errorLines();
    // A fatal check, because the next statement reads errors[0].
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("CommonCode\\jpk\\JpkVat JpkDocument::save")));
}

// Seller data or a tax office the schema would refuse: the message names the
// field, nothing is asked or written, an earlier file at the target stays as
// it was; mended, the same request writes a valid file.
TEST_F(JpkGeneratorTest, dataTheSchemaWouldRefuseIsNamedAndNoFileIsWritten)
{
    storeMonth();
    const QString path = env.path(QStringLiteral("jpk.xml"));
    // A NIP of one space counts as missing and asks to be filled in, while nine digits or ten
    // letters ask for a correction. The office rows keep a valid NIP, so only the office can be
    // refused.
    const struct
    {
        const char *name;
        int structure;
        const char *nip;
        const char *office;
        const char *message;
    } cases[] = {
        {"blank NIP", 0, " ", "0202", "Uzupełnij NIP sprzedawcy"},
        {"NIP of nine digits", 0, "123456789", "0202",
         "Popraw NIP sprzedawcy: dziesięć cyfr, bez liter"},
        {"NIP of letters", 1, "ABCDEFGHIJ", "0202",
         "Popraw NIP sprzedawcy: dziesięć cyfr, bez liter"},
        {"no office", 0, "1234563218", "", "Wybierz urząd skarbowy z listy"},
        {"office not in the table", 1, "1234563218", "0000", "Wybierz urząd skarbowy z listy"},
        {"unknown office code", 0, "1234563218", "9999", "Wybierz urząd skarbowy z listy"},
    };
    // Stored as the seller editor stores it: against the seller as read.
    const auto store = [](Vendor *vendor) {
        Vendor read;
        if (!read.load(vendor->getIdent(), true))
            return false;
        // A mode of 0 means the vendor equals the stored one, which counts as success without a
        // save; otherwise the mode is handed to save() together with the seller as read.
        const int mode = read.differs(*vendor);
        return mode == 0 || vendor->save(mode, read);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The seller edited in place, as the seller editor stores it.
        VendorBuilder broken;
        broken.loadedIdent = broken.ident;
        broken.nip = QString::fromUtf8(c.nip);
        Vendor *vendor = broken.build();
        ASSERT_TRUE(store(vendor));
        vendor->release();
        {
            QFile old(path);
            // From the second case on, the path holds the XML that the previous mended request
            // wrote, so the marker text has to be put back.
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old");
        }
        env.presenter().clear();
        proposals.clear();
        JpkGenerator::Request r = request(c.structure);
        r.taxOfficeCode = QString::fromUtf8(c.office);
        EXPECT_FALSE(JpkGenerator::generate(r, answer(path)));
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(proposals.isEmpty());
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old"));
        // Closed here so that no open handle remains on the path the mended request is about to
        // replace.
        old.close();

        // Mended: a NIP of ten digits, an office of the list.
        broken.nip = QStringLiteral("PL 123-456-32-18");
        vendor = broken.build();
        ASSERT_TRUE(store(vendor));
        vendor->release();
        // Only the office changes in the request. The structure stays, so the file is validated
        // against the schema of the case that was refused.
        r.taxOfficeCode = QStringLiteral("1471");
        env.presenter().clear();
        EXPECT_TRUE(JpkGenerator::generate(r, answer(path)));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Plik został wygenerowany poprawnie!")});
        EXPECT_EQ(validate(path, c.structure == 0 ? QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd")
                                                  : QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd"))
                          .toStdString(),
                  "");
    }
}

// A stored document the schema would refuse (a sale date past the years it
// takes, a line's name longer than it takes) is named with its number after
// the file was chosen; the earlier file there stays as it was.
TEST_F(JpkGeneratorTest, aDocumentTheSchemaWouldRefuseIsNamedAndTheEarlierFileStays)
{
    storeMonth();
    // Issued on 30 January 2017, so it belongs to the period, but sold in 2031, one year past the
    // last one allowed.
    invoice(QStringLiteral("8/01/2017"), 1, QStringLiteral("ACME"), QDate(2017, 1, 30),
            QDate(2031, 1, 30));
    line(QStringLiteral("8/01/2017"), 1, QStringLiteral("23"), 1, 10, 2.30);
    const QString path = env.path(QStringLiteral("jpk.xml"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Both structures have to refuse the date with the same single message; the general failure
    // message must not follow it.
    for (int structure : {0, 1}) {
        env.presenter().clear();
        EXPECT_FALSE(JpkGenerator::generate(request(structure), answer(path)));
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("Popraw datę 2031-01-30 na dokumencie 8/01/2017: "
                                             "dozwolone są daty od 1900-01-01 do 2030-12-31")});
    }

    // The date is mended first, so that the name is the only thing left to refuse.
    exec(QStringLiteral("UPDATE FAKTURY SET DATA_SP = DATA_WYST WHERE NR_FAKTURY = '8/01/2017'"));
    // 6 + 300 = 306 characters, above the limit of 256. The message quotes just the beginning,
    // ending in an ellipsis.
    exec(QStringLiteral("UPDATE WYST_POZYCJE SET NAZWA = ? WHERE NR_FAKTURY = '8/01/2017'"),
         {QStringLiteral("Kabel ") + QString(300, QLatin1Char('x'))});
    env.presenter().clear();
    EXPECT_FALSE(JpkGenerator::generate(request(1), answer(path)));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Skróć tekst „Kabel xxxxxxxxxxxxxxxxxxxxxxxx…” "
                                                     "na dokumencie 8/01/2017 do 256 znaków")});
    // Read after three refused requests, two over the date and one over the name.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    old.close();

    // The VAT file has no line names: it is written.
    env.presenter().clear();
    EXPECT_TRUE(JpkGenerator::generate(request(0), answer(path)));
    EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd")).toStdString(), "");

    // A line without a unit, and mended, the invoice file is written.
    exec(QStringLiteral("UPDATE WYST_POZYCJE SET NAZWA = 'Kabel', JM = '' "
                        "WHERE NR_FAKTURY = '8/01/2017'"));
    env.presenter().clear();
    EXPECT_TRUE(JpkGenerator::generate(request(1), answer(path)));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Plik został wygenerowany poprawnie!")});
    EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd")).toStdString(), "");
}
