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
        JpkGenerator::Request r;
        r.structure = structure;
        r.vendorIdent = vendor;
        r.firstDay = QDate(2017, 1, 1);
        r.lastDay = QDate(2017, 1, 31);
        r.taxOfficeCode = QStringLiteral("0202");
        r.currency = QStringLiteral("PLN");
        return r;
    }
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
        return [this, path](const QString &proposed) {
            proposals << proposed;
            return path;
        };
    }
    QStringList proposals;
};

} // namespace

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

TEST_F(JpkGeneratorTest, sellerWithoutTownGivesMessage85AndNoFile)
{
    storeMonth();
    exec(QStringLiteral("UPDATE SPRZEDAWCY SET MIEJSCOWOSC = '' WHERE IDENT = 'FIRMA'"));
    const QString path = env.path(QStringLiteral("out.xml"));
    EXPECT_FALSE(JpkGenerator::generate(request(), answer(path)));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Uzupełnij dane sprzedawcy!"),
                                       QStringLiteral("Generowanie pliku zakończone niepowodzeniem!")}));
    EXPECT_FALSE(QFileInfo::exists(path));
}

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
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(proposals == QStringList{QStringLiteral("jpk_vat_31_01_2017.xml")});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(newJpkDocument(2), nullptr);
}

TEST_F(JpkGeneratorTest, invoiceFileWithoutInvoicesGivesMessage86AndNoFile)
{
    const QString path = env.path(QStringLiteral("fa.xml"));
    EXPECT_FALSE(JpkGenerator::generate(request(1), answer(path)));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Nie znaleziono faktur z danego okresu!"),
                                       QStringLiteral("Generowanie pliku zakończone niepowodzeniem!")}));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(proposals, QStringList{QString()});
}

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
    const QString path = env.path(QStringLiteral("jpk.xml"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    WholeFileWriter::setSyncFailureForTests(ENOSPC);
    const bool written = JpkGenerator::generate(request(), answer(path));
    WholeFileWriter::setSyncFailureForTests(0);
    EXPECT_FALSE(written);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Generowanie pliku zakończone niepowodzeniem!")});
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(env.root()).entryList({QStringLiteral("jpk.xml*")}, QDir::Files),
              QStringList{QStringLiteral("jpk.xml")});
    const QStringList errors = errorLines();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("CommonCode\\jpk\\JpkVat JpkDocument::save")));
}
