/*
 * Builds a throwaway database and a test log for the audit-file tests, then supplies the steps
 * those tests are made of: storing documents by SQL, writing a file, checking it against its
 * schema and reading it back. SetUp() prepares sellers and purchasers before a test body runs;
 * invoice(), line() and purchase() add rows on top, and storeMonth() combines them into one
 * January. A test then calls a writer through writeJanuary() or the generator with
 * januaryRequest(), and compares what validate(), readFile() and errorLines() report. The database
 * and the log path are shared by all helpers of one test, so an invoice has to be stored before
 * its lines.
 */
#pragma once

#include "../masterdata/vendorbuilder.h"

#include <scaffolding/temporarydatamodule.h>
#include <documents/numeration.h>
#include <frame/logging.h>
#include <jpk/ijpkdocument.h>
#include <jpk/jpkgenerator.h>
#include <masterdata/bank.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <support/jpkschemacheck.h>
#include <support/testenvironment.h>

#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

// One element of a written audit file: its local name, text and the leaves
// under it by local name.
struct JpkFileElement
{
    QString name;
    QString text;
    // A leaf without text is present with an empty value, so contains() tells an empty leaf from
    // an absent one. When a name occurs twice under one element, the later text replaces the
    // earlier.
    QMap<QString, QString> leaves;
};

// A fresh main database with the seller FIRMA (every field filled), the
// purchasers ACME (a company), OSOBA (a person without NIP) and the supplier
// BETA, documents stored by SQL, and the program log in the test folder.
class JpkTest : public ::testing::Test
{
protected:
    // A fatal failure here, also one inside addPurchaser(), makes googletest skip the test body,
    // so tests may rely on the sellers and purchasers being stored. A derived fixture that
    // overrides SetUp() has to call this one first.
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid()) << data.error().toStdString();
        // Directs the log to the path that errorLines() reads back.
        initLogging(env.path(QStringLiteral("test.log")), 1, 0);
        // INNA exists only to own documents that a file of FIRMA must leave out.
        ASSERT_TRUE(storeSellers({"FIRMA", "INNA"}));
        addPurchaser(QStringLiteral("ACME"), QStringLiteral("526-000-12-46"),
                     QStringLiteral("ACME Sp. z o.o."), QStringLiteral("Jan Kowalski"));
        addPurchaser(QStringLiteral("OSOBA"), QString(), QString(), QStringLiteral("Anna Nowak"));
        addPurchaser(QStringLiteral("BETA"), QStringLiteral("PL 779-000-11-22"),
                     QStringLiteral("Beta Hurt S.A."), QString());
    }
    // Runs before the members are destroyed, so logging is given an empty path while the test
    // environment still exists.
    void TearDown() override { initLogging(QString(), 0, 0); }

    // A company passes its name in `company`, a private person leaves it empty and fills `person`.
    // The NIP is passed on as written, with dashes or a PL prefix, so the code under test meets
    // the spellings a user would enter.
    void addPurchaser(const QString &ident, const QString &nip, const QString &company,
                      const QString &person, const QString &country = QStringLiteral("Polska"),
                      const QString &countryCode = QStringLiteral("PL"))
    {
        Purchaser *purchaser = new Purchaser(
            ident, nip,
            Address(QStringLiteral("Polna"), QStringLiteral("5"), QStringLiteral("12"),
                    QStringLiteral("00-950"), QStringLiteral("Warszawa"), country,
                    countryCode),
            IdentityCard(), person, company, QString(), QString(), QString(), QString(),
            QString(), QString(), 0, QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString());
        ASSERT_TRUE(purchaser->insert());
        purchaser->release();
    }

    // Values are bound to the question marks in list order. A failed ASSERT leaves only this
    // helper: the test is marked as failed, but its caller carries on with the next statement.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(data.module()->mainDatabase());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }
    // Uses EXPECT because the ASSERT macros cannot return from a function with a result. After an
    // error, or with no match, the list is empty; callers read it with value(0).value(0), which
    // then yields an invalid QVariant instead of an out-of-range access.
    QList<QVariantList> select(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(data.module()->mainDatabase());
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QList<QVariantList> rows;
        // Described once: each description reads the catalogue per numeric column.
        const int columns = q.record().count();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < columns; ++i)
                row << q.value(i);
            rows << row;
        }
        return rows;
    }

    // A sales invoice of FAKTURY in PLN with the VAT procedure `procedure`.
    void invoice(const QString &number, int kind, const QString &buyer, const QDate &issued,
                 const QDate &sold, const QString &seller = QStringLiteral("FIRMA"),
                 int procedure = 0)
    {
        // The three totals start at 0 because line() adds to them. The values follow the column
        // order, in which the buyer comes before the kind, unlike in the parameter list.
        exec(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "RODZAJ, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, KURS, "
                            "LICZOD, POZOSTALO, ZAPLACONA, WALUTA, ITYP) "
                            "VALUES (?, ?, ?, ?, 0, 0, 0, ?, ?, 1, 'netto', 0, 1, 'PLN', ?)"),
             {number, seller, buyer, kind, issued, sold, procedure});
    }
    // One line; the invoice's totals follow its lines.
    void line(const QString &number, int lp, const QString &rate, double quantity,
              double unitNet, double vat)
    {
        // The tax is given by the caller, already rounded, and is not derived from the rate: 3 x
        // 10.10 = 30.30 net at 23 % is 6.969, passed as 6.97.
        const double net = quantity * unitNet;
        exec(QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, JM, ILOSC, VAT, "
                            "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO) "
                            "VALUES (?, ?, ?, 'szt.', ?, ?, ?, ?, ?, ?)"),
             {number, lp, QStringLiteral("Towar %1").arg(lp), quantity, rate, unitNet, net, vat,
              net + vat});
        // An UPDATE that matches no row still succeeds, so invoice() must come first or the totals
        // are lost silently. For 1/01/2017 the three lines add up to 180.30 net, 33.97 tax and
        // 214.27 gross.
        exec(QStringLiteral("UPDATE FAKTURY SET NETTO = NETTO + ?, WARTOSCVAT = WARTOSCVAT + ?, "
                            "BRUTTO = BRUTTO + ? WHERE NR_FAKTURY = ?"),
             {net, vat, net + vat, number});
    }
    // Stored as totals only, with BETA as the supplier and no lines. `event` is the text that
    // tells a purchase of goods from one of fixed assets.
    void purchase(const QString &number, const QDate &issued, double net, double vat,
                  const QString &event, const QString &seller = QStringLiteral("FIRMA"))
    {
        exec(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                            "NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, KURS, LICZOD, ZDARZENIE, "
                            "ZAPLACONA, POZOSTALO, WALUTA) "
                            "VALUES (?, ?, 'BETA', ?, ?, ?, ?, 1, 'netto', ?, 1, 0, 'PLN')"),
             {number, seller, net, vat, net + vat, issued, event});
    }

    // The month of January 2017 of FIRMA: domestic invoices at every rate, an
    // intra-EU one, an invoice of another seller and one of February (both
    // outside), and two purchases.
    void storeMonth(bool withPurchases = true)
    {
        // Two lines at 23 % with one at 8 % between them, so amounts of one rate have to be
        // gathered across lines: 100 + 30.30 = 130.30 net and 23 + 6.97 = 29.97 tax.
        invoice(QStringLiteral("1/01/2017"), 1, QStringLiteral("ACME"), QDate(2017, 1, 5),
                QDate(2017, 1, 4));
        line(QStringLiteral("1/01/2017"), 1, QStringLiteral("23"), 2, 50, 23);
        line(QStringLiteral("1/01/2017"), 2, QStringLiteral("8"), 1, 50, 4);
        line(QStringLiteral("1/01/2017"), 3, QStringLiteral("23"), 3, 10.10, 6.97);
        invoice(QStringLiteral("2/01/2017"), 1, QStringLiteral("OSOBA"), QDate(2017, 1, 10),
                QDate(2017, 1, 10));
        line(QStringLiteral("2/01/2017"), 1, QStringLiteral("zw."), 1, 200, 0);
        line(QStringLiteral("2/01/2017"), 2, QStringLiteral("5"), 4, 10, 2);
        line(QStringLiteral("2/01/2017"), 3, QStringLiteral("np."), 1, 30, 0);
        // A 5 % line so small that its tax rounds to nothing.
        invoice(QStringLiteral("3/01/2017"), 1, QStringLiteral("ACME"), QDate(2017, 1, 20),
                QDate(2017, 1, 20));
        line(QStringLiteral("3/01/2017"), 1, QStringLiteral("5"), 1, 0.08, 0);
        line(QStringLiteral("3/01/2017"), 2, QStringLiteral("0"), 2, 100, 0);
        invoice(QStringLiteral("4/01/2017"), 8, QStringLiteral("ACME"), QDate(2017, 1, 31),
                QDate(2017, 1, 31));
        line(QStringLiteral("4/01/2017"), 1, QStringLiteral("0"), 5, 100, 0);
        // Dated inside January but sold by INNA, so only the seller can keep it out of the file.
        invoice(QStringLiteral("9/01/2017"), 1, QStringLiteral("ACME"), QDate(2017, 1, 12),
                QDate(2017, 1, 12), QStringLiteral("INNA"));
        line(QStringLiteral("9/01/2017"), 1, QStringLiteral("23"), 1, 1000, 230);
        // One day past the end of the period; a range check that is off by a day would let its
        // 1000 net in.
        invoice(QStringLiteral("1/02/2017"), 1, QStringLiteral("ACME"), QDate(2017, 2, 1),
                QDate(2017, 2, 1));
        line(QStringLiteral("1/02/2017"), 1, QStringLiteral("23"), 1, 1000, 230);
        if (!withPurchases)
            return;
        purchase(QStringLiteral("FZ/7/2017"), QDate(2017, 1, 7), 1000, 230,
                 QStringLiteral("Zakup towarów handlowych i materiałów"));
        purchase(QStringLiteral("FZ/8/2017"), QDate(2017, 1, 9), 5000, 1150,
                 QStringLiteral("Zakup środków trwałych"));
        // The same event words as FZ/8/2017 in a different letter case, non-ASCII letters
        // included.
        purchase(QStringLiteral("FZ/9/2017"), QDate(2017, 1, 9), 40, 9.20,
                 QStringLiteral("Zakup ŚRODKÓW TRWAŁYCH"));
        // Dated 2 February, so it falls outside the January range although its number sorts first.
        purchase(QStringLiteral("FZ/1/2017"), QDate(2017, 2, 2), 10, 2.30,
                 QStringLiteral("Zakup towarów handlowych i materiałów"));
    }

    // Writes the January file of FIRMA through the writer; false when a step failed.
    static bool writeJanuary(IJpkDocument &writer, const QString &path)
    {
        // The calls follow the order header, subject, content, save. A refused subject or content
        // ends the sequence before save(), so no file is written from a half-filled document.
        writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"),
                              QStringLiteral("PLN"));
        Vendor seller;
        if (!seller.load(QStringLiteral("FIRMA"), true) || !writer.generateSubject(seller))
            return false;
        return writer.generateContent(QStringLiteral("FIRMA")) && writer.save(path);
    }

    // What the JPK dialog asks the generator for: January 2017 of the seller,
    // tax office 0202, in złoty (structure 0: JPK_VAT, 1: JPK_FA).
    static JpkGenerator::Request januaryRequest(int structure = 0,
                                                const QString &vendor = QStringLiteral("FIRMA"))
    {
        JpkGenerator::Request request;
        request.structure = structure;
        request.vendorIdent = vendor;
        request.firstDay = QDate(2017, 1, 1);
        request.lastDay = QDate(2017, 1, 31);
        request.taxOfficeCode = QStringLiteral("0202");
        request.currency = QStringLiteral("PLN");
        return request;
    }

    // xmllint's complaints about the file against the schema; empty when valid.
    static QString validate(const QString &file, const QString &schema)
    {
        // The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
        return jpkSchemaProblems(QStringLiteral(KORTUM_JPK_SCHEMAS), file, schema);
    }

    // The same check for several files against one schema in a single call.
    static QString validate(const QStringList &files, const QString &schema)
    {
        return jpkSchemaProblems(QStringLiteral(KORTUM_JPK_SCHEMAS), files, schema);
    }

    // The elements directly under the root, in file order.
    static QList<JpkFileElement> readFile(const QString &path)
    {
        // Depth 1 is the root and depth 2 opens a new element; text from depth 3 down is filed
        // under the last opened name.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QXmlStreamReader reader(&file);
        QList<JpkFileElement> elements;
        int depth = 0;
        QString leaf;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                ++depth;
                if (depth == 2)
                    elements.append({reader.name().toString(), QString(), {}});
                leaf = reader.name().toString();
            } else if (reader.isCharacters() && depth >= 3 && !reader.isWhitespace()) {
                // Indentation between tags is skipped as whitespace, otherwise it would overwrite
                // the text of the leaf read last.
                elements.last().leaves[leaf] = reader.text().toString();
            } else if (reader.isEndElement()) {
                // An element closed without text gets an empty entry. `leaf` is not reset on
                // closing, so a container that closes after its last child finds that child's name
                // already present and adds no entry of its own.
                if (depth >= 3 && !elements.last().leaves.contains(leaf))
                    elements.last().leaves[leaf];
                --depth;
            }
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        return elements;
    }
    // Keeps file order. With no match the list is empty, so callers use value(0) for an element
    // that may be absent and at() only once its presence is known.
    static QList<JpkFileElement> named(const QList<JpkFileElement> &elements, const char *name)
    {
        QList<JpkFileElement> result;
        for (const JpkFileElement &e : elements) {
            if (e.name == QLatin1String(name))
                result << e;
        }
        return result;
    }

    // Gives the lines that begin with ERROR: and an empty list when the log cannot be opened.
    QStringList errorLines() const
    {
        QFile log(env.path(QStringLiteral("test.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("ERROR:")))
                lines << line;
        }
        return lines;
    }

    // Declared before the data module, hence constructed before it and destroyed after it.
    TestEnvironment env;
    TemporaryDataModule data;
};
